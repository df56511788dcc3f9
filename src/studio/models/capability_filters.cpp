/*
 * Narrows capability lists for display by testing each item against every active criterion and
 * copying those that pass, in input order. The two list filters share anyContains but search
 * different fields, and the mount filter also consults the enable records through
 * isCapabilityMounted. Everything works on its arguments alone, with no state kept between calls.
 */
#include "studio/models/capability_filters.h"

#include "studio/models/capability_requests.h"

namespace mofan {

namespace {

// An empty list never matches. An empty needle would match any text, so the callers test for that
// before searching.
bool anyContains(const QStringList& texts, const QString& needle)
{
    for (const QString& text : texts)
        if (text.contains(needle, Qt::CaseInsensitive))
            return true;
    return false;
}

bool matchesSearch(const SoftCapability& c, const QString& needle)
{
    // Compared without case rather than lower-cased copies: a page of long
    // prompts is searched at every keystroke.
    return c.name.contains(needle, Qt::CaseInsensitive) || c.description.contains(needle, Qt::CaseInsensitive)
           || c.prompt.contains(needle, Qt::CaseInsensitive) || c.category.contains(needle, Qt::CaseInsensitive)
           || anyContains(c.tags, needle) || anyContains(c.variables, needle);
}

} // namespace

QList<SoftCapability> filterVisibleCapabilities(const QList<SoftCapability>& capabilities,
                                                const std::optional<QString>& categoryFilter,
                                                const QString& searchText,
                                                const std::optional<CapabilityStatus>& statusFilter)
{
    const QString needle = searchText.toLower();
    // No filter and an empty filter both mean that every category passes.
    const bool byCategory = categoryFilter && !categoryFilter->isEmpty();
    QList<SoftCapability> visible;
    for (const SoftCapability& c : capabilities) {
        if (!needle.isEmpty() && !matchesSearch(c, needle))
            continue;
        if (statusFilter && c.status != *statusFilter)
            continue;
        // An exact comparison that respects case, unlike the search: the filter "General" rejects
        // the category "general", while the search text "General" finds it.
        if (byCategory && c.category != *categoryFilter)
            continue;
        visible.append(c);
    }
    return visible;
}

// One enable that is on suffices, so an off entry for the same capability doesn't hide a later one
// that is on. The record's status plays no part.
bool isCapabilityMounted(const SoftCapability& capability, const QList<StudioSoftCapability>& enables)
{
    for (const StudioSoftCapability& enable : enables)
        if (enable.isEnabled && enable.softCapabilityId == capability.id)
            return true;
    return false;
}

// Prompt and variables aren't searched here, so a word found only in a prompt matches in
// filterVisibleCapabilities but not in this list.
QList<SoftCapability> filterMountableCapabilities(const QList<SoftCapability>& capabilities,
                                                  const QList<StudioSoftCapability>& enables,
                                                  const QString& searchText, bool onlyMounted)
{
    const QString needle = searchText.toLower();
    QList<SoftCapability> shown;
    for (const SoftCapability& c : capabilities) {
        if (!needle.isEmpty() && !c.name.contains(needle, Qt::CaseInsensitive)
            && !c.description.contains(needle, Qt::CaseInsensitive) && !c.category.contains(needle, Qt::CaseInsensitive)
            && !anyContains(c.tags, needle))
            continue;
        // Walks the enables once per capability, and therefore comes after the text search has
        // dropped what it can.
        if (onlyMounted && !isCapabilityMounted(c, enables))
            continue;
        shown.append(c);
    }
    return shown;
}

// Counts enable records, not distinct capabilities: two that are on for the same capability count
// as 2.
int countMountedEnables(const QList<StudioSoftCapability>& enables, const QString& virtualHumanId)
{
    int count = 0;
    for (const StudioSoftCapability& enable : enables)
        if (enable.isEnabled && enable.virtualHumanId == virtualHumanId)
            ++count;
    return count;
}

// The first entry is a label only. filterVisibleCapabilities would compare it literally, so the
// caller must turn it into no filter or an empty one.
QStringList capabilityCategoryChoices()
{
    return QStringList{QStringLiteral("全部")} + capabilityCategories();
}

// Tests the widest limit first and takes the first that fits, so the order matters. A width of
// 1500 fails 2560 and 1600, passes 1440 and gives 5; zero or a negative width falls through to 1.
int capabilityGridColumns(int windowWidth)
{
    if (windowWidth >= 2560)
        return 7;
    if (windowWidth >= 1600)
        return 6;
    if (windowWidth >= 1440)
        return 5;
    if (windowWidth >= 1200)
        return 4;
    if (windowWidth >= 900)
        return 3;
    if (windowWidth >= 600)
        return 2;
    return 1;
}

} // namespace mofan
