#pragma once
// One run of the application, composed: the launch composition (registry,
// environment, clock, launch steps) and the places of the shell that the
// other parts fill. Each part registers itself in one function,
// register<Part>(AppComposition&); the shell's own registration turns what was
// contributed into the root view and the main frame.
#include "core/launch/launch_composition.h"
#include "shell/composition/shell_contributions.h"

namespace mofan {

class AppComposition : public LaunchComposition {
public:
    using LaunchComposition::LaunchComposition;

    // The page of a route path; a later one replaces an earlier one.
    void setPage(const QString& path, RootPageBuilder build);
    void setPages(const RootPageTable& pages);

    // Application-wide state holders: provided to the root view (with
    // RootView::provide) before its first page is built.
    void addAppHolders(std::function<void(RootView&)> provide);
    // Frame-wide state holders: provided to the main frame (with
    // frame.holders()) once it has the profile.
    void addFrameHolders(FrameHolders provide);

    // An item of the header, left of the user area (after earlier ones).
    void addHeaderItem(FrameWidgetMaker make);
    // What the creation tools' delete button does.
    void setDeleteSelected(FrameAction run);

    // The sidebar's control above the navigation list.
    void setNewDocumentPanel(FrameWidgetMaker make);
    // Runs before the sidebar opens `route`.
    void addBeforeOpen(const QString& route, FrameAction run);

    // What the user menu's settings entry does, and the pages it shows.
    void setSettingsEntry(SettingsEntry open);
    void addSettingsPage(SettingsPageContribution page);

    // A layer over the whole main frame (above earlier ones).
    void addOverlay(FrameWidgetMaker make);

    const ShellContributions& contributions() const { return contributions_; }

private:
    ShellContributions contributions_;
};

} // namespace mofan
