// Selectable text: on one line it is cut to its width and keeps the whole
// text; wrapped, it shows everything.
#include "kit/text/selectable_text.h"

#include "support/kit_test_util.h"

using namespace mofan;
using namespace mofan::test;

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
    EXPECT_EQ(text.minimumSizeHint().width(), 0);
    EXPECT_TRUE(text.textInteractionFlags() & Qt::TextSelectableByMouse);

    text.resize(2000, 24);
    EXPECT_EQ(text.text(), whole);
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
