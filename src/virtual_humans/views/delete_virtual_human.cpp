/*
 * Takes a deletion from the question through the server's answer to the toast and the reload, each
 * step waiting for the one before. The virtual human and the list are held by value, so both last
 * across the waits.
 */
#include "virtual_humans/views/delete_virtual_human.h"

#include "virtual_humans/state/virtual_human_list_bloc.h"

#include "kit/dialogs/decision_dialog.h"
#include "kit/feedback/toast.h"

#include <QPointer>
#include <QWidget>

namespace mofan {

namespace {

DecisionDialog::Params deleteHumanQuestion()
{
    return DecisionDialog::Params::deletion(QStringLiteral("确认删除"),
                                            QStringLiteral("确定要删除这个专属虚拟人吗？\n(注意：如果当前虚拟人被 AI 工作室使用，会连带从工作室中移除。\n此操作不可恢复)"));
}

} // namespace

QCoro::Task<> deleteVirtualHuman(VirtualHuman human, std::shared_ptr<VirtualHumanListBloc> list, QWidget* detailView)
{
    // The view may be destroyed while the dialog or the request is open; this pointer then becomes
    // null.
    QPointer<QWidget> view(detailView);
    const DecisionDialog::Params question = deleteHumanQuestion();
    const bool confirmed = co_await showDecisionDialog(question, detailView);
    if (!confirmed || !list)
        co_return;

    const std::optional<QString> failure = co_await list->deleteVirtualHuman(human.id);
    if (failure) {
        showErrorToast(view.data(), *failure);
        co_return;
    }
    showSuccessToast(view.data(), QStringLiteral("虚拟人删除成功"));
    if (!view || !view->isVisible())
        co_return;
    list->add(AIVirtualHumanEventInit{});
    // Takes effect while the reload still waits for the server; a successful reload then sets the
    // index to the create form.
    list->add(AIVirtualHumanEventSetSelectedIndex{AIVirtualHumanState::kHint});
}

} // namespace mofan
