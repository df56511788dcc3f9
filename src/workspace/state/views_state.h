#pragma once
// The views of the workspace in display order, and whether the server has
// older ones.
#include "records/record.h"
#include "workspace/models/view_entity.h"

#include <QList>

namespace mofan {

struct ViewsState {
    QList<ViewEntity> views;
    bool hasMore = true;
};
MOFAN_RECORD(ViewsState, views, hasMore)

} // namespace mofan
