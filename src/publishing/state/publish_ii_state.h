#pragma once
// What the creation page needs of the publishing state: whether the publish
// view is asked for and the data it shows. The rest of the state comes with
// publishing.
#include "records/json.h"
#include "records/record.h"

namespace mofan {

struct PublishIIState {
    bool showPublishView = false;
    Json publishData;
};
MOFAN_RECORD(PublishIIState, showPublishView, publishData)

} // namespace mofan
