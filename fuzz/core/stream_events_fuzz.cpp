// A streamed reply as the features read it: the block splitter fed in chunks,
// then each block dispatched by its prefix to the event reader, the agents
// market's handlers (each block, and each event of a "data:" block in every
// render mode) and the call record reader. Each lets out only its own
// error; the blocks do not depend on where the reply was cut.
#include "core/api/stream/ai_market_event_handler.h"
#include "core/api/stream/ai_market_event_sink.h"
#include "core/api/stream/stream_block_splitter.h"
#include "core/api/stream/tdwim_ai_card_call_record.h"
#include "core/api/stream/workflow_event.h"
#include "records/json_parse.h"
#include "records/json_read.h"
#include "support/fuzz_check.h"

#include <QStringList>

#include <optional>
#include <string>
#include <variant>

using namespace mofan;

namespace {

class Market final : public AIMarketEventSink {
public:
    void setTaskId(const QString&, const QString&) override {}
    void setConversationLoading(const QString&, bool) override {}
    void setConversationCompleted(const QString&, bool) override {}
    void addCurrentConversation(const QString&, const TDWIMAiCardCallRecord&) override { ++records; }
    int records = 0;
};

// The blocks of the reply fed in pieces of `chunk` bytes; nothing when the
// bytes are not UTF-8.
std::optional<QStringList> split(QByteArrayView bytes, qsizetype chunk)
{
    StreamBlockSplitter splitter;
    QStringList blocks;
    try {
        for (qsizetype at = 0; at < bytes.size(); at += chunk)
            splitter.feed(bytes.sliced(at, std::min(chunk, bytes.size() - at)), blocks);
    } catch (const MalformedUtf8Error&) {
        return std::nullopt;
    }
    return blocks;
}

// The event read straight from the text, or the error's message.
std::variant<ParsedWorkflowEvent, std::string> fromText(QStringView json)
{
    try {
        return parseWorkflowEventText(json);
    } catch (const WorkflowEventReadError& error) {
        return std::string(error.what());
    }
}

void readData(QStringView json)
{
    // Read straight from the text and from a Json value: the same event, or
    // the same error.
    const auto straight = fromText(json);
    try {
        const Json object = parseJsonText(json.toUtf8());
        try {
            const ParsedWorkflowEvent event = parseWorkflowEvent(object);
            FUZZ_CHECK(std::holds_alternative<ParsedWorkflowEvent>(straight));
            FUZZ_CHECK(std::get<ParsedWorkflowEvent>(straight) == event);
        } catch (const WorkflowEventReadError& error) {
            FUZZ_CHECK(std::holds_alternative<std::string>(straight));
            FUZZ_CHECK(std::get<std::string>(straight) == error.what());
        }
    } catch (const JsonParseError&) {
        FUZZ_CHECK(std::holds_alternative<std::string>(straight));
    }
    for (const auto mode : {AIMarketRenderMode::completion, AIMarketRenderMode::longtext, AIMarketRenderMode::workflow}) {
        Market market;
        AIMarketEventHandler handler(mode, QStringLiteral("card"));
        handler.handleData(json, market);
        handler.streamEnded(market);
        FUZZ_CHECK(handler.isFinished());
    }
}

// Whether the text is a call record.
bool readCallRecord(QStringView json)
{
    try {
        (void)callRecordFromJson(parseJsonText(json.toUtf8()));
        return true;
    } catch (const JsonParseError&) {
    } catch (const JsonReadError&) {
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quietQtMessages();
    if (size == 0)
        return 0;
    const qsizetype chunk = 1 + data[0] % 64;
    const QByteArrayView bytes(data + 1, static_cast<qsizetype>(size - 1));
    const auto whole = split(bytes, std::max<qsizetype>(bytes.size(), 1));
    const auto pieces = split(bytes, chunk);
    FUZZ_CHECK(whole.has_value() == pieces.has_value());
    if (!whole)
        return 0;
    FUZZ_CHECK(*whole == *pieces);
    for (const QString& block : *whole) {
        const QString line = block.trimmed();
        bool isRecord = false;
        if (line.startsWith(u"data:"))
            readData(QStringView(line).mid(5).trimmed());
        else if (line.startsWith(u"CallRecord:"))
            isRecord = readCallRecord(QStringView(line).mid(11).trimmed());
        // The market's handler reads every block without letting an error
        // out, and tells the market a record exactly when the block holds one.
        Market market;
        AIMarketEventHandler handler(AIMarketRenderMode::completion, QStringLiteral("card"));
        const std::optional<QString> message = handler.dispatchBlock(line, market);
        FUZZ_CHECK(message.has_value() == line.startsWith(u"Err:"));
        FUZZ_CHECK(market.records == (isRecord ? 1 : 0));
    }
    return 0;
}
