/*
 * Turns the collected contributions into callables that a main frame can run. Contributions expect
 * a FrameContext, whereas the frame passes only itself and its arguments, so each one is wrapped
 * in a closure that adds the root view. The closures own copies of the contributions and watch the
 * root view through a QPointer, so they may outlive both.
 */
#include "shell/composition/shell_contributions.h"

#include "shell/root/root_view.h"

#include <QPointer>

namespace mofan {

namespace {

// Calls `use` with the frame's context while the root view is there.
template <class Fn>
auto withFrameContext(QPointer<RootView> root, Fn use)
{
    // A holder called with (frame, profile), for example, runs as use({frame, root}, profile).
    return [root, use = std::move(use)](MainFrame& frame, auto&&... args) {
        using Result = decltype(use(std::declval<const FrameContext&>(), args...));
        // Once the root view is destroyed the call yields an empty result: a null widget from a
        // maker, nothing from an action.
        if (!root)
            return Result();
        return use(FrameContext{frame, *root}, args...);
    };
}

} // namespace

void ShellContributions::provideAppHolders(RootView& root) const
{
    for (const auto& provide : appHolders)
        if (provide)
            provide(root);
}

MainFrameExtensions ShellContributions::frameExtensions(RootView& root) const
{
    const QPointer<RootView> at(&root);
    MainFrameExtensions extensions;
    // Empty functions are left out here and below, since calling an empty std::function throws.
    for (const FrameHolders& provide : frameHolders)
        if (provide)
            extensions.holders.push_back(withFrameContext(at, provide));
    for (const FrameWidgetMaker& make : headerItems)
        if (make)
            extensions.headerItems.push_back(withFrameContext(at, make));
    if (deleteSelected)
        extensions.deleteSelected = withFrameContext(at, deleteSelected);
    if (newDocumentPanel)
        extensions.newDocumentPanel = withFrameContext(at, newDocumentPanel);
    for (const BeforeOpen& entry : beforeOpen)
        if (entry.run)
            extensions.beforeOpen.push_back({entry.route, withFrameContext(at, entry.run)});
    if (settingsEntry) {
        // The pages are copied into the closure and the context only refers to that copy, so a
        // handler that needs them after the closure is gone must copy them.
        extensions.openSettings = [at, open = settingsEntry, pages = settingsPages](QWidget* over,
                                                                                    const Ref<UserInfo>& profile) {
            if (at)
                open(SettingsEntryContext{over, profile, *at, pages});
        };
    }
    for (const FrameWidgetMaker& make : overlays)
        if (make)
            extensions.overlays.push_back(withFrameContext(at, make));
    return extensions;
}

} // namespace mofan
