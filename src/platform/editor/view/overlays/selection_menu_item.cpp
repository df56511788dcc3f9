/*
 * Decides which selection menu items a typed filter leaves, testing each item's name and then its
 * keywords by substring.
 */
#include "platform/editor/view/overlays/selection_menu_item.h"

namespace mofan {

bool SelectionMenuItem::matches(const QString& filter) const
{
    const QString wanted = filter.toLower();
    if (name && name().toLower().contains(wanted))
        return true;
    for (const QString& keyword : keywords) {
        if (keyword.toLower().contains(wanted))
            return true;
    }
    return false;
}

std::vector<const SelectionMenuItem*> filterSelectionMenuItems(const std::vector<SelectionMenuItem>& items,
                                                               const QString& filter)
{
    // The pointers refer into `items`, so the result holds only while that vector stays alive and
    // unchanged.
    std::vector<const SelectionMenuItem*> shown;
    for (const SelectionMenuItem& item : items) {
        if (item.matches(filter))
            shown.push_back(&item);
    }
    return shown;
}

} // namespace mofan
