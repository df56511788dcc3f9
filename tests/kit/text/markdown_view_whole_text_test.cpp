// A long markdown text in the view: once complete, the document holds what the
// text renders to in one go (text, formats, blocks, lists, tables), and what the
// reader did with the start shown first (a selection, the scroll position) holds.
#include "kit/text/markdown_view.h"

#include "support/async.h"
#include "support/kit_test_util.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>

#include <gtest/gtest.h>

namespace mofan {
namespace {

// The formats' properties as compared: a heading's size step is dropped where
// the style sheet sets a pixel size, as the view does.
QString markdownWholeFormatText(QTextFormat format)
{
    if (format.hasProperty(QTextFormat::FontPixelSize))
        format.clearProperty(QTextFormat::FontSizeAdjustment);
    // Which number a list or table has in its document says nothing of it,
    // and an indent of none is no indent.
    format.clearProperty(QTextFormat::ObjectIndex);
    if (format.hasProperty(QTextFormat::BlockIndent) && format.intProperty(QTextFormat::BlockIndent) == 0)
        format.clearProperty(QTextFormat::BlockIndent);
    QStringList entries;
    const auto properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        entries << QStringLiteral("%1=%2").arg(it.key()).arg(QVariant(it.value()).toString() + u'/'
                                                                + QString::fromLatin1(it.value().typeName()));
    return entries.join(u';');
}

// One line per block and per run of text: where it sits (list, table cell,
// frames around it), its block format, and each run's text and format.
QStringList markdownWholeStructure(const QTextDocument& document)
{
    QStringList lines;
    lines << QStringLiteral("root ") + markdownWholeFormatText(document.rootFrame()->frameFormat());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString where;
        QTextCursor at(block);
        if (const QTextList* list = block.textList())
            where += QStringLiteral("list(%1) ").arg(markdownWholeFormatText(list->format()));
        if (const QTextTable* table = at.currentTable()) {
            const QTextTableCell cell = table->cellAt(block.position());
            where += QStringLiteral("table %1x%2 (%3) cell %4,%5 (%6) ")
                         .arg(table->rows())
                         .arg(table->columns())
                         .arg(markdownWholeFormatText(table->format()))
                         .arg(cell.row())
                         .arg(cell.column())
                         .arg(markdownWholeFormatText(cell.format()));
        }
        int depth = 0;
        for (QTextFrame* frame = at.currentFrame(); frame && frame != document.rootFrame(); frame = frame->parentFrame())
            ++depth;
        lines << QStringLiteral("block depth %1 %2[%3]").arg(depth).arg(where, markdownWholeFormatText(block.blockFormat()));
        for (auto it = block.begin(); !it.atEnd(); ++it)
            lines << QStringLiteral("  \"%1\" %2").arg(it.fragment().text(), markdownWholeFormatText(it.fragment().charFormat()));
    }
    return lines;
}

// The first difference of two structures, with the lines around it.
std::string markdownWholeFirstDifference(const QStringList& shown, const QStringList& whole)
{
    for (qsizetype i = 0; i < std::max(shown.size(), whole.size()); ++i)
        if (i >= shown.size() || i >= whole.size() || shown[i] != whole[i])
            return QStringLiteral("line %1:\n shown: %2\n whole: %3")
                .arg(i)
                .arg(shown.mid(std::max<qsizetype>(0, i - 2), 3).join(QStringLiteral("\n        ")),
                     whole.mid(std::max<qsizetype>(0, i - 2), 3).join(QStringLiteral("\n        ")))
                .toStdString();
    return {};
}

const QString kMarkdownWholeSheet = QStringLiteral(
    "body { font-size: 13px; color: #202020; } p, li { margin-bottom: 12px; line-height: 150%; } "
    "h1 { font-size: 20px; } h2 { font-size: 18px; font-weight: 700; } h3 { color: #333333; } "
    "code { font-family: monospace; background-color: #eeeeee; } "
    "table.md-table td, table.md-table th { border-width: 1px; border-style: solid; padding: 6px; } "
    "td.md-code { background-color: #f0f0f0; padding: 12px; } "
    "td.md-quote { border-left-width: 4px; border-left-style: solid; padding: 12px; } a { color: #1060c0; }");

struct MarkdownWholeCase {
    const char* name;
    // One section of the text, %1 its number; repeated until the text is long.
    const char* section;
    // Put once after the sections (link references).
    const char* tail = "";
};

const MarkdownWholeCase kMarkdownWholeCases[] = {
    {"headings and inline formats",
     "# 标题 %1\n\n## 第 %1 节 *斜* **粗**\n\n### 小节 %1\n\n正文 *强调* **加粗** ~~删除~~ `代码` 和 "
     "[链接](https://example.com/%1) 与 https://example.org/%1 以及 <u>不是标签</u>。\n软换行  \n硬换行\\\n结束。\n\n"},
    {"lists", "- 甲 %1\n- 乙 **%1**\n  - 嵌套 %1\n\n1. 一 %1\n2. 二\n\n3) 三\n\n- [ ] 未做 %1\n- [x] 已做\n\n"
              "段落 %1 结束。\n\n"},
    {"tables", "| 名称 | 数量 | 说明 |\n|:---|:---:|---:|\n| 甲 %1 | 1 | *说明* |\n| 乙 | 2 | `值` |\n\n"
               "段落 %1 在表后。\n\n"},
    {"code", "```python\ndef f(x):\n\n    return x  # %1\n```\n\n    缩进代码 %1\n    第二行\n\n~~~\n<b>原样</b> & %1\n~~~\n\n"},
    {"quotes", "> 引用 %1\n> 第二行 **粗**\n>\n> - 引用里的列表\n\n> 另一段引用\n\n正文 %1\n\n"},
    {"pictures, raw HTML, entities and rules",
     "![说明 %1](https://img.example.com/%1.png) 和 ![本地](/etc/passwd)\n\n<div>块级 HTML %1</div>\n\n"
     "&amp; &copy; &#20013; &lt;b&gt;\n\n---\n\n***\n\n"},
    {"references at the end", "见[参考][ref] 与 [另一个][r2] 第 %1 处。\n\n", "[ref]: https://example.com/ref\n"
                                                                          "[r2]: https://example.com/r2 \"标题\"\n"},
    {"a document starting with a table", "| a %1 | b |\n|---|---|\n| 1 | 2 |\n\n- 列 %1\n\n"},
};

QString markdownWholeText(const MarkdownWholeCase& c)
{
    QString text;
    for (int i = 1; text.size() < MarkdownView::kFirstPartLength + 3 * MarkdownView::kLaterPartLength; ++i)
        text += QString::fromUtf8(c.section).arg(i);
    return text + QString::fromUtf8(c.tail);
}

// Counts Qt's warnings of objects made for a document of another thread.
QAtomicInt markdownWholeThreadWarnings;

void markdownWholeWatchMessages(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (message.contains(QStringLiteral("different thread")))
        markdownWholeThreadWarnings.fetchAndAddRelaxed(1);
}

TEST(MarkdownViewWholeTextTest, ALongTextCompleteHoldsWhatItRendersToInOneGo)
{
    markdownWholeThreadWarnings.storeRelaxed(0);
    const QtMessageHandler previous = qInstallMessageHandler(&markdownWholeWatchMessages);
    for (const MarkdownWholeCase& c : kMarkdownWholeCases) {
        SCOPED_TRACE(c.name);
        const QString text = markdownWholeText(c);
        MarkdownView view(text, kMarkdownWholeSheet);
        ASSERT_FALSE(view.isComplete());
        ASSERT_TRUE(test::pumpUntil([&view] { return view.isComplete(); }, 60000));

        QTextDocument whole;
        whole.setDefaultStyleSheet(kMarkdownWholeSheet);
        whole.setDefaultFont(view.document()->defaultFont());
        whole.setHtml(markdownToViewHtml(text));
        EXPECT_EQ(markdownWholeFirstDifference(view.document()->toPlainText().split(u'\n'), whole.toPlainText().split(u'\n')),
                  std::string());
        EXPECT_EQ(markdownWholeFirstDifference(markdownWholeStructure(*view.document()), markdownWholeStructure(whole)),
                  std::string());
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(markdownWholeThreadWarnings.loadRelaxed(), 0);
}

TEST(MarkdownViewWholeTextTest, TheSelectionAndScrollPositionInTheStartHoldWhenTheWholeTextIsIn)
{
    QString text;
    for (int i = 1; i <= 1500; ++i)
        text += QStringLiteral("段落 %1 的正文，足够长的一行文字。\n\n").arg(i);
    QWidget window;
    window.resize(400, 300);
    test::showActive(&window);
    auto* view = new MarkdownView(text, QString(), &window);
    view->resize(400, 300);
    view->show();
    ASSERT_FALSE(view->isComplete());
    ASSERT_GT(view->verticalScrollBar()->maximum(), 100);
    QTextCursor selection = view->document()->find(QStringLiteral("段落 12 的正文"));
    ASSERT_FALSE(selection.isNull());
    view->setTextCursor(selection);
    view->verticalScrollBar()->setValue(100);

    ASSERT_TRUE(test::pumpUntil([view] { return view->isComplete(); }, 60000));
    EXPECT_EQ(view->textCursor().selectedText(), QStringLiteral("段落 12 的正文"));
    EXPECT_EQ(view->verticalScrollBar()->value(), 100);
    // The whole text is selectable: everything to the last paragraph.
    QTextCursor all(view->document());
    all.select(QTextCursor::Document);
    EXPECT_TRUE(all.selectedText().endsWith(QStringLiteral("段落 1500 的正文，足够长的一行文字。")));
    // And the scroll bar comes to reach the end.
    ASSERT_TRUE(test::pumpUntil(
        [view] {
            const QTextBlock lastBlock = view->document()->lastBlock();
            return view->verticalScrollBar()->maximum() + view->viewport()->height()
                >= view->document()->documentLayout()->blockBoundingRect(lastBlock).bottom();
        },
        60000));
}

// Whether the view's document is laid out to its end.
bool markdownWholeLaidOut(const MarkdownView* view)
{
    return view->isComplete() && view->document()->lastBlock().layout()->lineCount() > 0;
}

TEST(MarkdownViewWholeTextTest, TheWholeTextLaidOutAStepAtATimeStandsAsLaidOutInOneGo)
{
    QString text;
    for (int i = 1; i <= 400; ++i)
        text += QStringLiteral("## 第 %1 节\n\n正文 %1，*强调*、`代码`与较长的一行文字，使它在窄的视图里换行两次以上。\n\n"
                               "| 名称 | 值 |\n|---|---|\n| 甲 | %1 |\n\n```\ncode %1\n```\n\n")
                    .arg(i);
    QWidget window;
    window.resize(420, 300);
    test::showActive(&window);
    auto* view = new MarkdownView(text, kMarkdownWholeSheet, &window);
    view->resize(420, 300);
    view->show();
    ASSERT_TRUE(test::pumpUntil([view] { return view->isComplete(); }, 60000));
    // A new width part of the way through lays the text out again.
    view->resize(360, 300);
    ASSERT_TRUE(test::pumpUntil([view] { return markdownWholeLaidOut(view); }, 60000));

    // The same document laid out again in one go, the whole of it marked changed.
    QTextDocument* document = view->document();
    QList<QRectF> stepped;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        stepped << document->documentLayout()->blockBoundingRect(block);
    const QSizeF steppedSize = document->documentLayout()->documentSize();
    document->markContentsDirty(0, document->characterCount());
    EXPECT_EQ(steppedSize, document->documentLayout()->documentSize());
    int differing = 0;
    int i = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        if (stepped.value(i++) != document->documentLayout()->blockBoundingRect(block))
            ++differing;
    EXPECT_EQ(differing, 0);
    EXPECT_GE(view->verticalScrollBar()->maximum() + view->viewport()->height(), int(steppedSize.height()) - 1);
}

TEST(MarkdownViewWholeTextTest, AViewClosedOrGivenANewTextWhileItsTextIsBuiltLeavesNothingBehind)
{
    QString text;
    for (int i = 1; i <= 3000; ++i)
        text += QStringLiteral("| 列 %1 | 值 |\n|---|---|\n| 甲 | %1 |\n\n").arg(i);
    for (int round = 0; round < 3; ++round) {
        auto view = std::make_unique<MarkdownView>(text, QString());
        ASSERT_FALSE(view->isComplete());
        view->setContent(text + QStringLiteral("末尾 %1\n").arg(round), QString());
        view.reset();
        test::processPendingEvents();
    }
    MarkdownView view(text, QString());
    view.setContent(QStringLiteral("短文\n"), QString());
    test::processPendingEvents();
    EXPECT_EQ(view.document()->toPlainText(), QStringLiteral("短文"));
    // A long text set while the build of another runs is built after it.
    view.setContent(text, QString());
    view.setContent(text + QStringLiteral("最新的结尾\n"), QString());
    ASSERT_TRUE(test::pumpUntil([&view] { return view.isComplete(); }, 60000));
    EXPECT_TRUE(view.document()->toPlainText().endsWith(QStringLiteral("最新的结尾")));
}

} // namespace
} // namespace mofan
