#include "kit/dialogs/show_confirm_dialog.h"

#include "kit/animation/clock_animation.h"
#include "kit/dialogs/confirm_dialog.h"
#include "kit/overlay/overlay_layer.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "records/one_shot.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace mofan {

namespace {

constexpr int kTransitionMs = 300;
constexpr int kWindowMargin = 16; // the least room between the box and the window's edges

// The modal layer under the box: swallows the pointer, closes on a click
// beside the box and on Escape.
class ConfirmBarrier : public QWidget {
public:
    // `closed` is completed when the box closes or the barrier goes.
    ConfirmBarrier(ConfirmDialog* dialog, OverlayLayer* layer, OneShot<> closed)
        : layer_(layer), closed_(std::move(closed)), fade_(kTransitionMs)
    {
        setObjectName(QStringLiteral("confirmBarrier"));
        setFocusPolicy(Qt::StrongFocus);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(kWindowMargin, kWindowMargin, kWindowMargin, kWindowMargin);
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
        closed_.complete();
    }

    void close()
    {
        if (closing_)
            return;
        closing_ = true;
        hide();
        if (dialog_)
            dialog_->notifyClosed();
        closed_.complete();
        if (layer_)
            layer_->remove(this);
        else
            deleteLater();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // A window narrower than the box (the 400-pixel sign-in window) gets a
        // narrower box rather than one cut off at its edge.
        if (dialog_)
            dialog_->setMinimumWidth(std::min(ConfirmDialog::kMinWidth, width() - 2 * kWindowMargin));
        QWidget::resizeEvent(event);
    }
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
    OneShot<> closed_;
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
    // The barrier may be taken down with its window at any time, so the wait
    // ends from the event loop, not inside the barrier's destruction.
    auto closed = OneShot<>::resumingFromEventLoop();
    auto* barrier = new ConfirmBarrier(dialog, layer, closed);
    layer->insert(barrier);
    barrier->show();
    barrier->setFocus(Qt::OtherFocusReason);
    co_await closed;
}

} // namespace mofan
