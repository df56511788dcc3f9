#pragma once
// An editor widget on a themed frame over a document given as the JSON of its
// top-level blocks, with helpers that click and type as a user does.
#include "support/editor_fixtures.h"
#include "support/kit_test_util.h"

#include "kit/theme/themed_frame.h"
#include "platform/editor/view/block_component.h"
#include "platform/editor/view/editor_widget.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace mofan::test {

class EditorViewTest : public WithFakeClock {
protected:
    // `builders` empty: the standard ones.
    void open(const std::string& blocks, std::optional<Selection> selection = std::nullopt, QSize size = {600, 400},
              BlockComponentBuilders builders = {})
    {
        // A second open: the old editor goes before the state it refers to.
        editor = nullptr;
        frame.reset();
        // Pauses between keys are the fake clock's.
        state = std::make_unique<EditorState>(documentWith(blocks), *clock);
        state->setSelection(std::move(selection));
        frame = std::make_unique<ThemedFrame>();
        frame->resize(size);
        editor = new EditorWidget(*state, std::move(builders), frame.get());
        editor->setGeometry(QRect(QPoint(0, 0), size));
        EditorStyle style;
        style.padding = QMarginsF(24, 12, 24, 12);
        editor->setEditorStyle(style);
        showActive(frame.get());
        editor->setFocus();
    }

    Node& node(const Path& path) const { return *state->getNodeAtPath(path); }
    BlockComponent* component(const Path& path) const { return editor->componentFor(node(path)); }

    // The middle of the caret at `offset` of the block, in the viewport.
    QPoint caretPoint(const Path& path, int offset) const
    {
        const auto rect = editor->caretRectAt({path, offset});
        EXPECT_TRUE(rect.has_value());
        return rect ? rect->center().toPoint() : QPoint();
    }

    void click(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, modifiers, point);
    }

    void sendMouse(QEvent::Type type, QPoint point, Qt::MouseButtons buttons)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, editor->viewport()->mapToGlobal(point), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(editor->viewport(), &event);
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(editor, key, modifiers);
    }

    // A key press that produces `text`, as a keyboard layout or an emoji
    // panel sends it (`key` 0: no key code of its own).
    void pressText(const QString& text, int key = 0)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(editor, &event);
    }

    void imeCommit(const QString& text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(editor, &event);
    }

    void imePreedit(const QString& text)
    {
        QList<QInputMethodEvent::Attribute> attributes{
            {QInputMethodEvent::Cursor, static_cast<int>(text.size()), 1, QVariant()}};
        QInputMethodEvent event(text, attributes);
        QApplication::sendEvent(editor, &event);
    }

    std::string blocks() const { return blocksOf(*state); }
    std::optional<Selection> selection() const { return state->selection(); }

    std::unique_ptr<EditorState> state;
    std::unique_ptr<ThemedFrame> frame;
    EditorWidget* editor = nullptr;
};

// `count` blocks of one-line text of several kinds.
inline std::string manyBlocks(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (!text.empty())
            text += ",";
        const std::string number = std::to_string(i);
        switch (i % 4) {
        case 0: text += paragraphJson("Paragraph " + number + " with some text"); break;
        case 1: text += R"({"type":"heading","data":{"level":2,"delta":[{"insert":"Heading )" + number + R"("}]}})"; break;
        case 2: text += R"({"type":"bulleted_list","data":{"delta":[{"insert":"Item )" + number + R"("}]}})"; break;
        default:
            text += R"({"type":"paragraph","data":{"delta":[{"insert":"中文段落"},{"insert":"粗体","attributes":{"bold":true}},{"insert":"😀"}]}})";
            break;
        }
    }
    return text;
}

} // namespace mofan::test
