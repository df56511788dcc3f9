#pragma once
// The emoji a template can take as its icon, in the order the icon picker
// shows them.
#include <QStringList>

namespace mofan {

// 271 emoji, beginning 📝 📚 📖 📰.
const QStringList& templateIconChoices();

} // namespace mofan
