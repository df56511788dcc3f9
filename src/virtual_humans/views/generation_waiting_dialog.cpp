/*
 * Drives the waiting card with two clocks started in the constructor: fade_ feeds the opacity
 * effect, and countdown_ feeds the bar, the seconds label and the time-out. The wait ends in
 * completed() or stopCountdown(), whichever comes first. Both set disposed_, which turns the later
 * one into a no-op, so onTimeout_ runs at most once.
 */
#include "virtual_humans/views/generation_waiting_dialog.h"

#include "kit/layout/vertical_gap.h"
#include "kit/painters/paint_raised_card.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "platform/lottie/lottie_view.h"

#include <QDebug>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace mofan {

namespace {
constexpr int kGenerationWaitingDialogShadowRoom = 8;
constexpr int kGenerationWaitingDialogElevation = 8;
constexpr double kGenerationWaitingDialogCornerRadius = 16;
constexpr QMargins kGenerationWaitingDialogPadding(spaceStep::k2xl, spaceStep::k2xl, spaceStep::k2xl, spaceStep::k2xl);
constexpr int kAnimationHeight = 120;
constexpr double kTitleFontSize = typeStep::kTitle;
constexpr double kNoteFontSize = typeStep::kBodySmall;
constexpr double kRemainingFontSize = typeStep::kCaption;
constexpr int kGapBelowAnimation = spaceStep::kLg;
constexpr int kGapBelowTitle = spaceStep::kSm;
constexpr int kGapBelowNote = spaceStep::kXl;
constexpr int kGapBelowBar = spaceStep::kSm;
constexpr int kBarHeight = 6;
const char* kAnimation = "assets/images/lottie/ai_creation_waiting.json";
} // namespace

// A thin bar with round ends, filled in the primary colour to the countdown's progress.
class GenerationWaitingDialog::ProgressBar : public QWidget {
public:
    // Holds a reference to the dialog's countdown, not a copy, so a repaint is enough to show the
    // current progress.
    explicit ProgressBar(const ClockAnimation& countdown) : countdown_(countdown) { setFixedHeight(kBarHeight); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const double radius = height() / 2.0;
        painter.setBrush(theme.colors.progressBarBGColor);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        const double filled = width() * countdown_.value();
        if (filled > 0) {
            painter.setBrush(theme.colors.primary);
            // The fill is never narrower than the bar is high, or its round ends would collapse.
            // On a bar 200 wide at progress 0.01 the share is 2 px, but 6 px are drawn; at exactly
            // 0 nothing is.
            painter.drawRoundedRect(QRectF(0, 0, std::max(filled, double(height())), height()), radius, radius);
        }
    }

private:
    const ClockAnimation& countdown_;
};

GenerationWaitingDialog::GenerationWaitingDialog(std::function<void()> onTimeout, QWidget* parent)
    : QWidget(parent), onTimeout_(std::move(onTimeout)), fade_(kFadeMs), countdown_(kSeconds * 1000)
{
    setObjectName(QStringLiteral("generationWaitingDialog"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The shadow room is added on both sides, 320 + 2 * 8 = 336, so the card itself keeps its 320.
    setFixedWidth(kCardWidth + 2 * kGenerationWaitingDialogShadowRoom);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kGenerationWaitingDialogShadowRoom, kGenerationWaitingDialogShadowRoom, kGenerationWaitingDialogShadowRoom, kGenerationWaitingDialogShadowRoom);
    card_ = new QWidget;
    outer->addWidget(card_);
    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(kGenerationWaitingDialogPadding);
    column->setSpacing(0);

    animation_ = new LottieView;
    animation_->setAsset(QString::fromLatin1(kAnimation));
    animation_->setFixedHeight(kAnimationHeight);
    animation_->setPlaying(true);
    column->addWidget(animation_);
    column->addWidget(new VerticalGap(kGapBelowAnimation));
    column->addWidget(new GeneralText({.text = QStringLiteral("AI正在生成虚拟人..."),
                                       .fontSize = kTitleFontSize,
                                       .fontWeight = 700,
                                       .textAlign = Qt::AlignHCenter}));
    column->addWidget(new VerticalGap(kGapBelowTitle));
    column->addWidget(new GeneralText({.text = QStringLiteral("请耐心等待，AI正在根据您的描述创建独特的虚拟人角色"),
                                       .fontSize = kNoteFontSize,
                                       .textAlign = Qt::AlignHCenter}));
    column->addWidget(new VerticalGap(kGapBelowNote));
    bar_ = new ProgressBar(countdown_);
    bar_->setObjectName(QStringLiteral("countdownBar"));
    column->addWidget(bar_);
    column->addWidget(new VerticalGap(kGapBelowBar));
    // remaining_ still has its initial value here, so the label starts at 120 before the first
    // tick.
    remainingLabel_ = new GeneralText({.text = remainingText(), .fontSize = kRemainingFontSize,
                                       .textAlign = Qt::AlignHCenter});
    remainingLabel_->setObjectName(QStringLiteral("remaining"));
    column->addWidget(remainingLabel_);

    opacity_ = new QGraphicsOpacityEffect(this);
    // Starts fully transparent, so the card does not flash up before the first tick of the fade.
    opacity_->setOpacity(0);
    setGraphicsEffect(opacity_);
    const QEasingCurve curve = ClockAnimation::easeInOut();
    // The easing is applied only here: fade_ runs linearly, and opacity() returns that plain
    // progress, not the eased value on screen.
    fade_.setOnTick([this, curve] { opacity_->setOpacity(curve.valueForProgress(fade_.value())); });
    // The tick handler touches bar_ and remainingLabel_, so it is set after both exist and before
    // the countdown starts.
    countdown_.setOnTick([this] { tick(); });

    // Both run from the start.
    fade_.forward();
    countdown_.forward([this] { completed(); });
}

QString GenerationWaitingDialog::remainingText() const
{
    return QStringLiteral("预计还需 ") + QString::number(remaining_) + QStringLiteral(" 秒");
}

void GenerationWaitingDialog::tick()
{
    bar_->update();
    // Rounds up, so a second counts until it is fully over: at progress 0.004 there are 119.52 s
    // left and the label says 120, at 0.5 it says 60, and 0 appears only at the very end.
    const int remaining = int(std::ceil((1.0 - countdown_.value()) * kSeconds));
    // The bar moves on each tick, but the label is set only when the whole second differs, about
    // once a second. Once disposed_ is set the seconds stay frozen.
    if (remaining == remaining_ || disposed_)
        return;
    remaining_ = remaining;
    remainingLabel_->setText(remainingText());
}

void GenerationWaitingDialog::completed()
{
    if (disposed_)
        return;
    // Set before the callback, so a host that calls stopCountdown() from onTimeout_ finds nothing
    // left to stop.
    disposed_ = true;
    qDebug().noquote() << QStringLiteral("⏰ 倒计时结束 - 通过回调调用关闭弹窗");
    // Kept as the last step: the host may take the dialog down from here, so no member is used
    // after the call.
    if (onTimeout_)
        onTimeout_();
}

void GenerationWaitingDialog::stopCountdown()
{
    if (disposed_)
        return;
    // Set before stop(), so that a tick or a completion arriving from now on changes neither the
    // label nor calls onTimeout_.
    disposed_ = true;
    countdown_.stop();
}

void GenerationWaitingDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The card is painted by the dialog at the place of card_, not by card_ itself, because the
    // shadow falls into the margin outside that widget.
    paintRaisedCard(painter, QRectF(card_->geometry()), kGenerationWaitingDialogCornerRadius, kGenerationWaitingDialogElevation, themeOf(this));
}

} // namespace mofan
