#include "shell/launch/window_state_store.h"

#include "core/storage/key_value_store.h"

namespace mofan {

QCoro::Task<> WindowStateStore::write(QString key, QString value)
{
    auto store = store_; // the store outlives a write even when this object goes first
    co_await store->write(std::move(key), std::move(value));
}

} // namespace mofan
