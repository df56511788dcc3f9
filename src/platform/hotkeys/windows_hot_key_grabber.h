#pragma once
// Hot keys on Windows: RegisterHotKey on the thread, WM_HOTKEY through Qt's
// native event filter.
#if defined(Q_OS_WIN)
#include "platform/hotkeys/hot_key_grabber.h"

#include <QAbstractNativeEventFilter>

#include <map>

namespace mofan {

class WindowsHotKeyGrabber : public HotKeyService::Grabber, public QAbstractNativeEventFilter {
public:
    explicit WindowsHotKeyGrabber(HotKeyService& service);
    ~WindowsHotKeyGrabber() override;

    bool grab(QKeyCombination keys) override;
    void ungrab(QKeyCombination keys) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    HotKeyService& service_;
    std::map<int, QKeyCombination> ids_;
    int nextId_ = 1;
};

} // namespace mofan
#endif
