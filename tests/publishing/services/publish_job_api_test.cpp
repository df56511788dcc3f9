// Creating a publish run's job on the server: the body it sends and the job
// it gives back.
#include "publishing/services/publish_job_api.h"

#include "support/api_env.h"
#include "workspace/models/view_entity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mofan;

namespace {

// Every test signs in first, because the request carries the user's token in its Authorization
// header.
class PublishJobApiTest : public ::testing::Test, protected test::ApiEnv {
protected:
    void SetUp() override { signIn(Json{{"uuid", "u-publish"}, {"username", "作者"}, {"token", "tok-publish"}}); }

    // Only the type and the address vary, as the cover is chosen by these two; the other fields
    // are fixed fillers.
    static ViewMedia publishJobMedia(const char* type, const char* url)
    {
        return ViewMedia{"m", "ws-1", "uuid", "v-1", type, url, "", 0};
    }

    // The list may be null as well as empty, and the tests pass both.
    static ViewEntity publishJobView(Nullable<QList<ViewMedia>> media)
    {
        ViewEntity view;
        view.id = QStringLiteral("v-1");
        view.name = QStringLiteral("春日游记");
        view.viewMedia = std::move(media);
        return view;
    }

    // A job with one platform's record id set and the others null. It has no "selected" key, which
    // the check for null in the first test depends on.
    static Json createdJob()
    {
        return Json{{"id", "job-7"},           {"status", "pending"},     {"zhihu_view_id", "z-1"},
                    {"xhs_view_id", nullptr},  {"toutiao_view_id", nullptr}, {"shipinhao_view_id", nullptr},
                    {"douyin_view_id", nullptr}, {"kuaishou_view_id", nullptr}, {"bjh_view_id", nullptr},
                    {"completed_at", nullptr}, {"publish_data", nullptr}};
    }

    const std::string kCreateJob = PublishJobApi::kCreatePath;
};

} // namespace

TEST_F(PublishJobApiTest, PostsTheDocumentWithItsFirstImageAsCover)
{
    struct Case {
        const char* name;
        Nullable<QList<ViewMedia>> media;
        const char* cover;
    };
    // The cover is the first item of type image, not the first item: in the last case the video is
    // passed over and a.png is taken before b.png. With null media, an empty list or only a video,
    // the cover is sent as an empty text, not left out.
    const std::vector<Case> cases{
        {"no media", {}, ""},
        {"empty media", QList<ViewMedia>{}, ""},
        {"no image", QList<ViewMedia>{publishJobMedia("video", "https://v/1.mp4")}, ""},
        {"first image",
         QList<ViewMedia>{publishJobMedia("video", "https://v/1.mp4"), publishJobMedia("image", "https://i/a.png"),
                          publishJobMedia("image", "https://i/b.png")},
         "https://i/a.png"},
    };
    server_.replyJson("POST", kCreateJob, ok(createdJob()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the requests of earlier cases would add up, and the count of one below
        // would fail from the second case on.
        server_.clearRequests();
        const Result<PublishJob> job = test::runTask(PublishJobApi().createJob(publishJobView(c.media)));
        ASSERT_TRUE(job.isRight());
        EXPECT_EQ(job.value().id, QStringLiteral("job-7"));
        EXPECT_TRUE(job.value().toJson()["selected"].is_null()) << "a reply without it gives null, not false";

        ASSERT_EQ(server_.requestCount(kCreateJob), 1u);
        const auto request = server_.lastRequest();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.header("Authorization"), "tok-publish");
        // The bodies are compared as text, so the order of the keys is checked along with their
        // values.
        EXPECT_EQ(request.json().dump(), (Json{{"view_id", "v-1"}, {"title", "春日游记"}, {"cover", c.cover}}).dump());
    }
}

TEST_F(PublishJobApiTest, ARefusalOrDataThatIsNoJobIsAFailure)
{
    server_.replyJson("POST", kCreateJob, refused("文档不存在"));
    const Result<PublishJob> refusal = test::runTask(PublishJobApi().createJob(publishJobView({})));
    ASSERT_TRUE(refusal.isLeft());
    EXPECT_EQ(refusal.failure().msg, QStringLiteral("文档不存在"));

    // Each of these comes in a successful reply, so the failure arises from reading the data:
    // null, an object without an id, and an id that is the number 7 instead of a text. They give
    // an internal error, unlike the refusal above, which passes on the server's own message.
    for (const Json& data : {Json(nullptr), Json{{"status", "pending"}}, Json{{"id", 7}, {"status", "pending"}}}) {
        server_.replyJson("POST", kCreateJob, ok(data));
        const Result<PublishJob> job = test::runTask(PublishJobApi().createJob(publishJobView({})));
        ASSERT_TRUE(job.isLeft()) << data.dump();
        EXPECT_EQ(job.failure().errorCode(), ErrorCode::Internal);
    }
}
