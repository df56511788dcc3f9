#pragma once
// What the capability management page applies to a virtual human's loaded
// capabilities: its search text, status and category criteria, the fixed
// category choices, and the grid's columns for a window width.
#include "studio/models/capability_records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mofan {

// Search (lower-cased, not trimmed) over name, description, prompt and
// category, then tags, then variables; then the status; then the category
// (an empty one filters nothing). Keeps the input order.
QList<SoftCapability> filterVisibleCapabilities(const QList<SoftCapability>& capabilities,
                                                const std::optional<QString>& categoryFilter,
                                                const QString& searchText,
                                                const std::optional<CapabilityStatus>& statusFilter);

// Mounted: an enable of the capability that is on (whoever's it is).
bool isCapabilityMounted(const SoftCapability& capability, const QList<StudioSoftCapability>& enables);

// The mount panel's search (lower-cased, not trimmed) over name,
// description, category, then tags; then, with onlyMounted, the mounted ones.
QList<SoftCapability> filterMountableCapabilities(const QList<SoftCapability>& capabilities,
                                                  const QList<StudioSoftCapability>& enables,
                                                  const QString& searchText, bool onlyMounted);

// The enables that are on and belong to the virtual human.
int countMountedEnables(const QList<StudioSoftCapability>& enables, const QString& virtualHumanId);

// "全部" (no criterion) followed by the form's categories.
QStringList capabilityCategoryChoices();

// 1 below 600 px, 2, 3 from 900, 4 from 1200, 5 from 1440, 6 from 1600, 7 from 2560.
int capabilityGridColumns(int windowWidth);

} // namespace mofan
