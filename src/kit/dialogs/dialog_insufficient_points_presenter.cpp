/*
 * Shows a one-button notice over a visible page without making the caller wait:
 * showInsufficientPoints fills in the dialog's parameters and starts showNotice detached.
 */
#include "kit/dialogs/dialog_insufficient_points_presenter.h"

#include "core/state/run_detached.h"
#include "kit/dialogs/decision_dialog.h"

#include <QWidget>

namespace mofan {

namespace {

// Drops the dialog's bool answer, since a notice has nothing to decide.
QCoro::Task<> showNotice(DecisionDialog::Params params, QWidget* page)
{
    co_await showDecisionDialog(std::move(params), page);
}

} // namespace

void DialogInsufficientPointsPresenter::showInsufficientPoints(QObject* page)
{
    auto* widget = qobject_cast<QWidget*>(page);
    if (!widget || !widget->isVisible())
        return;
    DecisionDialog::Params params;
    params.title = kTitle;
    params.message = kMessage;
    // The cancel text stays empty, which is what makes DecisionDialog leave out its second button.
    params.confirmText = kButton;
    runDetached(showNotice(std::move(params), widget));
}

} // namespace mofan
