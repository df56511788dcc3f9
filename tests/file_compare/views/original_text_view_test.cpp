// The rendered originals: every file as markdown under its header, an empty
// pane for empty content, tables with bordered cells and a shaded bold header
// row, sides that scroll apart and links that reach the browser opener.
#include "file_compare/views/original_text_view.h"

#include "file_compare/views/diff_panes_view.h"
#include "kit/text/markdown_view.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/kit_test_util.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QVBoxLayout>

namespace mofan {
namespace {

// A test calls makeView for the view it needs and then reads the rendered documents, panes and
// headers through `view`. The frame owns that view, so pointers taken from it end with the frame.
class OriginalTextViewTest : public ::testing::Test {
protected:
    void makeView(const QString& left, const QString& right, Brightness brightness = Brightness::light,
                  const QString& leftLanguage = QStringLiteral("markdown"))
    {
        // Assigning a new frame deletes the one from an earlier call together with its child view,
        // which lets a test call makeView in a loop. `view` is assigned again below before
        // anything uses it.
        frame = std::make_unique<ThemedFrame>();
        // The theme is on the frame before the view is built as its child, so no test depends on a
        // later change of theme.
        frame->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        frame->resize(1000, 600);
        auto* layout = new QVBoxLayout(frame.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // The left file takes the language the test chooses while the right one stays markdown, so
        // one side can vary on its own.
        view = new OriginalTextView(
            makeRef<DiffFileInfo>(DiffFileInfo {QStringLiteral("左.py"), left, leftLanguage, {}}),
            makeRef<DiffFileInfo>(DiffFileInfo {QStringLiteral("右.md"), right, QStringLiteral("markdown"), {}}),
            frame.get());
        layout->addWidget(view);
        // Layout work posted by showing the frame has to be handled first, because the tests read
        // visibility, scroll ranges and cursor rectangles, which depend on laid-out widgets.
        test::showActive(frame.get());
        QCoreApplication::processEvents();
    }

    QTextDocument* leftDocument() const { return view->leftPane()->view()->document(); }

    std::unique_ptr<ThemedFrame> frame;
    // Not owned: the frame deletes it as its child.
    OriginalTextView* view = nullptr;
};

TEST_F(OriginalTextViewTest, ContentOfAnyLanguageIsRenderedAsMarkdown)
{
    // The left file is marked as python but holds markdown, so a heading, a list and italics can
    // appear only if the language does not decide the rendering.
    makeView(QStringLiteral("# 程序说明\n\n- 第一步\n- 第二步\n\n*注意*\n"), QStringLiteral("正文\n"),
             Brightness::light, QStringLiteral("python"));
    const QTextDocument* document = leftDocument();
    // A plain block has heading level 0, and so has the block of a cursor that found nothing, so
    // missing text fails here too.
    EXPECT_EQ(document->find(QStringLiteral("程序说明")).block().blockFormat().headingLevel(), 1);
    EXPECT_TRUE(document->find(QStringLiteral("第二步")).block().textList());
    EXPECT_TRUE(document->find(QStringLiteral("注意")).charFormat().fontItalic());
    // The marker must be consumed by the parser and not left in the visible text.
    EXPECT_FALSE(document->toPlainText().contains(u'#'));
    EXPECT_EQ(view->leftHeader()->name(), QStringLiteral("左.py"));
    EXPECT_EQ(view->rightHeader()->name(), QStringLiteral("右.md"));
}

TEST_F(OriginalTextViewTest, EmptyContentLeavesAnEmptyPaneUnderTheHeader)
{
    makeView(QString(), QStringLiteral("右边\n"));
    EXPECT_TRUE(leftDocument()->toPlainText().isEmpty());
    // The left side is empty and the right is not, so checking both shows that caption and badge
    // do not depend on the content.
    for (DiffPaneHeader* header : {view->leftHeader(), view->rightHeader()}) {
        EXPECT_EQ(header->caption(), QStringLiteral("原文视图"));
        EXPECT_EQ(header->badge(), QStringLiteral("原文"));
    }
    EXPECT_TRUE(view->leftPane()->isVisible());
}

TEST_F(OriginalTextViewTest, TablesHaveBorderedCellsAndABoldShadedHeaderRow)
{
    for (Brightness brightness : {Brightness::light, Brightness::dark}) {
        SCOPED_TRACE(brightness == Brightness::dark ? "dark" : "light");
        makeView(QStringLiteral("| 名称 | 数量 |\n|---|---|\n| 苹果 | 3 |\n"), QString(), brightness);
        QTextCursor header = leftDocument()->find(QStringLiteral("名称"));
        QTextTable* table = header.currentTable();
        // currentTable is null for a cursor outside a table, and the checks below dereference it.
        ASSERT_TRUE(table);
        // The dashes line only separates header from body and yields no row: one header row plus
        // one body row.
        EXPECT_EQ(table->rows(), 2);
        const QTextTableCell headerCell = table->cellAt(header);
        // charFormat describes the character before the cursor position, and find leaves the
        // position at the end of the match, so this reads the last character of the header text.
        EXPECT_EQ(header.charFormat().fontWeight(), QFont::Bold);
        // rgb() leaves transparency out, so only red, green and blue are compared.
        EXPECT_EQ(headerCell.format().background().color().rgb(),
                  QColor(brightness == Brightness::dark ? "#323232" : "#F3F4F6").rgb());
        const QTextCursor body = leftDocument()->find(QStringLiteral("苹果"));
        EXPECT_NE(body.charFormat().fontWeight(), QFont::Bold);
        for (const QTextCursor& at : {header, body}) {
            const QTextTableCellFormat cell = table->cellAt(at).format().toTableCellFormat();
            EXPECT_EQ(cell.topBorder(), 1.0);
            EXPECT_EQ(cell.leftBorder(), 1.0);
            EXPECT_EQ(cell.bottomBorder(), 1.0);
            EXPECT_EQ(cell.rightBorder(), 1.0);
        }
    }
}

TEST_F(OriginalTextViewTest, TheTwoSidesScrollApart)
{
    QString longText;
    // The blank line ends each paragraph; without it markdown would join the lines into one
    // flowing paragraph.
    for (int i = 1; i <= 200; ++i)
        longText += QStringLiteral("第 %1 段\n\n").arg(i);
    makeView(longText, longText);
    QScrollBar* left = view->leftPane()->view()->verticalScrollBar();
    QScrollBar* right = view->rightPane()->view()->verticalScrollBar();
    // The range has to reach past 400, or setValue below would be clamped and the comparison would
    // fail for the wrong reason.
    ASSERT_GT(left->maximum(), 500);
    EXPECT_TRUE(left->isVisible());
    left->setValue(400);
    // Anything queued by the scroll gets its chance to run before the right side is checked for
    // movement.
    QCoreApplication::processEvents();
    EXPECT_EQ(left->value(), 400);
    EXPECT_EQ(right->value(), 0);
    // The other direction uses a different value, so a left side that followed would show 120
    // instead of 400.
    right->setValue(120);
    EXPECT_EQ(left->value(), 400);
}

TEST_F(OriginalTextViewTest, ALinkClickReachesTheBrowserOpener)
{
    // setUrlHandler calls a slot by name with the address. QTextBrowser has such a slot and
    // remembers what it was given, so it serves as the recorder.
    QTextBrowser opened;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "setSource");
    makeView(QStringLiteral("请看[文档](https://example.com/doc)。\n"), QString());
    MarkdownView* markdown = view->leftPane()->view();
    QTextCursor cursor = markdown->document()->find(QStringLiteral("文档"));
    // The link text has two characters; one step past its start puts the cursor between them, so
    // the click lands inside the link and not on its edge.
    cursor.setPosition(cursor.selectionStart() + 1);
    QTest::mouseClick(markdown->viewport(), Qt::LeftButton, {}, markdown->cursorRect(cursor).center());
    EXPECT_EQ(opened.source(), QUrl(QStringLiteral("https://example.com/doc")));
    // The handler is registered for the whole process and points at the local `opened`, so it must
    // go before that object does.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

} // namespace
} // namespace mofan
