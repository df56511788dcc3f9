#pragma once
// The paste steps of the article editor that need nothing beyond the editor:
// blocks, the app's own JSON, plain text and links, and a picture that is
// already uploaded.
#include "platform/editor/model/node.h"
#include "platform/editor/model/selection.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace mofan {

class EditorState;

struct ImageResolution {
    int width = 0;
    int height = 0;

    bool operator==(const ImageResolution&) const = default;
};

// Deletes a selected range (table cells stay) and gives the selection that
// results; a caret is given back as it is, nothing without a selection.
std::optional<Selection> deleteSelectionBeforePaste(EditorState& state);

// One block at the caret: in place of an empty paragraph (its children after
// the block's own), else its text joins the caret's text (in a list block its
// children become the first children). A block without text next to text is
// not pasted, and the selection is then left as it was. False when nothing
// was pasted.
bool pasteSingleBlock(EditorState& state, std::unique_ptr<Node> block);
// Several blocks at the caret: after the caret's block when the first has no
// text; else in the caret block's place, the text before the caret in front
// of the first block's text and the text after it behind the last's.
bool pasteBlockList(EditorState& state, Node::Children blocks);

// The blocks of a JSON text {"document": <page>}; false when it has none,
// cannot be read (logged) or nothing of it was pasted.
bool pasteInAppJson(EditorState& state, const QString& json);

// When the selection is a range inside one block and the text holds a web
// address, the range links to the text (which is not inserted).
bool pasteTextAsLink(EditorState& state, const QString& text);
// The text as paragraphs, one per line without trailing white space; a line
// holding a web address links to itself.
void pastePlainTextLines(EditorState& state, const QString& text);

// An image block {url, width, align "center"} in place of an empty paragraph
// at the caret, else after the caret's block; the caret goes to the block
// after the image (a new empty paragraph when none follows).
void insertPastedImage(EditorState& state, const QString& url, int width);

// The pixel size of the first frame; nothing (logged) when the bytes do not
// decode.
std::optional<ImageResolution> readImageResolution(const QByteArray& bytes);

} // namespace mofan
