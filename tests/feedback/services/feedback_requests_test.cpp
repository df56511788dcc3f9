/*
 * Drives fetchFeedbacks, FeedbackItem::listOf and createFeedback against the loopback server held
 * by the fixture. A test first registers a reply for a path, then runs the request to its end with
 * runTask, and last checks the typed result or the body the server recorded. Fetching passes
 * through two stages that fail differently: an unusable reply gives an empty result, while an
 * unreadable element makes listOf throw. Sending reports one of three outcomes, depending on
 * whether the server accepts, refuses or is not reached.
 */
#include "feedback/models/feedback_item.h"
#include "feedback/services/feedback_requests.h"
#include "records/json_read.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

using test::runTask;

const char* kRequestsTestListPath = "/api/v1/get-feedbacks";
const char* kRequestsTestCreatePath = "/api/v1/create-feedback";

// The fixed creation time is in UTC, so what a row shows for it depends on the local time zone of
// the test.
Json feedbackJson(const char* id, const char* title, const char* content)
{
    return Json {{"id", id}, {"title", title}, {"content", content}, {"created_at", "2024-05-01T08:00:00Z"}};
}

class FeedbackRequestsTest : public ::testing::Test, protected test::ApiEnv {
protected:
    FeedbackRequestsTest() { signIn(Json{{"uuid", "u-1"}, {"token", "tok-feedback"}}); }
};

TEST_F(FeedbackRequestsTest, TheListBecomesRowsNumberedInTheServersOrder)
{
    // Pins local time to UTC+8, which turns 08:00Z into the expected 16:00:00 on any machine.
    test::ScopedTimeZone zone("Asia/Shanghai");
    Json third = feedbackJson("c", "第三", "内容三");
    // A missing creation time is allowed: the row is still built, with an empty time text.
    third.erase("created_at");
    server_.replyJson("GET", kRequestsTestListPath, ok(Json::array({feedbackJson("z", "一", "内容一"), feedbackJson("a", "二", "内容二"), third})));

    const auto list = runTask(fetchFeedbacks());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->total, 3);
    EXPECT_EQ(list->size, 3);
    EXPECT_EQ(list->page, 1);
    EXPECT_EQ(list->maxPage, 1);
    const QList<FeedbackItem> rows = FeedbackItem::listOf(*list);
    ASSERT_EQ(rows.size(), 3);
    // The ids z, a, c are out of alphabetical order, so sorting by id would fail here. The second
    // text is the row number, counted from 1.
    const QStringList expected[] = {{"z", "1", "一", "内容一", "2024-05-01 16:00:00"},
                                    {"a", "2", "二", "内容二", "2024-05-01 16:00:00"},
                                    {"c", "3", "第三", "内容三", ""}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(QStringList({rows[i].id, rows[i].index, rows[i].title, rows[i].content, rows[i].createdAt}),
                  expected[i]);
}

TEST_F(FeedbackRequestsTest, AnythingButAListGivesNothing)
{
    const std::pair<const char*, Json> replies[] = {
        {"data is an object", ok(Json::object())},
        {"data is null", ok(nullptr)},
        {"refused by the server", Json {{"code", 7}, {"data", Json::array()}, {"msg", "no"}}},
    };
    for (const auto& [name, reply] : replies) {
        server_.replyJson("GET", kRequestsTestListPath, reply);
        EXPECT_FALSE(runTask(fetchFeedbacks())) << name;
    }
    // Nothing is expected to listen on this port, so the request fails without a reply. It comes
    // last because the server is out of reach from here on.
    settings_->setBaseUrl(QStringLiteral("http://127.0.0.1:1"));
    EXPECT_FALSE(runTask(fetchFeedbacks())) << "unreachable";
}

TEST_F(FeedbackRequestsTest, AnElementThatIsNotAFeedbackSpoilsTheList)
{
    // One plain string, one id that is a number, and one object without a title.
    const Json bad[] = {Json("text"), Json {{"id", 5}, {"title", "t"}, {"content", "c"}},
                        Json {{"id", "5"}, {"content", "c"}}};
    for (const Json& element : bad) {
        PaginatedList list;
        // The readable element stands first, which shows that one bad neighbour is enough to lose
        // the whole list.
        list.items = {Json {{"id", "1"}, {"title", "t"}, {"content", "c"}}, element};
        EXPECT_THROW(FeedbackItem::listOf(list), JsonReadError) << jsonToText(element).toStdString();
    }
}

TEST_F(FeedbackRequestsTest, CreateSendsTitleContentAndImageKeys)
{
    FeedbackFormState form;
    // The spaces around the text must arrive unchanged, since sending does not trim.
    form.content = QStringLiteral("  内容 ");
    UploadedImageInfo image;
    image.objectKey = QStringLiteral("u1/2024/05/a.png");
    image.url = QStringLiteral("https://oss/u1/2024/05/a.png");
    form.images = {image};

    const std::pair<Json, FeedbackSendOutcome> cases[] = {
        {ok(nullptr), FeedbackSendOutcome::accepted},
        {Json {{"code", 1}, {"data", nullptr}, {"msg", "bad"}}, FeedbackSendOutcome::refused},
    };
    for (const auto& [reply, outcome] : cases) {
        server_.replyJson("POST", kRequestsTestCreatePath, reply);
        EXPECT_EQ(runTask(createFeedback(form)), outcome);
    }
    // The body comes from the last round of the loop. It carries the image's object key and leaves
    // its url out.
    EXPECT_EQ(jsonToText(server_.lastRequest().json()),
              jsonToText(Json {{"title", ""}, {"content", "  内容 "}, {"images", Json::array({"u1/2024/05/a.png"})}}))
        << "an empty title is sent, the content as typed";
    settings_->setBaseUrl(QStringLiteral("http://127.0.0.1:1"));
    EXPECT_EQ(runTask(createFeedback(form)), FeedbackSendOutcome::unreachable);
}

} // namespace
} // namespace mofan
