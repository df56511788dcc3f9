#include "kit/dialogs/show_confirm_dialog.h"

#include "kit/animation/clock_animation.h"
#include "kit/dialogs/confirm_dialog.h"
#include "kit/overlay/overlay_layer.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <coroutine>
#include <memory>
#include <utility>

namespace mofan {

namespace {

constexpr int kTransitionMs = 300;

// The wait for the box to close. It is told by the barrier, which may be
// taken down with its window at any time, so it resumes the waiter from the
// event loop rather than from a signal of an object that may be gone.
struct CloseWait {
    bool closed = false;
    std::coroutine_handle<> waiter;

    void close()
    {
        if (closed)
            return;
        closed = true;
        if (auto h = std::exchange(waiter, {}))
            QMetaObject::invokeMethod(qApp, [h] { h.resume(); }, Qt::QueuedConnection);
    }
};

struct CloseAwaiter {
    std::shared_ptr<CloseWait> wait;
    bool await_ready() const { return wait->closed; }
    void await_suspend(std::coroutine_handle<> h) { wait->waiter = h; }
    void await_resume() const {}
};

// The modal layer under the box: swallows the pointer, closes on a click
// beside the box and on Escape.
class ConfirmBarrier : public QWidget {
public:
    ConfirmBarrier(ConfirmDialog* dialog, OverlayLayer* layer, std::shared_ptr<CloseWait> wait)
        : layer_(layer), wait_(std::move(wait)), fade_(kTransitionMs)
    {
        setObjectName(QStringLiteral("confirmBarrier"));
        setFocusPolicy(Qt::StrongFocus);
        auto* layout = new QVBoxLayout(this);
        dialog->setParent(this);
        layout->addWidget(dialog, 0, Qt::AlignCenter);
        dialog_ = dialog;
        QObject::connect(dialog, &ConfirmDialog::closeRequested, this, [this] { close(); });

        auto* effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0);
        setGraphicsEffect(effect);
        fade_.setOnTick([this, effect] { effect->setOpacity(fade_.value()); });
        fade_.forward([this] { setGraphicsEffect(nullptr); });
    }

    ~ConfirmBarrier() override
    {
        // Taken down with its window: whoever waits for the box is told too.
        if (!closing_ && dialog_)
            dialog_->notifyClosed();
        wait_->close();
    }

    void close()
    {
        if (closing_)
            return;
        closing_ = true;
        hide();
        if (dialog_)
            dialog_->notifyClosed();
        wait_->close();
        if (layer_)
            layer_->remove(this);
        else
            deleteLater();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), themeOf(this).fixedColors.dialogBarrier);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (dialog_ && !dialog_->geometry().contains(event->position().toPoint()))
            close();
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape)
            close();
        event->accept();
    }

private:
    QPointer<OverlayLayer> layer_;
    std::shared_ptr<CloseWait> wait_;
    QPointer<ConfirmDialog> dialog_;
    ClockAnimation fade_;
    bool closing_ = false;
};

} // namespace

QCoro::Task<> showConfirmDialog(ConfirmDialog* dialog, QWidget* context)
{
    OverlayLayer* layer = context ? OverlayLayer::of(context) : nullptr;
    if (!layer) {
        delete dialog;
        co_return;
    }
    auto wait = std::make_shared<CloseWait>();
    auto* barrier = new ConfirmBarrier(dialog, layer, wait);
    layer->insert(barrier);
    barrier->show();
    barrier->setFocus(Qt::OtherFocusReason);
    // Named first: GCC 12 destroys a braced temporary awaited in place twice
    // (the shared wait state was freed while the barrier still held it).
    CloseAwaiter awaiter{wait};
    co_await std::move(awaiter);
}

} // namespace mofan
