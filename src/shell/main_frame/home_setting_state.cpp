/*
 * Folds a layout state into one hash. `unauthorized` stays out because equality ignores it, and
 * equal states must hash alike.
 */
#include "shell/main_frame/home_setting_state.h"

#include "records/hash.h"

namespace mofan {

std::size_t HomeSettingState::hashCode() const
{
    // The fields of the equality, in order.
    std::size_t h = hashValue(workspaceSetting);
    for (std::size_t part : {hashValue(isMenuCollapsed), hashValue(keepMenuCollapsed), hashValue(isScreenSmall),
                             hashValue(resizeOffset), hashValue(resizeStart), hashValue(resizeType)})
        h = hashCombine(h, part);
    return h;
}

} // namespace mofan
