#pragma once
// Asked before an agent run starts: whether the signed-in user has points
// left. A balance of 0 or less opens the insufficient-points notice over the
// page (while it is still shown) and stops the run; a failure envelope lets
// the run start, a request that fails on the way (or nobody signed in) stops it.
#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

namespace mofan {

QCoro::Task<bool> checkPointsBalance(QPointer<QObject> page);

} // namespace mofan
