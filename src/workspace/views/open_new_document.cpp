/*
 * Changes the page first, then queues a create event on the view list; without a main frame or
 * list only the page change happens.
 */
#include "workspace/views/open_new_document.h"

#include "shell/main_frame/main_frame.h"
#include "shell/router/app_routes.h"
#include "shell/router/navigation.h"
#include "workspace/state/view_list_bloc.h"

namespace mofan {

void openNewDocument(const QWidget* context, Nullable<QString> viewType)
{
    // Read before navigating: the page change may rebuild the context.
    MainFrame* frame = MainFrame::of(context);
    // Holding a shared pointer keeps the list alive across the page change.
    std::shared_ptr<ViewListBloc> viewList = frame ? frame->holders().read<ViewListBloc>() : nullptr;
    goToPage(routes::creationII);
    if (viewList) {
        ViewsEventCreateView event;
        event.viewType = std::move(viewType);
        viewList->add(std::move(event));
    }
}

} // namespace mofan
