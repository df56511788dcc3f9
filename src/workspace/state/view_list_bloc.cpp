#include "workspace/state/view_list_bloc.h"

namespace mofan {

ViewListBloc::ViewListBloc(UserWorkspace workspace) : Bloc(ViewsState{}), workspace_(std::move(workspace))
{
    on<ViewsEventInitial>([](const ViewsEventInitial&) {});
    on<ViewsEventDeleteView>([](const ViewsEventDeleteView&) {});
    on<ViewsEventUpdateView>([](const ViewsEventUpdateView&) {});
}

} // namespace mofan
