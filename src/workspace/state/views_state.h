#pragma once
// The listed views of the current workspace, in display order, and whether
// the server has views older than the last one listed.
#include "workspace/models/view_entity.h"

#include "records/record.h"

#include <QList>

namespace mofan {

struct ViewsState {
    QList<ViewEntity> views;
    bool hasMore = true;
};
MOFAN_RECORD(ViewsState, views, hasMore)

} // namespace mofan
