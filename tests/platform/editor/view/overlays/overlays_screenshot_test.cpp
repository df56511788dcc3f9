// Renders the editor's overlays to PNG files in light and dark mode for a
// person to look at (MOFAN_SCREENSHOT_DIR, default "screenshots" under the
// working folder), checking on the way that none is cut off by the window.
#include "platform/editor/view/editor_view_fixture.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "platform/editor/view/overlays/block_action_host.h"
#include "platform/editor/view/overlays/color_menu.h"
#include "platform/editor/view/overlays/editor_overlays.h"
#include "platform/editor/view/overlays/floating_toolbar.h"
#include "platform/editor/view/overlays/floating_toolbar_button.h"
#include "platform/editor/view/overlays/glyph_icon.h"
#include "platform/editor/view/overlays/link_menu.h"
#include "platform/editor/view/overlays/selection_menu.h"
#include "platform/editor/view/overlays/standard_floating_toolbar_items.h"
#include "platform/editor/view/overlays/standard_selection_menu_items.h"
#include "platform/editor/view/standard_block_builders.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace mofan {
namespace {

// Builds one editor window with every overlay builder filled in and photographs it in three
// states. SetUp opens the document below, gives its paragraphs and tables sample handles, applies
// the theme of the current parameter and only then creates the overlays. Each test brings its
// overlays up through the pointer, the keys or a direct call, asserts that they are there and
// hands over to save(), which checks their place and writes the picture. The tests address blocks
// by index: 0 heading, 1 formatted paragraph, 2 paragraph under the pointer, 3 table, 4 "Type
// here", 5 empty paragraph. A block added or moved here shifts these paths.
const char* const kDocument = R"(
{"type":"heading","data":{"level":2,"delta":[{"insert":"Overlays"}]}},
{"type":"paragraph","data":{"delta":[{"insert":"Select some of this text to see the floating toolbar above it, "},
  {"insert":"bold","attributes":{"bold":true}},{"insert":" and "},{"insert":"coloured","attributes":{"font_color":"0xff2196f3"}},
  {"insert":" runs included."}]}},
{"type":"paragraph","data":{"delta":[{"insert":"The pointer rests on this block: its action bar shows in the margin."}]}},
{"type":"table","data":{"colsLen":2,"rowsLen":2},"children":[
  {"type":"table/cell","data":{"colPosition":0,"rowPosition":0},"children":[{"type":"paragraph","data":{"delta":[{"insert":"Cell A1"}]}}]},
  {"type":"table/cell","data":{"colPosition":0,"rowPosition":1},"children":[{"type":"paragraph","data":{"delta":[{"insert":"Cell A2"}]}}]},
  {"type":"table/cell","data":{"colPosition":1,"rowPosition":0},"children":[{"type":"paragraph","data":{"delta":[{"insert":"Cell B1"}]}}]},
  {"type":"table/cell","data":{"colPosition":1,"rowPosition":1},"children":[{"type":"paragraph","data":{"delta":[{"insert":"Cell B2"}]}}]}]},
{"type":"paragraph","data":{"delta":[{"insert":"Type here"}]}},
{"type":"paragraph","data":{"delta":[]}}
)";

class OverlayScreenshots : public test::EditorViewTest, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        // The builders are changed while they are still a local, because open() below takes them
        // by move.
        BlockComponentBuilders builders = standardBlockComponentBuilders();
        builders.at(QStringLiteral("paragraph"))->actionBuilder = [](const BlockComponentContext&, QWidget* parent) {
            auto* bar = new QWidget(parent);
            auto* layout = new QHBoxLayout(bar);
            layout->setContentsMargins(0, 0, 4, 0);
            layout->setSpacing(2);
            layout->addWidget(new FloatingToolbarButton(QStringLiteral("+"), QString(), false, bar));
            layout->addWidget(new FloatingToolbarButton(QStringLiteral("\u2807"), QString(), false, bar));
            return bar;
        };
        builders.at(QStringLiteral("table"))->tableMenuBuilder = [](const TableMenuContext&, QWidget* parent) {
            return new FloatingToolbarButton(QStringLiteral("\u2807"), QString(), false, parent);
        };
        // open() comes first: the editor, the frame and the state used from here on are its
        // result.
        open(kDocument, std::nullopt, {820, 620}, std::move(builders));
        EditorStyle style;
        // The margins go left, top, right, bottom. The wide left one, 72, leaves room beside the
        // text for the action bar with its two buttons.
        style.padding = QMarginsF(72, 24, 40, 24);
        editor->setEditorStyle(style);
        frame->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        EditorOverlayOptions options;
        options.selectionMenuItems = standardSelectionMenuItems();
        options.floatingToolbarItems = standardFloatingToolbarItems();
        // A stand-alone panel with one field is enough for a picture. The callback in the second
        // parameter is left unnamed, so this panel cannot close itself.
        options.findPanelBuilder = [](EditorState&, std::function<void()>, QWidget* parent) {
            auto* panel = new QFrame(parent);
            panel->setFrameShape(QFrame::StyledPanel);
            auto* layout = new QHBoxLayout(panel);
            auto* field = new QLineEdit(panel);
            field->setPlaceholderText(QStringLiteral("Find"));
            field->setFixedSize(150, 30);
            layout->addWidget(field);
            return panel;
        };
        overlays = new EditorOverlays(*editor, std::move(options));
    }

    // Takes the picture of whatever is open now. The tests must assert beforehand that their
    // overlay exists, since hidden or absent panels are simply skipped here.
    void save(const char* name)
    {
        // Delivers waiting layout and other posted events, so that the geometry read below and the
        // grabbed image show the settled state.
        QCoreApplication::sendPostedEvents();
        for (QWidget* overlay : frame->findChildren<OverlayPanel*>()) {
            if (overlay->isVisible()) {
                // geometry() is in the coordinates of the panel's parent, so it compares with the
                // frame's rectangle for panels lying directly in the frame. Touching the edge
                // still passes. EXPECT rather than ASSERT lets the picture be written even when a
                // panel is cut off, which is when it is most useful.
                EXPECT_TRUE(frame->rect().contains(overlay->geometry())) << overlay->metaObject()->className();
            }
        }
        const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
        // The name joins the state and the mode, as in editor-overlays-toolbar-dark.png, so the
        // two parameters do not overwrite each other. A failed write returns false and fails the
        // test.
        EXPECT_TRUE(frame->grab().toImage().save(
            QDir(test::screenshotDir()).filePath(QStringLiteral("editor-overlays-%1-%2.png").arg(QString::fromUtf8(name), mode))));
    }

    EditorOverlays* overlays = nullptr;
};

TEST_P(OverlayScreenshots, ToolbarActionBarTableHandlesAndFindPanel)
{
    sendMouse(QEvent::MouseMove, caretPoint({2}, 5), Qt::NoButton);
    ASSERT_NE(overlays->blockActions().bar(), nullptr);
    test::pointerEnters(component({3}));
    // Offsets 46 to 72 run across the end of the plain run (0 to 63), all of "bold" (63 to 67) and
    // " and ", stopping just before "coloured".
    state->setSelection(Selection::single({1}, 46, 72));
    ASSERT_TRUE(overlays->floatingToolbar()->isVisible());
    press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(overlays->findPanel().panel(), nullptr);
    save("toolbar");
}

TEST_P(OverlayScreenshots, SelectionMenu)
{
    editor->setFocus();
    // Offset 9 is the end of "Type here". The space typed before the slash keeps the two apart in
    // the picture.
    state->setSelection(Selection::collapsed({{4}, 9}));
    QTest::keyClicks(editor, QStringLiteral(" /"));
    ASSERT_NE(overlays->selectionMenu(), nullptr);
    press(Qt::Key_Down);
    save("slash-menu");
}

TEST_P(OverlayScreenshots, ColourAndLinkMenus)
{
    state->setSelection(Selection::single({1}, 46, 72));
    // The colour is handed over directly and equals that of the "coloured" run; the selected range
    // ends before that run. Dereferencing the selection is fine because the line above has just
    // set it.
    overlays->showColorMenu(*state->selection(), QStringLiteral("0xff2196f3"), true, true);
    save("color-menu");
    // Closed before the next menu opens, so that the second picture shows the link menu alone.
    overlays->colorMenu()->close();
    state->setSelection(Selection::single({4}, 0, 4));
    overlays->showLinkMenu(*state->selection(), false);
    save("link-menu");
}

// The returned word becomes the last part of the test's name, so it has to differ for each
// parameter.
INSTANTIATE_TEST_SUITE_P(Modes, OverlayScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });

} // namespace
} // namespace mofan
