/*
 * Shows a spinner centred on a dimmed widget and passes keyboard focus to it and back. The two
 * free functions look up the window's overlay layer, which also serves as the record of what is
 * open, so nothing is kept here between showing and hiding.
 */
#include "kit/feedback/loading_dialog.h"

#include "kit/feedback/loading_spinner.h"
#include "kit/overlay/overlay_layer.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kLoadingDialogSpinnerSize = 36;
constexpr double kLoadingDialogSpinnerStroke = 4;
} // namespace

LoadingDialog::LoadingDialog(QWidget* parent) : PointerBarrier(parent)
{
    setObjectName(QStringLiteral("loadingDialog"));
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    spinner_ = new LoadingSpinner(kLoadingDialogSpinnerSize, QColor(), kLoadingDialogSpinnerStroke);
    layout->addWidget(spinner_, 0, Qt::AlignCenter);
}

void LoadingDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), themeOf(this).fixedColors.dialogBarrier);
}

// Modal: the keys stop here too.
void LoadingDialog::keyPressEvent(QKeyEvent* event)
{
    event->accept();
}

// Returning true tells Qt the focus change is dealt with, so Tab and Backtab never move focus to a
// widget under the dialog.
bool LoadingDialog::focusNextPrevChild(bool)
{
    return true;
}

void showLoadingDialog(QWidget* context)
{
    OverlayLayer* layer = OverlayLayer::of(context);
    if (!layer)
        return;
    auto* dialog = new LoadingDialog;
    // Read before the dialog takes focus; afterwards this would name the dialog itself.
    dialog->setReturnFocus(QApplication::focusWidget());
    layer->insert(dialog);
    dialog->setFocus(Qt::PopupFocusReason);
}

void hideLoadingDialog(QWidget* context)
{
    OverlayLayer* layer = OverlayLayer::of(context);
    if (!layer)
        return;
    const QList<QWidget*> entries = layer->entries();
    // Walks from the back and stops at the first match, so one call closes one dialog.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (auto* dialog = qobject_cast<LoadingDialog*>(*it)) {
            // Fetched before the removal, so the dialog is not touched afterwards.
            const QPointer<QWidget> returnFocus = dialog->returnFocus();
            layer->remove(dialog);
            if (returnFocus)
                returnFocus->setFocus(Qt::PopupFocusReason);
            return;
        }
    }
}

} // namespace mofan
