// Saving a pending-publish record's changed form values through its
// publisher, against the loopback server: the body of each platform, the log
// line, and what a refused or broken reply gives.
#include "publishing/services/platform_publisher.h"
#include "publishing/services/publish_record_requests.h"

#include "core/api/service_error.h"
#include "records/json.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/udp_log_listener.h"
#include "workspace/models/view_entity.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

// R is the entity type of one platform. Only the id is set and the rest keeps its defaults, so a
// record written to JSON and read back can be compared with the one it came from.
template <class R>
PublishRecord requestsRecord()
{
    R record;
    record.id = QStringLiteral("R");
    return PublishRecord(record);
}

// Keeps the order in which the keys were written, and keeps null values as entries. A key set to
// null and a key that is missing are different inputs for the bodies below.
OrderedMap<QString, Json> requestsForm(const Json& object)
{
    OrderedMap<QString, Json> form;
    for (const auto& [key, value] : object.items())
        form.insert(QString::fromStdString(key), value);
    return form;
}

// Visits whichever platform entity the record holds and writes it as JSON, giving the data a
// server would send back for an unchanged record.
Json requestsReplyOf(const PublishRecord& record)
{
    return record.visit([](const auto& r) { return r.toJson(); });
}

// The tests go through a publisher made from a record, and see the result in three places: the
// body the loopback server received, the record or failure given back, and the log lines caught by
// logs_.
class PublishRecordRequestsTest : public ::testing::Test, protected test::ApiEnv {
protected:
    PublishRecordRequestsTest() { signIn(Json{{"uuid", "u1"}, {"token", "tok-1"}, {"username", "u"}}); }

    // The path is looked up by the publisher's platform and used without a check, so the platform
    // must have an entry among the record paths.
    std::string updatePathOf(const PublishRecord& record)
    {
        return publishRecordPathsOf(createPublisher(record)->platform())->update;
    }
    // The publisher is held in a local until runTask has returned, so it outlives the update that
    // runs on it.
    Result<PublishRecord> updateOutcome(const PublishRecord& record, const Json& form)
    {
        const std::unique_ptr<PlatformPublisher> publisher = createPublisher(record);
        return test::runTask(publisher->updateView(requestsForm(form)));
    }
    // Turns any failure into null, which loses the reason; a test that needs the message calls
    // updateOutcome instead.
    Nullable<PublishRecord> update(const PublishRecord& record, const Json& form)
    {
        const Result<PublishRecord> updated = updateOutcome(record, form);
        return updated.isRight() ? Nullable<PublishRecord>(updated.value()) : Nullable<PublishRecord>();
    }

    test::UdpLogListener logs_;
};

TEST_F(PublishRecordRequestsTest, EachPlatformSendsItsKeysInItsOrder)
{
    const PublishRecord bjh = requestsRecord<ViewBjhEntity>();
    const PublishRecord douyin = requestsRecord<ViewDouyinEntity>();
    const PublishRecord kuaishou = requestsRecord<ViewKuaishouEntity>();
    const PublishRecord shipinhao = requestsRecord<ViewShipinhaoEntity>();
    const PublishRecord toutiao = requestsRecord<ViewToutiaoEntity>();
    const PublishRecord xhs = requestsRecord<ViewXhsEntity>();
    const PublishRecord zhihu = requestsRecord<ViewZhihuEntity>();
    // What a platform other than Zhihu sends for an empty form: the account keys are there even
    // when the form has none, as empty texts. Zhihu sends the id alone.
    const Json accounts = Json{{"id", "R"}, {"cookie_op", ""}, {"cookie_id", ""}};
    struct Case {
        const char* name;
        PublishRecord record;
        // Holds the form's own keys, such as cookieOp and cookieID, which differ from the server's
        // keys in the body.
        Json form;
        Json body;
    };
    // Keys follow the platform's order, not the form's: topics before name in the form still gives
    // name first. A null account becomes an empty text for Xiaohongshu but stays null for Zhihu,
    // while null topics are sent as null. Keys a platform does not know are dropped, as
    // publishContent is for Douyin. Zhihu sends creationStatement as creation_declare and ignores
    // creationDeclare. A cover_type is sent for Baijiahao, Toutiao and Xiaohongshu only, and
    // Toutiao puts it before the account keys where the other two put it after.
    const std::vector<Case> cases{
        {"baijiahao empty", bjh, Json::object(), accounts},
        {"zhihu empty", zhihu, Json::object(), Json{{"id", "R"}}},
        {"baijiahao name and topics", bjh, Json{{"topics", "[]"}, {"name", "t"}},
         Json{{"id", "R"}, {"name", "t"}, {"topics", "[]"}, {"cookie_op", ""}, {"cookie_id", ""}}},
        {"xiaohongshu null account", xhs, Json{{"cookieOp", nullptr}}, accounts},
        {"xiaohongshu null topics", xhs, Json{{"topics", nullptr}},
         Json{{"id", "R"}, {"topics", nullptr}, {"cookie_op", ""}, {"cookie_id", ""}}},
        {"zhihu null account", zhihu, Json{{"cookieOp", nullptr}}, Json{{"id", "R"}, {"cookie_op", nullptr}}},
        {"douyin content", douyin, Json{{"publishContent", "x"}}, accounts},
        {"toutiao declaration", toutiao, Json{{"creationDeclare", "x"}},
         Json{{"id", "R"}, {"creation_declare", "x"}, {"cookie_op", ""}, {"cookie_id", ""}}},
        {"zhihu statement", zhihu, Json{{"creationStatement", "x"}}, Json{{"id", "R"}, {"creation_declare", "x"}}},
        {"zhihu declaration", zhihu, Json{{"creationDeclare", "x"}}, Json{{"id", "R"}}},
        {"kuaishou event", kuaishou, Json{{"event", "x"}},
         Json{{"id", "R"}, {"cookie_op", ""}, {"cookie_id", ""}, {"event", "x"}}},
        {"baijiahao cover type", bjh, Json{{"cover_type", 1}},
         Json{{"id", "R"}, {"cookie_op", ""}, {"cookie_id", ""}, {"cover_type", 1}}},
        {"toutiao cover type", toutiao, Json{{"cover_type", 1}},
         Json{{"id", "R"}, {"cover_type", 1}, {"cookie_op", ""}, {"cookie_id", ""}}},
        {"xiaohongshu cover type", xhs, Json{{"cover_type", 1}},
         Json{{"id", "R"}, {"cookie_op", ""}, {"cookie_id", ""}, {"cover_type", 1}}},
        {"douyin cover type", douyin, Json{{"cover_type", 1}}, accounts},
        {"kuaishou cover type", kuaishou, Json{{"cover_type", 1}}, accounts},
        {"shipinhao cover type", shipinhao, Json{{"cover_type", 1}}, accounts},
        {"zhihu cover type", zhihu, Json{{"cover_type", 1}}, Json{{"id", "R"}}},
        {"douyin everything, form order reversed", douyin,
         Json{{"event", 9},
              {"allowSave", true},
              {"public", 1},
              {"extReading", "e"},
              {"collection", "c"},
              {"videoDesc", "v"},
              {"delayAt", "d"},
              {"immediatelyPublish", false},
              {"ats", "[]"},
              {"topics", "[]"},
              {"location", "l"},
              {"cookieID", "a1"},
              {"cookieOp", "add"},
              {"name", "n"}},
         Json{{"id", "R"},
              {"name", "n"},
              {"cookie_op", "add"},
              {"cookie_id", "a1"},
              {"location", "l"},
              {"topics", "[]"},
              {"ats", "[]"},
              {"immediately_publish", false},
              {"delay_at", "d"},
              {"video_desc", "v"},
              {"collection", "c"},
              {"ext_reading", "e"},
              {"public", 1},
              {"allow_save", true},
              {"event", 9}}},
    };
    for (const Case& c : cases) {
        const std::string path = updatePathOf(c.record);
        // The reply is the unchanged record, whatever the form holds. The update must therefore
        // give back this record: its result is read from the reply, not put together from the
        // form.
        server_.replyJson("POST", path, ok(requestsReplyOf(c.record)));
        const Nullable<PublishRecord> updated = update(c.record, c.form);
        // Stops here if nothing was sent, since the next line takes the last request of the list.
        ASSERT_FALSE(server_.requestsTo(path).empty()) << c.name;
        // Compared as text so that a wrong key order fails too.
        EXPECT_EQ(server_.requestsTo(path).back().json().dump(), c.body.dump()) << c.name;
        EXPECT_EQ(updated, Nullable<PublishRecord>(c.record)) << c.name;
    }
    // "coverType" is no form key of any platform.
    for (const PublishRecord& record : {bjh, douyin, kuaishou, shipinhao, toutiao, xhs}) {
        const std::string path = updatePathOf(record);
        server_.replyJson("POST", path, ok(requestsReplyOf(record)));
        (void)update(record, Json{{"coverType", 1}});
        // The spelling cover_type is what the table above uses; coverType adds nothing, so the
        // body is that of an empty form. The last request is taken because the path has already
        // had those of the table.
        EXPECT_EQ(server_.requestsTo(path).back().json().dump(), accounts.dump()) << path;
    }
    (void)update(zhihu, Json{{"coverType", 1}});
    // No new reply is set for Zhihu, as the one from its last case in the table still stands.
    EXPECT_EQ(server_.requestsTo(updatePathOf(zhihu)).back().json().dump(), (Json{{"id", "R"}}).dump());
}

TEST_F(PublishRecordRequestsTest, TheBodyIsLoggedAndABrokenReplyGivesNoneWithTheExceptionText)
{
    const PublishRecord bjh = requestsRecord<ViewBjhEntity>();
    Json lacking = requestsReplyOf(bjh);
    // The reply is still a successful one, but its record lacks a key, so the update fails while
    // reading the record and not because the server refused.
    lacking.erase("cover_type");
    server_.replyJson("POST", "/api/v1/update-bjh-view", ok(lacking));
    EXPECT_FALSE(update(bjh, Json{{"name", "标题"}}));
    // Two lines are awaited: the body, logged under the platform's name, and the exception.
    const QString lines = logs_.lines(2).join(u'\n');
    // The logged body has the same keys and order as the one sent, with the empty account keys
    // filled in.
    EXPECT_TRUE(lines.contains(QStringLiteral("【baijiahao:待发布数据更新】 {\"id\":\"R\",\"name\":\"标题\",\"cookie_op\":\"\","
                                              "\"cookie_id\":\"\"}")))
        << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("【baijiahao:待发布数据更新异常】"))) << lines.toStdString();
}

TEST_F(PublishRecordRequestsTest, ARefusedUpdateGivesTheServersReasonAndLogsNoException)
{
    const PublishRecord bjh = requestsRecord<ViewBjhEntity>();
    server_.replyJson("POST", "/api/v1/update-bjh-view", refused("不行"));
    const Result<PublishRecord> updated = updateOutcome(bjh, Json::object());
    ASSERT_TRUE(updated.isLeft());
    EXPECT_EQ(updated.failure().msg, QStringLiteral("不行")) << "the server's reason, for the user";
    // Logs go out as they are written: once the update's own line is in, an exception's would be too.
    const QString lines = logs_.lines(1).join(u'\n');
    EXPECT_FALSE(lines.contains(QStringLiteral("异常"))) << lines.toStdString();
    // The reason reaches the caller in the failure only; it is not written to the log.
    EXPECT_FALSE(lines.contains(QStringLiteral("不行"))) << lines.toStdString();
}

TEST_F(PublishRecordRequestsTest, WithoutASignedInUserNothingIsSent)
{
    // The user id is still there but the token is empty, which counts as not being signed in.
    signIn(Json{{"uuid", "u1"}, {"token", ""}, {"username", "u"}});
    const PublishRecord bjh = requestsRecord<ViewBjhEntity>();
    // Good replies are set for all three paths, so a call that did go out would not fail for want
    // of an answer.
    server_.replyJson("POST", "/api/v1/update-bjh-view", ok(requestsReplyOf(bjh)));
    server_.replyJson("POST", "/api/v1/create-bjh-view", ok(nullptr));
    server_.replyJson("POST", "/api/v1/delete-bjh-view", ok(nullptr));

    EXPECT_FALSE(update(bjh, Json{{"name", "标题"}}));
    ViewEntity document;
    document.id = QStringLiteral("doc1");
    // A true result here stands for a failure. The three calls report the missing sign-in
    // differently: the update gives a failure, seen here as null, the creation gives one as its
    // result, and the deletion throws.
    EXPECT_TRUE(test::runTask(createPublisher(bjh)->createView(document, {QStringLiteral("a1")}, nullptr)))
        << "a creation without a sign-in is a failure";
    EXPECT_THROW(test::runTask(deletePlatformRecord(QStringLiteral("baijiahao"), QStringLiteral("R"))), ServiceError);
    // Counted without a path, so a request to any address of the server would show.
    EXPECT_EQ(server_.requestCount(), 0u);
}

} // namespace
} // namespace mofan
