#pragma once
// The creation page's publishing state holder, made by the page and sent its
// initial event at once. Publishing fills in its work; for now the initial
// event changes nothing.
#include "core/state/bloc.h"
#include "publishing/state/publish_ii_event.h"
#include "publishing/state/publish_ii_state.h"

namespace mofan {

class PublishIIBloc : public Bloc<PublishIIEvent, PublishIIState> {
public:
    PublishIIBloc();
};

} // namespace mofan
