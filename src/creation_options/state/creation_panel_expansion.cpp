/*
 * Holds the one shared set of panel flags in a function-local static.
 */
#include "creation_options/state/creation_panel_expansion.h"

namespace mofan {

CreationPanelExpansion& CreationPanelExpansion::instance()
{
    static CreationPanelExpansion expansion;
    return expansion;
}

} // namespace mofan
