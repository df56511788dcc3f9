#pragma once
// Copy and paste with formatting in the article editor. Copy puts the
// selected range on the clipboard as plain text, HTML and the app's own JSON
// of the blocks; paste takes the richest form the clipboard offers: the app's
// JSON, then HTML, then a picture, then plain text. Pictures (pasted, or
// inside pasted HTML) are uploaded to the user's cloud space first and the
// document refers to the uploaded copy.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class EditorState;
class ImageCacheService;

// Where a paste goes. The state lives as long as `owner` (the editor page);
// a paste whose owner went while it waited ends without touching the state.
struct EditorPasteTarget {
    EditorState* state = nullptr;
    std::shared_ptr<ImageCacheService> images;
    QPointer<QObject> owner;

    bool alive() const { return state && !owner.isNull(); }
};

// Writes the selected range to the clipboard; false at a caret or without a
// selection (the key goes on).
bool copyWithFormatting(EditorState& state);

// Reads the clipboard and pastes its richest form (the selected range is
// deleted first).
QCoro::Task<> pasteWithFormatting(EditorPasteTarget target);

// The blocks of the HTML, empty text blocks at both ends left out; each
// picture is fetched (signed when it lies on the user's storage domain; one
// that does not answer 200 is left out), uploaded and pasted as
// {url, align "center"}. True when the HTML gave blocks (also when an upload
// failed and the paste stopped there).
QCoro::Task<bool> pasteHtmlContent(EditorPasteTarget target, QString html);

// Writes the picture to the image cache folder under a new name, uploads it
// and inserts it at its pixel width. False (logged) for another format, bytes
// that do not decode or a failed upload.
QCoro::Task<bool> pasteClipboardImage(EditorPasteTarget target, QString format, QByteArray bytes);

} // namespace mofan
