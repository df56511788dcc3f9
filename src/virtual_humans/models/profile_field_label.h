#pragma once
#include <QString>

namespace mofan {

// The label a profile row shows for its English key ("Height (CM)" ->
// "身高（厘米）"); a key outside the table is shown as it is.
QString profileFieldLabel(const QString& key);

} // namespace mofan
