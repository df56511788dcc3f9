/*
 * Lets callers treat the two kinds of item alike, and carries them through a QVariant and back.
 */
#include "topics/models/hot_detail_item.h"

#include "topics/models/hot_sources.h"

namespace mofan {

QString hotDetailTitle(const HotDetailItem& item)
{
    // The generic lambda must compile for every alternative, so a kind added to the variant needs
    // a title, and a url for the function below.
    return std::visit([](const auto& i) { return i.title; }, item);
}

QString hotDetailUrl(const HotDetailItem& item)
{
    return std::visit([](const auto& i) { return i.url; }, item);
}

QString hotItemSourceKey(const HotDetailItem& item)
{
    const auto* hot = std::get_if<HotItem>(&item);
    // The pointer is null for a collection entry, so it is tested before the source is read.
    if (hot && hotSourceDisplayOrder().contains(hot->source))
        return hot->source;
    return hot_sources::unknown;
}

std::optional<HotDetailItem> hotDetailItemFromVariant(const QVariant& value)
{
    // The types must match exactly; a QVariant that is empty or holds a text gives nullopt rather
    // than a converted item.
    if (value.metaType() == QMetaType::fromType<HotItem>())
        return HotDetailItem(value.value<HotItem>());
    if (value.metaType() == QMetaType::fromType<HotCollectionItem>())
        return HotDetailItem(value.value<HotCollectionItem>());
    return std::nullopt;
}

QVariant hotDetailItemToVariant(const HotDetailItem& item)
{
    // Stores the inner struct, not the std::variant, because hotDetailItemFromVariant compares
    // against the struct types.
    return std::visit([](const auto& i) { return QVariant::fromValue(i); }, item);
}

} // namespace mofan
