// The poll of generated pictures against the loopback server, on a fake
// clock: what one check sends and applies, and the poller's pace and limit.
#include "instant_creation/engine/services/image_status_poller.h"

#include "core/clock/fake_clock.h"
#include "records/json_read.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/console_capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace mofan {
namespace {

using test::runTask;

constexpr const char* kImageStatusPath = "/api/v1/ai/check-image-status";

// The prompt is derived from the id, so an expected entry built with this helper matches the
// original in everything but status and address.
ImageInfo pollerImage(const QString& id, ImageStatus status, const Nullable<QString>& url = {})
{
    return ImageInfo{id, "prompt " + id, url, {}, status};
}

// The address and the error default to null, which is how the answers below say that there is
// nothing new for either.
Json pollerStatus(const std::string& id, const std::string& status, const Json& url = nullptr,
                  const Json& error = nullptr)
{
    return Json{{"image_id", id}, {"status", status}, {"image_url", url}, {"error_message", error}};
}

class ImageStatusPollerTest : public ::testing::Test, protected test::ApiEnv {
protected:
    ImageStatusPollerTest() { signIn(Json{{"uuid", "u1"}, {"token", "tok-1"}}); }

    // Sets the answer for checks to come; a test calls it again to change what the next check is
    // told.
    void replyStatuses(const Json& list)
    {
        server_.replyJson("POST", kImageStatusPath, ok(Json{{"status_list", list}}));
    }

    // Counts requests that reached the server, whatever it answered, so refused checks are
    // included.
    std::size_t checks() const { return server_.requestCount(kImageStatusPath); }

    // Shared with the pollers, so their timers move only when a test advances this clock.
    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
};

// Success and failed are final states. With nothing pending or processing, or with an empty map,
// the check returns false without a request or an update.
TEST_F(ImageStatusPollerTest, AMapWithNothingToComeAsksNothing)
{
    ImageInfoMap map;
    map.insert("a1", pollerImage("a1", ImageStatus::success, QStringLiteral("k")));
    map.insert("b2", pollerImage("b2", ImageStatus::failed));
    bool updated = false;
    EXPECT_FALSE(runTask(pollImageStatusOnce(map, "1027", [&updated](const ImageInfoMap&) { updated = true; })));
    EXPECT_FALSE(runTask(pollImageStatusOnce({}, "1027", {})));
    EXPECT_EQ(checks(), 0u);
    EXPECT_FALSE(updated);
}

TEST_F(ImageStatusPollerTest, OneCheckSendsThePicturesToComeAndAppliesTheAnswer)
{
    ImageInfoMap map;
    map.insert("a1", pollerImage("a1", ImageStatus::pending, QStringLiteral("old-key")));
    map.insert("done", pollerImage("done", ImageStatus::success, QStringLiteral("k")));
    map.insert("b2", pollerImage("b2", ImageStatus::processing));
    // The answer names an unknown id first and leaves out the finished picture, so it has to be
    // matched by id and not by position.
    replyStatuses(Json::array({pollerStatus("zz", "success", "zz-key"),
                               pollerStatus("a1", "processing"),
                               pollerStatus("b2", "success", "b2-key")}));
    std::vector<ImageInfoMap> updates;
    const bool still =
        runTask(pollImageStatusOnce(map, "1027", [&updates](const ImageInfoMap& m) { updates.push_back(m); }));

    ASSERT_EQ(checks(), 1u);
    // Only the pending and the processing picture are asked about, in map order; "done" is left
    // out.
    EXPECT_EQ(server_.lastRequest().json(), (Json{{"image_ids", {"a1", "b2"}}, {"rag_creation_id", "1027"}}));
    EXPECT_TRUE(still); // a1 is still processing
    ASSERT_EQ(updates.size(), 1u);
    ImageInfoMap expected = map;
    // A null image_url keeps the url the entry had; unknown ids are ignored.
    expected.insert("a1", pollerImage("a1", ImageStatus::processing, QStringLiteral("old-key")));
    expected.insert("b2", pollerImage("b2", ImageStatus::success, QStringLiteral("b2-key")));
    EXPECT_EQ(updates.front(), expected);
    // Applying an answer changes entries in place: the order stays a1, done, b2, and "zz" is not
    // added.
    EXPECT_EQ(updates.front().keys(), map.keys());

    // An answer that changes nothing calls no update; nothing left to come gives false.
    replyStatuses(Json::array({pollerStatus("a1", "failed", nullptr, "违规")}));
    updates.clear();
    // Starts from the state after the first check. a1 was the last picture to come, so its failure
    // ends the wait, yet the change is still handed on.
    EXPECT_FALSE(runTask(pollImageStatusOnce(expected, "1027", [&updates](const ImageInfoMap& m) { updates.push_back(m); })));
    ASSERT_EQ(updates.size(), 1u);
    // A failure adds the error text and keeps the address the entry already had.
    EXPECT_EQ(*updates.front().find("a1"),
              (ImageInfo{"a1", "prompt a1", QStringLiteral("old-key"), QStringLiteral("违规"), ImageStatus::failed}));
    replyStatuses(Json::array({pollerStatus("a1", "processing")}));
    updates.clear();
    // a1 was processing before and still is: the result stays true, but there is nothing to hand
    // on.
    EXPECT_TRUE(runTask(pollImageStatusOnce(expected, "1027", [&updates](const ImageInfoMap& m) { updates.push_back(m); })));
    EXPECT_TRUE(updates.empty());
}

TEST_F(ImageStatusPollerTest, ARefusedOrBrokenAnswerCountsAsStillToCome)
{
    ImageInfoMap map;
    map.insert("a1", pollerImage("a1", ImageStatus::pending));
    // A refusal says nothing about the pictures, so the check reports them as still to come and
    // polling can go on.
    server_.replyJson("POST", kImageStatusPath, refused("busy"));
    EXPECT_TRUE(runTask(pollImageStatusOnce(map, "1027", {})));

    test::ConsoleCapture console;
    // The reply succeeds, but its list is a text and can't be read. The error is printed and not
    // thrown to the caller, and the result is again true.
    server_.replyJson("POST", kImageStatusPath, ok(Json{{"status_list", "no list"}}));
    EXPECT_TRUE(runTask(pollImageStatusOnce(map, "1027", {})));
    bool printed = false;
    for (const auto& line : console.lines())
        printed = printed || line.text.startsWith(QStringLiteral("Poll image status error: "));
    EXPECT_TRUE(printed);
}

// Refused answers keep the picture pending, so it is the limit that ends this poll and not a
// result.
TEST_F(ImageStatusPollerTest, ChecksEveryThreeSecondsAtMostTwentyTimes)
{
    server_.replyJson("POST", kImageStatusPath, refused("busy"));
    ImageInfoMap map;
    map.insert("a1", pollerImage("a1", ImageStatus::pending));
    int done = 0;
    ImageStatusPoller poller(clock_);
    startImageStatusPolling(poller, map, "1027", {}, [&done] { ++done; });

    for (std::size_t i = 1; i <= 20; ++i) {
        // One millisecond short of the interval nothing may be sent. In round 1 the clock stands
        // at 2999 with no check, and the next step to 3000 sends the first.
        clock_->advance(2999);
        test::processPendingEvents();
        EXPECT_EQ(checks(), i - 1);
        clock_->advance(1);
        // The request travels over a real socket while the clock is fake, so the test waits for it
        // to arrive before moving time again.
        ASSERT_TRUE(server_.waitForRequestsTo(kImageStatusPath, i)) << i;
    }
    // Refused answers keep it going until its checks are used up.
    EXPECT_EQ(done, 0);
    // The twentieth check at 60000 does not end the poll by itself. The next tick, at 63000, finds
    // the checks used up, sends nothing and calls done.
    EXPECT_TRUE(poller.isRunning());
    EXPECT_EQ(poller.attempts(), 20);
    clock_->advance(3000);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(poller.isRunning());
    // Twenty more intervals show that the timer is really gone and that done is not called twice.
    clock_->advance(60000);
    test::processPendingEvents();
    EXPECT_EQ(checks(), 20u);
    EXPECT_EQ(done, 1);
}

TEST_F(ImageStatusPollerTest, EndsOnceNothingIsToComeAndHandsOnEachChange)
{
    replyStatuses(Json::array({pollerStatus("a1", "success", "k1")}));
    ImageInfoMap map;
    map.insert("a1", pollerImage("a1", ImageStatus::pending));
    std::vector<ImageInfoMap> updates;
    int done = 0;
    ImageStatusPoller poller(clock_);
    startImageStatusPolling(
        poller, map, "1027", [&updates](const ImageInfoMap& m) { updates.push_back(m); }, [&done] { ++done; });
    clock_->advance(3000);
    // Advancing the clock only starts the check; the answer arrives through the event loop, so
    // done has to be pumped for.
    ASSERT_TRUE(test::pumpUntil([&] { return done == 1; }));
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(*updates.front().find("a1"), pollerImage("a1", ImageStatus::success, QStringLiteral("k1")));
    EXPECT_FALSE(poller.isRunning());
    // Ten more intervals must bring no second check after the poll has ended.
    clock_->advance(30000);
    test::processPendingEvents();
    EXPECT_EQ(checks(), 1u);
}

TEST_F(ImageStatusPollerTest, AStoppedPollerAsksNothingMore)
{
    ImageInfoMap map;
    map.insert("a1", pollerImage("a1", ImageStatus::pending));
    int done = 0;
    {
        // Leaves its scope while still running: destroying a poller has to cancel its timer, just
        // as the explicit stop below does.
        ImageStatusPoller dropped(clock_);
        startImageStatusPolling(dropped, map, "1027", {}, [&done] { ++done; });
    }
    ImageStatusPoller poller(clock_);
    startImageStatusPolling(poller, map, "1027", {}, [&done] { ++done; });
    stopImageStatusPolling(poller);
    clock_->advance(30000);
    test::processPendingEvents();
    EXPECT_EQ(checks(), 0u);
    // Being stopped is not the same as finishing, so done is not called for either poller.
    EXPECT_EQ(done, 0);
    EXPECT_EQ(clock_->activeTimerCount(), 0u);
}

// Puts the result where the test can look for it, because the test must advance the clock while
// the task is suspended and can't simply block on it. The pointer is passed by value, so the
// coroutine holds a share of the target.
QCoro::Task<> pollerWaitInto(QCoro::Task<ImageInfoMap> task, std::shared_ptr<std::optional<ImageInfoMap>> out)
{
    ImageInfoMap map = co_await task;
    *out = std::move(map);
}

TEST_F(ImageStatusPollerTest, PollingACreationGivesTheMapAsItEnds)
{
    replyStatuses(Json::array({pollerStatus("a1", "success", "k1"), pollerStatus("b2", "failed", nullptr, "坏")}));
    ImageInfoMap map;
    map.insert("a1", pollerImage("a1", ImageStatus::pending));
    map.insert("b2", pollerImage("b2", ImageStatus::processing));
    auto result = std::make_shared<std::optional<ImageInfoMap>>();
    // The task has to be started before the clock moves. QCoro tasks run at once up to their first
    // suspension, so the poll is already waiting when the 3000 pass.
    auto waiting = pollerWaitInto(pollCreationImages(map, "1027", clock_), result);
    clock_->advance(3000);
    ASSERT_TRUE(server_.waitForRequestsTo(kImageStatusPath, 1));
    ASSERT_TRUE(test::pumpUntil([&] { return result->has_value(); }));
    ImageInfoMap expected;
    expected.insert("a1", pollerImage("a1", ImageStatus::success, QStringLiteral("k1")));
    // A failed picture ends the wait as a successful one does. Its address stays null, and the
    // error text from the answer is kept.
    expected.insert("b2", ImageInfo{"b2", "prompt b2", {}, QStringLiteral("坏"), ImageStatus::failed});
    EXPECT_EQ(**result, expected);
    EXPECT_EQ(checks(), 1u);
}

} // namespace
} // namespace mofan
