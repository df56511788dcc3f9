#pragma once
// How pictures get into a document: the empty image block (the placeholder)
// put in at the caret, and the three ways a source replaces it — local
// files, a web address and pictures of the user's cloud library — each
// ending in an image block whose url is an uploaded address (the storage
// domain, "/" and the object key). Also the AI image block's way of turning
// itself into a picture (insertImageNode).
//
// The paths await downloads and uploads: they find their block again by its
// run-time id afterwards and touch the state only while its owner lives.
#include "editor/clipboard/clipboard_paste.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace mofan {

class EditorState;
class ImageCacheService;
class Node;

// The extra information under which a placeholder carries the key of its
// view, so that the code inserting it can open its menu.
inline constexpr const char kImagePlaceholderKey[] = "imagePlaceholderKey";

// Where a path inserts. The state lives as long as `owner` (the editor);
// without an owner the caller keeps the state alive until the path ends.
struct ImageInsertTarget {
    EditorState* state = nullptr;
    std::shared_ptr<ImageCacheService> images;
    QPointer<QObject> owner;
    bool ownerless = false;

    bool alive() const { return state && (ownerless || !owner.isNull()); }
};

// {type "image", url}; with a resolution also its width and align "center".
std::unique_ptr<Node> buildImageNode(const QString& address, const std::optional<ImageResolution>& resolution);
// The empty image block: url "", align "center", height and width null, and
// the view's key in its extra information.
std::unique_ptr<Node> buildImagePlaceholderNode(const QString& key);

// With a caret only: an empty paragraph at the caret becomes the placeholder
// (the caret goes to the block after it); after any other block the
// placeholder is added and takes the caret. One transaction; false (nothing
// done) without a caret.
bool insertImagePlaceholder(EditorState& state, const QString& key);

// The pixel size of the picture in the file; nothing when the file is
// missing or does not decode.
std::optional<ImageResolution> readImageFileResolution(const QString& path);
// "{width: 1920, height: 1080}", or "null" without one.
QString printImageResolution(const std::optional<ImageResolution>& resolution);

// The block with this run-time id anywhere in the document; null when gone.
Node* findNodeById(EditorState& state, const QString& id);

// Each address is downloaded (signed) only to read its size; all become
// image blocks, in order, in the placeholder's place, or none (an error
// toast) when one fails.
QCoro::Task<> insertCloudImages(ImageInsertTarget target, QString placeholderId, QStringList addresses);
// The address is fetched unsigned into the image cache, uploaded, and the
// placeholder itself becomes the picture. Text that is no address shows the
// invalid-image toast; a download that does not answer 200 fails like an
// upload (the placeholder stays).
QCoro::Task<> insertNetworkImage(ImageInsertTarget target, QString placeholderId, QString text);
// Each file is copied into the image cache folder under a new name and
// uploaded; all become image blocks, in order, in the placeholder's place,
// or none when one fails.
QCoro::Task<> insertLocalImages(ImageInsertTarget target, QString placeholderId, QStringList paths);

// Puts an image block {url: storage domain + "/" + objectKey} in the place
// of `node` in one transaction; an objectKey that already is an http(s)
// address is used as it is. On any failure (no storage domain known either)
// a warning toast and the node stays. False then.
QCoro::Task<bool> insertImageNode(ImageInsertTarget target, QString nodeId, QString objectKey);
// The same for a state the caller keeps alive until the task ends.
QCoro::Task<bool> insertImageNode(const Node& node, QString objectKey, EditorState& state);

} // namespace mofan
