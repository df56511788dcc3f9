// The themed text keeps its lines between paints: whatever changed since
// (its text, weight, width or the theme's font), it shows and measures what
// a text made afresh with the new values shows.
#include "support/kit_test_util.h"

#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"

#include <QHBoxLayout>
#include <QImage>
#include <QTextLayout>

namespace mofan {
namespace {

// At 160 px kShort takes one line while kLong needs more than three, so a swap between them
// changes the lines, the height and the size hint at once.
const QString kShort = QStringLiteral("短标题");
const QString kLong = QStringLiteral("输入主题和要求，生成一篇结构完整、可以直接发布的内容，再配上一段说明，"
                                     "写好以后还可以在编辑器里接着修改。");
// Latin letters: a heavier weight is wider (CJK glyphs keep their square).
const QString kLatin = QStringLiteral("Write a complete article from a topic");

// The parameters most tests start from: at most three lines, the last one cut with an ellipsis
// when text is left over.
GeneralText::Params wrapped(const QString& text)
{
    return {.text = text, .maxLines = 3, .overflow = GeneralText::Overflow::ellipsis};
}

// What `text` paints at its size now.
QImage painted(GeneralText& text)
{
    // Grabbing renders the widget into a pixmap without showing it, so two texts can be compared
    // pixel by pixel.
    return text.grab().toImage();
}

// A text made afresh in `host` with `params`, at `size`, painted.
QImage paintedAfresh(QWidget& host, GeneralText::Params params, QSize size)
{
    // As a child of the host the fresh text meets the same theme as the one under test, and it
    // leaves the host again when the function returns.
    GeneralText fresh(std::move(params), &host);
    fresh.resize(size);
    return painted(fresh);
}

// Each test starts from a text that has already measured and painted kShort at 160 x 80. A change
// that failed to drop those kept lines would then differ from paintedAfresh(), which has nothing
// kept.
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
    // Both widths are cut at the three line limit, so the height must not depend on the extra
    // pixel.
    EXPECT_EQ(text_->heightForWidth(160), text_->heightForWidth(161)) << "three lines either way";
    EXPECT_GT(text_->heightForWidth(160), GeneralText(wrapped(kShort)).heightForWidth(160));
    EXPECT_EQ(painted(*text_), paintedAfresh(host_, wrapped(kLong), text_->size()));
    EXPECT_GT(text_->sizeHint().width(), GeneralText(wrapped(kShort)).sizeHint().width());

    text_->setText(kShort);
    EXPECT_EQ(text_->visibleLines(160), QStringList{kShort});
    EXPECT_EQ(painted(*text_), paintedAfresh(host_, wrapped(kShort), text_->size()));
}

// Lines kept for one width must not be handed out for another, so the widths are visited in turn
// and again in a different order.
TEST_F(GeneralTextLayout, EachWidthHasItsOwnLines)
{
    text_->setText(kLong);
    const int natural = text_->sizeHint().width();
    const int wideWidth = natural + 1;
    // At six tenths of the natural width the text needs 1 / 0.6, about 1.7 lines, so two; at a
    // fifth it would need five or more and is cut to three.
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

// The lines Qt's own layout gives `text` at `width`, each without the spaces
// at its ends.
QStringList qtLines(const QString& text, const QFont& font, double width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    // Breaks between words where it can and inside a word where a single word is too wide.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the line's length is read and before the next line is
        // created, since it decides how many characters this line takes.
        line.setLineWidth(width);
        // Spaces at a break belong to the line in Qt's count, so they are trimmed to compare with
        // the visible text.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// Around its natural width, where one line turns into two, a text wraps as
// Qt lays it out: given exactly its hinted width it shows one line.
TEST_F(GeneralTextLayout, WrapsWhereQtWrapsAroundItsNaturalWidth)
{
    // The cases vary what moves the natural width: weight, script, punctuation, and spaces at the
    // start or end, which are easily measured differently from how they wrap.
    const struct {
        QString text;
        int weight;
    } cases[] = {
        {kShort, QFont::Normal},
        {kShort, QFont::Bold},
        {QStringLiteral("今日热点第10条：墨帆测速用的标题文字"), QFont::Normal},
        {kLatin, QFont::Normal},
        {kLatin + QStringLiteral("  "), QFont::Black},
        {QStringLiteral(" 前后有空格 "), QFont::Normal},
        {QStringLiteral("混合 Latin 与中文，标点。"), QFont::Bold},
    };
    for (const auto& c : cases) {
        GeneralText::Params params{.text = c.text, .fontWeight = c.weight, .maxLines = 3};
        GeneralText text(params, &host_);
        const QFont font = text.textFont();
        const int hinted = text.sizeHint().width();
        // One pixel either side of the hint catches a rounding error in the measured width; two
        // thirds forces a real wrap.
        for (const int width : {hinted + 40, hinted + 1, hinted, hinted - 1, hinted * 2 / 3}) {
            // Qt's layout knows no line limit, so its list is cut to the three lines that maxLines
            // allows.
            const QStringList expected = qtLines(c.text, font, width).mid(0, 3);
            EXPECT_EQ(text.visibleLines(width), expected) << c.text.toStdString() << " at " << width;
        }
        EXPECT_EQ(text.visibleLines(hinted).size(), 1) << c.text.toStdString();
        // One line at the hint and one line with 100 px to spare must be equally high.
        EXPECT_EQ(text.heightForWidth(hinted), text.heightForWidth(hinted + 100)) << c.text.toStdString();
    }
}

// A character after which a line must end breaks the line at any width.
TEST_F(GeneralTextLayout, ALineSeparatorBreaksAtAnyWidth)
{
    // The text has room for both halves in 1000 px, so a second line can come only from the
    // separator. What each separator does is taken from Qt's layout, and just U+2028 is pinned to
    // two lines.
    for (const QChar separator : {QChar(0x2028), QChar(0x2029), QChar(u'\v'), QChar(u'\r')}) {
        const QString both = QStringLiteral("第一行") + separator + QStringLiteral("第二行");
        GeneralText text({.text = both}, &host_);
        const QStringList expected = qtLines(both, text.textFont(), 1000);
        EXPECT_EQ(text.visibleLines(1000), expected) << int(separator.unicode());
        // The height is checked against the same lines joined by plain line feeds, so a forced
        // break must count as much as an ordinary one.
        EXPECT_EQ(text.heightForWidth(1000),
                  GeneralText({.text = expected.join(QLatin1Char('\n'))}, &host_).heightForWidth(1000))
            << int(separator.unicode());
        if (separator == QChar(0x2028)) {
            EXPECT_EQ(expected.size(), 2);
        }
    }
}

TEST_F(GeneralTextLayout, AnotherWeightIsLaidOutAgain)
{
    text_->setText(kLatin);
    const int regularWidth = text_->sizeHint().width();
    const QStringList regularLines = text_->visibleLines(120);
    text_->setFontWeight(QFont::Black);
    EXPECT_GT(text_->sizeHint().width(), regularWidth);
    // The heavier letters are wider, so at 120 px the breaks fall elsewhere; the same lines would
    // mean the old ones were kept.
    EXPECT_NE(text_->visibleLines(120), regularLines);
    GeneralText::Params black = wrapped(kLatin);
    black.fontWeight = QFont::Black;
    EXPECT_EQ(painted(*text_), paintedAfresh(host_, black, text_->size()));
}

TEST_F(GeneralTextLayout, TheThemesFontIsFollowed)
{
    text_->setText(kLong);
    // Wide enough for two lines now. With letters half as large again the text needs 1.5 / 0.6 =
    // 2.5, so three lines, which is still within the limit.
    const int width = text_->sizeHint().width() * 6 / 10;
    const int lines = int(text_->visibleLines(width).size());
    const int height = text_->heightForWidth(width);
    const int hint = text_->sizeHint().width();
    EXPECT_EQ(lines, 2);

    AppTheme larger = AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark);
    larger.textTheme.bodyMedium.fontSize *= 1.5;
    // Nothing is set on the text itself; it has to learn of the new font through its host.
    host_.setAppTheme(larger);
    EXPECT_GT(text_->visibleLines(width).size(), lines);
    EXPECT_GT(text_->heightForWidth(width), height);
    EXPECT_GT(text_->sizeHint().width(), hint);
    EXPECT_EQ(painted(*text_), paintedAfresh(host_, wrapped(kLong), text_->size()));
}

TEST_F(GeneralTextLayout, TheWidgetsOwnFontIsFollowed)
{
    text_->setText(kLatin);
    const int hint = text_->sizeHint().width();
    // Asked again with nothing changed, the text's font is the one it kept.
    EXPECT_TRUE(text_->textFont().isCopyOf(text_->textFont()));

    QFont spaced = text_->font();
    // Word spacing widens just the gaps between words, and kLatin has six of them, so the hint
    // must grow although the family, size and weight stay as they were.
    spaced.setWordSpacing(12);
    text_->setFont(spaced);
    EXPECT_EQ(text_->textFont().wordSpacing(), 12);
    EXPECT_GT(text_->sizeHint().width(), hint);
    GeneralText fresh(wrapped(kLatin), &host_);
    fresh.setFont(spaced);
    fresh.resize(text_->size());
    EXPECT_EQ(painted(*text_), painted(fresh));
}

// Where an aligned line starts depends on its own width, so a start kept from the short text would
// put the long text's lines in the wrong place.
TEST_F(GeneralTextLayout, CentredAndRightAlignedLinesFollowTheirText)
{
    for (const Qt::Alignment align : {Qt::AlignHCenter, Qt::AlignRight}) {
        GeneralText::Params params = wrapped(kShort);
        params.textAlign = align;
        GeneralText text(params, &host_);
        text.resize(300, 80);
        // Painted once with the short text, so that there are kept lines to replace.
        painted(text);
        text.setText(kLong);
        params.text = kLong;
        EXPECT_EQ(painted(text), paintedAfresh(host_, params, text.size())) << int(align);
    }
}

// A row of 160 with a fixed neighbour of 100 leaves 60, far less than the text's natural width.
// With yieldsWidth the text accepts that and cuts its line instead of pushing the neighbour out.
TEST_F(GeneralTextLayout, AYieldingTextTakesTheRowsRoomLeftAndCutsItsLine)
{
    QWidget row(&host_);
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* text = new GeneralText(
        {.text = kLatin, .maxLines = 1, .overflow = GeneralText::Overflow::ellipsis, .yieldsWidth = true});
    auto* neighbour = new QWidget;
    neighbour->setFixedWidth(100);
    layout->addWidget(text, 1);
    layout->addWidget(neighbour);
    row.resize(160, 40);
    // Lays the row out now, without showing it or running the event loop.
    layout->activate();
    EXPECT_EQ(text->width(), 60);
    EXPECT_EQ(neighbour->width(), 100);
    const QStringList lines = text->visibleLines(text->width());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().endsWith(QChar(0x2026))) << lines.first().toStdString();
}

} // namespace
} // namespace mofan
