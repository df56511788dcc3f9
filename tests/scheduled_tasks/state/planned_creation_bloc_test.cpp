// The store of planned tasks against the loopback server: month lists and
// their cache, create, update and delete changing the lists in place with a
// runner wake-up each, failures kept in the state, and requests sent one at a
// time in the order they came.
#include "scheduled_tasks/state/planned_creation_bloc.h"

#include "scheduled_tasks/scheduled_tasks_test_env.h"

#include "core/state/bloc_observer.h"
#include "support/console_capture.h"
#include "support/reply_gate.h"
#include "support/scoped_time_zone.h"

#include <atomic>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace mofan;
using namespace mofan::test;

namespace {

// Collects the errors that handlers end with, as "holder name: error", so a test can compare them
// with the message kept in the state.
struct PlannedStoreObserver : BlocObserver {
    QStringList errors;
    void onError(const QString& holderName, const QString& error) override { errors << holderName + ": " + error; }
};

const QString kMarch = QStringLiteral("2025-03");
const QString kApril = QStringLiteral("2025-04");

QStringList idsOf(const ScheduledTaskList& tasks)
{
    QStringList ids;
    for (const Ref<ScheduledTask>& task : tasks)
        ids << task->id;
    return ids;
}

// Runs a real store against the loopback server. An event goes in through add, settle waits until
// its handler is done, and the tests then read the final state; seen_ keeps the states reported on
// the way and wakes_ counts the calls to the runner.
class PlannedCreationBlocTest : public ScheduledTasksTestEnv {
protected:
    void SetUp() override
    {
        // The base must go first, since it signs the user in and the loads below would send
        // nothing without that.
        ScheduledTasksTestEnv::SetUp();
        setBlocObserver(observer_);
        bloc_ = std::make_shared<PlannedCreationBloc>([this] { ++wakes_; });
        sub_ = bloc_->listen([this](const PlannedCreationState& s) { seen_.push_back(s); });
    }
    // The observer is set globally, so it is taken away again and later tests do not report into
    // this fixture's object.
    void TearDown() override { setBlocObserver(nullptr); }

    // A running handler keeps the bloc alive: back to our one owner, every
    // handler has finished.
    void settle() { ASSERT_TRUE(pumpUntil([&] { return bloc_.use_count() == 1; })); }
    // Adds one event and waits for its handler. Tests that need several events under way at once
    // call bloc_->add directly instead.
    void add(PlannedCreationEvent event)
    {
        bloc_->add(std::move(event));
        settle();
    }
    // With both flags left null this is a plain load, which may be answered from the cache.
    void load(const QString& monthKey, Nullable<bool> force = {}, Nullable<bool> only = {})
    {
        add(PlannedCreationEventLoadTasksByMonth{monthKey, force, only});
    }

    const PlannedCreationState& state() const { return bloc_->state(); }
    QStringList shownIds() const { return idsOf(state().tasks); }
    // A month without an entry also gives an empty list here, so tests that must tell it from a
    // cached empty month ask contains as well.
    QStringList monthIds(const QString& monthKey) const { return idsOf(state().tasksByMonth.value(monthKey)); }

    static Ref<ScheduledTask> taskRef(const Json& map) { return makeRef<ScheduledTask>(ScheduledTask::fromJson(map)); }

    // March holds t-1 and t-2, April t-4.
    void replyTwoMonths()
    {
        replyMonths({{"2025-03", Json::array({plannedTaskJson("t-1"),
                                              plannedTaskJson("t-2", "2025-03-20T18:00:00.000+08:00")})},
                     {"2025-04", Json::array({plannedTaskJson("t-4", "2025-04-02T08:00:00.000+08:00")})}});
    }

    ScopedTimeZone zone_{"Asia/Shanghai"};
    std::shared_ptr<PlannedStoreObserver> observer_ = std::make_shared<PlannedStoreObserver>();
    int wakes_ = 0;
    std::shared_ptr<PlannedCreationBloc> bloc_;
    // Declared after bloc_, so it is destroyed first and the subscription ends before the store is
    // released.
    Subscription sub_;
    std::vector<PlannedCreationState> seen_;
};

TEST_F(PlannedCreationBlocTest, AMonthWithTasksIsLoadedOnceAndAnEmptyMonthAtEveryVisit)
{
    replyTwoMonths();
    load(kMarch);
    EXPECT_EQ(shownIds(), (QStringList{"t-1", "t-2"}));
    EXPECT_EQ(monthIds(kMarch), (QStringList{"t-1", "t-2"}));
    // At least two states are expected, since the loading flag has to be reported before the
    // result arrives.
    ASSERT_GE(seen_.size(), 2u);
    EXPECT_TRUE(seen_.front().isLoadingTasks);
    EXPECT_FALSE(state().isLoadingTasks);
    EXPECT_EQ(server_.lastRequest().param("month"), "2025-03");

    // May is not among the replies, so the server answers with an empty list. It gets an entry in
    // the cache but is still asked for again at the next visit.
    load(QStringLiteral("2025-05"));
    EXPECT_TRUE(state().tasks.isEmpty());
    // The lists hold references, so comparing them compares the objects themselves; a second fetch
    // would bring equal tasks but different objects.
    const ScheduledTaskList march = state().tasksByMonth.value(kMarch);
    load(kMarch);
    EXPECT_EQ(state().tasks, march) << "the very cached objects";
    load(QStringLiteral("2025-05"));
    EXPECT_EQ(server_.requestCount(kMonthTasksPath), 3u) << "March once, the empty May twice";
    EXPECT_TRUE(state().tasksByMonth.contains(QStringLiteral("2025-05")));
    EXPECT_FALSE(state().hasError);
    EXPECT_FALSE(state().isLoading);
}

TEST_F(PlannedCreationBlocTest, ForcedLoadsEmptyTheMonthsEntry)
{
    replyTwoMonths();
    load(kMarch);
    // Keeping the old references alive also means that fresh objects cannot reuse their addresses,
    // which the later comparison for inequality relies on.
    const ScheduledTaskList shown = state().tasks;

    // Both flags: only the cache entry goes, nothing is asked.
    load(kMarch, true, true);
    // The entry is emptied, not removed. Since an empty month is fetched at every visit, that is
    // enough to make the next plain load ask the server.
    EXPECT_TRUE(state().tasksByMonth.contains(kMarch));
    EXPECT_TRUE(monthIds(kMarch).isEmpty());
    EXPECT_EQ(state().tasks, shown);
    EXPECT_EQ(server_.requestCount(kMonthTasksPath), 1u);

    load(kMarch);
    EXPECT_EQ(server_.requestCount(kMonthTasksPath), 2u) << "the next plain load fetches the month";
    EXPECT_EQ(shownIds(), (QStringList{"t-1", "t-2"}));
    EXPECT_NE(state().tasks, shown) << "fresh objects";

    // Force alone empties the tasks on show first and loads again.
    seen_.clear();
    load(kMarch, true);
    EXPECT_EQ(server_.requestCount(kMonthTasksPath), 3u);
    ASSERT_FALSE(seen_.empty());
    EXPECT_TRUE(seen_.front().tasks.isEmpty());
    EXPECT_EQ(shownIds(), (QStringList{"t-1", "t-2"}));
}

TEST_F(PlannedCreationBlocTest, ChangesApplyTheServersCopyInPlaceAndWakeTheRunner)
{
    replyTwoMonths();
    load(kMarch);

    // The new task on 5 March falls between t-1 on 1 March and t-2 on 20 March, so its place at
    // the end shows that it was appended and not sorted by time.
    Json stored = plannedTaskJson("t-3", "2025-03-05T07:00:00.000+08:00", "新任务");
    server_.replyJson("POST", kCreateTaskPath, ok(stored));
    Json draft = stored;
    draft.erase("id");
    add(PlannedCreationEventCreateTask{taskRef(draft)});
    EXPECT_EQ(server_.lastRequest().json(), createTaskBody(ScheduledTask::fromJson(draft)));
    EXPECT_EQ(shownIds(), (QStringList{"t-1", "t-2", "t-3"})) << "appended, not sorted in";
    // The tasks on show and the month's cache entry are separate lists, and a change has to reach
    // both.
    EXPECT_EQ(monthIds(kMarch), (QStringList{"t-1", "t-2", "t-3"}));
    EXPECT_EQ(wakes_, 1);

    server_.replyJson("POST", taskPathOf("t-1", "/update"), ok(plannedTaskJson("t-1", "2025-03-01T10:00:00.000+08:00", "改名")));
    add(PlannedCreationEventUpdateTask{taskRef(plannedTaskJson("t-1", "2025-03-01T10:00:00.000+08:00", "改名"))});
    EXPECT_EQ(shownIds(), (QStringList{"t-1", "t-2", "t-3"}));
    // The update replaces the task where it stood in each list, so t-1 stays in front with its new
    // title.
    EXPECT_EQ(state().tasks.front()->title, "改名");
    EXPECT_EQ(state().tasksByMonth.value(kMarch).front()->title, "改名");
    EXPECT_EQ(wakes_, 2);

    // The server answers a delete without a task, so the store removes by the id from the event.
    server_.replyJson("POST", taskPathOf("t-2", "/delete"), ok(nullptr));
    add(PlannedCreationEventRemoveTask{QStringLiteral("t-2")});
    EXPECT_EQ(shownIds(), (QStringList{"t-1", "t-3"}));
    EXPECT_EQ(monthIds(kMarch), (QStringList{"t-1", "t-3"}));
    EXPECT_EQ(wakes_, 3);

    EXPECT_FALSE(state().hasError);
    EXPECT_TRUE(observer_->errors.isEmpty());
}

TEST_F(PlannedCreationBlocTest, AnUpdateThatMovesATaskMovesItBetweenCachedMonths)
{
    replyTwoMonths();
    load(kMarch);
    load(kApril);
    // April is now on show while March is just cached, so the update below concerns a task that is
    // not on the screen.
    ASSERT_EQ(shownIds(), (QStringList{"t-4"}));

    const Json moved = plannedTaskJson("t-1", "2025-04-10T09:00:00.000+08:00");
    server_.replyJson("POST", taskPathOf("t-1", "/update"), ok(moved));
    add(PlannedCreationEventUpdateTask{taskRef(moved)});
    EXPECT_EQ(monthIds(kMarch), (QStringList{"t-2"})) << "it leaves the month it was in";
    EXPECT_EQ(monthIds(kApril), (QStringList{"t-4", "t-1"})) << "and joins the cached month it moved to";
    // The list on show can thus lag behind its own cache entry: t-1 has joined the cached April
    // but is not added to the tasks shown.
    EXPECT_EQ(shownIds(), (QStringList{"t-4"})) << "only a task on show is replaced there";
    // A move touches two cached months but is one change, so the runner is woken once.
    EXPECT_EQ(wakes_, 1);
}

TEST_F(PlannedCreationBlocTest, AnAcceptedDeleteOfATaskNotOnShowIsASuccess)
{
    replyTwoMonths();
    load(kMarch);
    // After this load t-1 is in March's cache entry but not among the tasks on show.
    load(kApril);
    server_.replyJson("POST", taskPathOf("t-1", "/delete"), ok(nullptr));
    add(PlannedCreationEventRemoveTask{QStringLiteral("t-1")});
    EXPECT_FALSE(state().hasError);
    EXPECT_EQ(monthIds(kMarch), (QStringList{"t-2"}));
    EXPECT_EQ(shownIds(), (QStringList{"t-4"}));
    EXPECT_EQ(wakes_, 1);
}

// One row per refused change: message is the text expected in the state, and console holds the
// expected lines that contain "时出错".
struct ChangeFailureCase {
    const char* name;
    std::string path;
    PlannedCreationEvent event;
    const char* message;
    QStringList console;
};

TEST_F(PlannedCreationBlocTest, ARefusedChangeKeepsTheListsAndEndsTheHandlerWithItsError)
{
    replyTwoMonths();
    load(kMarch);
    const ScheduledTaskList shown = state().tasks;
    const Ref<ScheduledTask> task = taskRef(plannedTaskJson("t-1"));
    // The texts nest. The service wraps the server's reason as "Exception: 创建任务失败: 标题重复", and the
    // store puts its own "创建任务失败: " in front of that for the state. Update and delete also print a
    // console line of their own, while create prints none with that wording.
    const std::vector<ChangeFailureCase> cases = {
        {"create", kCreateTaskPath, PlannedCreationEventCreateTask{task},
         "创建任务失败: Exception: 创建任务失败: 标题重复", {}},
        {"update", taskPathOf("t-1", "/update"), PlannedCreationEventUpdateTask{task},
         "更新任务失败: Exception: 更新任务失败: 标题重复", {"更新任务时出错: Exception: 更新任务失败: 标题重复"}},
        {"delete", taskPathOf("t-1", "/delete"), PlannedCreationEventRemoveTask{QStringLiteral("t-1")},
         "删除任务失败: Exception: 删除任务失败: 标题重复", {"删除任务时出错: Exception: 删除任务失败: 标题重复"}},
    };
    for (const ChangeFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        server_.replyJson("POST", c.path, refused("标题重复"));
        // Emptied per row, so the comparison below also shows that each handler ended with exactly
        // one error.
        observer_->errors.clear();
        ConsoleCapture console;
        add(c.event);
        EXPECT_TRUE(state().hasError);
        EXPECT_EQ(state().errorMessage.valueOr(QString()), QString::fromUtf8(c.message));
        // The observer gets the state's message with one more "Exception: " in front, after the
        // name of the store.
        EXPECT_EQ(observer_->errors,
                  QStringList{QStringLiteral("PlannedCreationBloc: Exception: ") + QString::fromUtf8(c.message)});
        // Filtered because a create also prints its parameters before it is sent, and that line is
        // not the subject here.
        EXPECT_EQ(console.texts().filter(QStringLiteral("时出错")), c.console);
        EXPECT_EQ(state().tasks, shown);
        // A refused change leaves the runner alone; only an accepted one wakes it in these tests.
        EXPECT_EQ(wakes_, 0);
    }

    signOut();
    add(PlannedCreationEventCreateTask{task});
    // The signed-out error takes the same path as a refusal and replaces the message left by the
    // failed delete.
    EXPECT_EQ(state().errorMessage.valueOr(QString()), "创建任务失败: Exception: 用户未登录，无法创建任务");
}

TEST_F(PlannedCreationBlocTest, AnErrorStaysUntilClearedAndSelectionFollowsTheIds)
{
    server_.replyJson("GET", kMonthTasksPath, refused("服务繁忙"));
    load(kMarch);
    EXPECT_TRUE(state().hasError);
    EXPECT_EQ(state().errorMessage.valueOr(QString()), "加载任务失败: 服务繁忙");
    EXPECT_FALSE(state().isLoadingTasks);
    // A failed load leaves no entry behind, so the next visit asks the server again.
    EXPECT_FALSE(state().tasksByMonth.contains(kMarch));

    Json lacking = plannedTaskJson("t-2");
    lacking.erase("scheduledTime");
    replyMonths({{"2025-03", Json::array({plannedTaskJson("t-1"), lacking})},
                 {"2025-04", Json::array({plannedTaskJson("t-4", "2025-04-02T08:00:00.000+08:00")})}});
    load(kMarch);
    // The wording tells the two failures apart: "加载任务失败" comes with a refusal by the server,
    // "加载任务时出错" with an answer that could not be read.
    EXPECT_EQ(state().errorMessage.valueOr(QString()), "加载任务时出错: JSON member \"scheduledTime\" is missing");
    EXPECT_TRUE(state().tasks.isEmpty()) << "the month fails as a whole";

    load(kApril);
    EXPECT_EQ(shownIds(), (QStringList{"t-4"}));
    EXPECT_TRUE(state().hasError) << "a good load does not clear it";
    add(PlannedCreationEventClearError{});
    EXPECT_FALSE(state().hasError);
    EXPECT_TRUE(state().errorMessage.isNull());

    add(PlannedCreationEventSelectTask{QStringLiteral("t-4")});
    EXPECT_EQ(state().selectedTaskId.valueOr(QString()), "t-4");
    // An event without an id clears the selection.
    add(PlannedCreationEventSelectTask{});
    EXPECT_TRUE(state().selectedTaskId.isNull());

    add(PlannedCreationEventClearCache{});
    // Clearing the cache also empties the list on show, not just the months.
    EXPECT_TRUE(state().tasks.isEmpty());
    EXPECT_TRUE(state().tasksByMonth.isEmpty());
}

// March is left for April before its list came, and March's load fails:
// April shows no error, and the loading flag stays April's.
TEST_F(PlannedCreationBlocTest, AFailedLoadOfAMonthLeftShowsNoError)
{
    // In the first row April still needs a request after March, so the loading flag can be checked
    // between the two answers. In the second it comes from the cache and no second request
    // follows.
    const struct {
        const char* what;
        bool aprilCached;
    } cases[] = {{"April still to load", false}, {"April from the cache", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a new store so that no cached month carries over; the old subscription is
        // dropped before its store is replaced.
        sub_ = {};
        bloc_ = std::make_shared<PlannedCreationBloc>([this] { ++wakes_; });
        // The gates are shared because the server's handler keeps its own copies and waits on them
        // while the test decides when to open them.
        auto marchGate = std::make_shared<ReplyGate>();
        auto aprilGate = std::make_shared<ReplyGate>();
        // Opened beforehand in the cached row, since the preparing load of April would otherwise
        // wait for a gate that nobody opens.
        if (c.aprilCached)
            aprilGate->open();
        server_.handle("GET", kMonthTasksPath, [marchGate, aprilGate](const RecordedRequest& request) {
            if (request.param("month") == "2025-03") {
                marchGate->wait();
                return Reply::json(refused("服务繁忙"));
            }
            aprilGate->wait();
            return Reply::json(ok(Json::array({plannedTaskJson("t-4", "2025-04-02T08:00:00.000+08:00")})));
        });
        if (c.aprilCached)
            load(kApril);
        // The April load of the cached row is taken out of the count, so the wait for one request
        // below really means March's.
        server_.clearRequests();

        bloc_->add(PlannedCreationEventLoadTasksByMonth{kMarch, {}, {}});
        // March must have reached the server before April is chosen; otherwise the test would not
        // cover a load that is already under way.
        ASSERT_TRUE(server_.waitForRequestsTo(kMonthTasksPath, 1));
        bloc_->add(PlannedCreationEventLoadTasksByMonth{kApril, {}, {}});
        marchGate->open();
        if (!c.aprilCached) {
            // April is asked once March's answer has been taken.
            ASSERT_TRUE(server_.waitForRequestsTo(kMonthTasksPath, 2));
            // Lets the store take in what is pending from March's failure before the state is
            // checked.
            processPendingEvents();
            EXPECT_FALSE(state().hasError);
            EXPECT_TRUE(state().isLoadingTasks) << "April is still on its way";
            aprilGate->open();
        }
        settle();
        EXPECT_FALSE(state().hasError);
        EXPECT_TRUE(state().errorMessage.isNull());
        EXPECT_FALSE(state().isLoadingTasks);
        EXPECT_EQ(shownIds(), QStringList{"t-4"});
        // The failure is kept quiet but not forgotten: March has no entry, so coming back to it
        // would fetch it.
        EXPECT_FALSE(state().tasksByMonth.contains(kMarch));
    }
}

TEST_F(PlannedCreationBlocTest, SignedOutAMonthShowsNothingAndIsNotCached)
{
    signOut();
    load(kMarch);
    EXPECT_EQ(server_.requestCount(), 0u);
    EXPECT_TRUE(state().tasks.isEmpty());
    EXPECT_FALSE(state().isLoadingTasks);
    EXPECT_FALSE(state().hasError);
    // This differs from an empty month, which does get an entry: being signed out tells nothing
    // about the month, so nothing is stored.
    EXPECT_FALSE(state().tasksByMonth.contains(kMarch));
}

TEST_F(PlannedCreationBlocTest, ATaskMayWakeARunnerThatFails)
{
    sub_ = {};
    // Replaces the counting callback with one that throws, to run the wake-up's failure path.
    bloc_ = std::make_shared<PlannedCreationBloc>([] { throw std::runtime_error("runner gone"); });
    server_.replyJson("POST", kCreateTaskPath, ok(plannedTaskJson("t-3")));
    ConsoleCapture console;
    add(PlannedCreationEventCreateTask{taskRef(plannedTaskJson(""))});
    EXPECT_EQ(shownIds(), (QStringList{"t-3"}));
    // The task has already been created on the server when the wake-up fails, so the failure goes
    // to the console and must not turn the create into an error.
    EXPECT_FALSE(state().hasError);
    EXPECT_TRUE(console.texts().contains("通知 TaskRunnerController 刷新任务列表失败: runner gone"));
}

// Requests go one at a time: what comes while March loads waits for it.
TEST_F(PlannedCreationBlocTest, RequestsSentDuringALoadWaitForIt)
{
    std::promise<void> releaseMarch;
    // A shared future can be waited on more than once, so a second March request would pass as
    // well and be counted instead of hanging.
    const std::shared_future<void> marchReleased = releaseMarch.get_future().share();
    // Lets the server's thread go also when an assertion ends the test early.
    struct MarchRelease {
        std::promise<void>& promise;
        bool released = false;
        void release()
        {
            // Setting a promise twice throws, so the flag lets both the explicit release and the
            // destructor call this.
            if (!std::exchange(released, true))
                promise.set_value();
        }
        ~MarchRelease() { release(); }
    } march{releaseMarch};
    // Written by the server's handler and read by the others, hence atomic; the list of arrivals
    // is guarded by its own mutex.
    std::atomic<bool> marchAnswered{false};
    std::mutex arrivalsMutex;
    std::vector<std::string> arrivals;
    // Notes for each request whether March had been answered by then, which shows the order as the
    // server saw it and not just as it was recorded.
    auto arrive = [&](const std::string& what) {
        std::lock_guard lock(arrivalsMutex);
        arrivals.push_back(what + (marchAnswered ? " after March" : " during March"));
    };
    server_.handle("GET", kMonthTasksPath, [&](const RecordedRequest& request) {
        if (request.param("month") == "2025-03") {
            marchReleased.wait();
            // Set before the reply leaves, so a request sent in response to March's answer cannot
            // be marked as arriving during March.
            marchAnswered = true;
            return Reply::json(ok(Json::array({plannedTaskJson("t-1")})));
        }
        arrive("April");
        return Reply::json(ok(Json::array({plannedTaskJson("t-4", "2025-04-02T08:00:00.000+08:00")})));
    });
    server_.handle("POST", kCreateTaskPath, [&](const RecordedRequest&) {
        arrive("create");
        return Reply::json(ok(plannedTaskJson("t-3", "2025-03-05T07:00:00.000+08:00")));
    });

    bloc_->add(PlannedCreationEventLoadTasksByMonth{kMarch, {}, {}});
    // Waits until March is held at the server, so the events added below really come during its
    // load.
    ASSERT_TRUE(server_.waitForRequestsTo(kMonthTasksPath, 1));
    bloc_->add(PlannedCreationEventLoadTasksByMonth{kApril, {}, {}});
    {
        // The capture covers this one event. The line is expected as soon as add returns, without
        // events being processed first.
        ConsoleCapture console;
        bloc_->add(PlannedCreationEventLoadTasksByMonth{kMarch, {}, {}});
        EXPECT_EQ(console.texts(), QStringList{"任务加载已在进行中"});
    }
    EXPECT_TRUE(state().isLoadingTasks);
    bloc_->add(PlannedCreationEventCreateTask{taskRef(plannedTaskJson("", "2025-03-05T07:00:00.000+08:00"))});
    // Gives a request that is wrongly let through the chance to go out before the count is
    // checked.
    processPendingEvents();
    EXPECT_EQ(server_.requestCount(), 1u) << "nothing else is sent while March loads";

    march.release();
    settle();
    const auto requests = server_.requests();
    // Four loads and changes were added but three requests are sent, because the second March load
    // joins the one under way.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].target, "/api/v1/ai/tasks?month=2025-03");
    EXPECT_EQ(requests[1].target, "/api/v1/ai/tasks?month=2025-04");
    EXPECT_EQ(requests[2].target, kCreateTaskPath);
    EXPECT_EQ(arrivals, (std::vector<std::string>{"April after March", "create after March"}));

    // March was asked for last: April, ending after it, only fills its entry.
    EXPECT_EQ(shownIds(), (QStringList{"t-1", "t-3"}));
    // The created task is dated 5 March, so it joins both the March entry and the list on show.
    EXPECT_EQ(monthIds(kMarch), (QStringList{"t-1", "t-3"}));
    EXPECT_EQ(monthIds(kApril), (QStringList{"t-4"}));
    EXPECT_FALSE(state().isLoadingTasks);
    // Loading a month does not wake the runner; the single wake-up comes from the create.
    EXPECT_EQ(wakes_, 1);
}

} // namespace
