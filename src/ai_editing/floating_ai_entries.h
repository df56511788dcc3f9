#pragma once
// The two AI items at the head of the article editor's floating toolbar:
// "AI改文" inserts an AI assistant block for what is selected and "AI生图" an
// AI image block whose prompt is the selected text. Both blocks keep the
// selection they were made for and go in after it (before the caret's block
// for a caret), at the top level.
#include "platform/editor/view/overlays/floating_toolbar_item.h"

#include <QAbstractButton>

#include <vector>

namespace mofan {

class EditorState;
class FloatingAiButtonHoverArea;

// The scenario from the document and the selection (empty document, a
// selected text, or a document without a selection); a selected text goes
// in with its selection as the block's backup. A failure shows
// "处理失败，请重试" over `context`.
void resolveAiInputScope(EditorState& state, QWidget* context);
// The image block with the selected text as its prompt ("" without one),
// "square_512" and the selection as its backup. A failure prints "error: "
// with the error and shows "处理失败，请重试".
void insertAiImageGeneratorFromSelection(EditorState& state, QWidget* context);

// One of the two: the AI face in the floating hover area, the click cursor,
// never the keyboard focus.
class FloatingAiButton : public QAbstractButton {
    Q_OBJECT
public:
    FloatingAiButton(QString label, QString iconAsset, QWidget* parent = nullptr);

    QString label() const { return text(); }
    FloatingAiButtonHoverArea* area() const { return area_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FloatingAiButtonHoverArea* area_ = nullptr;
};

// "ai_assistant" (FloatingAiAssistantButton) and "ai_image_generator"
// (FloatingAiImageButton), group 1, always shown.
std::vector<FloatingToolbarItem> floatingAiToolbarItems();

} // namespace mofan
