#pragma once
// Everything the parts of the application contributed to the shell in one
// run, as a value: the shell's launch step copies it into the root view it
// builds, so a frame made later never reaches back into the composition.
#include "shell/composition/frame_context.h"
#include "shell/composition/settings_contribution.h"
#include "shell/main_frame/main_frame_extensions.h"
#include "shell/root/page_context.h"

#include <functional>
#include <vector>

namespace mofan {

class RootView;

struct ShellContributions {
    RootPageTable pages;
    std::vector<std::function<void(RootView&)>> appHolders;
    std::vector<FrameHolders> frameHolders;
    std::vector<FrameWidgetMaker> headerItems;
    FrameAction deleteSelected;
    FrameWidgetMaker newDocumentPanel;
    struct BeforeOpen {
        QString route;
        FrameAction run;
    };
    std::vector<BeforeOpen> beforeOpen;
    SettingsEntry settingsEntry;
    std::vector<SettingsPageContribution> settingsPages;
    std::vector<FrameWidgetMaker> overlays;

    // Provides the app-wide holders to the root view, in the order given.
    void provideAppHolders(RootView& root) const;
    // The extension points of a main frame shown in `root`.
    MainFrameExtensions frameExtensions(RootView& root) const;
};

} // namespace mofan
