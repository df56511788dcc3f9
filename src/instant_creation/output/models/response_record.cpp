/*
 * Turns a stored call record into what the views need: the events they draw, sorted by kind out of
 * the raw array, and a line with the cost. Both functions work on their arguments alone, and a
 * std::exception thrown while reading comes back as an outcome.
 */
#include "instant_creation/output/models/response_record.h"

#include <QDebug>

#include <cmath>
#include <exception>

namespace mofan {

ResponseRecordEvents parseResponseRecord(const TDWIMAiCardCallRecord& record)
{
    ResponseRecordEvents events;
    // The outcome keeps its default here, `empty`, which callers can tell from an array that held
    // no wanted event.
    if (record.rawResponse.isEmpty())
        return events;
    const QByteArray utf8 = record.rawResponse.toUtf8();
    try {
        const auto wanted = [](std::string_view name) {
            return name == "text_chunk" || name == "message" || name == "workflow_finished";
        };
        // Chunks and messages add up in the order they arrive, while a later finished event
        // overwrites an earlier one.
        const auto take = [&events](WorkflowEvent&& event) {
            if (auto* chunk = std::get_if<TextChunkEvent>(&event))
                events.textChunks.append(std::move(*chunk));
            else if (auto* message = std::get_if<MessageEvent>(&event))
                events.messages.append(std::move(*message));
            else if (auto* finished = std::get_if<WorkflowFinishedEvent>(&event))
                events.finished = std::move(*finished);
        };
        if (readWorkflowEventArray(utf8, wanted, take) == WorkflowEventArrayRead::notArray) {
            qDebug().noquote() << kResponseParseErrorPrefix + record.id
                    + QStringLiteral(": rawResponse is not a List after decoding.");
            return ResponseRecordEvents{ResponseRecordRead::notArray, {}, {}, std::nullopt};
        }
    } catch (const std::exception& error) {
        qDebug().noquote() << kResponseParseErrorPrefix + record.id + QStringLiteral(": ")
                + QString::fromUtf8(error.what());
        // A fresh result instead of `events`, which may already hold what was read before the
        // error; the lists must stay empty unless the outcome is `read`.
        return ResponseRecordEvents{ResponseRecordRead::failed, {}, {}, std::nullopt};
    }
    events.outcome = ResponseRecordRead::read;
    return events;
}

// For 2.5 points and 1200 characters the text is "（1200 字，消耗 3 积分）" and the rules are shown; with
// 0 characters it is "（消耗 3 积分）" without them.
ResultCostLine resultCostLine(qint64 validGenerateChars, double finalDeductionPower)
{
    // std::round rounds halves away from zero.
    const QString points = QString::number(static_cast<qint64>(std::round(finalDeductionPower)));
    if (validGenerateChars < 1)
        return {QStringLiteral("（消耗 ") + points + QStringLiteral(" 积分）"), false};
    return {QStringLiteral("（") + QString::number(validGenerateChars) + QStringLiteral(" 字，消耗 ") + points
                + QStringLiteral(" 积分）"),
            true};
}

} // namespace mofan
