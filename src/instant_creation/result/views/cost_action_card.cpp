/*
 * Draws a fixed-size card that runs an asynchronous action when tapped and shows a spinner in
 * place of its title until the action ends. The mouse handlers track the press and drive two
 * animations, whose ticks ask for repaints; paintEvent reads their values for the hover shade and
 * the press dimming. A completed tap starts runTap, which sets the card busy, awaits a copy of the
 * action and sets it idle again. While the card is busy, enabled_ is false and further taps do
 * nothing.
 */
#include "instant_creation/result/views/cost_action_card.h"

#include "core/state/run_detached.h"
#include "kit/animation/clock_animation.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/tinted_chip.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/with_opacity.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <exception>

namespace mofan {

namespace {

constexpr double kCostCardSpinnerStroke = 2;
constexpr double kCostCardDash = 4;
constexpr QMargins kCostCardTagPadding(spaceStep::kXsSm, spaceStep::k2xs, spaceStep::kXsSm, spaceStep::k2xs);
constexpr double kCostCardTagRadius = 4;

QLabel* costCardText(const QString& text, int size, bool bold = false)
{
    auto* label = new QLabel(text);
    QFont f = label->font();
    f.setPixelSize(size);
    f.setBold(bold);
    label->setFont(f);
    // The mouse passes through the card's texts, as it does through its icons and chip, so the
    // whole card acts as one target and gets the events in its own coordinates.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

CostActionCard::CostActionCard(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)), hoverShade_(std::make_unique<ClockAnimation>(kAnimationMs)),
      pressDim_(std::make_unique<ClockAnimation>(kAnimationMs))
{
    setObjectName(QStringLiteral("costActionCard"));
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    // The animations only hold values; each tick asks for a repaint, and paintEvent reads them
    // there.
    hoverShade_->setOnTick([this] { update(); });
    pressDim_->setOnTick([this] { update(); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, 0, kPadding, 0);
    row->setSpacing(kGap);
    if (params_.icon) {
        params_.icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Adding the icon to the card's layout makes the card its parent, so it is deleted with
        // the card.
        row->addWidget(params_.icon, 0, Qt::AlignVCenter);
    }
    if (!params_.tag.isEmpty()) {
        auto* chip = new TintedChip(TintedChip::Params{kCostCardTagPadding, kCostCardTagRadius}, params_.tag);
        chip->setAttribute(Qt::WA_TransparentForMouseEvents);
        tag_ = chip->textLabel();
        QFont f = tag_->font();
        f.setPixelSize(kTagSize);
        f.setBold(true);
        tag_->setFont(f);
        row->addWidget(chip, 0, Qt::AlignVCenter);
    }
    title_ = costCardText(params_.title, kTitleSize);
    title_->setObjectName(QStringLiteral("costActionTitle"));
    // An invalid colour leaves the label with its palette's own text colour.
    if (params_.titleColor.isValid()) {
        QPalette palette = title_->palette();
        palette.setColor(QPalette::WindowText, params_.titleColor);
        title_->setPalette(palette);
    }
    row->addWidget(title_, 0, Qt::AlignVCenter);
    spinner_ = new LoadingSpinner(kSpinnerSize, QColor(), kCostCardSpinnerStroke);
    // Hidden widgets take no room in the layout, so the spinner appears where the title stood when
    // setBusy() swaps the two.
    spinner_->hide();
    row->addWidget(spinner_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    if (params_.showCost) {
        auto* icon = new SvgIcon(kCostIcon, QSize(kCostIconSize, kCostIconSize));
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon, 0, Qt::AlignVCenter);
        cost_ = costCardText(kCostText, kCostSize);
        cost_->setObjectName(QStringLiteral("costActionCost"));
        QPalette palette = cost_->palette();
        palette.setColor(QPalette::WindowText, themeOf(this).fixedColors.actionCardCost);
        cost_->setPalette(palette);
        row->addWidget(cost_, 0, Qt::AlignVCenter);
    }
}

// Defined here, where ClockAnimation is a complete type, as the unique_ptr members need in order
// to delete it.
CostActionCard::~CostActionCard() = default;

void CostActionCard::setBusy(bool busy)
{
    busy_ = busy;
    // The card's own flag, which runTap checks; the widget stays enabled for Qt, so hover and
    // press effects go on while busy.
    enabled_ = !busy;
    title_->setVisible(!busy);
    spinner_->setVisible(busy);
    setCursor(busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

QCoro::Task<> CostActionCard::runTap(QPointer<CostActionCard> card)
{
    // A tap during a running action stops here, so the action cannot run twice at once from one
    // card.
    if (!card || !card->enabled_ || !card->params_.onTap)
        co_return;
    // The card may go while the action runs: the action is a copy.
    const std::function<QCoro::Task<>()> action = card->params_.onTap;
    card->setBusy(true);
    // The exception is kept until the card is idle again and then rethrown, so a failed action
    // does not leave the spinner running and the caller still learns of it.
    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    // Checked again, as the card can be destroyed during the await.
    if (card)
        card->setBusy(false);
    if (failure)
        std::rethrow_exception(failure);
}

void CostActionCard::animate(ClockAnimation& animation, bool on)
{
    if (on)
        animation.forward();
    else
        animation.reverse();
}

void CostActionCard::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    hovered_ = true;
    animate(*hoverShade_, true);
}

void CostActionCard::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hovered_ = false;
    animate(*hoverShade_, false);
}

void CostActionCard::mousePressEvent(QMouseEvent* event)
{
    // Accepted for every button, so a click on the card does not also reach the widget behind it.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = true;
    animate(*pressDim_, true);
}

void CostActionCard::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Worked out before pressed_ is cleared. A tap needs a left press and a left release inside
    // the card: dragging out before letting go cancels it, and so does releasing another button in
    // between, since that clears pressed_.
    const bool tapped = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    animate(*pressDim_, false);
    if (tapped)
        runDetached(runTap(QPointer<CostActionCard>(this)));
}

void CostActionCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = themeOf(this);
    const QEasingCurve curve = ClockAnimation::easeInOut();
    // Moved in by half a pixel, so the 1 px border covers whole pixels instead of being smeared
    // over two and is not cut off at the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    const double dim = curve.valueForProgress(pressDim_->value());
    QColor fill = theme.appColors.surface;
    // Fades the fill from full opacity at dim 0 to kPressedOpacity at dim 1. If that were 0.6, dim
    // 0.5 would give 1 - 0.4 x 0.5 = 0.8 of the fill's own alpha.
    fill.setAlphaF(fill.alphaF() * (1.0 - (1.0 - kPressedOpacity) * dim));
    p.fillPath(shape, fill);
    const double shade = curve.valueForProgress(hoverShade_->value());
    if (shade > 0) {
        QColor overlay = theme.fixedColors.actionCardHover;
        // Scales the shade's own alpha, so a translucent theme colour stays translucent at full
        // hover. It lies over the fill and under the border.
        overlay.setAlphaF(overlay.alphaF() * shade);
        p.fillPath(shape, overlay);
    }
    QPen dashes(theme.appColors.shader4, 1);
    // Qt counts dash lengths in pen widths; with a pen of 1 that makes 4 px drawn and 4 px left
    // out.
    dashes.setDashPattern({kCostCardDash, kCostCardDash});
    p.setPen(dashes);
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

} // namespace mofan
