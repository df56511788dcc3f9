#pragma once
// Deleting one of the user's virtual humans from its detail view: asks
// first ("确认删除"; anything but "删除" ends here), then has the page's list
// ask the server. A refusal or any other failure shows an error toast with
// the error's printed form ("Exception: " and the server's message); success
// shows "虚拟人删除成功" and, while the detail view is still shown, reloads the
// list and selects -1, so the page ends on the create form.
#include "virtual_humans/models/virtual_human.h"

#include <QCoro/QCoroTask>

#include <memory>

class QWidget;

namespace mofan {

class VirtualHumanListBloc;

QCoro::Task<> deleteVirtualHuman(VirtualHuman human, std::shared_ptr<VirtualHumanListBloc> list, QWidget* detailView);

} // namespace mofan
