/*
 * Clears the hot keys in one synchronous call and awaits nothing.
 */
#include "shell/launch/hot_key_reset_task.h"

#include "platform/hotkeys/hot_key_service.h"

namespace mofan {

QCoro::Task<> HotKeyResetTask::run(LaunchContext&)
{
    HotKeyService::instance().unregisterAll();
    co_return;
}

} // namespace mofan
