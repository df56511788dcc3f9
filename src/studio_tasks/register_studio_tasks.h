#pragma once
// The studio tasks' part of the composition: the studio home's "tasks"
// segment made as the studio tasks page (GlobalTaskManager).
namespace mofan {

class AppComposition;

void registerStudioTasks(AppComposition& app);

} // namespace mofan
