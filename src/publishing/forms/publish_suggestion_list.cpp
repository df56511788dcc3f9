/*
 * Passes a platform's candidates, the JSON keys of their parts and the tap callback to the kit's
 * suggestion list under that list's own parameter names, adding only an object name and no
 * behaviour.
 */
#include "publishing/forms/publish_suggestion_list.h"

namespace mofan {

PublishSuggestionList::PublishSuggestionList(Params params, QWidget* parent)
    : SuggestionListOverlay({.items = std::move(params.items),
                             .titleKey = std::move(params.labelKey),
                             .valueKey = std::move(params.subtitleKey),
                             .valueSuffix = std::move(params.trailingText),
                             .avatarKey = std::move(params.avatarKey),
                             .onSelected = std::move(params.onTap)},
                            parent)
{
    setObjectName(QStringLiteral("publishSuggestionList"));
}

} // namespace mofan
