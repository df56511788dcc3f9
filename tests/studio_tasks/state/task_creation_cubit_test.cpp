// The creation wizard's state against the loopback server: the studios'
// pages with the first preselected, a failed studio load, the request it
// hands to the task list's create, and a failed create given back as its
// text with the entries kept.
#include "studio_tasks/state/task_creation_cubit.h"

#include "studio_tasks/services/global_task_api.h"
#include "studio_tasks/state/global_task_cubit.h"

#include "studio_tasks/task_test_env.h"

#include "studio/state/ai_studio_cubit.h"
#include "studio/state/studio_cubits.h"
#include "studio/studio_services.h"

#include <vector>

using namespace mofan;
using namespace mofan::test;

namespace {

// Runs a TaskCreationCubit with a real studio holder and a real task list holder behind it, both
// talking to the scripted server. Studios are loaded first, which also fills in the selected
// studio; createTask then builds a request from the form and passes it to the onCreateTask
// callback, which forwards it to the list holder's createTask. Tests move the wizard by copying
// its state, changing the copy and emitting it.
class TaskCreationCubitTest : public StudioTestEnv {
protected:
    // The total is 30 whatever is listed, so whether another page exists is told by hasMore alone.
    static Json creationStudios(std::initializer_list<const char*> ids, bool hasMore, int page = 0)
    {
        Json list = Json::array();
        for (const char* id : ids)
            list.push_back(studioJson(id, std::string("工作室") + id));
        return ok(Json{{"studios", list}, {"total_count", 30}, {"current_page", page}, {"has_more", hasMore}});
    }
    std::shared_ptr<TaskCreationCubit> makeCreation()
    {
        auto creation = std::make_shared<TaskCreationCubit>(
            TaskCreationCubitParams{.studioCubit = studioCubit_,
                                    .onCreateTask = [tasks = tasks_](CreateGlobalTaskRequest request) -> QCoro::Task<> {
                                        // The captured pointer is read before the first
                                        // suspension. Captures belong to the lambda object and not
                                        // to the coroutine's frame, so using them after the
                                        // co_await would need the lambda to be still alive. A
                                        // failure passes through the co_await to the wizard.
                                        auto create = tasks->createTask(std::move(request));
                                        co_await std::move(create);
                                    },
                                    .initialTitle = QStringLiteral("  春日随笔 "),
                                    .initialDescription = QStringLiteral("写一篇关于春天的随笔文章")},
            *clock_);
        // Subscribed before anything is loaded, so states_ starts with the first state a test
        // causes.
        subscription_ = creation->listen([this](const TaskCreationState& s) { states_.push_back(s); });
        return creation;
    }
    // On the studio step with the first page loaded.
    std::shared_ptr<TaskCreationCubit> onStudioStep()
    {
        server_.replyJson("GET", kStudiosPath, creationStudios({"s1", "s2"}, false));
        auto creation = makeCreation();
        // loadStudios returns an optional failure text, so no value means success.
        EXPECT_FALSE(runTask(creation->loadStudios()).has_value());
        TaskCreationState next = creation->state();
        // The step is set directly; the form already has s1, preselected by the load.
        next.currentStep = 1;
        creation->emit(next);
        return creation;
    }

    std::shared_ptr<AIStudioCubit> studioCubit_ = test::newStudioCubit();
    std::shared_ptr<GlobalTaskApi> api_ = std::make_shared<GlobalTaskApi>();
    std::shared_ptr<GlobalTaskCubit> tasks_ = std::make_shared<GlobalTaskCubit>(api_);
    std::vector<TaskCreationState> states_;
    // Kept below states_: members are destroyed in reverse order, so the subscription goes before
    // the vector its listener writes to.
    Subscription subscription_;
};

TEST_F(TaskCreationCubitTest, LoadsStudiosPageByPageWithTheFirstPreselected)
{
    server_.replyJson("GET", kStudiosPath, creationStudios({"s1", "s2"}, true));
    auto creation = makeCreation();
    EXPECT_TRUE(creation->needsStudios());
    EXPECT_FALSE(runTask(creation->loadStudios()).has_value());
    ASSERT_GE(states_.size(), 2u);
    EXPECT_TRUE(states_.front().isLoadingStudios);
    EXPECT_EQ(creation->state().studios.size(), 2);
    EXPECT_EQ(creation->state().formData.selectedStudioId, QStringLiteral("s1"));
    EXPECT_TRUE(creation->state().hasMoreStudios);
    EXPECT_FALSE(creation->state().isLoadingStudios);
    EXPECT_FALSE(creation->needsStudios());

    // Picks the second studio, so that a preselection run again by the next page would be noticed
    // as a jump back to s1.
    TaskCreationState chosen = creation->state();
    chosen.formData.selectedStudioId = QStringLiteral("s2");
    creation->emit(chosen);
    server_.replyJson("GET", kStudiosPath, creationStudios({"s3"}, false, 1));
    // Without this, front() below would still be the first state of the first load.
    states_.clear();
    EXPECT_FALSE(runTask(creation->loadStudios(true)).has_value());
    EXPECT_TRUE(states_.front().isLoadingMoreStudios);
    EXPECT_EQ(creation->state().studios.size(), 3);
    EXPECT_EQ(creation->state().formData.selectedStudioId, QStringLiteral("s2")) << "the choice stays";
    EXPECT_FALSE(creation->state().hasMoreStudios);
    // The last reply said that there is no more, so this call ends without a request and the count
    // stays at the two pages.
    runTask(creation->loadStudios(true));
    EXPECT_EQ(server_.requestCount(kStudiosPath), 2u) << "no page after the last";
}

TEST_F(TaskCreationCubitTest, CreatesTheTaskFromTheFormFiveMinutesAhead)
{
    auto creation = onStudioStep();
    server_.replyJson(
        "POST", kTasksPath,
        ok(Json{{"id", "new-1"}, {"created_at", "2026-01-02T03:04:05Z"}, {"updated_at", "2026-01-02T03:04:05Z"}}));
    // Read from the same clock the wizard was given, so the scheduled time can be compared
    // exactly.
    const QDateTime pressed = clock_->now();
    states_.clear();
    EXPECT_FALSE(runTask(creation->createTask()).has_value());
    // One state with isCreating set and one with it cleared; nothing else is emitted on the way.
    ASSERT_EQ(states_.size(), 2u);
    EXPECT_TRUE(states_.front().isCreating);
    EXPECT_FALSE(creation->state().isCreating);
    const Json body = Json::parse(server_.lastRequest().body);
    EXPECT_EQ(body.at("title"), "  春日随笔 ") << "untrimmed";
    EXPECT_EQ(body.at("assigned_studio_id"), "s1");
    // Five minutes after the press, written in UTC with milliseconds: a press at 10:00:00.000 UTC
    // gives 10:05:00.000.
    EXPECT_EQ(body.at("scheduled_time"), pressed.addSecs(300).toUTC().toString(Qt::ISODateWithMs).toStdString());
    // Neither this nor the priority was set by the test; they are the form's defaults.
    EXPECT_EQ(body.at("is_primary_model"), false);
    EXPECT_EQ(body.at("priority"), "medium");
}

TEST_F(TaskCreationCubitTest, AFailedCreateComesBackAsItsTextWithTheEntriesKept)
{
    auto creation = onStudioStep();
    server_.replyJson("POST", kTasksPath, refused("积分不足"));
    const std::optional<QString> failure = runTask(creation->createTask());
    ASSERT_TRUE(failure.has_value());
    // The text holds both layers, the wrapper's wording and the server's own message.
    EXPECT_TRUE(failure->contains("创建全局任务失败")) << failure->toStdString();
    EXPECT_TRUE(failure->contains("积分不足"));
    EXPECT_FALSE(creation->state().isCreating);
    EXPECT_EQ(creation->state().currentStep, 1);
    EXPECT_EQ(creation->state().formData.selectedStudioId, QStringLiteral("s1"));
    // The request went through this holder, yet it shows neither an item nor an error: the failure
    // is the wizard's to show.
    EXPECT_TRUE(tasks_->state().items.isEmpty()) << "the list holder's state is left alone";
    EXPECT_FALSE(tasks_->state().errorMessage.hasValue());
}

TEST_F(TaskCreationCubitTest, NothingIsCreatedWithoutAChosenStudio)
{
    // With no studios there is nothing to preselect, so the form reaches the second step without a
    // studio.
    server_.replyJson("GET", kStudiosPath, creationStudios({}, false));
    auto creation = makeCreation();
    runTask(creation->loadStudios());
    TaskCreationState next = creation->state();
    next.currentStep = 1;
    creation->emit(next);
    // Returns no failure text although nothing was sent, so an empty result does not by itself
    // prove that a task was created.
    EXPECT_FALSE(runTask(creation->createTask()).has_value());
    EXPECT_EQ(server_.requestCount(kTasksPath), 0u);
}

} // namespace
