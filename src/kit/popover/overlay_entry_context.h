#pragma once
// One entry of the popover overlay as it prints in logs. `popoverState`
// stands for an optional setting of the popover view that no popover sets,
// so it is always absent.
#include "records/record.h"

#include <QString>

namespace mofan {

struct OverlayEntryContext {
    QString id;
    bool asBarrier = false;
    Nullable<QString> popoverState;
};
MOFAN_RECORD(OverlayEntryContext, id, asBarrier, popoverState)

} // namespace mofan
