#include "shell/composition/app_composition.h"

namespace mofan {

void AppComposition::setPage(const QString& path, RootPageBuilder build)
{
    contributions_.pages.insert(path, std::move(build));
}

void AppComposition::setPages(const RootPageTable& pages)
{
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

void AppComposition::addHeaderItem(FrameWidgetMaker make)
{
    contributions_.headerItems.push_back(std::move(make));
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

void AppComposition::addOverlay(FrameWidgetMaker make)
{
    contributions_.overlays.push_back(std::move(make));
}

} // namespace mofan
