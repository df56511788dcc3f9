#include "studio/models/capability_filters.h"

#include "studio/models/capability_requests.h"

#include <QStringMatcher>

namespace mofan {

namespace {

// Compared without case rather than on lower-cased copies, as a page of long
// prompts is searched at every keystroke; a needle without cased letters
// (Chinese, digits) is compared exactly, which is several times faster.
Qt::CaseSensitivity sensitivityFor(const QString& needle)
{
    return needle.toUpper() == needle.toLower() ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

// One matcher per search, reused over every text.
bool holds(const QStringMatcher& matcher, const QString& text)
{
    return matcher.indexIn(text) >= 0;
}

bool anyContains(const QStringList& texts, const QStringMatcher& matcher)
{
    for (const QString& text : texts)
        if (holds(matcher, text))
            return true;
    return false;
}

bool matchesSearch(const SoftCapability& c, const QStringMatcher& matcher)
{
    // The long prompt last: any field may match, so the short ones go first.
    return holds(matcher, c.name) || holds(matcher, c.category) || anyContains(c.tags, matcher)
           || anyContains(c.variables, matcher) || holds(matcher, c.description) || holds(matcher, c.prompt);
}

} // namespace

QList<SoftCapability> filterVisibleCapabilities(const QList<SoftCapability>& capabilities,
                                                const std::optional<QString>& categoryFilter,
                                                const QString& searchText,
                                                const std::optional<CapabilityStatus>& statusFilter)
{
    const QString needle = searchText.toLower();
    const QStringMatcher matcher(needle, sensitivityFor(needle));
    const bool byCategory = categoryFilter && !categoryFilter->isEmpty();
    QList<SoftCapability> visible;
    for (const SoftCapability& c : capabilities) {
        if (!needle.isEmpty() && !matchesSearch(c, matcher))
            continue;
        if (statusFilter && c.status != *statusFilter)
            continue;
        if (byCategory && c.category != *categoryFilter)
            continue;
        visible.append(c);
    }
    return visible;
}

bool isCapabilityMounted(const SoftCapability& capability, const QList<StudioSoftCapability>& enables)
{
    for (const StudioSoftCapability& enable : enables)
        if (enable.isEnabled && enable.softCapabilityId == capability.id)
            return true;
    return false;
}

QList<SoftCapability> filterMountableCapabilities(const QList<SoftCapability>& capabilities,
                                                  const QList<StudioSoftCapability>& enables,
                                                  const QString& searchText, bool onlyMounted)
{
    const QString needle = searchText.toLower();
    const QStringMatcher matcher(needle, sensitivityFor(needle));
    QList<SoftCapability> shown;
    for (const SoftCapability& c : capabilities) {
        if (!needle.isEmpty() && !holds(matcher, c.name) && !holds(matcher, c.description)
            && !holds(matcher, c.category) && !anyContains(c.tags, matcher))
            continue;
        if (onlyMounted && !isCapabilityMounted(c, enables))
            continue;
        shown.append(c);
    }
    return shown;
}

int countMountedEnables(const QList<StudioSoftCapability>& enables, const QString& virtualHumanId)
{
    int count = 0;
    for (const StudioSoftCapability& enable : enables)
        if (enable.isEnabled && enable.virtualHumanId == virtualHumanId)
            ++count;
    return count;
}

QStringList capabilityCategoryChoices()
{
    return QStringList{QStringLiteral("全部")} + capabilityCategories();
}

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
