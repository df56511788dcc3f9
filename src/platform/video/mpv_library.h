#pragma once
// libmpv's functions, opened on first use rather than linked: linking it
// makes every start of the app load FFmpeg and a hundred more libraries
// (about 33 MiB resident and a slower first frame) for a player that only a
// few screens make.
#include <mpv/client.h>
#include <mpv/render.h>

namespace mofan {

struct MpvLibrary {
    decltype(&::mpv_create) create;
    decltype(&::mpv_initialize) initialize;
    decltype(&::mpv_terminate_destroy) terminateDestroy;
    decltype(&::mpv_set_option_string) setOptionString;
    decltype(&::mpv_observe_property) observeProperty;
    decltype(&::mpv_set_wakeup_callback) setWakeupCallback;
    decltype(&::mpv_command_async) commandAsync;
    decltype(&::mpv_set_property_async) setPropertyAsync;
    decltype(&::mpv_get_property) getProperty;
    decltype(&::mpv_get_property_string) getPropertyString;
    decltype(&::mpv_free) free;
    decltype(&::mpv_wait_event) waitEvent;
    decltype(&::mpv_render_context_create) renderContextCreate;
    decltype(&::mpv_render_context_set_update_callback) renderContextSetUpdateCallback;
    decltype(&::mpv_render_context_update) renderContextUpdate;
    decltype(&::mpv_render_context_render) renderContextRender;
    decltype(&::mpv_render_context_free) renderContextFree;
};

// The library of the client API the code was built against, opened once and
// kept open; null when it cannot be opened or lacks a function.
const MpvLibrary* mpvLibrary();

} // namespace mofan
