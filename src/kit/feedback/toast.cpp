#include "kit/feedback/toast.h"

#include "core/clock/clock.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/themed_frame.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

#include <algorithm>

namespace mofan {

namespace {

constexpr int kTopMargin = spaceStep::k2xl;
constexpr int kGap = spaceStep::kSm;
const char* const kKeepClearOfToasts = "mofanKeepClearOfToasts";
constexpr int kMaxWidth = 420;
constexpr QMargins kPadding(spaceStep::kLg, spaceStep::kSmMd, spaceStep::kLg, spaceStep::kSmMd);
constexpr int kBorderWidth = 1;

struct ToastColours {
    QColor accent;
    QColor background;
};

// Fixed colours that carry meaning: red for errors, blue for information.
ToastColours coloursOf(ToastType type, const FixedColors& c)
{
    switch (type) {
    case ToastType::success:
        return {c.toastSuccessAccent, c.toastSuccessBackground};
    case ToastType::error:
        return {c.toastErrorAccent, c.toastErrorBackground};
    case ToastType::info:
        return {c.toastInfoAccent, c.toastInfoBackground};
    case ToastType::warning:
        return {c.toastWarningAccent, c.toastWarningBackground};
    }
    return {c.toastInfoAccent, c.toastInfoBackground};
}

// The window a toast goes on: the given widget's while it is shown, else the
// application's root window, else the active one.
QWidget* toastWindowFor(QWidget* context)
{
    if (context && context->window()->isVisible())
        return context->window();
    if (ThemedFrame* root = ThemedFrame::applicationHost(); root && root->window()->isVisible())
        return root->window();
    return QApplication::activeWindow();
}

} // namespace

Toast* Toast::show(QWidget* context, ToastType type, const QString& message, int seconds)
{
    QWidget* window = toastWindowFor(context);
    if (!window)
        return nullptr;
    auto* toast = new Toast(window, type, message, seconds);
    toast->place();
    toast->QFrame::show();
    toast->raise();
    return toast;
}

Toast::Toast(QWidget* window, ToastType type, const QString& message, int seconds)
    : QFrame(window), type_(type), seconds_(seconds)
{
    setObjectName(QStringLiteral("toast"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    const FixedColors& fixed = themeOf(window).fixedColors;
    const auto colours = coloursOf(type, fixed);
    setStyleSheet(QStringLiteral("QFrame#toast { background: %1; border: %2px solid %3; border-radius: %4px; }"
                                 "QLabel { color: %5; background: %6; border: none; }")
                      .arg(cssColor(colours.background))
                      .arg(kBorderWidth)
                      .arg(cssColor(colours.accent))
                      .arg(kCornerRadius)
                      .arg(cssColor(fixed.toastText), cssColor(fixed.clear)));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kPadding);
    label_ = new QLabel(message, this);
    label_->setWordWrap(true);
    layout->addWidget(label_);
    startCountdown(qint64(seconds) * 1000);
}

void Toast::startCountdown(qint64 ms)
{
    remainingMs_ = ms;
    countdownStartMs_ = Clock::instance().nowMs();
    QPointer<Toast> self(this);
    closeTimer_ = Clock::instance().singleShot(ms, [self] {
        if (self)
            self->close();
    });
}

void Toast::enterEvent(QEnterEvent* event)
{
    QFrame::enterEvent(event);
    if (!pausesUnderPointer() || paused_)
        return;
    paused_ = true;
    closeTimer_.cancel();
    remainingMs_ = std::max<qint64>(0, remainingMs_ - (Clock::instance().nowMs() - countdownStartMs_));
}

void Toast::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    if (!paused_)
        return;
    paused_ = false;
    startCountdown(remainingMs_);
}

QString Toast::message() const
{
    return label_->text();
}

void Toast::place()
{
    QWidget* window = parentWidget();
    const int widest = std::min(kMaxWidth, window->width());
    setMaximumWidth(widest);
    // A wrapping label hints a box a few characters wide: give it the width
    // of its one line, as far as the toast allows, so that only a longer
    // message wraps.
    const int room = widest - kPadding.left() - kPadding.right() - 2 * kBorderWidth;
    label_->ensurePolished();
    const int line = label_->fontMetrics().horizontalAdvance(label_->text()) + 1;
    label_->setFixedWidth(std::max(0, std::min(line, room)));
    adjustSize();
    // Below what must stay clear (the header) and the toasts already showing.
    int top = kTopMargin;
    for (const QWidget* clear : window->findChildren<QWidget*>()) {
        if (clear->property(kKeepClearOfToasts).toBool() && clear->isVisible())
            top = std::max(top, clear->mapTo(window, QPoint(0, clear->height())).y() + kGap);
    }
    for (auto* other : window->findChildren<Toast*>(Qt::FindDirectChildrenOnly)) {
        if (other != this && other->isVisible())
            top = std::max(top, other->geometry().bottom() + 1 + kGap);
    }
    move((window->width() - width()) / 2, top);
}

void keepClearOfToasts(QWidget* widget)
{
    widget->setProperty(kKeepClearOfToasts, true);
}

void showSuccessToast(QWidget* context, const QString& message)
{
    Toast::show(context, ToastType::success, message);
}

void showErrorToast(QWidget* context, const QString& message, int seconds)
{
    Toast::show(context, ToastType::error, message, seconds);
}

void showInfoToast(QWidget* context, const QString& message)
{
    Toast::show(context, ToastType::info, message);
}

void showWarningToast(QWidget* context, const QString& message)
{
    Toast::show(context, ToastType::warning, message);
}

} // namespace mofan
