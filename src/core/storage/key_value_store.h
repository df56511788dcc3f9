#pragma once
// The app's only way into the key-value settings. Values are texts; a key that
// holds no text reads as an ApiFailure with message "" and kind Internal.
#include "core/result/result.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <type_traits>
#include <utility>

namespace mofan {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual QCoro::Task<Result<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    virtual QCoro::Task<void> remove(QString key) = 0;

    // Like read, with the found text turned into the caller's value. A failure
    // passes through; an error of the parse function reaches the caller.
    template <class Parse, class T = std::invoke_result_t<Parse, const QString&>>
    QCoro::Task<Result<T>> readParsed(QString key, Parse parse)
    {
        Result<QString> text = co_await read(std::move(key));
        if (text.isLeft())
            co_return Result<T>::left(text.failure());
        co_return Result<T>::right(parse(text.value()));
    }
};

} // namespace mofan
