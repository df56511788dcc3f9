/*
 * Covers the page with a barrier and a frosted card that counts down to a timeout. A one-second
 * timer drives tick(), which lowers remaining_, rewrites the text, reapplies the colours and
 * captures the page beneath again. captureBackdrop() leaves a blurred image in backdrop_, which
 * the card reads through a pointer when it paints. Running out of time only calls onTimeout_; the
 * notice stays until remove() is called, directly or through hideGenerationProgressOverlay().
 */
#include "kit/feedback/generation_progress_overlay.h"

#include "core/clock/clock.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/icons/svg_icon.h"
#include "kit/overlay/overlay_layer.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr qint64 kTickMs = 1000;
constexpr int kCardWidth = 250;
constexpr int kCardHeight = 160; // grows only for a message of two lines
constexpr double kCardRadius = 20;
constexpr QMargins kCardPadding(spaceStep::kMd, spaceStep::kLg, spaceStep::kMd, spaceStep::kLg);
constexpr double kCardBorderWidth = 0.8;
constexpr int kCardShadowBlur = 15;
constexpr int kBackdropBlurDivisor = 10; // scaling down this much blurs like a sigma of about 20
constexpr int kSpinnerBox = 40;
constexpr int kGenerationProgressOverlaySpinnerSize = 26; // radius 13
constexpr double kGenerationProgressOverlaySpinnerStroke = 2.5;
constexpr int kSpinnerGap = spaceStep::kLg;
constexpr double kMessageFontSize = typeStep::kBodyLarge;
constexpr int kMessageFontWeight = 500;
constexpr int kMessageMaxLines = 2;
constexpr int kMessageGap = spaceStep::kXs;
constexpr double kNoteFontSize = typeStep::kCaption;
constexpr int kNoteGap = spaceStep::kMd;
constexpr QMargins kChipPadding(spaceStep::kMd, spaceStep::kXs, spaceStep::kMd, spaceStep::kXs);
constexpr double kChipRadius = 10;
constexpr double kChipBorderWidth = 0.5;
constexpr double kChipBorderOpacity = 0.3;
constexpr int kClockIconSize = 12;
constexpr int kClockGap = spaceStep::kXs;
constexpr double kChipFontSize = typeStep::kCaption;

const QString kNote = QStringLiteral("请不要关闭当前页面");
const QString kRemainingPrefix = QStringLiteral("预计还需要 ");
const QString kClockIcon = QStringLiteral("assets/icons/24x/schedule");

// Pads with a zero on the left: 7 becomes "07", while a number of three digits keeps them all.
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The frosted card: the blurred backdrop, a translucent fill and a thin light border.
class FrostedCard : public QWidget {
public:
    // Keeps a pointer to the overlay's image, not a copy, so after a new capture an update() is
    // enough to show it.
    explicit FrostedCard(const QImage* backdrop) : backdrop_(backdrop) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        const FixedColors& fixed = themeOf(this).fixedColors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double half = kCardBorderWidth / 2;
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), kCardRadius, kCardRadius);
        p.save();
        // The clip cuts the rectangular backdrop to the rounded corners. It is lifted again before
        // the border is drawn, as it would cut off the outer half of that stroke.
        p.setClipPath(shape);
        // Before the first capture there is no image, and the card shows just its translucent
        // fill.
        if (!backdrop_->isNull())
            p.drawImage(rect(), *backdrop_);
        p.fillPath(shape, fixed.progressCardFill);
        p.restore();
        p.setPen(QPen(fixed.progressCardBorder, kCardBorderWidth));
        p.drawPath(shape);
    }

private:
    const QImage* backdrop_;
};

// The count-down chip: a rounded pill outlined in a faint version of the count-down colour.
class CountdownChip : public QWidget {
public:
    void setAccent(const QColor& accent)
    {
        accent_ = accent;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double half = kChipBorderWidth / 2;
        const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
        p.setPen(QPen(withOpacity(accent_, kChipBorderOpacity), kChipBorderWidth));
        p.setBrush(themeOf(this).fixedColors.progressChipFill);
        p.drawRoundedRect(box, kChipRadius, kChipRadius);
    }

private:
    QColor accent_;
};

} // namespace

GenerationProgressOverlay::GenerationProgressOverlay(const QString& message, std::function<void()> onTimeout,
                                                     QWidget* parent)
    : PointerBarrier(parent), onTimeout_(std::move(onTimeout))
{
    setObjectName(QStringLiteral("generationProgressOverlay"));
    card_ = new FrostedCard(&backdrop_);
    card_->setParent(this);
    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(kCardPadding);
    column->setSpacing(0);
    column->addStretch(1);

    auto* spinnerBox = new QWidget;
    spinnerBox->setFixedSize(kSpinnerBox, kSpinnerBox);
    auto* spinnerLayout = new QHBoxLayout(spinnerBox);
    spinnerLayout->setContentsMargins(0, 0, 0, 0);
    // The colour is left invalid here; applyTheme() sets it at the end of the constructor.
    spinner_ = new LoadingSpinner(kGenerationProgressOverlaySpinnerSize, QColor(), kGenerationProgressOverlaySpinnerStroke);
    spinnerLayout->addWidget(spinner_, 0, Qt::AlignCenter);
    column->addWidget(spinnerBox, 0, Qt::AlignHCenter);
    column->addSpacing(kSpinnerGap);

    message_ = new GeneralText({.text = message,
                                .fontSize = kMessageFontSize,
                                .fontWeight = kMessageFontWeight,
                                .textAlign = Qt::AlignHCenter,
                                .maxLines = kMessageMaxLines,
                                .overflow = GeneralText::Overflow::ellipsis});
    column->addWidget(message_);
    column->addSpacing(kMessageGap);
    note_ = new GeneralText({.text = kNote, .fontSize = kNoteFontSize, .textAlign = Qt::AlignHCenter, .maxLines = 1});
    column->addWidget(note_);
    column->addSpacing(kNoteGap);

    auto* chip = new CountdownChip;
    chip_ = chip;
    auto* chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(kChipPadding);
    chipRow->setSpacing(kClockGap);
    clock_ = new SvgIcon(kClockIcon, QSize(kClockIconSize, kClockIconSize));
    chipRow->addWidget(clock_, 0, Qt::AlignVCenter);
    countdown_ = new GeneralText({.text = kRemainingPrefix + countdownText(), .fontSize = kChipFontSize, .maxLines = 1});
    chipRow->addWidget(countdown_, 0, Qt::AlignVCenter);
    column->addWidget(chip, 0, Qt::AlignHCenter);
    column->addStretch(1);

    auto* shadow = new QGraphicsDropShadowEffect(card_);
    shadow->setBlurRadius(kCardShadowBlur);
    // Without an offset the shadow spreads evenly on all sides. Its colour comes from
    // applyTheme(), which finds the effect through the card.
    shadow->setOffset(0, 0);
    card_->setGraphicsEffect(shadow);

    // Must follow the creation of the spinner, clock, count-down and chip, since applyTheme() uses
    // them without a null check.
    applyTheme();
    timer_ = Clock::instance().periodic(kTickMs, [this] { tick(); });
}

GenerationProgressOverlay::~GenerationProgressOverlay() = default;

QString GenerationProgressOverlay::countdownText() const
{
    // Minutes and seconds: 125 s gives 125 / 60 = 2 and 125 % 60 = 5, so "02:05".
    return twoDigits(remaining_ / 60) + QLatin1Char(':') + twoDigits(remaining_ % 60);
}

QColor GenerationProgressOverlay::countdownColor() const
{
    const FixedColors& fixed = themeOf(this).fixedColors;
    // The comparison is strict, so the short-time colour already applies at exactly
    // kShortTimeSeconds.
    return remaining_ > kShortTimeSeconds ? fixed.countdownPlenty : fixed.countdownShort;
}

QString GenerationProgressOverlay::message() const
{
    return message_->text();
}

QRect GenerationProgressOverlay::cardRect() const
{
    return card_->geometry();
}

void GenerationProgressOverlay::remove()
{
    // Stopped first, so that neither a tick nor the timeout can come while the notice waits to be
    // deleted.
    timer_.cancel();
    if (auto* layer = OverlayLayer::of(this); layer && parentWidget())
        layer->remove(this);
    else
        deleteLater();
}

void GenerationProgressOverlay::tick()
{
    // Zero is shown for a full tick before the timeout: with 1 s left, one tick shows "00:00" and
    // the next one calls onTimeout_. The timer is cancelled before the call, so it fires once, and
    // no member is touched afterwards because the callback may remove this notice.
    if (remaining_ < 1) {
        timer_.cancel();
        if (onTimeout_)
            onTimeout_();
        return;
    }
    --remaining_;
    countdown_->setText(kRemainingPrefix + countdownText());
    // The accent depends on the time left, so it is worked out again at each tick; the new capture
    // lets the card follow changes in the page beneath.
    applyTheme();
    captureBackdrop();
}

void GenerationProgressOverlay::applyTheme()
{
    const AppTheme& theme = themeOf(this);
    const QColor accent = countdownColor();
    const QColor spinner = theme.fixedColors.progressSpinner;
    // A theme without a spinner colour of its own falls back to the scheme's primary colour.
    spinner_->setColor(spinner.isValid() ? spinner : theme.colorScheme().primary);
    clock_->setColor(accent);
    countdown_->setColor(accent);
    // The cast holds because the constructor stores nothing but a CountdownChip in chip_; that
    // class has no Q_OBJECT, so qobject_cast is not available for it.
    static_cast<CountdownChip*>(chip_)->setAccent(accent);
    if (auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(card_->graphicsEffect()))
        shadow->setColor(theme.fixedColors.progressCardShadow);
    update();
}

void GenerationProgressOverlay::captureBackdrop()
{
    QWidget* window = parentWidget();
    if (!window || !isVisible())
        return;
    // What the page shows under the card: the window's children stacked below this notice.
    const QRect area = card_->geometry().translated(pos());
    // The extra 15 px on each side let the blur at the card's edges draw on real page pixels. A
    // card of 250 x 160 gives a grab of 280 x 190.
    const QRect grabbed = area.adjusted(-kCardShadowBlur, -kCardShadowBlur, kCardShadowBlur, kCardShadowBlur);
    QImage shot(grabbed.size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(window->palette().color(QPalette::Window));
    {
        QPainter p(&shot);
        for (QObject* child : window->children()) {
            // Qt keeps child widgets in stacking order, so stopping here leaves out whatever lies
            // above and keeps the notice from rendering itself into its own backdrop.
            if (child == this)
                break;
            auto* widget = qobject_cast<QWidget*>(child);
            if (!widget || widget->isWindow() || !widget->isVisible())
                continue;
            const QRect overlap = widget->geometry().intersected(grabbed);
            if (overlap.isEmpty())
                continue;
            // The target offset is in the shot's coordinates and the region in the widget's own.
            // With the grab at (100, 100) and a 400 x 300 widget at (0, 0), the part starting at
            // (100, 100) in the widget lands at (0, 0) in the shot.
            widget->render(&p, overlap.topLeft() - grabbed.topLeft(), QRegion(overlap.translated(-widget->pos())),
                           QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
    }
    // 280 x 190 shrinks to 28 x 19, and scaling that back up smears the detail. The lower bound of
    // 1 x 1 keeps a tiny grab from scaling to an empty image.
    const QSize small = (grabbed.size() / kBackdropBlurDivisor).expandedTo(QSize(1, 1));
    const QImage blurred = shot.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .scaled(grabbed.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Cuts the margin off again: the copy starts at (15, 15) and has exactly the card's size.
    backdrop_ = blurred.copy(QRect(area.topLeft() - grabbed.topLeft(), area.size()));
    card_->update();
}

void GenerationProgressOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), themeOf(this).fixedColors.progressBarrier);
}

void GenerationProgressOverlay::resizeEvent(QResizeEvent* event)
{
    PointerBarrier::resizeEvent(event);
    // The layout tells how high the card must be once the message wraps at the fixed width;
    // results below 160 are raised to it.
    const int height = std::max(kCardHeight, card_->layout()->heightForWidth(kCardWidth));
    card_->setGeometry(QRect(QPoint((width() - kCardWidth) / 2, (this->height() - height) / 2),
                             QSize(kCardWidth, height)));
    // Has to follow setGeometry(), because the capture takes its area from the card's new place.
    captureBackdrop();
}

void GenerationProgressOverlay::showEvent(QShowEvent* event)
{
    PointerBarrier::showEvent(event);
    // Resizes that came while the notice was hidden captured nothing, so the first image is made
    // here.
    captureBackdrop();
}

void GenerationProgressOverlay::changeEvent(QEvent* event)
{
    PointerBarrier::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

// Returns null when the context has no overlay layer; no notice is created then, and onTimeout is
// not called.
GenerationProgressOverlay* showGenerationProgressOverlay(QWidget* context, const QString& message,
                                                         std::function<void()> onTimeout)
{
    OverlayLayer* layer = OverlayLayer::of(context);
    if (!layer)
        return nullptr;
    auto* overlay = new GenerationProgressOverlay(message, std::move(onTimeout));
    layer->insert(overlay);
    return overlay;
}

void hideGenerationProgressOverlay(GenerationProgressHandle& handle)
{
    GenerationProgressOverlay* overlay = handle.data();
    // The handle is emptied before the removal, so the caller cannot reach a notice on its way
    // out. Hiding through an empty handle does nothing.
    handle.clear();
    if (overlay)
        overlay->remove();
}

} // namespace mofan
