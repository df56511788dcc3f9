/*
 * Updates the keep-shown flag before calling the hide callback, because that callback may read it.
 */
#include "platform/editor/view/overlays/block_action_state.h"

namespace mofan {

void BlockActionState::setKeepShown(bool keep)
{
    keepShown_ = keep;
    if (!keep && hide_)
        hide_(false);
}

void BlockActionState::hide()
{
    keepShown_ = false;
    if (hide_)
        hide_(true);
}

} // namespace mofan
