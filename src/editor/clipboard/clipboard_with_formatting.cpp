/*
 * Copies a selected range in three forms at once and pastes the richest form that works. A paste
 * runs as a coroutine that tries one format after another; a step that returns false hands over to
 * the next, while true ends the paste, even when nothing was inserted. Pictures go through a file
 * in the image cache folder and an upload before a block refers to them. The editor page may close
 * during any of these waits, so the target has to be asked whether it is alive before the state is
 * touched again.
 */
#include "editor/clipboard/clipboard_with_formatting.h"

#include "core/api/http_reply.h"
#include "core/cloud/file_download.h"
#include "core/cloud/image_cache.h"
#include "core/cloud/image_cache_service.h"
#include "core/cloud/object_key.h"
#include "core/logging/log.h"
#include "editor/clipboard/clipboard_paste.h"
#include "core/cloud/storage_image_url.h"
#include "platform/clipboard/editor_clipboard.h"
#include "platform/editor/commands/clipboard_commands.h"
#include "platform/editor/convert/document_html_encoder.h"
#include "platform/editor/convert/html_document_decoder.h"
#include "platform/editor/model/editor_document.h"
#include "platform/editor/state/editor_state.h"
#include "records/json_read.h"
#include "records/uuid.h"

#include <QDir>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <vector>

namespace mofan {

namespace {

const QString kCannotCopyPastedImage = QStringLiteral("cannot copy image file");

// A block without a delta gives false here, which is what makes a picture or table stop the
// trimming.
bool hasEmptyText(const Node& block)
{
    const auto text = block.delta();
    return text && text->length() == 0;
}

// Empty text blocks at both ends are left out; a block without text (a
// picture, a table) stops the trimming.
void trimEmptyTextBlocks(Node::Children& blocks)
{
    while (!blocks.empty() && hasEmptyText(*blocks.front()))
        blocks.erase(blocks.begin());
    while (!blocks.empty() && hasEmptyText(*blocks.back()))
        blocks.pop_back();
}

// Depth first, so pictures nested in other blocks are found too. An image whose url is missing,
// not a string or empty is not collected and stays in the pasted blocks as it is. The pointers are
// borrowed from the tree and hold only as long as their nodes do.
void collectPastedPictures(Node& node, std::vector<Node*>& out)
{
    if (node.type() == u"image") {
        const Json& url = node.attribute("url");
        if (url.is_string() && !url.get_ref<const std::string&>().empty())
            out.push_back(&node);
    }
    for (const auto& child : node.children())
        collectPastedPictures(*child, out);
}

// Puts `replacement` in the place of `node` (among `blocks` or inside its
// parent); without a replacement the node goes.
void replacePastedBlock(Node::Children& blocks, Node* node, std::unique_ptr<Node> replacement)
{
    // A nested picture is exchanged through its parent. The index is read before the node is taken
    // out, since afterwards the node no longer has a place; the taken node is destroyed at once,
    // so the caller must not use the pointer again.
    if (Node* parent = node->parent()) {
        const int index = node->index();
        parent->takeChild(index);
        if (replacement)
            parent->insertChild(index, std::move(replacement));
        return;
    }
    // A top-level block has no parent, because it was taken out of the decoded document, and is
    // found by its address in the list instead.
    const auto at = std::ranges::find_if(blocks, [node](const auto& block) { return block.get() == node; });
    if (at == blocks.end())
        return;
    if (replacement)
        *at = std::move(replacement);
    else
        blocks.erase(at);
}

// The host of the user's storage domain, lower case; empty without one.
QCoro::Task<QString> pastedPictureStorageHost()
{
    const std::optional<QString> domain = co_await currentStorageDomain();
    if (!domain)
        co_return QString();
    // fromUserInput also accepts a domain stored without a scheme, for which a plain QUrl would
    // give no host. Lower case matches the comparison in fetchPastedPicture.
    co_return QUrl::fromUserInput(domain->trimmed()).host().toLower();
}

// Gives a path under a fresh name, so that two pastes do not write to the same file; the file
// itself is not created. The extension comes without its dot. Throws when the folder cannot be
// made, which both callers catch and log.
QCoro::Task<QString> newPastedImageFile(std::shared_ptr<ImageCacheService> images, QString extension)
{
    const QString folder = co_await images->cacheFolder();
    if (!QDir().mkpath(folder))
        throw std::runtime_error(("Cannot create the image cache folder " + folder).toStdString());
    co_return QDir(folder).absoluteFilePath(newUuid() + QLatin1Char('.') + extension);
}

// A picture of pasted HTML in the image cache folder. Only web addresses are
// fetched (a pasted page never makes the app read a local file); addresses
// on the user's storage domain are signed as keys of the user's storage,
// others fetched as they are. Nothing when the fetch does not answer 200.
QCoro::Task<std::optional<QString>> fetchPastedPicture(std::shared_ptr<ImageCacheService> images, QString address,
                                                       QString storageHost)
{
    if (!isWebAddress(address)) {
        logError(QStringLiteral("Pasted picture left out, no web address"));
        co_return std::nullopt;
    }
    try {
        // The address as pasted is kept for the log and the file extension; just the fetch uses
        // the signed one.
        QString target = address;
        const QUrl url(address);
        if (!storageHost.isEmpty() && url.host().toLower() == storageHost) {
            // The key is the decoded path without leading slashes: "/notes/a%20b.png" becomes
            // "notes/a b.png". The query is dropped, so an old signature in the pasted address
            // plays no part.
            QString key = url.path(QUrl::FullyDecoded);
            while (key.startsWith(QLatin1Char('/')))
                key.remove(0, 1);
            target = co_await images->signObjectUrl(key, ImageCacheService::kCacheSignValiditySeconds);
        }
        const HttpReply reply = co_await httpGet(QUrl(target));
        if (!reply.complete || reply.status != 200) {
            // The address is logged without its query, which can carry a signature.
            logError(QStringLiteral("Pasted picture left out: ") + addressWithoutQuery(address),
                     QStringLiteral("status ") + QString::number(reply.status));
            co_return std::nullopt;
        }
        const QByteArray body = reply.body;
        const QString path = co_await newPastedImageFile(images, imageExtensionFromUrl(address));
        writeFileAtomically(path, body);
        co_return std::optional<QString>(path);
    } catch (const std::exception& e) {
        logError(QStringLiteral("Pasted picture left out: ") + addressWithoutQuery(address), QString::fromUtf8(e.what()));
    }
    co_return std::nullopt;
}

// Unlike a picture pasted straight from the clipboard, this block gets no width. The old image
// node is replaced as a whole, so its other attributes do not survive.
std::unique_ptr<Node> uploadedPictureBlock(const QString& url)
{
    Json attributes = Json::object();
    attributes["url"] = jsonText(url);
    attributes["align"] = "center";
    return Node::create(QStringLiteral("image"), std::move(attributes));
}

} // namespace

bool copyWithFormatting(EditorState& state)
{
    if (!state.selection() || state.selection()->isCollapsed())
        return false;
    const Selection selection = *state.selection();
    // The HTML and the JSON are both made from this extract, so they describe the same blocks; the
    // plain text is taken from the document itself.
    const Document blocks = documentFromSelection(state.document(), selection);
    EditorClipboardData data;
    data.plainText = state.document().plainTextInSelection(selection);
    // Blocks without an HTML form (a code block) give no HTML, so that other
    // programs take the plain text rather than an empty page.
    if (const QString html = encodeDocumentHtml(blocks); !html.isEmpty())
        data.html = html;
    data.inAppJson = jsonToText(writeEditorDocument(blocks));
    writeEditorClipboard(data);
    return true;
}

QCoro::Task<bool> pasteHtmlContent(EditorPasteTarget target, QString html)
{
    Document document = decodeHtmlDocument(html);
    Node::Children blocks;
    // Taking child 0 again and again moves the blocks out in document order and leaves them owned
    // by the list, independent of the decoded document.
    while (document.root().childCount() > 0)
        blocks.push_back(document.root().takeChild(0));
    trimEmptyTextBlocks(blocks);
    if (blocks.empty())
        co_return false;

    // Collected after the trimming, so no pointer leads to a trimmed block. The pointers name
    // nodes, not places in the list, and therefore stay good when the list shrinks during the
    // loop.
    std::vector<Node*> pictures;
    for (const auto& block : blocks)
        collectPastedPictures(*block, pictures);
    if (!pictures.empty()) {
        const QString storageHost = co_await pastedPictureStorageHost();
        for (Node* picture : pictures) {
            const QString address = QString::fromStdString(picture->attribute("url").get<std::string>());
            const std::optional<QString> file = co_await fetchPastedPicture(target.images, address, storageHost);
            // Nothing has been inserted yet. True tells the caller to stop, as there is no editor
            // left to try another format on.
            if (!target.alive())
                co_return true;
            if (!file) {
                replacePastedBlock(blocks, picture, nullptr);
                continue;
            }
            const QString path = *file;
            const std::optional<QString> url = co_await uploadAndGetPublicUrl(target.images, path);
            // A failed upload also ends with true: the whole HTML paste is dropped, pictures
            // already uploaded included, and no poorer format is tried.
            if (!target.alive() || !url)
                co_return true;
            replacePastedBlock(blocks, picture, uploadedPictureBlock(*url));
        }
        // Happens when the HTML held nothing but pictures and none could be fetched. False lets
        // the caller go on to the clipboard's picture or plain text.
        if (blocks.empty())
            co_return false;
    }

    EditorState& state = *target.state;
    if (blocks.size() == 1)
        pasteSingleBlock(state, std::move(blocks.front()));
    else
        pasteBlockList(state, std::move(blocks));
    co_return true;
}

QCoro::Task<bool> pasteClipboardImage(EditorPasteTarget target, QString format, QByteArray bytes)
{
    if (editorClipboardImageMimeType(format).isEmpty())
        co_return false;
    // Decoded before anything is written or uploaded, so bytes that are no picture leave no file
    // behind.
    const std::optional<ImageResolution> resolution = readImageResolution(bytes);
    if (!resolution) {
        logError(QStringLiteral("获取图片分辨率失败"));
        co_return false;
    }
    const int width = resolution->width;
    try {
        const QString path = co_await newPastedImageFile(target.images, format);
        writeFileAtomically(path, bytes);
        const std::optional<QString> url = co_await uploadAndGetPublicUrl(target.images, path);
        // Thrown so that a missing address is logged and answered with false in the same place as
        // a failed write.
        if (!url)
            throw std::runtime_error("the upload gave no address");
        if (!target.alive())
            co_return true;
        insertPastedImage(*target.state, *url, width);
        co_return true;
    } catch (const std::exception& e) {
        logError(kCannotCopyPastedImage, QString::fromUtf8(e.what()));
    }
    co_return false;
}

QCoro::Task<> pasteWithFormatting(EditorPasteTarget target)
{
    if (!target.alive() || !target.state->selection())
        co_return;
    const EditorClipboardData data = readEditorClipboard();
    EditorState& state = *target.state;

    if (data.inAppJson && !data.inAppJson->isEmpty()) {
        // Each attempt may call this again: once the range is gone the selection is a caret, which
        // the function leaves alone. The range stays deleted even if the attempt then pastes
        // nothing.
        deleteSelectionBeforePaste(state);
        if (pasteInAppJson(state, *data.inAppJson))
            co_return;
    }
    if (data.html && !data.html->isEmpty()) {
        deleteSelectionBeforePaste(state);
        const QString html = *data.html;
        const bool pasted = co_await pasteHtmlContent(target, html);
        // The state reference was taken before the wait, so it may be used further down only while
        // the target is alive.
        if (pasted || !target.alive())
            co_return;
    }
    if (data.image && !data.image->bytes.isEmpty()) {
        deleteSelectionBeforePaste(state);
        const QString format = data.image->format;
        const QByteArray bytes = data.image->bytes;
        const bool pasted = co_await pasteClipboardImage(target, format, bytes);
        if (pasted || !target.alive())
            co_return;
    }
    if (data.plainText && !data.plainText->isEmpty())
        pastePlainTextLines(state, *data.plainText);
}

} // namespace mofan
