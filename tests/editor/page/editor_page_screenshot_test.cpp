// Renders the article editor for a person to look at, in light and dark mode
// (MOFAN_SCREENSHOT_DIR, default "screenshots" under the working folder):
// every block type with the hints of empty blocks and the floating toolbar,
// the find panel with its replace row over a highlighted match, and the
// document statistics.
#include "editor/editor_page_fixture.h"

#include "editor/find/find_replace_panel.h"
#include "editor/statistics/document_statistics.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "platform/editor/view/overlays/floating_toolbar.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>

namespace mofan {
namespace {

// The tests open this one sample document at different sizes, apply the theme, bring the editor
// into the state to be shown, check that state and save a picture of the widget. Every test runs
// once for each brightness, which picks the theme and also ends the file name, so the two runs do
// not overwrite each other's pictures. Some checks depend on the sample's wording: the selected
// range in the last block, the number of matches for the searched character and the single image.
// A change to the sample has to keep them in step.
const char* const kEditorPageEveryBlock = R"(
{"type":"heading","data":{"level":1,"delta":[{"insert":"墨帆的文章编辑器"}]}},
{"type":"paragraph","data":{"delta":[{"insert":"正文，"},{"insert":"加粗","attributes":{"bold":true}},{"insert":"、"},
  {"insert":"斜体","attributes":{"italic":true}},{"insert":"、"},{"insert":"下划线","attributes":{"underline":true}},
  {"insert":"、"},{"insert":"删除线","attributes":{"strikethrough":true}},{"insert":"、"},
  {"insert":"链接","attributes":{"href":"https://example.com"}},{"insert":"、"},{"insert":"inline code","attributes":{"code":true}},
  {"insert":"和表情😀。一段较长的文字会自动换行，行高是字号的一点五倍。"}]}},
{"type":"heading","data":{"level":2,"delta":[]}},
{"type":"todo_list","data":{"checked":true,"delta":[{"insert":"写完提纲"}]}},
{"type":"todo_list","data":{"checked":false,"delta":[]}},
{"type":"bulleted_list","data":{"delta":[{"insert":"无序列表"}]},"children":[
  {"type":"bulleted_list","data":{"delta":[{"insert":"嵌套的一项"}]}}]},
{"type":"numbered_list","data":{"delta":[{"insert":"第一步"}]}},
{"type":"numbered_list","data":{"delta":[]}},
{"type":"quote","data":{"delta":[{"insert":"引用的一段话。"}]}},
{"type":"quote","data":{"delta":[]}},
{"type":"divider"},
{"type":"table","data":{"colsLen":2,"rowsLen":2},"children":[
  {"type":"table/cell","data":{"colPosition":0,"rowPosition":0},"children":[{"type":"paragraph","data":{"delta":[{"insert":"平台"}]}}]},
  {"type":"table/cell","data":{"colPosition":0,"rowPosition":1},"children":[{"type":"paragraph","data":{"delta":[{"insert":"知乎"}]}}]},
  {"type":"table/cell","data":{"colPosition":1,"rowPosition":0},"children":[{"type":"paragraph","data":{"delta":[{"insert":"阅读"}]}}]},
  {"type":"table/cell","data":{"colPosition":1,"rowPosition":1},"children":[{"type":"paragraph","data":{"delta":[]}}]}]},
{"type":"image","data":{"url":"https://example.com/a.png"}},
{"type":"paragraph","data":{"delta":[{"insert":"图片在后续版本中显示为图片块。"}]}},
{"type":"paragraph","data":{"delta":[{"insert":"选中这一行的几个字，浮动工具栏出现在上方。"}]}}
)";

class EditorPageScreenshots : public test::EditorPageTest, public testing::WithParamInterface<Brightness> {
protected:
    QString mode() const { return GetParam() == Brightness::dark ? "dark" : "light"; }
    // Works on the fixture's frame, so the tests call it after openPage. A widget outside that
    // frame needs its theme set separately.
    void theme() const { frame->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam())); }
    void save(QWidget* widget, const QString& name) const
    {
        // Delivers posted events, layout requests among them, so that the picture does not show an
        // outdated layout.
        QCoreApplication::sendPostedEvents();
        // The dark picture of "editor-page-find" becomes "editor-page-find-dark.png". A file that
        // cannot be written makes save() return false and fails the test.
        EXPECT_TRUE(widget->grab().toImage().save(QDir(test::screenshotDir()).filePath(name + "-" + mode() + ".png")));
    }
};

TEST_P(EditorPageScreenshots, EveryBlockTypeWithTheFloatingToolbar)
{
    openPage(kEditorPageEveryBlock, {}, {820, 1060});
    theme();
    // The last block is the line about selecting a few characters. Offsets 2 to 9 cover "这一行的几个字",
    // which leaves out the first two characters and everything from the comma on.
    const int last = state->document().root().childCount() - 1;
    state->updateSelectionWithReason(Selection::single({last}, 2, 9));
    ASSERT_TRUE(page->overlays().floatingToolbar()->isVisible());
    // All blocks have to fit into the viewport, leaving the footer's height out of the count, or
    // the picture would lack some of them. A longer sample needs more than the 1060 given above.
    EXPECT_LE(editor()->contentHeight() - DocumentEditorPage::kFooterHeight, editor()->viewport()->height());
    save(frame.get(), "editor-page-blocks");
}

TEST_P(EditorPageScreenshots, FindPanelWithTheReplaceRow)
{
    openPage(kEditorPageEveryBlock, {}, {820, 520});
    theme();
    editor()->setFocus();
    press(Qt::Key_H, Qt::ControlModifier);
    auto* panel = qobject_cast<FindReplacePanel*>(page->overlays().findPanel().panel());
    ASSERT_TRUE(panel);
    // The key opens the panel with the replace row hidden, so the row is switched on here before
    // its field is filled.
    panel->setReplaceShown(true);
    // Chinese comes as key text, as an input method's commit would.
    const auto typeInto = [](QLineEdit* field, const QString& text) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(field, &key);
    };
    typeInto(panel->findField(), QStringLiteral("一"));
    typeInto(panel->replaceField(), QStringLiteral("二"));
    QTest::keyClick(panel->findField(), Qt::Key_Return);
    // The sample holds "一" six times: twice in the long paragraph and once each in the nested list
    // item, the first numbered item, the written quote and the last line. Return moves on from the
    // first match to the second.
    EXPECT_EQ(panel->counterText(), "2 of 6");
    save(frame.get(), "editor-page-find");
}

TEST_P(EditorPageScreenshots, DocumentStatistics)
{
    openPage(kEditorPageEveryBlock);
    // The figures as the toolbar's end shows them, on a bar of their own.
    ThemedFrame bar;
    // The bar is a window of its own, outside the fixture's frame, so theme() would not reach it.
    bar.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    auto* layout = new QHBoxLayout(&bar);
    layout->addStretch(1);
    // Made without a parent; adding it to the layout makes the bar its owner. The bar is local to
    // the test and so goes before the fixture's state, which the statistics were given.
    auto* statistics = new DocumentStatistics(*state);
    layout->addWidget(statistics);
    bar.resize(220, 40);
    test::showActive(&bar);
    // Compared with the widget's own count, so only the wording is fixed here. The tooltip below
    // does name a number, the sample's one image.
    EXPECT_EQ(statistics->characterText(), QString::number(statistics->characterCount()) + "字");
    EXPECT_EQ(statistics->imageTooltip(), "文档包含 1 张图片");
    save(&bar, "editor-page-statistics");
}

// The lambda ends the test names with "light" or "dark" in place of an index.
INSTANTIATE_TEST_SUITE_P(Modes, EditorPageScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });

} // namespace
} // namespace mofan
