/*
 * Picks the grabber at compile time, Windows before XCB, and gives null where neither is built in.
 */
#include "platform/hotkeys/hot_key_grabber.h"

#include "platform/hotkeys/windows_hot_key_grabber.h"
#include "platform/hotkeys/x11_hot_key_grabber.h"

#include <QCoreApplication>

namespace mofan {

std::unique_ptr<HotKeyService::Grabber> HotKeyService::Grabber::create(HotKeyService& service)
{
    // Checked first because the Windows grabber's constructor uses the application object without
    // a test.
    if (!QCoreApplication::instance())
        return nullptr;
#if defined(Q_OS_WIN)
    return std::make_unique<WindowsHotKeyGrabber>(service);
#elif defined(MOFAN_HAVE_XCB)
    return X11HotKeyGrabber::create(service);
#else
    Q_UNUSED(service);
    return nullptr;
#endif
}

} // namespace mofan
