/*
 * Collects what the parts register into one ShellContributions value. The set methods keep the
 * last value given, while the add methods accumulate. Header items and overlays are sorted by
 * place as they arrive; the rest of the lists keep the order of registration.
 */
#include "shell/composition/app_composition.h"

#include <algorithm>

namespace mofan {

namespace {

// Inserts after every contribution whose place is not later.
void insertAt(std::vector<FrameWidgetMaker>& makers, std::vector<ContributionPlace>& places, FrameWidgetMaker make,
              ContributionPlace place)
{
    // With places {leading, normal, trailing}, a new normal one gets index 2: after the equal
    // entry, before trailing.
    const auto at = std::upper_bound(places.begin(), places.end(), place);
    // Taken before the insert, which may reallocate places and invalidate the iterator.
    const auto index = at - places.begin();
    places.insert(at, place);
    // Both vectors get the entry at the same index; the next search looks only at places, so they
    // must stay equal in length and order.
    makers.insert(makers.begin() + index, std::move(make));
}

} // namespace

void AppComposition::setPage(const QString& path, RootPageBuilder build)
{
    contributions_.pages.insert(path, std::move(build));
}

void AppComposition::setPages(const RootPageTable& pages)
{
    // Goes through setPage, so a path that is already registered is replaced here too.
    for (auto it = pages.cbegin(); it != pages.cend(); ++it)
        setPage(it.key(), it.value());
}

void AppComposition::addAppHolders(std::function<void(RootView&)> provide)
{
    contributions_.appHolders.push_back(std::move(provide));
}

void AppComposition::addFrameHolders(FrameHolders provide)
{
    contributions_.frameHolders.push_back(std::move(provide));
}

void AppComposition::addHeaderItem(FrameWidgetMaker make, ContributionPlace place)
{
    insertAt(contributions_.headerItems, headerPlaces_, std::move(make), place);
}

void AppComposition::setDeleteSelected(FrameAction run)
{
    contributions_.deleteSelected = std::move(run);
}

void AppComposition::setNewDocumentPanel(FrameWidgetMaker make)
{
    contributions_.newDocumentPanel = std::move(make);
}

void AppComposition::addBeforeOpen(const QString& route, FrameAction run)
{
    contributions_.beforeOpen.push_back({route, std::move(run)});
}

void AppComposition::setSettingsEntry(SettingsEntry open)
{
    contributions_.settingsEntry = std::move(open);
}

void AppComposition::addSettingsPage(SettingsPageContribution page)
{
    contributions_.settingsPages.push_back(std::move(page));
}

void AppComposition::addOverlay(FrameWidgetMaker make, ContributionPlace place)
{
    insertAt(contributions_.overlays, overlayPlaces_, std::move(make), place);
}

} // namespace mofan
