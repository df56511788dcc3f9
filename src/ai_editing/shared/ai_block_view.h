#pragma once
// The base of an AI block's view in the document: it knows its block by id
// and finds the node in its editor each time (null once the block is gone),
// shows one content at a time as tall as that content wants at its width,
// and puts the editor's caret at the block on a tap beside the content's
// controls.
#include "kit/hover/tap_area.h"

#include <QString>

#include <memory>

class QVBoxLayout;

namespace mofan {

class EditorState;
class Node;

class AiBlockView : public TapArea {
    Q_OBJECT
public:
    // `editor` outlives the view.
    AiBlockView(const Node& node, EditorState& editor, QWidget* parent = nullptr);

    QString nodeId() const { return nodeId_; }
    // The block's node as the document holds it now; null once it is gone.
    const Node* node() const;
    EditorState& editor() const { return editor_; }
    // The editor as its owner holds it (null when it is held otherwise).
    std::shared_ptr<EditorState> sharedEditor() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    QWidget* blockContent() const { return content_; }
    // Takes the shown content out now and deletes it later: the change may
    // come from inside one of its own handlers.
    void clearBlockContent();
    // Shows `content` (made with this view as its parent).
    void placeBlockContent(QWidget* content);

    const QString nodeId_;
    EditorState& editor_;

private:
    QVBoxLayout* layout_ = nullptr;
    QWidget* content_ = nullptr;
};

} // namespace mofan
