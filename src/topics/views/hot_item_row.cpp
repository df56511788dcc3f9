/*
 * Turns one hot item into a row whose look and tap depend on the item's source. rowStyleOf maps
 * the source to a style once, in the constructor, which then lays out an optional leading part,
 * the text lines and the buttons. Two results are kept for later, known_ and copiesTitle_: tap
 * goes by both, and paintEvent by the first. What a tap or the collect button does is left to the
 * callbacks in actions_, and one that is not set is skipped.
 */
#include "topics/views/hot_item_row.h"

#include "topics/models/hot_sources.h"
#include "topics/views/hand_off_menu_button.h"
#include "topics/views/hot_cover_image.h"
#include "topics/views/hot_rank_badge.h"

#include "kit/buttons/general_button.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <optional>

namespace mofan {

namespace {
constexpr QMargins kHotItemRowPadding(spaceStep::kLg, spaceStep::kSm, spaceStep::kLg, spaceStep::kSm);
constexpr int kCoverSize = 60;
constexpr double kCoverRadius = 4;
constexpr int kLeadingGap = spaceStep::kLg;
constexpr int kTrailingWidth = 220;
constexpr int kTrailingGap = spaceStep::kSm;
constexpr double kHotItemRowTitleFontSize = typeStep::kBodyLarge;
constexpr double kSecondLineFontSize = typeStep::kBodySmall;
constexpr int kLinesGap = spaceStep::kXs;
constexpr int kHotItemRowCollectIconSize = 18;

enum class Leading { cover, rank, none };

// Holds what differs between sources; the rest of the layout is the same for every known one.
struct RowStyle {
    Leading leading;
    // Before the heat; none: the row has no second line.
    std::optional<QString> heatPrefix;
    // When true, a tap copies the title instead of opening the item.
    bool copiesTitle;
};

// No value means an unknown source, which is not the same as a known style without a heatPrefix. A
// new source needs a branch here, or its rows show only "未知类型" and ignore taps.
std::optional<RowStyle> rowStyleOf(const QString& source)
{
    const QString fire = QStringLiteral("🔥");
    if (source == hot_sources::toutiao || source == hot_sources::thepaper || source == hot_sources::tencent
        || source == hot_sources::zhihu)
        return RowStyle{Leading::cover, fire, false};
    if (source == hot_sources::kr36)
        return RowStyle{Leading::cover, QStringLiteral("阅读："), false};
    if (source == hot_sources::baidu)
        return RowStyle{Leading::cover, fire, true};
    if (source == hot_sources::netease)
        return RowStyle{Leading::cover, std::nullopt, false};
    if (source == hot_sources::weibo)
        return RowStyle{Leading::rank, fire, true};
    if (source == hot_sources::sspai)
        return RowStyle{Leading::none, fire, false};
    return std::nullopt;
}

} // namespace

HotItemRow::HotItemRow(HotItem item, int rank, Actions actions, QWidget* parent)
    : TapArea({}, parent), item_(std::move(item)), actions_(std::move(actions))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kHotItemRowPadding);
    row->setSpacing(0);
    const std::optional<RowStyle> style = rowStyleOf(item_.source);
    known_ = style.has_value();
    // An unknown source ends with a single label. No second line is made, which is why
    // secondLineText and changeEvent check for it, and the cursor is reset because a tap does
    // nothing.
    if (!known_) {
        unsetCursor();
        title_ = new GeneralText({.text = QStringLiteral("未知类型"), .fontSize = kHotItemRowTitleFontSize});
        title_->setObjectName(QStringLiteral("rowTitle"));
        row->addWidget(title_, 1);
        return;
    }
    copiesTitle_ = style->copiesTitle;

    if (style->leading == Leading::cover)
        row->addWidget(new HotCoverImage(item_.cover, QSize(kCoverSize, kCoverSize), kCoverRadius), 0, Qt::AlignVCenter);
    else if (style->leading == Leading::rank)
        row->addWidget(new HotRankBadge(rank), 0, Qt::AlignVCenter);
    // The gap belongs to the leading part; without one the text starts right at the row's padding.
    if (style->leading != Leading::none)
        row->addSpacing(kLeadingGap);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(kLinesGap);
    title_ = new GeneralText({.text = item_.title,
                              .fontSize = kHotItemRowTitleFontSize,
                              .maxLines = 2,
                              .overflow = GeneralText::Overflow::ellipsis});
    title_->setObjectName(QStringLiteral("rowTitle"));
    lines->addWidget(title_);
    // A hotValue of 5200 with the prefix "阅读：" gives "阅读：5200", with no digit grouping. Without a
    // prefix the text is empty, but the label is made all the same.
    const QString second =
        style->heatPrefix ? *style->heatPrefix + QString::number(item_.hotValue) : QString();
    secondLine_ = new GeneralText({.text = second, .fontSize = kSecondLineFontSize, .maxLines = 1});
    secondLine_->setObjectName(QStringLiteral("rowSecondLine"));
    lines->addWidget(secondLine_);
    row->addLayout(lines, 1);

    auto* trailing = new QWidget;
    // A fixed width ends the text column at the same place in rows of equal width, whatever room
    // the buttons need; the stretch inside pushes the buttons to the right edge.
    trailing->setFixedWidth(kTrailingWidth);
    auto* buttons = new QHBoxLayout(trailing);
    buttons->setContentsMargins(kTrailingGap, 0, 0, 0);
    buttons->setSpacing(kTrailingGap);
    buttons->addStretch(1);
    GeneralButton::Params collect;
    collect.size = ButtonSize::small;
    collect.type = ButtonType::outline;
    collect.text = QStringLiteral("收藏");
    collect.icon =
        new SvgIcon(QStringLiteral("assets/icons/24x/favorite.svg"), QSize(kHotItemRowCollectIconSize, kHotItemRowCollectIconSize));
    // Reads actions_ and item_ when pressed, so the lambda holds only this and no copy of the
    // item.
    collect.onPressed = [this] {
        if (actions_.collect)
            actions_.collect(item_);
    };
    auto* collectButton = new GeneralButton(std::move(collect));
    collectButton->setObjectName(QStringLiteral("collectButton"));
    buttons->addWidget(collectButton);
    buttons->addWidget(new HandOffMenuButton(item_.title));
    row->addWidget(trailing, 0, Qt::AlignVCenter);
    // Gives the hint colour for the first time; changeEvent sets it again when the palette or the
    // parent changes.
    secondLine_->setColor(themeColorsOf(this).hint);
}

QString HotItemRow::titleText() const
{
    return title_->text();
}

QString HotItemRow::secondLineText() const
{
    // Empty both for an unknown source and for a known one without a heat prefix, so an empty
    // result does not tell the two apart.
    return secondLine_ ? secondLine_->text() : QString();
}

void HotItemRow::tap()
{
    if (!known_)
        return;
    // The two kinds of tap do not stand in for each other: a row that copies does nothing when
    // copyTitle is not set, even if open is.
    if (copiesTitle_) {
        if (actions_.copyTitle)
            actions_.copyTitle(item_.title);
    } else if (actions_.open) {
        actions_.open(item_);
    }
}

void HotItemRow::changeEvent(QEvent* event)
{
    TapArea::changeEvent(event);
    // The event can also reach a row of an unknown source, which has no second line to colour.
    if (secondLine_ && (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange))
        secondLine_->setColor(themeColorsOf(this).hint);
}

void HotItemRow::paintEvent(QPaintEvent*)
{
    // Only a row of a known source lights up under the pointer.
    if (!known_ || !isHovered())
        return;
    // A parent paints before its children, so the highlight lies behind the cover, the texts and
    // the buttons.
    QPainter p(this);
    p.fillRect(rect(), themeOf(this).fixedColors.hoverHighlight);
}

} // namespace mofan
