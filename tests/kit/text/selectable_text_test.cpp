// Selectable text: on one line it is cut to its width and keeps the whole
// text; wrapped, it shows everything.
#include "kit/text/selectable_text.h"

#include "support/kit_test_util.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

using namespace mofan;
using namespace mofan::test;

// The same widget is narrowed and then widened, so both directions of the cut are covered: text()
// is the string on display and changes with the width, while fullText() and the tooltip keep the
// whole one.
TEST(SelectableText, OneLineIsCutToItsWidthAndGrowsBackWithIt)
{
    const QString whole = QStringLiteral("国产大模型发布新版本，写作能力大幅提升，多家平台接入");
    SelectableText text({.text = whole, .fontSize = 16, .singleLine = true});
    text.resize(120, 24);
    text.show();
    EXPECT_TRUE(text.text().endsWith(QChar(0x2026)));
    EXPECT_LT(text.text().size(), whole.size());
    EXPECT_EQ(text.fullText(), whole);
    EXPECT_EQ(text.toolTip(), whole);
    // A minimum width of 0 lets a layout squeeze the text below its natural width, so it gets cut
    // instead of holding its row open.
    EXPECT_EQ(text.minimumSizeHint().width(), 0);
    EXPECT_TRUE(text.textInteractionFlags() & Qt::TextSelectableByMouse);

    text.resize(2000, 24);
    EXPECT_EQ(text.text(), whole);
}

TEST(SelectableText, ACopyReachingTheEllipsisTakesTheHiddenRest)
{
    const QString whole = QStringLiteral("国产大模型发布新版本，写作能力大幅提升，多家平台接入");
    SelectableText text({.text = whole, .fontSize = 16, .singleLine = true});
    text.resize(120, 24);
    text.show();
    // The ellipsis counts as one character here, so it sits at index shown - 1.
    const int shown = int(text.text().size());
    ASSERT_LT(shown, whole.size());

    // A selection takes the hidden rest once it covers the ellipsis: start 2 with length shown - 2
    // ends at shown and copies on to the end of the whole text, while start 0 with length shown -
    // 1 stops just before it.
    const struct {
        int start;
        int length;
        QString copied;
    } cases[] = {
        {0, shown, whole},                       // everything shown, ellipsis included
        {2, shown - 2, whole.mid(2)},            // from inside to the ellipsis
        {1, 2, whole.mid(1, 2)},                 // a part before the ellipsis
        {0, shown - 1, whole.left(shown - 1)},   // all but the ellipsis
    };
    for (const auto& c : cases) {
        text.setSelection(c.start, c.length);
        EXPECT_EQ(text.copiedText(), c.copied) << c.start << "+" << c.length;
    }

    text.setSelection(0, shown);
    // Sent straight to the widget, so the shortcut is tested without depending on keyboard focus.
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(&text, &copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), whole);

    text.resize(2000, 24);
    text.setSelection(3, 4);
    EXPECT_EQ(text.copiedText(), whole.mid(3, 4)) << "nothing cut: the selection as it is";
}

TEST(SelectableText, WrappedTextShowsItAll)
{
    const QString whole = QStringLiteral("第一行很长的文字，会在窄处换行而不是被截断");
    SelectableText text({.text = whole, .fontSize = 14});
    text.resize(80, 200);
    text.show();
    EXPECT_EQ(text.text(), whole);
    EXPECT_TRUE(text.wordWrap());
}

TEST(SelectableText, ALineHeightSpacesTheLinesAndTheTextStaysAsWritten)
{
    const QString whole = QStringLiteral("{a: <b>1</b>}\n第二行  两个空格\n第三行");
    SelectableText plain({.text = whole, .fontSize = 14});
    SelectableText spaced({.text = whole, .fontSize = 14, .lineHeight = 1.5});
    // Three lines of 14 px at 1.5 are 3 * 21 = 63 px. The width of 1000 keeps lines from wrapping,
    // and the upper bound of 69 would catch a fourth line, which would bring it to 84.
    EXPECT_GE(spaced.heightForWidth(1000), 3 * 21);
    EXPECT_LT(spaced.heightForWidth(1000), 3 * 21 + 6);
    EXPECT_LT(plain.heightForWidth(1000), spaced.heightForWidth(1000));
    EXPECT_EQ(spaced.fullText(), whole);

    spaced.setSelection(0, int(whole.size()));
    EXPECT_EQ(spaced.copiedText(), whole) << "markup, blanks and line breaks as written";
}
