#pragma once
// Events of ViewListBloc that the main frame and the creation page send.
#include "records/json.h"
#include "records/ordered_map.h"
#include "records/record.h"
#include "workspace/models/view_entity.h"

#include <variant>

namespace mofan {

struct ViewsEventInitial {};
MOFAN_RECORD_NAMED(ViewsEventInitial, "ViewsEvent.initial")

struct ViewsEventDeleteView {
    ViewEntity viewEntity;
};
MOFAN_RECORD_NAMED(ViewsEventDeleteView, "ViewsEvent.deleteView", viewEntity)

struct ViewsEventUpdateView {
    ViewEntity viewEntity;
    Json data;
};
MOFAN_RECORD_NAMED(ViewsEventUpdateView, "ViewsEvent.updateView", viewEntity, data)

using ViewsEvent = std::variant<ViewsEventInitial, ViewsEventDeleteView, ViewsEventUpdateView>;

} // namespace mofan
