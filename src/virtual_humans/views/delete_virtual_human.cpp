#include "virtual_humans/views/delete_virtual_human.h"

#include "virtual_humans/services/virtual_human_api.h"
#include "virtual_humans/state/virtual_human_list_bloc.h"
#include "virtual_humans/views/virtual_human_manager_page.h"

#include "core/api/service_error.h"
#include "core/logging/log_text.h"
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

QCoro::Task<> deleteVirtualHuman(VirtualHuman human, QWidget* detailView)
{
    QPointer<QWidget> view(detailView);
    const DecisionDialog::Params question = deleteHumanQuestion();
    const bool confirmed = co_await showDecisionDialog(question, detailView);
    if (!confirmed)
        co_return;

    bool failed = false;
    QString error;
    try {
        const VirtualHumanApi api;
        const Result<ApiResult> reply = co_await api.deleteVirtualHuman(human.id);
        if (reply.isLeft())
            throw ServiceError(reply.failure().msg);
    } catch (...) {
        failed = true;
        error = describeException(std::current_exception());
    }
    if (failed) {
        showErrorToast(view.data(), error);
        co_return;
    }
    showSuccessToast(view.data(), QStringLiteral("虚拟人删除成功"));
    if (!view || !view->isVisible())
        co_return;
    if (VirtualHumanManagerPage* page = VirtualHumanManagerPage::of(view.data())) {
        const std::shared_ptr<VirtualHumanListBloc> bloc = page->bloc();
        bloc->add(AIVirtualHumanEventInit{});
        bloc->add(AIVirtualHumanEventSetSelectedIndex{AIVirtualHumanState::kHint});
    }
}

} // namespace mofan
