#pragma once
// Asks the points balance of the main frame above `context` to reload, after
// an AI run that costs points. Returns whether there was one to ask (none
// outside a main frame).
class QWidget;

namespace mofan {

bool refreshPoints(const QWidget* context);

} // namespace mofan
