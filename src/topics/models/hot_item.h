#pragma once
// One entry of a source's hot list. Every source has items of the same five
// fields; `source` is the key of the list the item was read from, which the
// views go by (the row layout of the list page, the source of a saved item).
#include "records/json.h"
#include "records/record.h"

#include <QMetaType>
#include <QString>

#include <cstdint>

namespace mofan {

struct HotItem {
    QString id;
    QString title;
    QString url;
    std::int64_t hotValue = 0;
    QString cover;
    QString source;
};
MOFAN_RECORD(HotItem, id, title, url, hotValue, cover, source)

// One element of a source's "data"."items". Absent or null members take ""
// or 0; a member of the wrong kind ("id" as a number, a fractional or textual
// "hot_value") throws JsonReadError. Every source but netease may carry
// "label" and "label_desc", which must then be texts; netease's are ignored.
HotItem hotItemFromJson(const QString& source, const Json& json);

} // namespace mofan

Q_DECLARE_METATYPE(mofan::HotItem)
