#pragma once
// Short notices over the window: a flat card with rounded corners (radius 12)
// that closes by itself after its duration, at the top centre of the window
// of the widget given, or of the application's root window without one; over
// an open dialog too tall to leave it room above, just below the dialog's
// header (its topmost text and a subtitle stacked under it). The message
// wraps only where it is wider than the toast (420 px at most, wider where
// the window's height would not hold it). Its colours are the theme's: the
// surface tinted with the type's accent, the accent as its border.
// Information and warning toasts hold their countdown while the pointer is
// on them, so a person can finish reading; success and error toasts do not.
// Durations run on the app Clock.
#include "core/clock/timer_handle.h"

#include <QColor>
#include <QFrame>
#include <QString>

class QEnterEvent;

namespace mofan {

class GeneralText;

enum class ToastType { success, error, info, warning };

class Toast : public QFrame {
    Q_OBJECT
public:
    static constexpr int kCornerRadius = 12;
    static constexpr int kDefaultSeconds = 3;

    // Shows a toast over the window of `context` when that window is shown;
    // otherwise over the application's root window (the window of the theme
    // frame that hosts the application), and without one over the active
    // window. Returns it, or nullptr when there is no window to show it on.
    static Toast* show(QWidget* context, ToastType type, const QString& message, int seconds = kDefaultSeconds);

    ToastType type() const { return type_; }
    QString message() const;
    int seconds() const { return seconds_; }
    int cornerRadius() const { return kCornerRadius; }
    bool pausesUnderPointer() const { return type_ == ToastType::info || type_ == ToastType::warning; }
    // The countdown is held while the pointer is on the toast.
    bool isPaused() const { return paused_; }
    GeneralText* label() const { return label_; }
    // The type's colours in the toast's theme.
    QColor accent() const;
    QColor background() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Toast(QWidget* window, ToastType type, const QString& message, int seconds);
    void place();
    // Sizes the toast for the room below `top`.
    void fitBelow(int top);
    void setLabel(const QString& message, int maxLines);
    void startCountdown(qint64 ms);

    ToastType type_;
    int seconds_;
    GeneralText* label_ = nullptr;
    TimerHandle closeTimer_;
    qint64 remainingMs_ = 0;
    qint64 countdownStartMs_ = 0;
    bool paused_ = false;
};

// Toasts of its window stand below the widget while it shows (the app's
// header, whose controls a toast must not cover).
void keepClearOfToasts(QWidget* widget);

void showSuccessToast(QWidget* context, const QString& message);
void showErrorToast(QWidget* context, const QString& message, int seconds = Toast::kDefaultSeconds);
void showInfoToast(QWidget* context, const QString& message);
void showWarningToast(QWidget* context, const QString& message);

} // namespace mofan
