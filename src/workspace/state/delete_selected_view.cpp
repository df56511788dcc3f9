/*
 * Finds the first selected view and adds a delete event for it, leaving request and list change to
 * ViewListBloc.
 */
#include "workspace/state/delete_selected_view.h"

#include "workspace/state/view_list_bloc.h"

namespace mofan {

void deleteSelectedView(ViewListBloc& viewList)
{
    for (const ViewEntity& view : viewList.state().views)
        if (view.isSelected.valueOr(false)) {
            viewList.add(ViewsEventDeleteView{view});
            return;
        }
}

} // namespace mofan
