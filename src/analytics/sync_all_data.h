#pragma once
// Reports the statistics of the user's published works: asks the server which
// accounts to read and runs each account's data runner. Never raises.
#include <qcoro/qcorotask.h>

namespace mofan {

QCoro::Task<> syncAllData();

} // namespace mofan
