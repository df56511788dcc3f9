/*
 * Fills in the kit's search select for two uses in the publish forms, one with replaceable texts
 * and one with fixed place texts and a fixed width. Both constructors go through one helper that
 * maps their settings onto the kit's parameters, so a change there reaches both fields. The
 * searching and choosing stay in the base class.
 */
#include "publishing/forms/publish_search_select_fields.h"

#include "kit/i18n/localization.h"

namespace mofan {

namespace {
const char* const kPublishEventLabelKey = "platform.publish.general.event";
const char* const kPublishEventHintKey = "platform.publish.general.eventSelect";
const char* const kPublishLocationLabelKey = "platform.publish.general.location";
const char* const kPublishLocationHintKey = "platform.publish.general.locationSelect";

SearchSelectField::Params publishSearchSelectParams(const QList<DropdownItemModel>& selected, QString label,
                                                    QString hint, int listHeight, int labelWidth, int width,
                                                    std::function<void()> onClear, PublishItemSelected onSelected,
                                                    PublishItemSearch search)
{
    // Designated initializers must keep the order in which SearchSelectField::Params declares its
    // members; swapping two of them does not compile.
    return {.initialSelection = selected,
            .label = std::move(label),
            .labelWidth = labelWidth,
            .hint = std::move(hint),
            .fieldWidth = width,
            .maxListHeight = listHeight,
            .onSearch = std::move(search),
            .onSelected = std::move(onSelected),
            .onClear = std::move(onClear)};
}
} // namespace

SearchSelectField::Search publishItemSearchAdapter(PublishItemSearch search)
{
    return search;
}

// Only a missing label or hint falls back to the translated default: a label given as "" stays "".
// The defaults are looked up here, during construction. The callbacks are moved out of params, so
// the body must not use them afterwards.
PublishSearchSelectField::PublishSearchSelectField(Params params, QWidget* parent)
    : SearchSelectField(publishSearchSelectParams(params.selected, params.label.value_or(i18n(kPublishEventLabelKey)),
                                                  params.hintText.value_or(i18n(kPublishEventHintKey)),
                                                  params.listHeight, params.labelWidth, params.width,
                                                  std::move(params.onClear), std::move(params.onSelected),
                                                  std::move(params.search)),
                        parent)
{
    setObjectName(QStringLiteral("publishSearchSelectField"));
}

// Width is no parameter here; kWidth is passed so that every place input is 300 wide.
PublishLocationField::PublishLocationField(Params params, QWidget* parent)
    : SearchSelectField(publishSearchSelectParams(params.selected, i18n(kPublishLocationLabelKey),
                                                  i18n(kPublishLocationHintKey), params.listHeight, params.labelWidth,
                                                  kWidth, std::move(params.onClear), std::move(params.onSelected),
                                                  std::move(params.search)),
                        parent)
{
    setObjectName(QStringLiteral("publishLocationField"));
}

} // namespace mofan
