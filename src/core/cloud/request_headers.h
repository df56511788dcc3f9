#pragma once
// Extra headers of one download (name, value), sent in this order.
#include <QByteArray>
#include <QList>
#include <QPair>

namespace mofan {

using RequestHeaders = QList<QPair<QByteArray, QByteArray>>;

} // namespace mofan
