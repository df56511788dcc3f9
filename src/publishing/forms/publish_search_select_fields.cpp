#include "publishing/forms/publish_search_select_fields.h"

#include "kit/i18n/localization.h"

namespace mofan {

namespace {
const char* const kPublishEventLabelKey = "platform.publish.general.event";
const char* const kPublishEventHintKey = "platform.publish.general.eventSelect";
const char* const kPublishLocationLabelKey = "platform.publish.general.location";
const char* const kPublishLocationHintKey = "platform.publish.general.locationSelect";

QCoro::Task<QList<DropdownItemModel>> copyFoundItems(PublishItemSearch search, QString text)
{
    QList<DropdownItemModel> copies;
    if (!search)
        co_return copies;
    const QList<DropdownItemModel> found = co_await search(text);
    for (const DropdownItemModel& item : found)
        copies.append(DropdownItemModel {item.id, item.label, item.data});
    co_return copies;
}

QList<DropdownItemModel> copiedSelection(const QList<DropdownItemModel>& selected)
{
    QList<DropdownItemModel> copies;
    for (const DropdownItemModel& item : selected)
        copies.append(DropdownItemModel {item.id, item.label, item.data});
    return copies;
}

SearchSelectField::Params publishSearchSelectParams(const QList<DropdownItemModel>& selected, QString label,
                                                    QString hint, int listHeight, int labelWidth, int width,
                                                    std::function<void()> onClear, PublishItemSelected onSelected,
                                                    PublishItemSearch search)
{
    return {.initialSelection = copiedSelection(selected),
            .label = std::move(label),
            .labelWidth = labelWidth,
            .hint = std::move(hint),
            .fieldWidth = width,
            .maxListHeight = listHeight,
            .onSearch = publishItemSearchAdapter(std::move(search)),
            .onSelected = std::move(onSelected),
            .onClear = std::move(onClear)};
}
} // namespace

SearchSelectField::Search publishItemSearchAdapter(PublishItemSearch search)
{
    return [search = std::move(search)](QString text) { return copyFoundItems(search, std::move(text)); };
}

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
