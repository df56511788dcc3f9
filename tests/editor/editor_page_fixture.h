#pragma once
// The article editor page on a themed frame over a document given as the JSON
// of its top-level blocks, with the app's translations loaded, the fake clock
// installed, and helpers that click and type as a user does.
#include "support/editor_fixtures.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include "core/config/asset_path.h"
#include "editor/page/document_editor_page.h"
#include "kit/i18n/localization.h"
#include "kit/theme/themed_frame.h"
#include "platform/editor/view/block_component.h"
#include "platform/editor/view/editor_widget.h"
#include "platform/editor/view/overlays/editor_overlays.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace mofan::test {

// The translations of zh-CN, as the app shows them.
inline void loadEditorTranslations()
{
    Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
    Localization::instance().setLocale(AppLocale::zhCN());
}

class EditorPageTest : public WithFakeClock {
protected:
    EditorPageTest() { loadEditorTranslations(); }

    void openPage(const std::string& blocks, DocumentEditorPageOptions options = {}, QSize size = {640, 420},
                  std::optional<Selection> selection = std::nullopt)
    {
        frame.reset(); // a page opened before refers to the state replaced here
        state = std::make_unique<EditorState>(documentWith(blocks), *clock);
        state->setSelection(std::move(selection));
        frame = std::make_unique<ThemedFrame>();
        frame->resize(size);
        page = new DocumentEditorPage(*state, std::move(options), frame.get());
        page->setGeometry(QRect(QPoint(), size));
        showActive(frame.get());
    }

    EditorWidget* editor() const { return page->editor(); }
    Node& node(const Path& path) const { return *state->getNodeAtPath(path); }
    BlockComponent* component(const Path& path) const
    {
        return editor()->ensureComponent(node(path));
    }

    // A left click at a point of the editor's viewport.
    void click(QPoint point) const { QTest::mouseClick(editor()->viewport(), Qt::LeftButton, Qt::NoModifier, point); }
    // A click in the tap area below the last block.
    void tapBelowTheDocument() const
    {
        // Well inside the tap area's 200 pixels.
        const int below = editor()->blockTop(state->document().root().childCount()) + 40;
        click(QPoint(editor()->viewport()->width() / 2, below - editor()->verticalScrollBar()->value()));
    }
    // A key press as the keyboard sends it.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) const
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(editor(), &event);
    }
    void type(const QString& text) const
    {
        for (const QChar c : text)
            press(Qt::Key(0), Qt::NoModifier, QString(c));
    }

    std::string blocks() const { return blocksOf(*state); }
    std::optional<Selection> selection() const { return state->selection(); }

    std::unique_ptr<EditorState> state;
    std::unique_ptr<ThemedFrame> frame;
    DocumentEditorPage* page = nullptr;
};

} // namespace mofan::test
