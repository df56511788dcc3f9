#pragma once
// Whether the collapsible panels of the creation forms are expanded: the
// taxonomy picker, the creation options form and the template picker. One
// set of flags for the whole process, never stored, so collapsing a panel in
// one screen shows it collapsed in every screen built after it.
namespace mofan {

struct CreationPanelExpansion {
    bool taxonomyExpanded = true;
    bool configExpanded = true;
    bool templatesExpanded = true;

    // Made on first use.
    static CreationPanelExpansion& instance();
};

} // namespace mofan
