/*
 * Paints a card whose slogan appears letter by letter while the whole card fades in. The
 * constructor starts the typing and the fade; each typing tick only asks for a repaint, and
 * painting works out the typed part afresh from the animation's value, so no letter count is
 * stored. The tile count can change later and affects one line of text. The size hint and the
 * painting build on the same fonts, line heights and gaps, so a change to one has to be matched in
 * the other.
 */
#include "agents_market/views/market_welcome_banner.h"

#include "agents_market/views/market_fade_in.h"

#include "kit/animation/clock_animation.h"
#include "kit/painters/sparkle_stars_painter.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {

constexpr int kBannerPadding = spaceStep::kLg;
constexpr double kBannerRadius = 16;
constexpr int kBannerSloganSize = typeStep::kDisplay;
constexpr int kBannerLineSize = typeStep::kHeadlineSmall;
constexpr int kBannerGapBelowSlogan = spaceStep::kMd;
constexpr int kBannerGapBetweenLines = spaceStep::kLg;
constexpr int kBannerGapBelowLines = spaceStep::kSm;
constexpr int kBannerStarsGap = spaceStep::kLg;
constexpr double kBannerQuoteOpacity = 0.45;
constexpr double kBannerLineBox = 1.25;

const QString& bannerSecondLead()
{
    // The trailing space is part of the layout: its advance separates the words from the opening
    // quotation mark when the parts are drawn one after another.
    static const QString text = QStringLiteral("让 AI 做你的 ");
    return text;
}
const QString& bannerOpenQuote()
{
    static const QString text = QStringLiteral("“");
    return text;
}
const QString& bannerQuoted()
{
    static const QString text = QStringLiteral("牛马");
    return text;
}
const QString& bannerCloseQuote()
{
    static const QString text = QStringLiteral("”");
    return text;
}

QFont bannerFont(const QFont& base, int size, bool bold)
{
    QFont font = base;
    // The size has to be set in pixels, because bannerLineHeight reads pixelSize(), which is -1
    // for a font sized in points.
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

// A line's box: a quarter above the type size. Chinese glyphs from a
// fallback font stand taller than that, so lines are drawn unclipped.
double bannerLineHeight(const QFont& font)
{
    // Rounded up to whole pixels: a 22 px font gives 27.5, so 28.
    return std::ceil(font.pixelSize() * kBannerLineBox);
}

double bannerTextWidth(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace

qint64 MarketWelcomeBanner::typingMs()
{
    // The slogan has 23 characters, so the run lasts 150 * (23 + 8) = 4650 ms. The extra
    // characters only lengthen the run; typedCharacters spreads the slogan over all of it.
    return kMsPerCharacter * (kSlogan.size() + kExtraCharacters);
}

QString MarketWelcomeBanner::scenesText(int tileCount)
{
    return QStringLiteral("✍️写文章、找灵感、脚本创作等、发现 ") + QString::number(tileCount) + QStringLiteral(" 个创作场景");
}

MarketWelcomeBanner::MarketWelcomeBanner(int tileCount, QWidget* parent)
    : QWidget(parent), tileCount_(tileCount), typing_(std::make_unique<ClockAnimation>(typingMs()))
{
    setObjectName(QStringLiteral("marketWelcomeBanner"));
    // Capturing this holds because the banner owns the animation. Typing starts at construction,
    // not when the card is first shown.
    typing_->setOnTick([this] { update(); });
    typing_->forward();
    fade_ = new MarketFadeIn(this, kFadeMs);
    fade_->start();
}

// Defaulted here because unique_ptr needs the complete ClockAnimation to delete it, and the header
// only declares that type.
MarketWelcomeBanner::~MarketWelcomeBanner() = default;

void MarketWelcomeBanner::setTileCount(int tileCount)
{
    if (tileCount == tileCount_)
        return;
    tileCount_ = tileCount;
    // The number is part of the scenes line, so a new count can change the width in sizeHint; the
    // layout has to hear of it as well as the painter.
    updateGeometry();
    update();
}

int MarketWelcomeBanner::typedCharacters() const
{
    const double eased = ClockAnimation::easeInOut().valueForProgress(typing_->value());
    // Rounds to the nearest letter: halfway, 0.5 * 23 = 11.5 gives 12. The clamp matters at the
    // low end too, since left() returns the whole string for a negative count.
    return std::clamp(int(std::lround(eased * kSlogan.size())), 0, int(kSlogan.size()));
}

QString MarketWelcomeBanner::shownSlogan() const
{
    return kSlogan.left(typedCharacters()) + QLatin1Char('|');
}

QString MarketWelcomeBanner::secondLine() const
{
    return bannerSecondLead() + bannerOpenQuote() + bannerQuoted() + bannerCloseQuote();
}

double MarketWelcomeBanner::opacity() const
{
    return fade_->opacity();
}

QSize MarketWelcomeBanner::sizeHint() const
{
    const QFont slogan = bannerFont(font(), kBannerSloganSize, true);
    const QFont line = bannerFont(font(), kBannerLineSize, false);
    // Measures the whole slogan with its cursor, not the typed part, so the hint stays the same
    // while letters appear.
    const double textWidth = std::max({bannerTextWidth(slogan, kSlogan + QLatin1Char('|')),
                                       bannerTextWidth(line, scenesLine()), bannerTextWidth(line, secondLine())});
    const double textHeight = bannerLineHeight(slogan) + kBannerGapBelowSlogan
                              + 2 * bannerLineHeight(line) + kBannerGapBetweenLines
                              + kBannerGapBelowLines;
    return {int(std::ceil(textWidth)) + kBannerStarsGap + kStarsSize + 2 * kBannerPadding,
            int(std::ceil(textHeight)) + 2 * kBannerPadding};
}

QSize MarketWelcomeBanner::minimumSizeHint() const
{
    // Lets a layout make the card narrower than its text while keeping the full height for the
    // three lines.
    return {0, sizeHint().height()};
}

void MarketWelcomeBanner::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    const AppThemeColors& colors = theme.appColors;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), kBannerRadius, kBannerRadius);
    QLinearGradient fill(0, 0, width(), 0);
    fill.setColorAt(0, theme.isDark() ? colors.shader2 : colors.tint9);
    fill.setColorAt(1, theme.isDark() ? colors.shader3 : colors.tint1);
    p.fillPath(card, fill);
    // From here on the rounded card bounds all painting. TextDontClip below lifts only the limit
    // of each line's own rectangle, not this one.
    p.setClipPath(card);

    // The stars, in the middle of the right edge.
    p.save();
    p.translate(width() - kBannerPadding - kStarsSize, (height() - kStarsSize) / 2.0);
    SparkleStarsPainter(theme.isDark()).paint(p, QSizeF(kStarsSize, kStarsSize));
    p.restore();

    const QFont sloganFont = bannerFont(font(), kBannerSloganSize, true);
    const QFont lineFont = bannerFont(font(), kBannerLineSize, false);
    const double left = kBannerPadding;
    double top = kBannerPadding;
    const Qt::Alignment flags = Qt::AlignLeft | Qt::AlignVCenter;
    const int noClip = Qt::TextDontClip | Qt::TextSingleLine;

    const double sloganHeight = bannerLineHeight(sloganFont);
    const double sloganWidth = bannerTextWidth(sloganFont, kSlogan);
    // The gradient spans the full slogan, not the typed part, so a letter keeps its colour as more
    // letters follow. The cursor after the last letter lies past the end and takes the end colour.
    QLinearGradient ink(left, 0, left + sloganWidth, 0);
    ink.setColorAt(0, theme.colors.primary);
    ink.setColorAt(1, theme.fixedColors.bannerSloganEnd);
    p.setFont(sloganFont);
    p.setPen(QPen(QBrush(ink), 1));
    p.drawText(QRectF(left, top, width(), sloganHeight), int(flags) | noClip, shownSlogan());
    top += sloganHeight + kBannerGapBelowSlogan;

    const double lineHeight = bannerLineHeight(lineFont);
    p.setFont(lineFont);
    p.setPen(colors.text);
    p.drawText(QRectF(left, top, width(), lineHeight), int(flags) | noClip, scenesLine());
    top += lineHeight + kBannerGapBetweenLines;

    // The second line: the quotation marks in a lighter tone.
    double x = left;
    const QColor quote = withOpacity(colors.text, kBannerQuoteOpacity);
    // A pen has one colour, so the line is drawn in four parts, each starting where the advance of
    // the previous one ends. The parts and their order must match secondLine(), which sizeHint
    // measures.
    for (const auto& [part, colour] : {std::pair{bannerSecondLead(), colors.text}, std::pair{bannerOpenQuote(), quote},
                                       std::pair{bannerQuoted(), colors.text}, std::pair{bannerCloseQuote(), quote}}) {
        p.setPen(colour);
        p.drawText(QRectF(x, top, width(), lineHeight), int(flags) | noClip, part);
        x += bannerTextWidth(lineFont, part);
    }
}

} // namespace mofan
