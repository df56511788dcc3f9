/*
 * Finds the frame above the widget and adds a refresh event to its PointsBloc; true means the
 * event was added, not that a new balance has arrived.
 */
#include "shell/main_frame/refresh_points.h"

#include "core/account/points_bloc.h"
#include "shell/main_frame/main_frame.h"

namespace mofan {

bool refreshPoints(const QWidget* context)
{
    MainFrame* frame = MainFrame::of(context);
    if (!frame || !frame->holders().provides<PointsBloc>())
        return false;
    const std::shared_ptr<PointsBloc> points = frame->holders().read<PointsBloc>();
    if (!points)
        return false;
    points->add(UserEventRefresh{});
    return true;
}

} // namespace mofan
