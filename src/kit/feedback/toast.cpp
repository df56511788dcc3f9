#include "kit/feedback/toast.h"

#include "core/clock/clock.h"
#include "kit/overlay/modal_dialogs.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/themed_frame.h"
#include "kit/theme/type_steps.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace mofan {

namespace {

constexpr int kTopMargin = spaceStep::k2xl;
constexpr int kGap = spaceStep::kSm;
// A text starting this close under a dialog's title belongs to its header.
constexpr int kDialogHeaderLineGap = spaceStep::kLg;
// Kept free around a toast that needs more than its usual width or height.
constexpr int kWindowMargin = spaceStep::kLg;
const char* const kKeepClearOfToasts = "mofanKeepClearOfToasts";
constexpr int kMaxWidth = 420;
constexpr int kBorderWidth = 1;
constexpr QMargins kPadding(spaceStep::kLg + kBorderWidth, spaceStep::kSmMd + kBorderWidth,
                            spaceStep::kLg + kBorderWidth, spaceStep::kSmMd + kBorderWidth);
// How much of the accent colours the surface behind the message.
constexpr double kToastTint = 0.1;

QColor accentOf(ToastType type, const FixedColors& c)
{
    switch (type) {
    case ToastType::success:
        return c.toastSuccessAccent;
    case ToastType::error:
        return c.toastErrorAccent;
    case ToastType::info:
        return c.toastInfoAccent;
    case ToastType::warning:
        return c.toastWarningAccent;
    }
    return c.toastInfoAccent;
}

// The bottom of a dialog's header in the window: its topmost text, the texts
// beside it and those stacked right below it (a subtitle) within the
// dialog's upper third; -1 for a dialog that shows no text. A text scrolled
// up out of the dialog is none.
int dialogHeaderBottom(const QWidget* dialog, QWidget* window)
{
    const QRect box(dialog->mapTo(window, QPoint()), dialog->size());
    QList<QRect> texts;
    for (const QWidget* text : dialog->findChildren<QWidget*>()) {
        const auto* general = qobject_cast<const GeneralText*>(text);
        const auto* label = qobject_cast<const QLabel*>(text);
        const bool shows = (general && !general->text().isEmpty()) || (label && !label->text().isEmpty());
        const QRect place(text->mapTo(window, QPoint()), text->size());
        if (shows && text->isVisibleTo(dialog) && box.contains(place.topLeft()))
            texts.append(place);
    }
    if (texts.isEmpty())
        return -1;
    std::sort(texts.begin(), texts.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    const int headerLimit = box.top() + box.height() / 3;
    int bottom = texts.front().bottom();
    for (const QRect& text : texts) {
        const bool beside = text.top() <= texts.front().bottom();
        const bool below = text.top() <= bottom + kDialogHeaderLineGap && text.top() < headerLimit;
        if (!beside && !below)
            break;
        bottom = std::max(bottom, text.bottom());
    }
    return bottom;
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
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kPadding);
    setLabel(message, 0);
    startCountdown(qint64(seconds) * 1000);
}

void Toast::setLabel(const QString& message, int maxLines)
{
    if (label_)
        delete label_;
    GeneralText::Params params{.text = message,
                               .fontSize = double(typeStep::kBody),
                               .colorOf = [](const AppTheme& theme) { return theme.appColors.text; }};
    if (maxLines > 0) {
        params.maxLines = maxLines;
        params.overflow = GeneralText::Overflow::ellipsis;
    }
    label_ = new GeneralText(std::move(params), this);
    label_->setObjectName(QStringLiteral("toastMessage"));
    layout()->addWidget(label_);
}

QColor Toast::accent() const
{
    return accentOf(type_, themeOf(this).fixedColors);
}

QColor Toast::background() const
{
    return lerpColor(themeColorsOf(this).surface, accent(), kToastTint);
}

void Toast::paintEvent(QPaintEvent*)
{
    // Read at each paint, so a toast shown across a theme switch follows it.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(accent(), kBorderWidth));
    painter.setBrush(background());
    const double inset = kBorderWidth / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kCornerRadius - inset,
                            kCornerRadius - inset);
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
    fitBelow(top);
    // Over an open dialog whose header it would cover (a dialog too tall to
    // leave it room above), it stands just below the title and its subtitle.
    for (QWidget* dialog : shownModalDialogs(window)) {
        const int headerBottom = dialogHeaderBottom(dialog, window);
        const QRect box(dialog->mapTo(window, QPoint()), dialog->size());
        const QRect header(box.left(), box.top(), box.width(), headerBottom - box.top() + 1);
        const QRect shown((window->width() - width()) / 2, top, width(), height());
        if (headerBottom >= 0 && shown.intersects(header)) {
            top = headerBottom + 1 + kGap;
            fitBelow(top);
        }
    }
    move((window->width() - width()) / 2, top);
}

void Toast::fitBelow(int top)
{
    QWidget* window = parentWidget();
    const int frameWidth = kPadding.left() + kPadding.right();
    const int frameHeight = kPadding.top() + kPadding.bottom();
    const int windowWidth = std::max(0, window->width() - 2 * kWindowMargin);
    const int room = std::max(0, window->height() - top - kWindowMargin);
    const int line = label_->sizeHint().width();
    // A message that fits stays on one line; a longer one wraps at the
    // toast's width, and one too tall for that takes the window's width.
    int textWidth = std::max(0, std::min(line, std::min(kMaxWidth, windowWidth) - frameWidth));
    if (label_->heightForWidth(textWidth) + frameHeight > room)
        textWidth = std::max(0, std::min(line, windowWidth - frameWidth));
    if (label_->heightForWidth(textWidth) + frameHeight > room) {
        // Still too tall: as many lines as the window holds, the rest cut
        // with an ellipsis; the whole message is the toast's tooltip.
        const int lineHeight = label_->minimumSizeHint().height();
        setLabel(label_->text(), std::max(1, (room - frameHeight) / std::max(1, lineHeight)));
        setToolTip(label_->text());
    }
    resize(textWidth + frameWidth, label_->heightForWidth(textWidth) + frameHeight);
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
