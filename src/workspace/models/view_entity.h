#pragma once
// One document view of a workspace (an article or a video post). The main
// frame only needs the id, the name and the selection mark; the record's
// other fields and its JSON form come with the view list.
#include "records/maybe.h"
#include "records/record.h"

#include <QString>

namespace mofan {

struct ViewEntity {
    QString id;
    QString name;
    Nullable<bool> isSelected;
};
MOFAN_RECORD(ViewEntity, id, name, isSelected)

} // namespace mofan
