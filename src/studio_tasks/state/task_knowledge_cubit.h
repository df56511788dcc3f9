#pragma once
// The knowledge page's artifacts over its own KnowledgeApi. Held by
// std::shared_ptr; a load keeps the holder alive and changes nothing once it
// is closed. A failed load keeps the artifacts already shown and stores the
// printed error ("Exception: 获取内容失败"). Of loads on their way (the
// refresh tapped again, a retry) only the newest one's answer lands.
#include "studio_tasks/state/task_knowledge_state.h"

#include "core/state/base_cubit.h"
#include "core/state/request_order.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class KnowledgeApi;

class TaskKnowledgeCubit : public BaseCubit<TaskKnowledgeState> {
public:
    TaskKnowledgeCubit();
    explicit TaskKnowledgeCubit(std::shared_ptr<KnowledgeApi> api);

    // The task set (its error cleared), then its artifacts loaded
    // (setKnowledgeTask).
    QCoro::Task<> loadForTask(QString taskId);
    // Nothing without a task; otherwise the artifacts, newest first, with
    // lastUpdated = now.
    QCoro::Task<> loadTaskKnowledge();

private:
    std::shared_ptr<KnowledgeApi> api_;
    RequestOrder loadOrder_;
};

} // namespace mofan
