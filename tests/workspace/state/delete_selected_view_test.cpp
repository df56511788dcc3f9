// The creation tools' delete: the first selected view of the list, nothing
// when none is selected.
#include "workspace/state/delete_selected_view.h"

#include "workspace/state/view_list_bloc.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

class RecordingViewList : public ViewListBloc {
public:
    RecordingViewList(QList<ViewEntity> views) : ViewListBloc(UserWorkspace{"1", "默认", "w-1", {}, {}, {}}, nullptr)
    {
        on<ViewsEventDeleteView>([this](const ViewsEventDeleteView& e) { deleted.push_back(e.viewEntity); });
        emit(ViewsState{std::move(views), false});
    }
    std::vector<ViewEntity> deleted;
};

// Fields by name: the view record has more of them than this test needs.
ViewEntity selectableView(const char* id, Nullable<bool> selected)
{
    ViewEntity v;
    v.id = QString::fromLatin1(id);
    v.isSelected = selected;
    return v;
}

} // namespace

TEST(DeleteSelectedView, DeleteTakesTheFirstSelectedView)
{
    auto list = std::make_shared<RecordingViewList>(QList<ViewEntity>{
        selectableView("1", false), selectableView("2", {}), selectableView("3", true), selectableView("4", true)});
    deleteSelectedView(*list);
    ASSERT_EQ(list->deleted.size(), 1u);
    EXPECT_EQ(list->deleted.front().id, "3");

    auto none = std::make_shared<RecordingViewList>(QList<ViewEntity>{selectableView("1", false), selectableView("2", {})});
    deleteSelectedView(*none);
    EXPECT_TRUE(none->deleted.empty()) << "no selected view: nothing is deleted";
}
