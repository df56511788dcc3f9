#pragma once
// The blocking notice over a page while an AI generation runs: a dimmed page,
// a frosted card with a spinner, the message, "请不要关闭当前页面" and a
// two-minute count-down. When the count-down has run out onTimeout is called
// once; the notice stays until its caller removes it.
#include "core/clock/timer_handle.h"
#include "kit/overlay/pointer_barrier.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace mofan {

class GeneralText;
class LoadingSpinner;
class SvgIcon;

class GenerationProgressOverlay : public PointerBarrier {
    Q_OBJECT
public:
    static constexpr int kTimeLimitSeconds = 120;
    static constexpr int kShortTimeSeconds = 29; // from here on the count-down is red

    GenerationProgressOverlay(const QString& message, std::function<void()> onTimeout, QWidget* parent = nullptr);
    ~GenerationProgressOverlay() override;

    int remainingSeconds() const { return remaining_; }
    // "mm:ss" of the remaining time.
    QString countdownText() const;
    QColor countdownColor() const;
    QString message() const;
    // The card in the overlay's coordinates.
    QRect cardRect() const;
    // Takes the notice out of its overlay layer.
    void remove();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void tick();
    void applyTheme();
    void captureBackdrop();

    int remaining_ = kTimeLimitSeconds;
    std::function<void()> onTimeout_;
    TimerHandle timer_;
    QWidget* card_ = nullptr;
    LoadingSpinner* spinner_ = nullptr;
    GeneralText* message_ = nullptr;
    GeneralText* note_ = nullptr;
    QWidget* chip_ = nullptr;
    SvgIcon* clock_ = nullptr;
    GeneralText* countdown_ = nullptr;
    QImage backdrop_; // what lies behind the card, blurred
};

// Lays a GenerationProgressOverlay over the window of `context` and returns
// it (nullptr without a window); the caller removes it when the work ends.
GenerationProgressOverlay* showGenerationProgressOverlay(QWidget* context, const QString& message,
                                                         std::function<void()> onTimeout);

// The one handle a screen keeps on the overlay it shows. A screen hides
// through it before it shows another, when its work ends and when it goes
// away, so it never leaves an overlay behind nor stacks two.
using GenerationProgressHandle = QPointer<GenerationProgressOverlay>;

// Removes the overlay the handle holds and forgets it; nothing when it holds
// none (or the overlay has already gone with its window).
void hideGenerationProgressOverlay(GenerationProgressHandle& handle);

} // namespace mofan
