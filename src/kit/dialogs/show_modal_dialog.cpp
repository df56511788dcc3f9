#include "kit/dialogs/show_modal_dialog.h"

#include "kit/animation/clock_animation.h"
#include "kit/overlay/modal_dialogs.h"
#include "kit/overlay/overlay_layer.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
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
constexpr int kWindowMargin = spaceStep::kLg; // the least room between the dialog and the window's edges, unless given

// The modal layer under the dialog: swallows the pointer and, when the user
// may dismiss the dialog, closes on a click beside it and on Escape.
class ModalBarrier : public QWidget {
public:
    // `closed` is completed when the dialog closes or the barrier goes.
    ModalBarrier(QWidget* dialog, OverlayLayer* layer, OneShot<> closed, std::function<void()> onClosed,
                 ModalDismissal dismissal, QColor colour, int margin)
        : layer_(layer), closed_(std::move(closed)), onClosed_(std::move(onClosed)), dismissal_(dismissal),
          colour_(std::move(colour)), margin_(margin), fade_(kTransitionMs)
    {
        setObjectName(QStringLiteral("modalBarrier"));
        setFocusPolicy(Qt::StrongFocus);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(margin_, margin_, margin_, margin_);
        preferredMinWidth_ = dialog->minimumWidth();
        dialog->setParent(this);
        markModalDialog(dialog);
        layout->addWidget(dialog, 0, Qt::AlignCenter);
        dialog_ = dialog;

        auto* effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0);
        setGraphicsEffect(effect);
        fade_.setOnTick([this, effect] { effect->setOpacity(fade_.value()); });
        fade_.forward([this] { setGraphicsEffect(nullptr); });
    }

    ~ModalBarrier() override
    {
        // Taken down with its window: whoever waits for the dialog is told too.
        if (!closing_)
            tellClosed();
        closed_.complete();
    }

    void close()
    {
        if (closing_)
            return;
        closing_ = true;
        hide();
        tellClosed();
        closed_.complete();
        if (layer_)
            layer_->remove(this);
        else
            deleteLater();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // A window narrower than the dialog (the 400-pixel sign-in window)
        // gets a narrower dialog rather than one cut off at its edge.
        if (dialog_)
            dialog_->setMinimumWidth(std::min(preferredMinWidth_, width() - 2 * margin_));
        QWidget::resizeEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), colour_.isValid() ? colour_ : themeOf(this).fixedColors.dialogBarrier);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (dismissal_ == ModalDismissal::byUser && dialog_
            && !dialog_->geometry().contains(event->position().toPoint()))
            close();
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && dismissal_ != ModalDismissal::byOwnerOnly)
            close();
        event->accept();
    }

private:
    void tellClosed()
    {
        if (auto fn = std::exchange(onClosed_, nullptr))
            fn();
    }

    QPointer<OverlayLayer> layer_;
    OneShot<> closed_;
    std::function<void()> onClosed_;
    ModalDismissal dismissal_;
    QColor colour_; // invalid: the theme's
    int margin_;
    QPointer<QWidget> dialog_;
    ClockAnimation fade_;
    int preferredMinWidth_ = 0;
    bool closing_ = false;
};

} // namespace

QCoro::Task<> showModalDialog(QWidget* dialog, QWidget* context, std::function<void()> onClosed,
                              ModalDismissal dismissal, QColor barrierColour, std::optional<int> windowMargin)
{
    OverlayLayer* layer = context ? OverlayLayer::of(context) : nullptr;
    if (!layer) {
        if (onClosed)
            onClosed();
        delete dialog;
        co_return;
    }
    // The barrier may be taken down with its window at any time, so the wait
    // ends from the event loop, not inside the barrier's destruction.
    auto closed = OneShot<>::resumingFromEventLoop();
    auto* barrier = new ModalBarrier(dialog, layer, closed, std::move(onClosed), dismissal, barrierColour,
                                     windowMargin.value_or(kWindowMargin));
    layer->insert(barrier);
    barrier->show();
    barrier->setFocus(Qt::OtherFocusReason);
    co_await closed;
}

void closeModalDialog(QWidget* dialog)
{
    for (QWidget* w = dialog; w; w = w->parentWidget()) {
        if (auto* barrier = dynamic_cast<ModalBarrier*>(w)) {
            barrier->close();
            return;
        }
    }
}

} // namespace mofan
