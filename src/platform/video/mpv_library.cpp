#include "platform/video/mpv_library.h"

#include "core/libraries/first_use_library.h"

#include <string>

namespace mofan {

namespace {

const MpvLibrary* openMpvLibrary()
{
    // The shared object's version follows the client API's major version.
    const std::string name = "libmpv.so." + std::to_string(MPV_CLIENT_API_VERSION >> 16);
    void* handle = openFirstUseLibrary(name.c_str());
    if (!handle)
        return nullptr;
    static MpvLibrary library;
    const bool complete = resolveFirstUse(handle, "mpv_create", library.create)
                          && resolveFirstUse(handle, "mpv_initialize", library.initialize)
                          && resolveFirstUse(handle, "mpv_terminate_destroy", library.terminateDestroy)
                          && resolveFirstUse(handle, "mpv_set_option_string", library.setOptionString)
                          && resolveFirstUse(handle, "mpv_observe_property", library.observeProperty)
                          && resolveFirstUse(handle, "mpv_set_wakeup_callback", library.setWakeupCallback)
                          && resolveFirstUse(handle, "mpv_command_async", library.commandAsync)
                          && resolveFirstUse(handle, "mpv_set_property_async", library.setPropertyAsync)
                          && resolveFirstUse(handle, "mpv_get_property", library.getProperty)
                          && resolveFirstUse(handle, "mpv_get_property_string", library.getPropertyString)
                          && resolveFirstUse(handle, "mpv_free", library.free)
                          && resolveFirstUse(handle, "mpv_wait_event", library.waitEvent)
                          && resolveFirstUse(handle, "mpv_render_context_create", library.renderContextCreate)
                          && resolveFirstUse(handle, "mpv_render_context_set_update_callback",
                                     library.renderContextSetUpdateCallback)
                          && resolveFirstUse(handle, "mpv_render_context_update", library.renderContextUpdate)
                          && resolveFirstUse(handle, "mpv_render_context_render", library.renderContextRender)
                          && resolveFirstUse(handle, "mpv_render_context_free", library.renderContextFree);
    // Kept open either way: players shut down on threads of their own after
    // they are gone.
    return complete ? &library : nullptr;
}

} // namespace

const MpvLibrary* mpvLibrary()
{
    static const MpvLibrary* const library = openMpvLibrary();
    return library;
}

} // namespace mofan
