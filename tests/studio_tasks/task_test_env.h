#pragma once
// What the studio task tests share beside the studio test environment.
#include "studio/studio_test_env.h"

#include <string>

namespace mofan::test {

inline const std::string kTasksPath = "/api/v1/ai/global-tasks/tasks";

} // namespace mofan::test
