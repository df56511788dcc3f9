#include "platform/video/mpv_library.h"

#include "core/libraries/first_use_library.h"

#include <string>

namespace mofan {

namespace {

template <typename Function>
bool resolve(void* handle, const char* name, Function& function)
{
    return resolveFirstUse(handle, name, function);
}

const MpvLibrary* openMpvLibrary()
{
    // The shared object's version follows the client API's major version.
    const std::string name = "libmpv.so." + std::to_string(MPV_CLIENT_API_VERSION >> 16);
    void* handle = openFirstUseLibrary(name.c_str());
    if (!handle)
        return nullptr;
    static MpvLibrary library;
    const bool complete = resolve(handle, "mpv_create", library.create)
                          && resolve(handle, "mpv_initialize", library.initialize)
                          && resolve(handle, "mpv_terminate_destroy", library.terminateDestroy)
                          && resolve(handle, "mpv_set_option_string", library.setOptionString)
                          && resolve(handle, "mpv_observe_property", library.observeProperty)
                          && resolve(handle, "mpv_set_wakeup_callback", library.setWakeupCallback)
                          && resolve(handle, "mpv_command_async", library.commandAsync)
                          && resolve(handle, "mpv_set_property_async", library.setPropertyAsync)
                          && resolve(handle, "mpv_get_property", library.getProperty)
                          && resolve(handle, "mpv_get_property_string", library.getPropertyString)
                          && resolve(handle, "mpv_free", library.free)
                          && resolve(handle, "mpv_wait_event", library.waitEvent)
                          && resolve(handle, "mpv_render_context_create", library.renderContextCreate)
                          && resolve(handle, "mpv_render_context_set_update_callback",
                                     library.renderContextSetUpdateCallback)
                          && resolve(handle, "mpv_render_context_update", library.renderContextUpdate)
                          && resolve(handle, "mpv_render_context_render", library.renderContextRender)
                          && resolve(handle, "mpv_render_context_free", library.renderContextFree);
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
