// What the publishing engines build and read besides the pending-publish
// records: the publish task with its covers, the upload permit, the job.
#include "publishing/models/platform_publish_task.h"
#include "publishing/models/publish_job.h"
#include "publishing/models/xhs_upload_node.h"

#include "records/json_read.h"

#include <gtest/gtest.h>

#include <string>

using namespace mofan;

namespace {

// A complete permit that tests copy and then damage one key at a time. It also holds width, height
// and mimeType, which the reader has to leave alone.
Json xhsPermitJson()
{
    return Json{
        {"fileIds", Json::array({"f-1", "f-2"})},
        {"token", "permit-token-secret"},
        {"expireTime", 1700000000},
        {"qos", 1},
        {"cloudType", 4},
        {"uploadAddr", "ros-upload.example.com"},
        {"bucket", "bucket-1"},
        {"region", "cn-east"},
        {"uploadId", 99},
        {"width", 640},
        {"height", 480},
        {"mimeType", "image/png"},
    };
}

// The keys stand in the order the writer uses and absent ids are spelled out as null, so the dump
// of this sample can be compared directly with what is written back.
Json publishJobJson()
{
    return Json{
        {"id", "job-1"},
        {"status", "pending"},
        {"zhihu_view_id", "z-1"},
        {"xhs_view_id", nullptr},
        {"toutiao_view_id", "t-1"},
        {"shipinhao_view_id", nullptr},
        {"douyin_view_id", nullptr},
        {"kuaishou_view_id", nullptr},
        {"bjh_view_id", "b-1"},
        {"completed_at", nullptr},
        {"publish_data", "{}"},
        {"selected", true},
    };
}

} // namespace

TEST(XhsUploadNodeJson, ReadsThePermitAndLeavesSizeAndTypeToTheEngine)
{
    const XhsUploadNode node = XhsUploadNode::fromJson(xhsPermitJson());
    EXPECT_EQ(node.fileIds, QStringList({QStringLiteral("f-1"), QStringLiteral("f-2")}));
    EXPECT_EQ(node.token.value(), QStringLiteral("permit-token-secret"));
    EXPECT_EQ(node.expireTime, 1700000000);
    EXPECT_EQ(node.uploadId, 99);
    // The sample does contain a size and a type, so empty values here show that the reader skips
    // them, not that they were missing.
    EXPECT_FALSE(node.width);
    EXPECT_FALSE(node.height);
    EXPECT_FALSE(node.mimeType);

    // The size and the type are filled in on a copy, so that the printed form shows them next to
    // the fields that were read. The token must appear only as asterisks.
    XhsUploadNode sized = node;
    sized.width = 640;
    sized.height = 480;
    sized.mimeType = QStringLiteral("image/png");
    EXPECT_EQ(toString(sized),
              QStringLiteral("XhsUploadNode(fileIds: [f-1, f-2], token: ******, expireTime: 1700000000, qos: 1, "
                             "cloudType: 4, uploadAddr: ros-upload.example.com, bucket: bucket-1, region: cn-east, "
                             "uploadId: 99, width: 640, height: 480, mimeType: image/png)"));
}

TEST(XhsUploadNodeJson, AMissingOrMistypedKeyFailsTheRead)
{
    struct Case {
        const char* key;
        Json value;
    };
    // Integers are strict in this record: 2.0 and 1e3 are whole numbers but are stored as floating
    // point, so they are refused just like 1.5. A boolean does not pass as a number either, and
    // the elements of fileIds are checked one by one.
    const Case cases[] = {
        {"expireTime", 2.0},  {"expireTime", 1e3},          {"expireTime", "1"},  {"qos", true},
        {"cloudType", 1.5},   {"uploadId", nullptr},        {"token", 5},         {"bucket", nullptr},
        {"fileIds", "f-1"},   {"fileIds", Json::array({"f-1", 2})}, {"fileIds", Json::array({nullptr})},
        {"region", Json::object()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value.dump());
        // Starts from a fresh valid permit each time, so the changed key is the only possible
        // reason for the failure.
        Json json = xhsPermitJson();
        json[c.key] = c.value;
        EXPECT_THROW(XhsUploadNode::fromJson(json), JsonReadError);
    }
    // These are the nine keys the reader demands. The sample's other three, width, height and
    // mimeType, are left out because it does not read them.
    for (const char* key : {"fileIds", "token", "expireTime", "qos", "cloudType", "uploadAddr", "bucket", "region",
                            "uploadId"}) {
        Json json = xhsPermitJson();
        json.erase(key);
        EXPECT_THROW(XhsUploadNode::fromJson(json), JsonReadError) << key;
    }
    // Values of the wrong kind show more than missing ones would: a reader that looked at these
    // keys at all could fail on them.
    Json bare = xhsPermitJson();
    bare["width"] = "wide";
    bare["mimeType"] = 3;
    EXPECT_NO_THROW(XhsUploadNode::fromJson(bare)) << "size and type are not read";
}

TEST(PlatformPublishTaskJson, TwentyFourKeysInOrderWithCoversThroughTheirOwnWriter)
{
    PlatformPublishTask task;
    task.taskId = QStringLiteral("acc-1");
    task.title = QStringLiteral("标题");
    // One cover is a local path and the other a web address. Both go into pathOrUrl, and their
    // unset sizes are written as null.
    task.covers = QList<PublishImage>{{QStringLiteral("/tmp/a.png"), {}, {}},
                                      {QStringLiteral("https://img.example.com/b.png"), {}, {}}};
    task.verticalCover = QStringLiteral("/tmp/a.png");
    task.content = QStringLiteral("<p>正文</p>");
    task.publishTime = 1717200000;

    // Comparing dumps also compares the order of the keys, so a key moved in the writer fails this
    // check even when its value is right.
    const Json expected = Json::parse(R"({"taskId":"acc-1","pubType":1,"title":"标题","subTitle":null,)"
                                      R"("covers":[{"pathOrUrl":"/tmp/a.png","width":null,"height":null},)"
                                      R"({"pathOrUrl":"https://img.example.com/b.png","width":null,"height":null}],)"
                                      R"("verticalCover":"/tmp/a.png","verticalCoverWidth":null,)"
                                      R"("verticalCoverHeight":null,"content":"<p>正文</p>","desc":null,)"
                                      R"("original":null,"originalAuthorName":null,"originalUrl":null,)"
                                      R"("categoryName":null,"activityId":null,"titleBeautify":null,)"
                                      R"("generateVideo":null,"isAigc":null,"reward":null,"selfRecommend":null,)"
                                      R"("fansAttention":null,"attentionPrecent":null,"kingMang":null,)"
                                      R"("publishTime":1717200000})");
    EXPECT_EQ(task.toJson().dump(), expected.dump());
    EXPECT_EQ(task.toJson().size(), 24u);

    // A task with nothing set still writes pubType 1 and publishTime 0, while unset covers and
    // content become null. The covers are not turned into an empty list.
    const PlatformPublishTask bare;
    const Json written = bare.toJson();
    EXPECT_EQ(written["pubType"].dump(), "1");
    EXPECT_EQ(written["publishTime"].dump(), "0");
    EXPECT_TRUE(written["covers"].is_null());
    EXPECT_TRUE(written["content"].is_null());
}

TEST(PublishJobJson, ReadsWithoutDefaultsAndWritesTwelveKeys)
{
    const PublishJob job = PublishJob::fromJson(publishJobJson());
    EXPECT_EQ(job.id, QStringLiteral("job-1"));
    EXPECT_EQ(job.selected, Nullable<bool>(true));
    EXPECT_EQ(job.toJson().dump(), publishJobJson().dump());

    Json unselected = publishJobJson();
    // Two optional keys are removed: the flag must come back as null rather than as the false a
    // new job starts with, and the writer must still list all twelve keys.
    unselected.erase("selected");
    unselected.erase("bjh_view_id");
    const Json written = PublishJob::fromJson(unselected).toJson();
    EXPECT_TRUE(written["selected"].is_null()) << "not false";
    EXPECT_TRUE(written["bjh_view_id"].is_null());
    EXPECT_EQ(written.size(), 12u);

    EXPECT_EQ(PublishJob{}.selected, Nullable<bool>(false)) << "a job made here starts unselected";

    struct Case {
        const char* key;
        Json value;
    };
    // A null id is refused like a number, since the id is required. The platform id may be null
    // but not a number.
    const Case refused[] = {{"id", 5}, {"id", nullptr}, {"status", Json::array()}, {"bjh_view_id", 3}};
    for (const auto& c : refused) {
        Json json = publishJobJson();
        json[c.key] = c.value;
        EXPECT_THROW(PublishJob::fromJson(json), JsonReadError) << c.key << " " << c.value.dump();
    }
    // A missing id is tested on its own, because the cases above only replace values and leave the
    // key in place.
    Json noId = publishJobJson();
    noId.erase("id");
    EXPECT_THROW(PublishJob::fromJson(noId), JsonReadError);
}
