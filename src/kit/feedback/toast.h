#pragma once
// Short notices over the window: a flat card with rounded corners (radius 12)
// that closes by itself after its duration. Durations run on the app Clock.
#include "core/clock/timer_handle.h"

#include <QFrame>
#include <QString>

class QLabel;

namespace mofan {

enum class ToastType { success, error, info, warning };

class Toast : public QFrame {
    Q_OBJECT
public:
    static constexpr int kCornerRadius = 12;
    static constexpr int kDefaultSeconds = 3;

    // Shows a toast over the window of `context` (the active window when null);
    // returns it, or nullptr when there is no window to show it on.
    static Toast* show(QWidget* context, ToastType type, const QString& message, int seconds = kDefaultSeconds);

    ToastType type() const { return type_; }
    QString message() const;
    int seconds() const { return seconds_; }
    int cornerRadius() const { return kCornerRadius; }

private:
    Toast(QWidget* window, ToastType type, const QString& message, int seconds);
    void place();

    ToastType type_;
    int seconds_;
    QLabel* label_ = nullptr;
    TimerHandle closeTimer_;
};

void showSuccessToast(QWidget* context, const QString& message);
void showErrorToast(QWidget* context, const QString& message, int seconds = Toast::kDefaultSeconds);
void showInfoToast(QWidget* context, const QString& message);
void showWarningToast(QWidget* context, const QString& message);

} // namespace mofan
