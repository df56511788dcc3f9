#include "kit/feedback/toast.h"

#include "core/clock/clock.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace mofan {

namespace {

constexpr int kTopMargin = 24;
constexpr int kGap = 8;
constexpr int kMaxWidth = 420;

struct ToastColours {
    const char* accent;
    const char* background;
};

// Fixed colours that carry meaning: red for errors, blue for information.
ToastColours coloursOf(ToastType type)
{
    switch (type) {
    case ToastType::success:
        return {"#16A34A", "#F0FDF4"};
    case ToastType::error:
        return {"#DC2626", "#FEF2F2"};
    case ToastType::info:
        return {"#2563EB", "#EFF6FF"};
    case ToastType::warning:
        return {"#D97706", "#FFFBEB"};
    }
    return {"#2563EB", "#EFF6FF"};
}

} // namespace

Toast* Toast::show(QWidget* context, ToastType type, const QString& message, int seconds)
{
    QWidget* window = context ? context->window() : QApplication::activeWindow();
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
    const auto colours = coloursOf(type);
    setStyleSheet(QStringLiteral("QFrame#toast { background: %1; border: 1px solid %2; border-radius: %3px; }"
                                 "QLabel { color: #1F2937; background: transparent; border: none; }")
                      .arg(QLatin1String(colours.background), QLatin1String(colours.accent))
                      .arg(kCornerRadius));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 10);
    label_ = new QLabel(message, this);
    label_->setWordWrap(true);
    layout->addWidget(label_);

    QPointer<Toast> self(this);
    closeTimer_ = Clock::instance().singleShot(qint64(seconds) * 1000, [self] {
        if (self)
            self->close();
    });
}

QString Toast::message() const
{
    return label_->text();
}

void Toast::place()
{
    QWidget* window = parentWidget();
    setMaximumWidth(std::min(kMaxWidth, window->width()));
    adjustSize();
    // Below the toasts that are already showing.
    int top = kTopMargin;
    for (auto* other : window->findChildren<Toast*>(Qt::FindDirectChildrenOnly)) {
        if (other != this && other->isVisible())
            top = std::max(top, other->geometry().bottom() + 1 + kGap);
    }
    move((window->width() - width()) / 2, top);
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
