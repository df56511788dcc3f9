#pragma once
#include <QStringList>

namespace mofan {

// The fifteen example descriptions the one-click generation offers; the view
// shows them in an order of its own.
const QStringList& virtualHumanExampleDescriptions();

} // namespace mofan
