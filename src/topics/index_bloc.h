#pragma once
// The one state holder of the hot-topic feature, made by the root view on
// first use and sent IndexEvent.init at once. The loading itself comes with
// the hot-topic pages; until then init changes nothing.
#include "core/state/bloc.h"
#include "topics/index_event.h"
#include "topics/index_state.h"

namespace mofan {

class IndexBloc : public Bloc<IndexEvent, IndexState> {
public:
    IndexBloc();
};

} // namespace mofan
