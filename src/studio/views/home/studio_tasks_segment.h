#pragma once
// The "tasks" segment of the studio home, named here and made by the studio
// tasks, which register their implementation in the run's registry; without
// one the home shows an empty stand-in. The view it makes follows the
// controller's requests to open the task creation and calls `onHandled` once
// it has opened one (the home then closes the request).
#include <QWidget>

#include <functional>
#include <memory>

namespace mofan {

class AIStudioCubit;
class QuickCreateTaskController;

struct StudioTasksSegmentContext {
    std::shared_ptr<AIStudioCubit> cubit;
    std::shared_ptr<QuickCreateTaskController> quickTask;
    std::function<void()> onHandled;
};

class StudioTasksSegment {
public:
    virtual ~StudioTasksSegment() = default;
    // A new view for one visit of the segment, owned by `parent`.
    virtual QWidget* makeTasksView(const StudioTasksSegmentContext& context, QWidget* parent) = 0;
};

} // namespace mofan
