#pragma once
// The categories the cloud space is listed by, as the server names them in
// "file_type", and the tab that shows each.
#include <QString>

namespace mofan::resource_category {

inline const QString all = QStringLiteral("all");
inline const QString document = QStringLiteral("document");
inline const QString image = QStringLiteral("image");

// Tab 0, 1, 2; any other index is "all".
QString forTab(int index);
// "document" 1, "image" 2, anything else 0.
int tabOf(const QString& category);

} // namespace mofan::resource_category
