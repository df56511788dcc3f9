#pragma once
// The creation tools' delete button: the first selected view of the list is
// deleted, without a question; nothing when none is selected.
namespace mofan {

class ViewListBloc;

void deleteSelectedView(ViewListBloc& viewList);

} // namespace mofan
