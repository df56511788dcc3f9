#pragma once
// Starts at font size 16 with no text direction, then emits what the
// preferences hold under "kDocumentAppearanceFontSize" and
// "kDocumentAppearanceDefaultTextDirection" (16 when there is no number).
#include <QCoro/QCoroTask>
#include <memory>

#include "core/state/cubit.h"
#include "shell/appearance/document_appearance.h"

namespace mofan {

class KeyValueStore;

class DocumentAppearanceCubit : public Cubit<DocumentAppearance> {
public:
    static const char* const fontSizeKey;
    static const char* const textDirectionKey;

    // Made, then reading the stored values on the next turn of the event loop.
    static std::shared_ptr<DocumentAppearanceCubit> create(std::shared_ptr<KeyValueStore> store);

    explicit DocumentAppearanceCubit(std::shared_ptr<KeyValueStore> store);
    QCoro::Task<> load();

private:
    std::shared_ptr<KeyValueStore> store_;
};

} // namespace mofan
