#pragma once
// What the window's geometry saving writes "windowSize", "windowPosition" and
// "windowMaximized" through.
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class KeyValueStore;

class WindowStateStore {
public:
    explicit WindowStateStore(std::shared_ptr<KeyValueStore> store) : store_(std::move(store)) {}

    QCoro::Task<> write(QString key, QString value);

private:
    std::shared_ptr<KeyValueStore> store_;
};

} // namespace mofan
