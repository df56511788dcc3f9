#pragma once
// One run of the application, composed: the launch composition (registry,
// environment, clock, launch steps) and the places of the shell that the
// other parts fill. Each part registers itself in one function,
// register<Part>(AppComposition&); the shell's own registration turns what was
// contributed into the root view and the main frame.
#include "core/launch/launch_composition.h"
#include "shell/composition/shell_contributions.h"

namespace mofan {

// Where a header item or an overlay goes among the others of its kind:
// `leading` ones first (the leftmost items, the lowest layers), `trailing`
// ones last (the topmost layers); equal places keep the order they were
// added in, so a part states its place instead of relying on when it
// registers.
enum class ContributionPlace { leading, normal, trailing };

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

    // An item of the header, left of the user area.
    void addHeaderItem(FrameWidgetMaker make, ContributionPlace place = ContributionPlace::normal);
    // What the creation tools' delete button does.
    void setDeleteSelected(FrameAction run);

    // The sidebar's control above the navigation list.
    void setNewDocumentPanel(FrameWidgetMaker make);
    // Runs before the sidebar opens `route`.
    void addBeforeOpen(const QString& route, FrameAction run);

    // What the user menu's settings entry does, and the pages it shows.
    void setSettingsEntry(SettingsEntry open);
    void addSettingsPage(SettingsPageContribution page);

    // A layer over the whole main frame (later places above earlier ones).
    void addOverlay(FrameWidgetMaker make, ContributionPlace place = ContributionPlace::normal);

    const ShellContributions& contributions() const { return contributions_; }

private:
    ShellContributions contributions_;
    // The places of contributions_.headerItems and .overlays, index by index.
    std::vector<ContributionPlace> headerPlaces_;
    std::vector<ContributionPlace> overlayPlaces_;
};

} // namespace mofan
