/*
 * Turns cloud addresses, a network address or local files into image nodes that take the place of
 * a placeholder block. insertImagePlaceholder() puts an image node with an empty url into the
 * document; the insert coroutines then download, copy or upload, measure the file, and change the
 * document in one transaction at the end. Between those steps they hold the placeholder by id, not
 * by pointer, because the document may change while they wait. They ask target.alive() before
 * touching the state. An exception is caught within the coroutine, logged and shown as a toast,
 * with the placeholder left as it was.
 */
#include "editor/image/image_insertion.h"

#include "core/cloud/image_cache_service.h"
#include "core/cloud/object_key.h"
#include "core/cloud/storage_image_url.h"
#include "core/feedback/toast_presenter.h"
#include "core/logging/log.h"
#include "editor/image/image_source.h"
#include "kit/i18n/localization.h"
#include "platform/editor/model/node.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/state/transaction.h"
#include "records/json.h"
#include "records/json_read.h"
#include "records/uuid.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <stdexcept>

namespace mofan {

namespace {

const QString kCloudImageFailed = QStringLiteral("无法插入云空间图片，请稍后再试。");
const QString kNetworkImageFailed = QStringLiteral("无法插入网络图片，请稍后再试。");
const QString kLocalImageFailed = QStringLiteral("无法上传图片，请稍后再试。");

void writeImageInsertionLine(const QString& line)
{
    qDebug().noquote() << line;
}

// Searches depth first, a node before its children, and returns the first match or null. The
// pointer belongs to the tree, so use it before the document changes or a coroutine waits.
Node* findNodeWithId(Node& node, const QString& id)
{
    if (node.id() == id)
        return &node;
    for (int i = 0; i < node.childCount(); ++i) {
        if (Node* found = findNodeWithId(*node.childAt(i), id))
            return found;
    }
    return nullptr;
}

// A paragraph with no delta at all counts as empty, just like one whose delta has length 0.
bool isEmptyParagraphBlock(const Node& node)
{
    const auto text = node.delta();
    return node.type() == u"paragraph" && (!text || text->length() == 0);
}

// Puts the blocks in the place of the placeholder, in order, in one
// transaction; nothing when the placeholder is gone by now.
void replacePlaceholder(EditorState& state, const QString& placeholderId, Node::Children nodes)
{
    Node* placeholder = findNodeById(state, placeholderId);
    if (!placeholder)
        return;
    Transaction transaction;
    // The new blocks go in after the placeholder, which is then deleted. With the placeholder at
    // index 2, two blocks enter at 3 and 4 and end up at 2 and 3.
    transaction.insertNodes(pathNext(placeholder->path()), std::move(nodes));
    transaction.deleteNode(*placeholder);
    state.apply(std::move(transaction));
}

QString imageInsertionError(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// Turns a missing address into an exception, so that callers handle it in the same catch as a
// failed download or copy.
QCoro::Task<QString> uploadedImageAddress(std::shared_ptr<ImageCacheService> images, QString path)
{
    const std::optional<QString> address = co_await uploadAndGetPublicUrl(images, path);
    if (!address)
        throw std::runtime_error("the upload gave no address");
    co_return QString(*address);
}

} // namespace

// Width and align are written only when the resolution is known: 800 x 600 gives width 800 and
// align "center", and the height is not stored. Without a resolution the node carries just its
// url, and the image menu then reads its alignment as center.
std::unique_ptr<Node> buildImageNode(const QString& address, const std::optional<ImageResolution>& resolution)
{
    Json attributes = Json::object();
    attributes["url"] = jsonText(address);
    if (resolution) {
        attributes["width"] = resolution->width;
        attributes["align"] = "center";
    }
    return Node::create(QStringLiteral("image"), std::move(attributes));
}

std::unique_ptr<Node> buildImagePlaceholderNode(const QString& key)
{
    Json attributes = Json::object();
    attributes["url"] = "";
    attributes["align"] = "center";
    attributes["height"] = nullptr;
    attributes["width"] = nullptr;
    std::unique_ptr<Node> node = Node::create(QStringLiteral("image"), std::move(attributes));
    // The key goes into the node's extra info rather than its attributes, so it is not among the
    // values that describe the picture.
    node->extraInfo()[QString::fromLatin1(kImagePlaceholderKey)] = key;
    return node;
}

// Returns false and leaves the document alone when there is no selection, when it spans a range,
// or when no node lies at its start.
bool insertImagePlaceholder(EditorState& state, const QString& key)
{
    if (!state.selection() || !state.selection()->isCollapsed())
        return false;
    Node* node = state.getNodeAtPath(state.selection()->start.path);
    if (!node)
        return false;
    // A copy of the path, since it is needed again after the transaction may have been told to
    // delete the node.
    const Path path = node->path();
    Transaction transaction;
    transaction.insertNode(pathNext(path), buildImagePlaceholderNode(key));
    // An empty paragraph gives way to the placeholder; any other block stays and the placeholder
    // follows it.
    if (isEmptyParagraphBlock(*node))
        transaction.deleteNode(*node);
    transaction.setAfterSelection(Selection::collapsed({pathNext(path), 0}));
    state.apply(std::move(transaction));
    return true;
}

// Gives nullopt for a file that is missing, cannot be opened or cannot be read as a picture. The
// insert coroutines do not treat that as a failure: they build the node without a width.
std::optional<ImageResolution> readImageFileResolution(const QString& path)
{
    try {
        QFile file(path);
        if (!file.exists() || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        QByteArray bytes = file.readAll();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // size() normally comes from the header alone, so the costly full decode below runs only
        // for formats that do not report it.
        const QSize size = reader.size();
        if (size.isValid())
            return ImageResolution{std::max(0, size.width()), std::max(0, size.height())};
        // Formats that do not tell their size without decoding.
        const QImage image = reader.read();
        if (image.isNull())
            return std::nullopt;
        return ImageResolution{image.width(), image.height()};
    } catch (const std::exception& e) {
        logError(QStringLiteral("解析图片分辨率失败"), QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

QString printImageResolution(const std::optional<ImageResolution>& resolution)
{
    if (!resolution)
        return QStringLiteral("null");
    return QStringLiteral("{width: %1, height: %2}").arg(resolution->width).arg(resolution->height);
}

// An empty id is refused at once; otherwise it would match the first node whose own id is empty.
Node* findNodeById(EditorState& state, const QString& id)
{
    if (id.isEmpty())
        return nullptr;
    return findNodeWithId(state.document().root(), id);
}

// Addresses are handled one after another, so the blocks keep their order. Nodes are gathered
// first and inserted together: if the third of three downloads throws, none of them enters the
// document.
QCoro::Task<> insertCloudImages(ImageInsertTarget target, QString placeholderId, QStringList addresses)
{
    if (addresses.isEmpty())
        co_return;
    try {
        Node::Children nodes;
        for (const QString& address : addresses) {
            const QString file = co_await target.images->downloadImageToCache(address);
            const std::optional<ImageResolution> resolution = readImageFileResolution(file);
            writeImageInsertionLine(QStringLiteral("插入云空间图片: ") + address + QStringLiteral(", 分辨率: ")
                                    + printImageResolution(resolution));
            // The node stores the cloud address; the downloaded file serves only to measure the
            // picture.
            nodes.push_back(buildImageNode(address, resolution));
        }
        // Asked after the last wait, as the target may have gone during any download. In that case
        // the task ends without a toast.
        if (target.alive())
            replacePlaceholder(*target.state, placeholderId, std::move(nodes));
    } catch (const std::exception& e) {
        logError(QStringLiteral("无法解析或插入云空间图片"), imageInsertionError(e));
        presentErrorToast(kCloudImageFailed);
    }
}

// The picture is downloaded, measured and uploaded again, and the node gets the address of the
// upload, not the text that was entered. If the target or the placeholder has gone meanwhile, the
// task ends quietly.
QCoro::Task<> insertNetworkImage(ImageInsertTarget target, QString placeholderId, QString text)
{
    if (text.isEmpty() || !isImageUrl(text)) {
        presentErrorToast(i18n("document.imageBlock.error.invalidImage"));
        co_return;
    }
    try {
        const QString file = co_await target.images->downloadRequiredImageToCache(text, false);
        const std::optional<ImageResolution> resolution = readImageFileResolution(file);
        const QString address = co_await uploadedImageAddress(target.images, file);
        if (!target.alive())
            co_return;
        Node* placeholder = findNodeById(*target.state, placeholderId);
        if (!placeholder)
            co_return;
        // The attributes are copied because the temporary node dies at the end of this statement.
        // Here the placeholder itself is updated, where the cloud and local paths insert new nodes
        // and delete it.
        Json attributes = buildImageNode(address, resolution)->attributes();
        Transaction transaction;
        transaction.updateNode(*placeholder, attributes);
        writeImageInsertionLine(QStringLiteral("插入网络图片: ") + text + QStringLiteral(", 分辨率: ")
                                + printImageResolution(resolution));
        target.state->apply(std::move(transaction));
    } catch (const std::exception& e) {
        logError(QStringLiteral("无法解析或插入网络图片"), imageInsertionError(e));
        presentErrorToast(kNetworkImageFailed);
    }
}

// Each file is copied into the cache folder, measured and uploaded from that copy. As with cloud
// images, the nodes wait until every file is done, so one failure leaves the placeholder
// untouched.
QCoro::Task<> insertLocalImages(ImageInsertTarget target, QString placeholderId, QStringList paths)
{
    if (paths.isEmpty())
        co_return;
    try {
        const QString folder = co_await target.images->cacheFolder();
        if (!QDir().mkpath(folder))
            throw std::runtime_error(("Cannot create the image cache folder " + folder).toStdString());
        Node::Children nodes;
        for (const QString& path : paths) {
            // suffix() is the part after the last dot: "photo.jpg" becomes a new id plus ".jpg",
            // and a name without a dot gets the bare id. Fresh names matter because QFile::copy
            // does not overwrite and would fail on a name already taken.
            const QString extension = QFileInfo(path).suffix();
            const QString name = extension.isEmpty() ? newUuid() : newUuid() + QLatin1Char('.') + extension;
            const QString copy = QDir::toNativeSeparators(QDir(folder).absoluteFilePath(name));
            if (!QFile::copy(path, copy))
                throw std::runtime_error(("Cannot copy " + path + " into the image cache folder").toStdString());
            const std::optional<ImageResolution> resolution = readImageFileResolution(copy);
            const QString address = co_await uploadedImageAddress(target.images, copy);
            writeImageInsertionLine(QStringLiteral("插入本地图片: ") + copy + QStringLiteral(", 分辨率: ")
                                    + printImageResolution(resolution));
            nodes.push_back(buildImageNode(address, resolution));
        }
        if (target.alive())
            replacePlaceholder(*target.state, placeholderId, std::move(nodes));
    } catch (const std::exception& e) {
        logError(QStringLiteral("无法复制或上传图片文件"), imageInsertionError(e));
        presentErrorToast(kLocalImageFailed);
    }
}

// Gives true only after the transaction has been applied. A target that has gone gives false
// silently; a missing domain or block gives false with a warning toast.
QCoro::Task<bool> insertImageNode(ImageInsertTarget target, QString nodeId, QString objectKey)
{
    try {
        // A full address is the picture itself; only a storage key needs the domain.
        const bool isAddress = isWebAddress(objectKey);
        std::optional<QString> domain;
        if (!isAddress) {
            domain = co_await currentStorageDomain();
            if (!domain)
                throw std::runtime_error("没有可用的存储域名");
        }
        if (!target.alive())
            co_return false;
        // Looked up only after the domain has been awaited, since a node pointer taken earlier
        // might no longer be valid.
        Node* node = findNodeById(*target.state, nodeId);
        if (!node)
            throw std::runtime_error("要替换的块已不在文档中");
        Json attributes = Json::object();
        // A key "a/b.png" is joined to the domain with one slash. The domain is dereferenced only
        // for keys, the case in which it was checked above.
        const QString url = isAddress ? objectKey : *domain + QLatin1Char('/') + objectKey;
        attributes["url"] = jsonText(url);
        Transaction transaction;
        transaction.insertNode(pathNext(node->path()), Node::create(QStringLiteral("image"), std::move(attributes)));
        transaction.deleteNode(*node);
        target.state->apply(std::move(transaction));
        co_return true;
    } catch (const std::exception& e) {
        const QString error = imageInsertionError(e);
        writeImageInsertionLine(QStringLiteral("插入图片节点失败: ") + error);
        presentWarningToast(QStringLiteral("插入图片失败：") + error);
    }
    co_return false;
}

// Not a coroutine itself: the id is read from the node before the task is returned, so the node
// need not outlive this call. The state must, because the target holds a plain pointer to it.
QCoro::Task<bool> insertImageNode(const Node& node, QString objectKey, EditorState& state)
{
    ImageInsertTarget target;
    target.state = &state;
    target.ownerless = true;
    return insertImageNode(std::move(target), node.id(), std::move(objectKey));
}

} // namespace mofan
