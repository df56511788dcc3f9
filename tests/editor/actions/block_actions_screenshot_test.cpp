// Renders the block action bar and the option menus for a person to look at,
// light and dark: the bar beside a paragraph, a paragraph's colour submenu,
// an image's alignment submenu and a table column's menu.
#include "editor/editor_page_fixture.h"

#include "editor/actions/action_list_popover.h"
#include "editor/actions/block_actions_bar.h"
#include "editor/actions/block_actions_test_blocks.h"
#include "kit/popover/anchored_popover.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "platform/editor/view/overlays/block_action_host.h"
#include "platform/editor/view/table_block_component.h"
#include "support/screenshots.h"

#include <QDir>

namespace mofan {
namespace {

// Opens one page of five blocks, points and clicks at one of them with synthetic mouse events, and
// writes what the frame shows to a PNG. The tests find blocks by path, so the order here matters:
// {1} is the tinted paragraph, {2} the plain one, {3} the image and {4} the table. SetUp opens the
// page in the brightness under test, hover and openSubmenuOf bring up the bar and its menus, and
// save takes the picture. No pixels are compared: a test fails only when a widget isn't found or
// the picture can't be written.
const char* const kBlockActionsShotBlocks = R"(
{"type":"heading","data":{"level":2,"delta":[{"insert":"块操作"}]}},
{"type":"paragraph","data":{"bgColor":"them_color_tint3","delta":[{"insert":"这一段用了第三种底色。"}]}},
{"type":"paragraph","data":{"delta":[{"insert":"指针停在一段上，左边出现加号和拖动柄。"}]}},
{"type":"image","data":{"url":"https://example.com/a.png","align":"left"}},
{"type":"table","data":{"colsLen":3,"rowsLen":2},"children":[
  {"type":"table/cell","data":{"colPosition":0,"rowPosition":0},"children":[{"type":"paragraph","data":{"delta":[{"insert":"平台"}]}}]},
  {"type":"table/cell","data":{"colPosition":0,"rowPosition":1},"children":[{"type":"paragraph","data":{"delta":[{"insert":"知乎"}]}}]},
  {"type":"table/cell","data":{"colPosition":1,"rowPosition":0},"children":[{"type":"paragraph","data":{"delta":[{"insert":"阅读"}]}}]},
  {"type":"table/cell","data":{"colPosition":1,"rowPosition":1},"children":[{"type":"paragraph","data":{"delta":[{"insert":"1200"}]}}]},
  {"type":"table/cell","data":{"colPosition":2,"rowPosition":0,"colBackgroundColor":"them_color_tint7"},"children":[{"type":"paragraph","data":{"delta":[{"insert":"点赞"}]}}]},
  {"type":"table/cell","data":{"colPosition":2,"rowPosition":1,"colBackgroundColor":"them_color_tint7"},"children":[{"type":"paragraph","data":{"delta":[{"insert":"35"}]}}]}]}
)";

class BlockActionsScreenshots : public test::EditorPageTest, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        // These options pad the left side by 200, which leaves room for the bar beside the text.
        openPage(kBlockActionsShotBlocks, test::blockActionsPageOptions(), {720, 560});
        frame->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        // Posted events, such as layout requests, are delivered now, because hover reads the
        // geometry of the components next.
        QCoreApplication::sendPostedEvents();
    }
    // Ends the file name, so the two runs of a test don't overwrite each other:
    // block-actions-bar-light.png and block-actions-bar-dark.png.
    QString mode() const { return GetParam() == Brightness::dark ? "dark" : "light"; }
    void save(const QString& name)
    {
        // Let the popovers' opening animations finish.
        advance(400);
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(frame->grab().toImage().save(QDir(test::screenshotDir()).filePath(name + "-" + mode() + ".png")));
    }
    // Moves a pretend pointer to the middle of the block and returns the bar the page then holds.
    // sendEvent handles the move before it returns, so the bar can be read at once. The result is
    // null if there is no bar of this type, so callers check it first.
    BlockActionsBar* hover(const Path& path) const
    {
        const QPointF point = QRectF(component(path)->geometry()).center();
        QMouseEvent move(QEvent::MouseMove, point, editor()->viewport()->mapToGlobal(point), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(editor()->viewport(), &move);
        return qobject_cast<BlockActionsBar*>(page->overlays().blockActions().bar());
    }
    static void tap(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }
    // Hovers the block, clicks the bar's options button and then the entry that has a submenu,
    // leaving both open for save. The function returns void because ASSERT_TRUE compiles only in
    // such a function.
    void openSubmenuOf(const Path& path)
    {
        BlockActionsBar* bar = hover(path);
        ASSERT_TRUE(bar);
        tap(bar->optionsButton()->button());
        advance(400);
        // Rows of another kind fail the cast and are not clicked, so entries such as delete and
        // duplicate are not carried out on the way.
        for (QWidget* row : bar->optionsButton()->list()->rows()) {
            if (auto* cell = qobject_cast<SubmenuEntryCell*>(row))
                tap(cell->row());
        }
    }
};

TEST_P(BlockActionsScreenshots, TheBarBesideAParagraph)
{
    ASSERT_TRUE(hover({2}));
    save("block-actions-bar");
}

// A screen that gives the page a narrow margin (the publish work area's 18):
// the bar still stands left of the text.
TEST_P(BlockActionsScreenshots, TheBarBesideAParagraphInANarrowMargin)
{
    // Only the left padding differs from the usual options, 18 instead of 200; the plain box for
    // the image still comes from the same helper.
    DocumentEditorPageOptions options = test::blockActionsPageOptions();
    options.padding = QMarginsF(18, 0, 60, 0);
    openPage(kBlockActionsShotBlocks, std::move(options), {480, 360});
    // openPage has run again since SetUp, so the theme is set again for the new page.
    frame->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(hover({2}));
    save("block-actions-bar-narrow");
}

TEST_P(BlockActionsScreenshots, AParagraphsColourSubmenu)
{
    openSubmenuOf({1});
    save("block-actions-color");
}

TEST_P(BlockActionsScreenshots, AnImagesAlignmentSubmenu)
{
    openSubmenuOf({3});
    save("block-actions-align");
}

TEST_P(BlockActionsScreenshots, ATableColumnsMenu)
{
    // The cast is unchecked and relies on block {4} being the table. The pointer enters it before
    // its column handles are asked for.
    auto* table = static_cast<TableBlockComponent*>(component({4}));
    test::pointerEnters(table);
    // Handles count from 0, so this is the second column, 阅读, not the tinted third one.
    auto* menu = qobject_cast<TableCellMenu*>(table->handles(TableDirection::col).at(1));
    ASSERT_TRUE(menu);
    tap(menu->handleButton());
    save("block-actions-table-column");
}

// Runs each test once per brightness and ends the test's name in light or dark instead of an
// index.
INSTANTIATE_TEST_SUITE_P(Modes, BlockActionsScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });

} // namespace
} // namespace mofan
