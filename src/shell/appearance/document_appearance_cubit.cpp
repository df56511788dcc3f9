#include "shell/appearance/document_appearance_cubit.h"

#include <QTimer>

#include "core/storage/key_value_store.h"

namespace mofan {

const char* const DocumentAppearanceCubit::fontSizeKey = "kDocumentAppearanceFontSize";
const char* const DocumentAppearanceCubit::textDirectionKey = "kDocumentAppearanceDefaultTextDirection";

DocumentAppearanceCubit::DocumentAppearanceCubit(std::shared_ptr<KeyValueStore> store)
    : Cubit(DocumentAppearance{}), store_(std::move(store))
{
}

std::shared_ptr<DocumentAppearanceCubit> DocumentAppearanceCubit::create(std::shared_ptr<KeyValueStore> store)
{
    auto cubit = std::make_shared<DocumentAppearanceCubit>(std::move(store));
    // Read on the next turn of the event loop, so whoever made the holder sees
    // the start state first and then the stored values, whatever the store's speed.
    std::weak_ptr<DocumentAppearanceCubit> weak = cubit;
    QTimer::singleShot(0, [weak] {
        if (auto self = weak.lock())
            self->load();
    });
    return cubit;
}

QCoro::Task<> DocumentAppearanceCubit::load()
{
    auto self = keepAlive();
    auto store = store_;
    if (!store)
        co_return;
    const auto size = co_await store->read(QString::fromLatin1(fontSizeKey));
    const auto direction = co_await store->read(QString::fromLatin1(textDirectionKey));
    if (isClosed())
        co_return;
    DocumentAppearance next;
    if (size.isRight()) {
        bool ok = false;
        const double value = size.value().toDouble(&ok);
        if (ok)
            next.fontSize = value;
    }
    if (direction.isRight())
        next.defaultTextDirection = direction.value();
    emit(std::move(next));
}

} // namespace mofan
