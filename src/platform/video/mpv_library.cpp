/*
 * Fills a table with libmpv's function pointers, through which the player makes its calls. The
 * library's name and the table pointer are statics of one function: the first call does the work,
 * and later calls return the same pointer, null included.
 */
#include "platform/video/mpv_library.h"

#include "core/libraries/first_use_library.h"

#include <string>

namespace mofan {

// The API version keeps its major number above the lower 16 bits: 0x20003 >> 16 is 2, which gives
// "libmpv.so.2".
const MpvLibrary* mpvLibrary()
{
    // The shared object's version follows the client API's major version.
    static const std::string name = "libmpv.so." + std::to_string(MPV_CLIENT_API_VERSION >> 16);
    // Initialised once even when threads call at the same time. A failed opening is not tried
    // again while the process runs.
    static const MpvLibrary* const library = firstUseTable<MpvLibrary>(name.c_str(), [](void* handle, MpvLibrary& table) {
        // The chain stops at the first name that does not resolve. A new member of MpvLibrary
        // needs its line here, or it is left without a function.
        return resolveFirstUse(handle, "mpv_create", table.create)
               && resolveFirstUse(handle, "mpv_initialize", table.initialize)
               && resolveFirstUse(handle, "mpv_terminate_destroy", table.terminateDestroy)
               && resolveFirstUse(handle, "mpv_set_option_string", table.setOptionString)
               && resolveFirstUse(handle, "mpv_observe_property", table.observeProperty)
               && resolveFirstUse(handle, "mpv_set_wakeup_callback", table.setWakeupCallback)
               && resolveFirstUse(handle, "mpv_command_async", table.commandAsync)
               && resolveFirstUse(handle, "mpv_set_property_async", table.setPropertyAsync)
               && resolveFirstUse(handle, "mpv_get_property", table.getProperty)
               && resolveFirstUse(handle, "mpv_get_property_string", table.getPropertyString)
               && resolveFirstUse(handle, "mpv_free", table.free)
               && resolveFirstUse(handle, "mpv_wait_event", table.waitEvent)
               && resolveFirstUse(handle, "mpv_render_context_create", table.renderContextCreate)
               && resolveFirstUse(handle, "mpv_render_context_set_update_callback",
                                  table.renderContextSetUpdateCallback)
               && resolveFirstUse(handle, "mpv_render_context_update", table.renderContextUpdate)
               && resolveFirstUse(handle, "mpv_render_context_render", table.renderContextRender)
               && resolveFirstUse(handle, "mpv_render_context_free", table.renderContextFree);
    });
    return library;
}

} // namespace mofan
