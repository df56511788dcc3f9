// The read-only markdown view: what a text renders to, that nothing the text
// names is loaded, that a link opens on a click, web addresses only, the
// glyphs its paints keep, and a text rendered anew laid out whole.
#include "kit/text/markdown_view.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/themed_frame.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace mofan {
namespace {

// Qt keeps a picture as a fragment whose character format is an image format, so walking the
// fragments of each block finds pictures whether or not they could be loaded.
int markdownViewImageCount(const QTextDocument* document)
{
    int images = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                ++images;
    return images;
}

// Where the first character of `text` is drawn in the view's viewport.
QPoint markdownViewPointOf(MarkdownView* view, const QString& text)
{
    QTextCursor cursor = view->document()->find(text);
    EXPECT_FALSE(cursor.isNull()) << text.toStdString();
    // One character in, the caret stands inside the text rather than on its left edge, so a click
    // there surely hits the link.
    cursor.setPosition(cursor.selectionStart() + 1);
    return view->cursorRect(cursor).center();
}

// Records the addresses handed to the system's opener for a scheme.
struct MarkdownViewOpenedLinks {
    // QDesktopServices calls the named slot with the address instead of opening it. A QTextBrowser
    // serves as the receiver because it already has a setSource slot and a source() to read back.
    explicit MarkdownViewOpenedLinks(const QStringList& schemes)
        : schemes_(schemes)
    {
        for (const QString& scheme : schemes_)
            QDesktopServices::setUrlHandler(scheme, &receiver_, "setSource");
    }
    // The handlers are registered for the whole process, so they must go before receiver_ does, or
    // a later test would call into a dead object.
    ~MarkdownViewOpenedLinks()
    {
        for (const QString& scheme : schemes_)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    // Empty until an address has been handed over, which is how the tests see that nothing was
    // opened.
    QUrl last() const { return receiver_.source(); }

private:
    QStringList schemes_;
    QTextBrowser receiver_;
};

// Checks the document's formats and not just its words: the markers must be gone from the text and
// have turned into headings, lists, font styles and a table.
TEST(MarkdownViewTest, RendersHeadingsListsEmphasisCodeAndTables)
{
    MarkdownView view(QStringLiteral("# 标题\n\n- 第一项\n- 第二项\n\n*强调* 和 **加粗** 和 ~~删除~~\n\n"
                                     "```\nint main() {}\n```\n\n| 名称 | 值 |\n|---|---|\n| 甲 | 1 |\n"),
                      QString());
    const QTextDocument* document = view.document();
    const QString text = document->toPlainText();
    for (const char* part : {"标题", "第一项", "第二项", "强调", "加粗", "删除", "int main() {}", "名称", "甲"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
    EXPECT_FALSE(text.contains(u'#'));
    EXPECT_FALSE(text.contains(u'*'));
    EXPECT_EQ(document->find(QStringLiteral("标题")).block().blockFormat().headingLevel(), 1);
    EXPECT_TRUE(document->find(QStringLiteral("第一项")).block().textList());
    EXPECT_TRUE(document->find(QStringLiteral("强调")).charFormat().fontItalic());
    EXPECT_EQ(document->find(QStringLiteral("加粗")).charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(document->find(QStringLiteral("删除")).charFormat().fontStrikeOut());
    EXPECT_TRUE(document->find(QStringLiteral("名称")).currentTable());
}

TEST(MarkdownViewTest, LoadsNoPictureOrFileTheTextNamesAndShowsRawHtmlAsText)
{
    QTemporaryDir dir;
    const QString picture = QDir(dir.path()).filePath(QStringLiteral("secret.png"));
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    // The picture really exists and can be read, so its absence from the document is due to the
    // view and not to a bad path.
    ASSERT_TRUE(image.save(picture));
    // The path fills both places marked %1: a markdown picture and a raw img tag.
    const QString markdown = QStringLiteral("![说明文字](%1)\n\n![网络图](https://img.example.com/a.png)\n\n"
                                            "![数据](data:image/png;base64,iVBORw0KGgo=)\n\n<img src=\"%1\">\n")
                                 .arg(picture);
    MarkdownView view(markdown, QString());
    view.resize(400, 300);
    test::showActive(&view);
    // Resources are asked for at layout and paint at the latest, so both are forced before the
    // document is examined.
    view.grab(); // lays out and paints
    EXPECT_EQ(markdownViewImageCount(view.document()), 0);
    const QString text = view.document()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("说明文字")));
    EXPECT_TRUE(text.contains(QStringLiteral("网络图")));
    EXPECT_TRUE(text.contains(QStringLiteral("<img src=")));
    // Asked for both as a file address and as the bare path the markdown used, since either could
    // be the name a loaded picture is stored under.
    EXPECT_FALSE(view.document()->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(picture)).isValid());
    EXPECT_FALSE(view.document()->resource(QTextDocument::ImageResource, QUrl(picture)).isValid());
}

TEST(MarkdownViewTest, ALinkOpensOnAClickWebAddressesOnly)
{
    // The file scheme is watched as well, so that opening the local link would be noted here
    // instead of going by unseen.
    MarkdownViewOpenedLinks opened({QStringLiteral("https"), QStringLiteral("http"), QStringLiteral("file")});
    MarkdownView view(QStringLiteral("[官网](https://example.com/a?b=1)\n\n[本地](file:///etc/passwd)\n\n"
                                     "[空链接]()\n"),
                      QString());
    view.resize(400, 300);
    test::showActive(&view);

    // The pointer over a link opens nothing; a click does.
    QTest::mouseMove(view.viewport(), markdownViewPointOf(&view, QStringLiteral("官网")));
    EXPECT_TRUE(opened.last().isEmpty());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, markdownViewPointOf(&view, QStringLiteral("官网")));
    EXPECT_EQ(opened.last(), QUrl(QStringLiteral("https://example.com/a?b=1")));

    const QUrl before = opened.last();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, markdownViewPointOf(&view, QStringLiteral("本地")));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, markdownViewPointOf(&view, QStringLiteral("空链接")));
    // Neither the file link nor the empty one reached a handler, so the last address is still that
    // of the web link.
    EXPECT_EQ(opened.last(), before);
    EXPECT_TRUE(view.source().isEmpty()); // the view itself never navigates
}

// Inert links keep their look and the text stays selectable; only the click is without effect, and
// switching the flag back brings it to life without rendering anew.
TEST(MarkdownViewTest, InertLinksAreDrawnButOpenNothing)
{
    MarkdownViewOpenedLinks opened({QStringLiteral("https")});
    MarkdownView view(QStringLiteral("见 [来源](https://example.com/a) 一文\n"), QString());
    view.setLinksInert(true);
    view.resize(400, 300);
    test::showActive(&view);
    EXPECT_TRUE(view.document()->find(QStringLiteral("来源")).charFormat().isAnchor()) << "still drawn as a link";
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, markdownViewPointOf(&view, QStringLiteral("来源")));
    EXPECT_TRUE(opened.last().isEmpty());
    EXPECT_TRUE(view.textInteractionFlags() & Qt::TextSelectableByMouse);
    view.setLinksInert(false);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, markdownViewPointOf(&view, QStringLiteral("来源")));
    EXPECT_EQ(opened.last(), QUrl(QStringLiteral("https://example.com/a")));
}

TEST(MarkdownViewTest, TheStyleSheetApplies)
{
    MarkdownView view(QStringLiteral("# 大标题\n\n正文\n"),
                      QStringLiteral("h1 { font-size: 20px; color: #112233; } p { color: #445566; }"));
    const QTextCharFormat heading = view.document()->find(QStringLiteral("大标题")).charFormat();
    EXPECT_EQ(heading.foreground().color(), QColor("#112233"));
    // The size has to arrive as the 20 pixels of the sheet, not converted to points.
    EXPECT_EQ(heading.intProperty(QTextFormat::FontPixelSize), 20);
    EXPECT_EQ(view.document()->find(QStringLiteral("正文")).charFormat().foreground().color(), QColor("#445566"));
    // New content comes with its own sheet, which must replace the earlier one for the text set
    // with it.
    view.setContent(QStringLiteral("# 新标题\n"), QStringLiteral("h1 { color: #778899; }"));
    EXPECT_EQ(view.markdown(), QStringLiteral("# 新标题\n"));
    EXPECT_EQ(view.document()->find(QStringLiteral("新标题")).charFormat().foreground().color(), QColor("#778899"));
}

} // namespace
} // namespace mofan

namespace mofan {
namespace {

// The wanted length of 2 is so small that a cut is made wherever one is allowed, which brings the
// rule itself to light: not inside a fence, not before an indented line, and not without a blank
// line.
TEST(MarkdownViewPartsTest, CutsOnlyAtBlankLinesOutsideCodeBeforeAFlushLeftLine)
{
    struct Case {
        const char* what;
        QString text;
        QStringList parts;
    };
    const std::vector<Case> cases {
        {"paragraphs", QStringLiteral("一一\n\n二二\n\n三三\n"),
         {QStringLiteral("一一\n\n"), QStringLiteral("二二\n\n"), QStringLiteral("三三\n")}},
        {"a fence with blank lines stays whole", QStringLiteral("```\na\n\nb\n```\n\n尾巴\n"),
         {QStringLiteral("```\na\n\nb\n```\n\n"), QStringLiteral("尾巴\n")}},
        {"an indented continuation stays with its list", QStringLiteral("- 一\n\n  续\n\n后\n"),
         {QStringLiteral("- 一\n\n  续\n\n"), QStringLiteral("后\n")}},
        {"no blank line, one part", QStringLiteral("一\n二\n三"), {QStringLiteral("一\n二\n三")}},
        {"empty", QString(), {QString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(markdownViewParts(c.text, 2), c.parts);
        // Joined again, the parts give back the text to the last character, blank lines included.
        EXPECT_EQ(markdownViewParts(c.text, 2).join(QString()), c.text);
    }
    // A definition counts at the start of a line, with a small indent allowed. The use in the
    // first line and the bracket in the middle of the last are left out.
    EXPECT_EQ(markdownViewReferences(QStringLiteral("见[甲][1]\n\n[1]: https://example.com/1\n  [b]: /b\n不是[x]: 引用\n")),
              QStringLiteral("[1]: https://example.com/1\n  [b]: /b\n"));
}

TEST(MarkdownViewTest, ALongTextShowsItsStartAtOnceAndTheRestFollowsAsIfRenderedWhole)
{
    QString text;
    for (int i = 1; i <= 900; ++i)
        text += QStringLiteral("## 第 %1 节\n\n正文 %1，见[链接][ref]。\n\n- 甲 %1\n- 乙 %1\n\n").arg(i);
    // The definition stands at the very end, while the links that need it are spread over all the
    // sections before it.
    text += QStringLiteral("[ref]: https://example.com/ref\n");
    // Longer than a first part and two later ones together, so the text surely does not arrive in
    // one or two steps.
    ASSERT_GT(text.size(), MarkdownView::kFirstPartLength + 2 * MarkdownView::kLaterPartLength);
    MarkdownView view(text, QStringLiteral("h2 { font-size: 18px; }"));
    // The constructor renders the first part by itself; the rest needs the event loop, which has
    // not run yet.
    EXPECT_FALSE(view.isComplete());
    EXPECT_TRUE(view.document()->toPlainText().contains(QStringLiteral("第 1 节")));
    EXPECT_FALSE(view.document()->toPlainText().contains(QStringLiteral("第 900 节")));

    ASSERT_TRUE(test::pumpUntil([&view] { return view.isComplete(); }, 60000));
    QTextDocument whole;
    // The yardstick is the same conversion of the whole text in one go, so a difference can come
    // only from the cutting and joining.
    whole.setHtml(markdownToViewHtml(text));
    const QStringList shownLines = view.document()->toPlainText().split(u'\n');
    const QStringList wholeLines = whole.toPlainText().split(u'\n');
    // Stops at the first line that differs and prints its neighbours, since one slip would shift
    // all the lines after it.
    for (qsizetype i = 0; i < std::min(shownLines.size(), wholeLines.size()); ++i)
        if (shownLines[i] != wholeLines[i]) {
            ADD_FAILURE() << "line " << i << ": " << shownLines.mid(i - 2, 4).join(u'|').toStdString() << " vs "
                          << wholeLines.mid(i - 2, 4).join(u'|').toStdString();
            break;
        }
    EXPECT_EQ(shownLines.size(), wholeLines.size());
    const QTextCursor last = view.document()->find(QStringLiteral("第 900 节"));
    EXPECT_EQ(last.block().blockFormat().headingLevel(), 2);
    // The last section was added long after the first, yet it must carry the sheet's 18 px, with
    // no relative size adjustment left on the heading.
    EXPECT_EQ(last.charFormat().intProperty(QTextFormat::FontPixelSize), 18);
    EXPECT_FALSE(last.charFormat().hasProperty(QTextFormat::FontSizeAdjustment));
    // A reference defined at the end resolves in every part.
    const QTextCursor link = view.document()->find(QStringLiteral("链接"), view.document()->characterCount() / 2);
    // The search began half way through the document, far from the first part and from the
    // constructor's rendering.
    EXPECT_EQ(link.charFormat().anchorHref(), QStringLiteral("https://example.com/ref"));
}

// Notes the document's length at each paint of the view.
class MarkdownViewPaintWatch : public QObject {
public:
    explicit MarkdownViewPaintWatch(const QTextDocument* document)
        : document_(document)
    {
    }
    QList<int> lengthsAtPaint;

protected:
    // The filter sees the event before the viewport handles it, so the length noted is the one
    // about to be painted. The event is passed on, or the view would never draw.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            lengthsAtPaint.append(document_->characterCount());
        return QObject::eventFilter(watched, event);
    }

private:
    const QTextDocument* document_;
};

TEST(MarkdownViewTest, InAShownWindowTheStartIsPaintedBeforeAnyLaterPart)
{
    QString text;
    for (int i = 1; i <= 600; ++i)
        text += QStringLiteral("段落 %1 的正文。\n\n").arg(i);
    QWidget window;
    window.resize(500, 400);
    // The window is shown before the view exists, so the view is created inside a visible window
    // as it would be in use.
    test::showActive(&window);
    auto* view = new MarkdownView(text, QString(), &window);
    // Taken before the event loop runs, so this is the length of the first part alone.
    const int startLength = view->document()->characterCount();
    MarkdownViewPaintWatch watch(view->document());
    // A scroll area paints on its viewport, so that is where the paint events have to be watched.
    view->viewport()->installEventFilter(&watch);
    view->resize(500, 400);
    view->show();
    ASSERT_TRUE(test::pumpUntil([view] { return view->isComplete(); }, 60000));
    ASSERT_FALSE(watch.lengthsAtPaint.isEmpty());
    // Had a later part been added before the first paint, the first length noted would be greater
    // than startLength.
    EXPECT_EQ(watch.lengthsAtPaint.first(), startLength);
    EXPECT_GT(view->document()->characterCount(), startLength);
}

// The blocks whose layouts keep their glyphs, and their characters.
struct MarkdownViewKeptGlyphs {
    QList<int> blocks;
    qsizetype characters = 0;
};

MarkdownViewKeptGlyphs markdownViewKeptGlyphs(const QTextDocument* document)
{
    MarkdownViewKeptGlyphs kept;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        if (block.layout()->cacheEnabled()) {
            kept.blocks.append(block.blockNumber());
            kept.characters += block.length();
        }
    return kept;
}

// The glyphs of painted blocks are kept to make the next paint cheap, but a long text must not
// keep them all. The test scrolls from top to bottom, checks the bound at each page, and then
// hides the window.
TEST(MarkdownViewTest, PaintedBlocksKeepTheirGlyphsWithinABoundUntilTheViewIsHidden)
{
    QString text;
    for (int i = 1; i <= 3000; ++i)
        text += QStringLiteral("第 %1 段：春天的雨落在城市的屋檐上。\n\n").arg(i);
    // More than twice the bound, so a view that never let go of anything would be caught on the
    // way down.
    ASSERT_GT(text.size(), 2 * MarkdownView::kKeptGlyphCharacters);
    QWidget window;
    window.resize(480, 320);
    auto* view = new MarkdownView(text, QString(), &window);
    view->resize(480, 320);
    test::showActive(&window);
    // The parts must all be in first, or the scroll range would still grow while the loop below
    // walks through it.
    ASSERT_TRUE(test::pumpUntil([view] { return view->isComplete(); }, 60000));
    QAbstractTextDocumentLayout* layout = view->document()->documentLayout();
    QScrollBar* bar = view->verticalScrollBar();

    // Repaints at once, without waiting for the event loop, so that what is kept matches the
    // present scroll position. It checks both sides of the rule: no more than the bound, yet never
    // without the block at the centre of the view.
    const auto expectKeptInView = [&](const char* where) {
        view->viewport()->repaint();
        const MarkdownViewKeptGlyphs kept = markdownViewKeptGlyphs(view->document());
        EXPECT_LE(kept.characters, MarkdownView::kKeptGlyphCharacters) << where;
        // What is in view now keeps its glyphs.
        const QTextBlock shown = view->cursorForPosition(view->viewport()->rect().center()).block();
        EXPECT_TRUE(kept.blocks.contains(shown.blockNumber())) << where;
        return kept;
    };
    // At the start, no block below the 320 px in view may be kept, as it has not been painted.
    const MarkdownViewKeptGlyphs atStart = expectKeptInView("at the start");
    ASSERT_FALSE(atStart.blocks.isEmpty());
    for (const int number : atStart.blocks)
        EXPECT_LT(layout->blockBoundingRect(view->document()->findBlockByNumber(number)).top(), bar->value() + 320);
    // Through the whole text a page at a time: never more than the bound.
    while (bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + bar->pageStep());
        expectKeptInView("scrolled");
    }
    // By the end, the first block has made way for those painted later.
    EXPECT_FALSE(markdownViewKeptGlyphs(view->document()).blocks.contains(0));

    window.hide();
    EXPECT_TRUE(markdownViewKeptGlyphs(view->document()).blocks.isEmpty());
}

// Keeping glyphs may save time but must not change a pixel, with or without a selection. The text
// mixes scripts, bold, code, a table and an emoji so that several fonts are involved.
TEST(MarkdownViewTest, KeptGlyphsDrawTheTextAsShapingItAnewDoes)
{
    const QString text = QStringLiteral("# 标题 Title\n\n正文 **加粗** 与 `code`，以及 [链接](https://example.com)。\n\n"
                                        "- 甲 alpha\n- 乙 beta\n\n| 列 | 值 |\n|---|---|\n| 一 | 1 |\n\n😀 emoji 与文字\n");
    QWidget window;
    window.resize(420, 360);
    auto* view = new MarkdownView(text, QStringLiteral("h1 { font-size: 22px; }"), &window);
    view->resize(420, 360);
    test::showActive(&window);
    ASSERT_TRUE(view->isComplete());

    const QImage shapedAnew = view->grab().toImage();
    // Without kept glyphs the second grab would simply shape the text again, and the comparison
    // would prove nothing.
    ASSERT_FALSE(markdownViewKeptGlyphs(view->document()).blocks.isEmpty());
    EXPECT_EQ(view->grab().toImage(), shapedAnew);

    // A selection drawn over kept glyphs, and again once they were let go.
    QTextCursor selection(view->document());
    // From the fourth character to the middle of the document, so the selection starts and ends
    // within text that is already kept.
    selection.setPosition(3);
    selection.setPosition(view->document()->characterCount() / 2, QTextCursor::KeepAnchor);
    view->setTextCursor(selection);
    const QImage selectedKept = view->grab().toImage();
    // Hiding lets the glyphs go while the selection stays, so the next grab has to shape the
    // selected text from nothing.
    window.hide();
    ASSERT_TRUE(markdownViewKeptGlyphs(view->document()).blocks.isEmpty());
    test::showActive(&window);
    EXPECT_EQ(view->grab().toImage(), selectedKept);
    // Guards the check above: if the selection were not drawn at all, the two selected pictures
    // would be equal for the wrong reason.
    EXPECT_NE(selectedKept, shapedAnew);

    // Another text: the old blocks' glyphs go with them.
    view->setContent(QStringLiteral("新的文字\n"), QString());
    // The new block has not been painted yet, so nothing may be kept; after the repaint it is
    // block 0 alone.
    EXPECT_TRUE(markdownViewKeptGlyphs(view->document()).blocks.isEmpty());
    view->viewport()->repaint();
    EXPECT_EQ(markdownViewKeptGlyphs(view->document()).blocks, QList<int>{0});
}

// A view as tall as its text that renders it anew in the theme's colours,
// in a themed window that shows a band of it, as a conversation shows an
// answer.
class MarkdownViewInTheme : public MarkdownView {
public:
    // The base class starts with no text, so that the margin, the scroll bars and the link from
    // document size to height are in place before the content is set and first measured.
    explicit MarkdownViewInTheme(const QString& text, QWidget* parent)
        : MarkdownView(QString(), QString(), parent), text_(text)
    {
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        document()->setDocumentMargin(0);
        // The height follows the layout and is rounded up, so that the last line is not cut by a
        // fraction of a pixel. If the layout stops part of the way, the view stays too short,
        // which is what the test looks for.
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this](const QSizeF& size) { setFixedHeight(int(std::ceil(size.height()))); });
        setFixedHeight(int(std::ceil(document()->size().height())));
        setContent(text_, sheet());
    }

protected:
    void changeEvent(QEvent* event) override
    {
        MarkdownView::changeEvent(event);
        // The sheet is compared first because a palette change need not bring a new text colour,
        // and rendering anew throws the whole layout away.
        if (event->type() == QEvent::PaletteChange && sheet() != document()->defaultStyleSheet())
            setContent(text_, sheet());
    }

private:
    QString sheet() const
    {
        // Sizes and line heights are fixed and just the colour comes from the theme, so a change
        // of theme must leave the height as it was.
        return QStringLiteral("body, p, li, td { font-size: 14px; line-height: 140%; color: %1; }\n"
                              "h2 { font-size: 20px; font-weight: 700; line-height: 140%; color: %1; }\n")
            .arg(themeOf(this).colors.text.name());
    }
    QString text_;
};

// A change of theme renders the text anew while the window shows a band of it. The layout must
// still run to the last block, or the view, whose height follows the document, would shrink and
// lose its end.
TEST(MarkdownViewTest, ATextRenderedAnewInAShownViewIsLaidOutWhole)
{
    // An answer as the server sends it: a heading first (its size is fixed
    // after the text goes in), paragraphs and lists.
    QString text = QStringLiteral("## 第 1 次回答\n\n");
    while (text.toUtf8().size() < 10240) {
        text += QStringLiteral("春天的雨落在城市的屋檐上，街角的咖啡店飘出温暖的香气。").repeated(6);
        text += QStringLiteral("\n\n- 要点 **加粗** 与 `code`\n- 第二点\n\n");
    }
    // Short enough to be rendered as a single part, so the test is about the layout and not about
    // parts that arrive later.
    ASSERT_LT(text.size(), MarkdownView::kFirstPartLength);
    // Once with the start of the text in the window and once moved up by 1700 px, so that the band
    // in view lies further down.
    for (const int top : {0, 1700}) {
        ThemedFrame window;
        window.resize(386, 600);
        auto* view = new MarkdownViewInTheme(text, &window);
        view->setGeometry(0, -top, 386, view->height());
        test::showActive(&window);
        // Qt may lay a document out bit by bit; lines in the last block show that it has reached
        // the end.
        ASSERT_TRUE(test::pumpUntil([view] { return view->document()->lastBlock().layout()->lineCount() > 0; }));
        test::processPendingEvents();
        const int wholeHeight = view->height();
        window.repaint();

        // Sets off the path under test: the palette changes, the sheet gets another colour, and
        // the view sets its content again.
        window.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark));
        EXPECT_TRUE(test::pumpUntil([view] { return view->document()->lastBlock().layout()->lineCount() > 0; }))
            << top;
        test::processPendingEvents();
        // Fonts and width are unchanged, so any other height means that the new layout was
        // incomplete or measured differently.
        EXPECT_EQ(view->height(), wholeHeight) << top;
    }
}

// The old text is replaced while parts of it are still waiting, and none of them may be added to
// the new one.
TEST(MarkdownViewTest, NewContentDropsThePartsOfTheOldOne)
{
    QString text;
    for (int i = 1; i <= 2000; ++i)
        text += QStringLiteral("旧段落 %1\n\n").arg(i);
    MarkdownView view(text, QString());
    ASSERT_FALSE(view.isComplete());
    view.setContent(QStringLiteral("新内容\n"), QString());
    EXPECT_TRUE(view.isComplete());
    // Gives a part still queued from the old text its chance to arrive before the document is
    // read.
    test::processPendingEvents();
    EXPECT_EQ(view.document()->toPlainText(), QStringLiteral("新内容"));
}

} // namespace
} // namespace mofan
