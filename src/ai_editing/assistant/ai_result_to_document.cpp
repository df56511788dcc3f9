/*
 * Turns an AI answer in markdown into a document, settling its pictures on the way. The
 * placeholders are collected first, then the storage domain is awaited at most once, and then the
 * text is rewritten. Attachments follow in their given order, and one that fails is logged without
 * stopping the others. The finished markdown goes to the editor's converter with a code block
 * parser.
 */
#include "ai_editing/assistant/ai_result_to_document.h"

#include "ai_editing/shared/markdown_to_document.h"
#include "ai_editing/shared/thinking_text.h"
#include "core/cloud/image_cache_service.h"
#include "core/cloud/object_key.h"
#include "core/cloud/storage_image_url.h"
#include "platform/editor/convert/code_block_parser.h"

#include <QDebug>
#include <QRegularExpression>

#include <exception>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace mofan {

namespace {

// Compiled once and shared by later calls. Both groups are lazy: the id ends at the first
// ",prompt:" and the prompt at the first "]" after it. A dot does not match a line feed, so a
// placeholder has to stand on one line.
const QRegularExpression& aiImagePlaceholderPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(\[type:image,id:(.*?),prompt:(.*?)\])"));
    return pattern;
}

QString markdownImage(const QString& address)
{
    return QStringLiteral("\n\n![](") + address + QLatin1Char(')');
}

struct AiPlaceholderMatch {
    qsizetype start = 0;
    qsizetype length = 0;
    QString imageId;
};

} // namespace

// The arguments are taken by value because the coroutine may be suspended; its frame then owns
// them whatever the caller does meanwhile.
QCoro::Task<QString> expandImagePlaceholders(QString text, AiAnswerImages images, bool expand)
{
    // image id -> image_url of the images that succeeded; a later one wins.
    std::map<QString, QString> addresses;
    for (const TDWIMAiRagCreationImage& image : images.generatedImages) {
        if (image.status == u"success" && image.url.hasValue())
            addresses[image.imageId] = *image.url;
    }
    std::vector<AiPlaceholderMatch> matches;
    bool needsDomain = false;
    for (auto it = aiImagePlaceholderPattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        AiPlaceholderMatch found{match.capturedStart(0), match.capturedLength(0), match.captured(1)};
        if (expand) {
            const auto address = addresses.find(found.imageId);
            // The domain is needed just for a succeeded image with a bare key, so an answer
            // without one skips the wait.
            needsDomain = needsDomain || (address != addresses.end() && !isWebAddress(address->second));
        }
        matches.push_back(std::move(found));
    }
    std::optional<QString> domain;
    if (needsDomain)
        domain = co_await currentStorageDomain();
    // From the last to the first, so the earlier positions stay valid.
    for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
        const auto address = expand ? addresses.find(match->imageId) : addresses.end();
        QString replacement;
        if (address != addresses.end()) {
            if (isWebAddress(address->second))
                replacement = markdownImage(address->second);
            else if (domain)
                replacement = markdownImage(*domain + QLatin1Char('/') + address->second);
        }
        text.replace(match->start, match->length, replacement);
    }
    if (expand) {
        for (const QString& attachment : images.attachmentAddresses) {
            std::optional<QString> failure;
            try {
                // Thrown into the catch below, so a missing cache is logged and skipped like a
                // failed download.
                if (!images.imageCache)
                    throw std::runtime_error("no image cache");
                const QString file = co_await images.imageCache->downloadRequiredImageToCache(attachment, false);
                const std::optional<QString> uploaded = co_await uploadAndGetPublicUrl(images.imageCache, file);
                if (!uploaded)
                    throw std::runtime_error("upload gave no address");
                text += markdownImage(*uploaded);
            } catch (const std::exception& e) {
                failure = QString::fromUtf8(e.what());
            }
            if (failure)
                qDebug().noquote() << QStringLiteral("处理附件图片失败: ") + *failure;
        }
    }
    // Each picture brings two line feeds of its own: after "a\n\n" a placeholder becomes
    // "a\n\n\n\n![](...)", which shrinks to two line feeds here. Gaps left by removed placeholders
    // close the same way.
    co_return collapseBlankRuns(std::move(text)).trimmed();
}

QCoro::Task<Document> aiResultToDocument(QString text, AiAnswerImages images)
{
    const QString markdown = co_await expandImagePlaceholders(std::move(text), std::move(images), true);
    co_return markdownToEditorDocument(markdown, {codeBlockParser()});
}

} // namespace mofan
