// The scheduled-task runner's loader of virtual humans: a fresh list holder
// loaded from the server per lookup, handing on small copies once.
#include "virtual_humans/state/task_virtual_human_loader.h"

#include "support/api_env.h"
#include "support/async.h"
#include "virtual_humans/services/virtual_human_api.h"

#include <gtest/gtest.h>

#include <optional>

using namespace mofan;
using mofan::test::pumpUntil;

namespace {

// Calls the loader with a callback and pumps events until the answer has come or had time to come.
// The callback hears the humans only while the returned Subscription is alive, so each test
// controls the lookup by how long it keeps that object. A user is signed in before each test, and
// the request carries that user's token.
class TaskVirtualHumanLoaderTest : public ::testing::Test, protected test::ApiEnv {
protected:
    void SetUp() override { signIn(Json{{"uuid", "u-1"}, {"token", "tok-parts"}}); }
};

// Compares these four fields only; one added to TaskVirtualHuman goes unchecked until it is added
// here.
bool sameRunnerHuman(const TaskVirtualHuman& a, const TaskVirtualHuman& b)
{
    return a.id == b.id && a.name == b.name && a.title == b.title && a.animation == b.animation;
}

TEST_F(TaskVirtualHumanLoaderTest, TheLoaderHandsOnTheServersVirtualHumansOnce)
{
    // The second entry has neither title nor animation; both must arrive as empty strings instead
    // of failing the load.
    server_.replyJson("GET", VirtualHumanApi::kListPath,
                      ok(Json::array({Json{{"id", "vh1"}, {"name", "小墨"}, {"title", "科技博主"},
                                           {"animation", "assets/images/lottie/ai_virtual_cover.json"}},
                                      Json{{"id", "vh2"}, {"name", "阿澄"}}})));
    std::optional<QList<TaskVirtualHuman>> heard;
    int calls = 0;
    Subscription lookup = taskVirtualHumanLoader()([&](const QList<TaskVirtualHuman>& humans) {
        heard = humans;
        ++calls;
    });
    ASSERT_TRUE(pumpUntil([&] { return heard.has_value(); }));
    ASSERT_EQ(heard->size(), 2);
    EXPECT_TRUE(sameRunnerHuman(heard->at(0), {"vh1", "小墨", "科技博主", "assets/images/lottie/ai_virtual_cover.json"}));
    EXPECT_TRUE(sameRunnerHuman(heard->at(1), {"vh2", "阿澄", "", ""}));
    EXPECT_EQ(server_.requestCount(VirtualHumanApi::kListPath), 1u);
    EXPECT_EQ(server_.requestsTo(VirtualHumanApi::kListPath).front().header("Authorization"), "tok-parts");
    // Neither the cancel nor the events still waiting may call the callback a second time.
    lookup.cancel();
    mofan::test::processPendingEvents();
    EXPECT_EQ(calls, 1);
}

TEST_F(TaskVirtualHumanLoaderTest, AFailedLoadHandsOnAnEmptyList)
{
    // The callback is called after a failure too, so whoever waits gets an answer, but cannot tell
    // it from a user without virtual humans.
    server_.replyJson("GET", VirtualHumanApi::kListPath, Json{{"code", 500}, {"data", nullptr}, {"msg", "服务繁忙"}});
    std::optional<QList<TaskVirtualHuman>> heard;
    Subscription lookup = taskVirtualHumanLoader()([&](const QList<TaskVirtualHuman>& humans) { heard = humans; });
    ASSERT_TRUE(pumpUntil([&] { return heard.has_value(); }));
    EXPECT_TRUE(heard->isEmpty());
}

TEST_F(TaskVirtualHumanLoaderTest, ALookupDroppedBeforeTheAnswerHearsNothing)
{
    server_.replyJson("GET", VirtualHumanApi::kListPath, ok(Json::array({Json{{"id", "vh1"}, {"name", "小墨"}}})));
    bool heard = false;
    {
        // The inner scope destroys the subscription before any event is processed, so the lookup
        // is dropped while its request goes on.
        Subscription lookup = taskVirtualHumanLoader()([&](const QList<TaskVirtualHuman>&) { heard = true; });
    }
    ASSERT_TRUE(pumpUntil([&] { return server_.requestCount(VirtualHumanApi::kListPath) == 1; }));
    // The request has arrived, but its answer may still be on the way; several rounds of events
    // give a wrong late call the chance to show.
    for (int i = 0; i < 20; ++i)
        mofan::test::processPendingEvents();
    EXPECT_FALSE(heard);
}

} // namespace
