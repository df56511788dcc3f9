#pragma once
// What the hot detail page shows: a hot item of any source, or a saved
// collection entry. The page reads only the title and the address; the
// source key of a saved entry is not known there.
#include "topics/models/hot_collection_item.h"
#include "topics/models/hot_item.h"

#include <QVariant>

#include <optional>
#include <variant>

namespace mofan {

using HotDetailItem = std::variant<HotItem, HotCollectionItem>;

QString hotDetailTitle(const HotDetailItem& item);
QString hotDetailUrl(const HotDetailItem& item);

// The key of the source whose list the item came from; "unknown" for a
// collection entry and for an item of no known source.
QString hotItemSourceKey(const HotDetailItem& item);

// The item a route extra's value holds, if it holds one.
std::optional<HotDetailItem> hotDetailItemFromVariant(const QVariant& value);
QVariant hotDetailItemToVariant(const HotDetailItem& item);

} // namespace mofan
