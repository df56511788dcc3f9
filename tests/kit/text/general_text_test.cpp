// The themed text keeps its lines between paints: whatever changed since
// (its text, weight, width or the theme's font), it shows and measures what
// a text made afresh with the new values shows.
#include "support/kit_test_util.h"

#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"

#include <QImage>

namespace mofan {
namespace {

const QString kShort = QStringLiteral("短标题");
const QString kLong = QStringLiteral("输入主题和要求，生成一篇结构完整、可以直接发布的内容，再配上一段说明，"
                                     "写好以后还可以在编辑器里接着修改。");
// Latin letters: a heavier weight is wider (CJK glyphs keep their square).
const QString kLatin = QStringLiteral("Write a complete article from a topic");

GeneralText::Params wrapped(const QString& text)
{
    return {.text = text, .maxLines = 3, .overflow = GeneralText::Overflow::ellipsis};
}

// What `text` paints at its size now.
QImage painted(GeneralText& text)
{
    return text.grab().toImage();
}

// A text made afresh in `host` with `params`, at `size`, painted.
QImage paintedAfresh(QWidget& host, GeneralText::Params params, QSize size)
{
    GeneralText fresh(std::move(params), &host);
    fresh.resize(size);
    return painted(fresh);
}

class GeneralTextLayout : public testing::Test {
protected:
    void SetUp() override
    {
        host_.resize(600, 200);
        text_ = new GeneralText(wrapped(kShort), &host_);
        text_->resize(160, 80);
        // Laid out and painted once, so that what follows meets kept lines.
        EXPECT_EQ(text_->visibleLines(160), QStringList{kShort});
        painted(*text_);
    }

    ThemedFrame host_;
    GeneralText* text_ = nullptr;
};

TEST_F(GeneralTextLayout, ANewTextIsLaidOutAgain)
{
    text_->setText(kLong);
    EXPECT_EQ(text_->visibleLines(160).size(), 3);
    EXPECT_TRUE(text_->visibleLines(160).last().endsWith(QStringLiteral("\u2026")));
    EXPECT_EQ(text_->heightForWidth(160), text_->heightForWidth(161)) << "three lines either way";
    EXPECT_GT(text_->heightForWidth(160), GeneralText(wrapped(kShort)).heightForWidth(160));
    EXPECT_EQ(painted(*text_), paintedAfresh(host_, wrapped(kLong), text_->size()));
    EXPECT_GT(text_->sizeHint().width(), GeneralText(wrapped(kShort)).sizeHint().width());

    text_->setText(kShort);
    EXPECT_EQ(text_->visibleLines(160), QStringList{kShort});
    EXPECT_EQ(painted(*text_), paintedAfresh(host_, wrapped(kShort), text_->size()));
}

TEST_F(GeneralTextLayout, EachWidthHasItsOwnLines)
{
    text_->setText(kLong);
    const int natural = text_->sizeHint().width();
    const int wideWidth = natural + 1;
    const int middleWidth = natural * 6 / 10;
    const int narrowWidth = natural / 5;
    EXPECT_EQ(text_->visibleLines(wideWidth).size(), 1);
    EXPECT_EQ(text_->visibleLines(middleWidth).size(), 2);
    EXPECT_EQ(text_->visibleLines(narrowWidth).size(), 3);
    // Back at each width after the others: the same lines as a fresh text's.
    for (const int width : {wideWidth, narrowWidth, middleWidth, narrowWidth, wideWidth})
        EXPECT_EQ(text_->visibleLines(width), GeneralText(wrapped(kLong)).visibleLines(width)) << width;

    for (const int width : {wideWidth, narrowWidth, middleWidth}) {
        text_->resize(width, 80);
        EXPECT_EQ(painted(*text_), paintedAfresh(host_, wrapped(kLong), text_->size())) << width;
    }
}

TEST_F(GeneralTextLayout, AnotherWeightIsLaidOutAgain)
{
    text_->setText(kLatin);
    const int regularWidth = text_->sizeHint().width();
    const QStringList regularLines = text_->visibleLines(120);
    text_->setFontWeight(QFont::Black);
    EXPECT_GT(text_->sizeHint().width(), regularWidth);
    EXPECT_NE(text_->visibleLines(120), regularLines);
    GeneralText::Params black = wrapped(kLatin);
    black.fontWeight = QFont::Black;
    EXPECT_EQ(painted(*text_), paintedAfresh(host_, black, text_->size()));
}

TEST_F(GeneralTextLayout, TheThemesFontIsFollowed)
{
    text_->setText(kLong);
    const int width = text_->sizeHint().width() * 6 / 10;
    const int lines = int(text_->visibleLines(width).size());
    const int height = text_->heightForWidth(width);
    const int hint = text_->sizeHint().width();
    EXPECT_EQ(lines, 2);

    AppTheme larger = AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark);
    larger.textTheme.bodyMedium.fontSize *= 1.5;
    host_.setAppTheme(larger);
    EXPECT_GT(text_->visibleLines(width).size(), lines);
    EXPECT_GT(text_->heightForWidth(width), height);
    EXPECT_GT(text_->sizeHint().width(), hint);
    EXPECT_EQ(painted(*text_), paintedAfresh(host_, wrapped(kLong), text_->size()));
}

TEST_F(GeneralTextLayout, CentredAndRightAlignedLinesFollowTheirText)
{
    for (const Qt::Alignment align : {Qt::AlignHCenter, Qt::AlignRight}) {
        GeneralText::Params params = wrapped(kShort);
        params.textAlign = align;
        GeneralText text(params, &host_);
        text.resize(300, 80);
        painted(text);
        text.setText(kLong);
        params.text = kLong;
        EXPECT_EQ(painted(text), paintedAfresh(host_, params, text.size())) << int(align);
    }
}

} // namespace
} // namespace mofan
