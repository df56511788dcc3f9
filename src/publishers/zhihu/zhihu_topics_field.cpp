/*
 * Sets up a tag field for Zhihu topics by filling in the parameters of the general autocomplete
 * field, which does the searching and keeps the selection. Adding and removing lead to one
 * callback that receives the whole selection, and a refused choice leads to a warning toast.
 */
#include "publishers/zhihu/zhihu_topics_field.h"

#include "kit/feedback/toast.h"
#include "kit/i18n/localization.h"

#include <QPointer>

namespace mofan {

namespace {

TagAutocompleteField::Params zhihuTopicsParams(TagAutocompleteField::Search search,
                                               std::function<void(const QString&)> onChanged,
                                               std::function<void(int)> onError)
{
    // Both events share this handler and ignore the first two arguments. The callback is checked
    // first, because calling an empty std::function throws.
    const auto changed = [onChanged](const QString&, const QString&, const QString& selectionJson) {
        if (onChanged)
            onChanged(selectionJson);
    };
    return {.label = QStringLiteral("*") + i18n("platform.publish.general.topic"),
            .onSearch = std::move(search),
            .onAdded = changed,
            .onRemoved = changed,
            .onError = std::move(onError)};
}

} // namespace

// The error handler captures this before the base class is constructed. That works as long as the
// base only stores it and calls it later. Nothing here counts the topics: the limit shows up only
// as the code kChoiceRefused.
ZhihuTopicsField::ZhihuTopicsField(Search search, std::function<void(const QString& selectionJson)> onChanged,
                                   QWidget* parent)
    : TagAutocompleteField(zhihuTopicsParams(std::move(search), std::move(onChanged),
                                             [this](int code) {
                                                 // A failed search is logged by the field itself.
                                                 if (code == kChoiceRefused)
                                                     showWarningToast(
                                                         this, i18n("platform.publish.zhihu.bindTopicsErrorNotAllowExceed"));
                                             }),
                           parent)
{
}

} // namespace mofan
