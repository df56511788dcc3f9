// The studio tasks plugged into the studio home: the registration makes its
// "tasks" segment the studio tasks page, which opens the wizard from the
// route's extras and from the header's "创建任务", and hands the request
// back when the wizard closes.
#include "studio_tasks/register_studio_tasks.h"

#include "studio_tasks/views/global_task_manager.h"
#include "studio_tasks/views/task_creation_view.h"

#include "studio_tasks/task_test_env.h"

#include "core/launch/launch_options.h"
#include "core/registry/service_registry.h"
#include "kit/inputs/app_text_field.h"
#include "shell/composition/app_composition.h"
#include "studio/state/quick_create_task.h"
#include "studio/views/home/studio_home_env.h"
#include "studio/views/home/studio_home_page.h"
#include "studio/views/home/studio_tasks_segment.h"

using namespace mofan;
using namespace mofan::test;

namespace {

// Runs the real registration on a registry of its own and gives the resulting segment to the home
// environment. A test then opens the home with route extras and follows the request between the
// home and the tasks page.
class RegisterStudioTasksTest : public StudioHomeEnv {
protected:
    void SetUp() override
    {
        StudioHomeEnv::SetUp();
        // The tasks page gets an empty list with nothing further to load. The reply is in place
        // before a test opens the page.
        server_.replyJson("GET", kTasksPath, ok(Json{{"tasks", Json::array()}, {"has_more", false}}));
        // The composition works on registry_, so what registerStudioTasks adds can be looked up
        // there afterwards.
        AppComposition composition(registry_, Environment::unitTest, std::make_shared<LaunchOptions>());
        registerStudioTasks(composition);
        // Checked before the lookup, so that a missing registration is reported as such.
        ASSERT_TRUE(registry_.isRegistered<StudioTasksSegment>());
        // This must be set before openPage, which the tests call later, for the home to show this
        // segment.
        tasks_ = registry_.get<StudioTasksSegment>();
    }
    // Gives null while there is no home page, no tasks view, or a view of another class. The tests
    // can therefore poll it while the page is still being built.
    GlobalTaskManager* taskPage() const { return page_ ? qobject_cast<GlobalTaskManager*>(page_->tasksView()) : nullptr; }

    ServiceRegistry registry_;
};

TEST_F(RegisterStudioTasksTest, TheRoutesQuickRequestOpensTheWizardPrefilled)
{
    // The extras choose the segment and carry the request's title and description, which must
    // arrive unchanged in the wizard's fields.
    openPage(QVariantMap{{"activeSegment", "tasks"}, {"quickTaskTitle", "AI"}, {"quickTaskDescription", "AI的话题"}});
    // The wizard is not expected right after opening, so events are processed until both the page
    // and its wizard exist.
    ASSERT_TRUE(pumpUntil([this] { return taskPage() && taskPage()->creationView(); }));
    EXPECT_EQ(taskPage()->creationView()->titleField()->text(), "AI");
    EXPECT_EQ(taskPage()->creationView()->descriptionField()->text(), "AI的话题");

    taskPage()->closeTaskCreation();
    // Closing the wizard on the tasks page must also close the request held by the home. Otherwise
    // the two would disagree about whether a wizard is open.
    EXPECT_FALSE(page_->quickTask()->value().showDialog) << "the home's request is closed";
    EXPECT_FALSE(taskPage()->creationView());
}

TEST_F(RegisterStudioTasksTest, TheHeadersCreateTaskOpensABlankWizardWhileThePageShows)
{
    openPage(QVariantMap{{"activeSegment", "tasks"}});
    ASSERT_TRUE(pumpUntil([this] { return taskPage() != nullptr; }));
    // Without a request in the extras the page shows no wizard, so the one found later comes from
    // the value set next.
    EXPECT_FALSE(taskPage()->creationView());
    // The request is set on the home's controller directly instead of by a click on the header.
    // The page is already showing, so it must react to the change and not just read the value when
    // it is created.
    page_->quickTask()->setValue(QuickCreateTaskData::open());
    ASSERT_TRUE(pumpUntil([this] { return taskPage()->creationView() != nullptr; }));
    EXPECT_EQ(taskPage()->creationView()->titleField()->text(), "");
}

} // namespace
