/*
 * Shows a dialog inside a dimming, input-blocking barrier on the context's overlay layer and
 * suspends the caller until the dialog's closed signal. Escape, a click beside the box, the
 * dialog's own request and destruction of the barrier all end in a single notifyClosed().
 */
#include "shell/dialogs/show_confirm_dialog.h"

#include "shell/controls/animation/clock_animation.h"
#include "shell/controls/overlay/overlay_layer.h"
#include "shell/dialogs/confirm_dialog.h"

#include <QCoroSignal>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace mofan {

namespace {

constexpr int kTransitionMs = 300;

// The modal layer under the box: swallows the pointer, closes on a click
// beside the box and on Escape.
class ConfirmBarrier : public QWidget {
public:
    ConfirmBarrier(ConfirmDialog* dialog, OverlayLayer* layer) : layer_(layer), fade_(kTransitionMs)
    {
        setObjectName(QStringLiteral("confirmBarrier"));
        setFocusPolicy(Qt::StrongFocus);
        auto* layout = new QVBoxLayout(this);
        dialog->setParent(this);
        layout->addWidget(dialog, 0, Qt::AlignCenter);
        dialog_ = dialog;
        QObject::connect(dialog, &ConfirmDialog::closeRequested, this, [this] { close(); });

        // Starts fully transparent; the tick raises the opacity. Clearing the effect at the end
        // deletes it, so the fade must not tick again afterwards.
        auto* effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0);
        setGraphicsEffect(effect);
        fade_.setOnTick([this, effect] { effect->setOpacity(fade_.value()); });
        fade_.forward([this] { setGraphicsEffect(nullptr); });
    }

    // The dialog is a child and is destroyed only after this body, so it can still be told here.
    ~ConfirmBarrier() override
    {
        // Taken down with its window: whoever waits for the box is told too.
        if (!closing_ && dialog_)
            dialog_->notifyClosed();
    }

    void close()
    {
        if (closing_)
            return;
        // Set before anything else, so that neither a nested close() nor the destructor notifies a
        // second time.
        closing_ = true;
        hide();
        if (dialog_)
            dialog_->notifyClosed();
        if (layer_)
            layer_->remove(this);
        else
            deleteLater();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, 102));
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Both the dialog's geometry and the event position are in the barrier's coordinates, so
        // they compare directly.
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
    QPointer<ConfirmDialog> dialog_;
    ClockAnimation fade_;
    bool closing_ = false;
};

} // namespace

QCoro::Task<> showConfirmDialog(ConfirmDialog* dialog, QWidget* context)
{
    // Takes over the dialog: without a context or a layer it is deleted and the task ends at once.
    OverlayLayer* layer = context ? OverlayLayer::of(context) : nullptr;
    if (!layer) {
        delete dialog;
        co_return;
    }
    auto* barrier = new ConfirmBarrier(dialog, layer);
    layer->insert(barrier);
    barrier->show();
    // Escape arrives only while the barrier or a child that passes the key on has the focus.
    barrier->setFocus(Qt::OtherFocusReason);
    co_await qCoro(dialog, &ConfirmDialog::closed);
}

} // namespace mofan
