// The selected task kept for the application's run, past the page's holders.
#include "studio_tasks/state/global_task_selection_state.h"

#include "studio_tasks/services/global_task_api.h"
#include "studio_tasks/state/global_task_cubit.h"

#include "support/async.h"
#include "support/console_capture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mofan;
using namespace mofan::test;

namespace {

// Checks that the selection lives in one process-wide instance: an id set there is still found
// after a task list holder has been made, closed and destroyed, and both setting and clearing
// write a line to the console.
TEST(GlobalTaskSelectionStateTest, WritesItsLinesAndOutlivesThePagesHolders)
{
    GlobalTaskSelectionState& selection = GlobalTaskSelectionState::instance();
    // The instance is shared by all tests in the process, so a selection left by an earlier one
    // has to go first.
    selection.resetForTests();
    ConsoleCapture console;
    selection.setSelectedTaskId(QStringLiteral("t7"));
    {
        auto cubit = std::make_shared<GlobalTaskCubit>(std::make_shared<GlobalTaskApi>());
        runTask(cubit->close());
    }
    EXPECT_EQ(GlobalTaskSelectionState::instance().selectedTaskId(), QStringLiteral("t7"));
    selection.clearSelection();
    EXPECT_FALSE(selection.selectedTaskId());
    EXPECT_TRUE(console.texts().contains("GlobalTaskSelectionState: Set selected task ID to: t7"));
    EXPECT_TRUE(console.texts().contains("GlobalTaskSelectionState: Clearing selection"));
}

} // namespace
