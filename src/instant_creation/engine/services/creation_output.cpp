/*
 * Turns the raw text of a creation into parts for display and into the final article.
 * buildCreationOutput chooses the text, takes the reasoning off when the call used a reasoning
 * model, and hands the remaining answer to splitImagePlaceholders. buildFinalCreationText goes the
 * other way about: it collects the finished pictures with finishedImageKeys, waits for the storage
 * domain if one is needed, and lets finalCreationText write the result. Cutting and replacing
 * share one pattern, so the id in an image slot is the same id that is looked up among the keys.
 */
#include "instant_creation/engine/services/creation_output.h"

#include "instant_creation/engine/models/workflow_run_request.h"

#include "ai_editing/shared/thinking_text.h"
#include "core/api/stream/workflow_event.h"
#include "core/cloud/storage_image_url.h"
#include "records/json_read.h"

#include <QRegularExpression>

#include <exception>

namespace mofan {

namespace {

// A placeholder stays on one line: neither its id nor its prompt crosses a
// line break, and each ends at the first text that can close it.
const QRegularExpression& imagePlaceholderPattern()
{
    // Group 1 is the id and group 2 the prompt; callers depend on these numbers. Both are lazy, so
    // a "]" inside a prompt ends it: "[type:image,id:a1,prompt:a red [old] car]" gives the prompt
    // "a red [old" and leaves " car]" as ordinary text.
    static const QRegularExpression pattern(
        QStringLiteral("\\[type:image,id:([^\\n\\r\\x{2028}\\x{2029}]*?),prompt:([^\\n\\r\\x{2028}\\x{2029}]*?)\\]"));
    return pattern;
}

// The model named by the call's request contains "DeepSeek-R1"; false for a
// request that does not read.
bool callUsesReasoningModel(const Nullable<TDWIMAiCardCallRecord>& callRecord)
{
    if (!callRecord)
        return false;
    // A request that cannot be parsed only means that no reasoning is split off; the exception
    // must not cost the caller the article itself.
    try {
        const WorkflowRunRequest request = workflowRunRequestFromJson(parseJsonText(callRecord->rawRequest.toUtf8()));
        const Json* model = findMember(request.inputs, "model");
        if (!model || model->is_null())
            return false;
        // The test is case-sensitive and finds the name anywhere in the value, so a longer name
        // with a prefix or suffix counts too, while "deepseek-r1" does not.
        return jsonTextForm(*model).contains(QLatin1String("DeepSeek-R1"));
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

Json creationOutputPartToJson(const CreationOutputPart& part)
{
    return part.match([](const CreationTextPiece& piece) { return jsonText(piece.text); },
                      [](const ImagePromptSlot& slot) {
                          Json o = Json::object();
                          o["type"] = "image_prompt";
                          o["prompt"] = jsonText(slot.prompt);
                          o["key"] = jsonText(slot.key);
                          return o;
                      });
}

QList<CreationOutputPart> splitImagePlaceholders(const QString& text)
{
    QList<CreationOutputPart> parts;
    // `from` is the end of the last placeholder taken. For "ab[type:image,id:1,prompt:x]cd" the
    // match runs from 2 to 28, which gives "ab", the slot, and then "cd" from 28 on.
    qsizetype from = 0;
    QRegularExpressionMatchIterator matches = imagePlaceholderPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // Two placeholders side by side, or one at the very start, leave no gap, and no empty text
        // piece is added.
        if (match.capturedStart() > from)
            parts.append(CreationOutputPart::textPiece(text.mid(from, match.capturedStart() - from)));
        // The groups are passed in reverse because imageSlot takes the prompt first. Both are
        // QString, so the compiler would not notice a swap.
        parts.append(CreationOutputPart::imageSlot(match.captured(2), match.captured(1)));
        from = match.capturedEnd();
    }
    if (from < text.size())
        parts.append(CreationOutputPart::textPiece(text.mid(from)));
    return parts;
}

CreationOutput buildCreationOutput(const QList<TextChunkEvent>& textChunks,
                                   const Nullable<TDWIMAiRagCreation>& creation,
                                   const Nullable<TDWIMAiCardCallRecord>& callRecord)
{
    CreationOutput output;
    // An output text that is present but empty counts as absent, so the streamed chunks still
    // supply the article.
    if (creation && creation->outputText && !creation->outputText->isEmpty()) {
        output.text = *creation->outputText;
    } else {
        // The lengths are summed first so that the joined text is reserved once instead of growing
        // with the chunks.
        qsizetype length = 0;
        for (const TextChunkEvent& chunk : textChunks)
            length += chunk.data.text.size();
        output.text.reserve(length);
        for (const TextChunkEvent& chunk : textChunks)
            output.text += chunk.data.text;
    }
    output.isReasoningModel = callUsesReasoningModel(callRecord);
    if (output.isReasoningModel) {
        // This has to come before the cut into parts: a placeholder that the model mentions in its
        // reasoning must not become an image slot.
        ThinkingSplit split = splitStreamingThinking(output.text);
        output.text = std::move(split.answer);
        output.reasoning = std::move(split.thinking);
    }
    output.parts = splitImagePlaceholders(output.text);
    return output;
}

OrderedMap<QString, QString> finishedImageKeys(const Nullable<TDWIMAiRagCreation>& creation,
                                               const std::optional<ImageInfoMap>& imageInfoMap)
{
    OrderedMap<QString, QString> keys;
    // A given map decides alone, even when it is empty: the creation's own pictures are then not
    // looked at.
    if (imageInfoMap) {
        for (const auto& [id, info] : *imageInfoMap)
            if (info.status == ImageStatus::success && info.url)
                keys.insert(id, *info.url);
    } else if (creation && creation->images) {
        for (const TDWIMAiRagCreationImage& image : *creation->images)
            if (image.status == u"success" && image.url)
                keys.insert(image.imageId, *image.url);
    }
    return keys;
}

QString finalCreationText(const QString& text, const OrderedMap<QString, QString>& keys,
                          const std::optional<QString>& storageDomain)
{
    // Built front to back, which gives what replacing the matches from the
    // last to the first gives.
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    QRegularExpressionMatchIterator matches = imagePlaceholderPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += QStringView(text).mid(from, match.capturedStart() - from);
        // Moved on before the key is looked up, so that the `continue` below drops the placeholder
        // instead of copying it with the next stretch of text.
        from = match.capturedEnd();
        const QString* key = keys.find(match.captured(1));
        if (!key || !storageDomain)
            continue;
        // The line feeds put the picture in a paragraph of its own. With domain D and key
        // "p/1.png", "Hi" followed by the placeholder becomes "Hi\n\n![](D/p/1.png)".
        result += QLatin1String("\n\n![](");
        result += *storageDomain;
        result += QLatin1Char('/');
        result += *key;
        result += QLatin1Char(')');
    }
    result += QStringView(text).mid(from);
    // Removing a placeholder that stood between blank lines joins "a\n\n" and "\n\nb" into four
    // line feeds, which the collapse brings back to two. The trim takes off the feeds before a
    // picture that opens the article.
    return collapseBlankRuns(std::move(result)).trimmed();
}

// The parameters are taken by value because the coroutine can be suspended at the domain read,
// when a caller's temporaries may already be gone.
QCoro::Task<QString> buildFinalCreationText(Nullable<TDWIMAiRagCreation> creation, QString text,
                                            std::optional<ImageInfoMap> imageInfoMap)
{
    const OrderedMap<QString, QString> keys = finishedImageKeys(creation, imageInfoMap);
    std::optional<QString> domain;
    // Without keys every placeholder is removed whatever the domain is, so the wait is spared.
    if (!keys.isEmpty()) {
        const std::optional<QString> read = co_await currentStorageDomain();
        // An empty domain would give "![](/key)": the pictures go like failed ones.
        if (read && !read->isEmpty())
            domain = *read;
    }
    const QString finalText = finalCreationText(text, keys, domain);
    co_return finalText;
}

} // namespace mofan
