// The typed replies of the nine platforms' user lookups: read whole with
// their types and defaults, and Sohu's lenient reading written back.
#include "accounts/connectors/other_platform_replies.h"

#include "records/json_parse.h"
#include "records/json_read.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

// Each value reflects its key's position: flags are true at even indexes, integers equal their
// index, and texts are "t" plus the index. A field read from the wrong key therefore tends to show
// a wrong value, as with index 50 giving 50 and index 82 giving "t82".
Json neteaseDataWithEveryKey()
{
    // 41 flags, then 41 integers, then 17 texts.
    const QStringList keys = NeteaseNavData::keys();
    Json data = Json::object();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const std::string key = keys[i].toStdString();
        if (i < 41)
            data[key] = (i % 2) == 0;
        else if (i < 82)
            data[key] = i;
        else
            data[key] = "t" + std::to_string(i);
    }
    return data;
}

TEST(OtherPlatformReplies, NeteaseReadsItsNinetyNineKeysEachWithItsKind)
{
    const QStringList keys = NeteaseNavData::keys();
    // Must hold before the fixed indexes below are used. The names checked next mark the borders
    // of the three groups: 0 to 40, 41 to 81 and 82 to 98.
    ASSERT_EQ(keys.size(), 99);
    EXPECT_EQ(keys.front(), "aiOnline");
    EXPECT_EQ(keys[41], "unreadCnt");
    EXPECT_EQ(keys[82], "wemediaId");
    EXPECT_EQ(keys.back(), "newsLicenseExpireDate");

    Json reply = Json{{"code", 1}, {"msg", "ok"}, {"data", neteaseDataWithEveryKey()}};
    const NeteaseNavReply read = NeteaseNavReply::fromJson(reply);
    EXPECT_TRUE(read.data.aiOnline);
    EXPECT_FALSE(read.data.aiImgOnline);
    EXPECT_EQ(read.data.unreadCnt, 41);
    EXPECT_EQ(read.data.applyOriginalFlag, 50);
    EXPECT_EQ(read.data.ts, 81);
    EXPECT_EQ(read.data.wemediaId, "t82");
    EXPECT_EQ(read.data.newsLicenseExpireDate, "t98");

    // The four keys with defaults may be left out; code and msg too.
    Json lean = reply;
    // Two integers and two texts, which fall back to 0 and to an empty string.
    for (const char* key : {"applyOriginalFlag", "applyOriginalVideoFlag", "refuseOriginalReason",
                            "refuseOriginalVideoReason"})
        lean["data"].erase(key);
    lean.erase("code");
    lean.erase("msg");
    const NeteaseNavReply leanRead = NeteaseNavReply::fromJson(lean);
    EXPECT_EQ(leanRead.code, 0);
    EXPECT_EQ(leanRead.msg, "");
    EXPECT_EQ(leanRead.data.applyOriginalFlag, 0);
    EXPECT_EQ(leanRead.data.applyOriginalVideoFlag, 0);
    EXPECT_EQ(leanRead.data.refuseOriginalReason, "");

    // Every other key is required with its kind.
    for (const char* key : {"aiOnline", "ts", "userId"}) {
        // One key of each kind: a flag, an integer and a text. Each round starts from a fresh
        // copy, so only one key is missing at a time.
        SCOPED_TRACE(key);
        Json missing = reply;
        missing["data"].erase(key);
        EXPECT_THROW(NeteaseNavReply::fromJson(missing), JsonReadError);
    }
    Json wrongKind = reply;
    // A flag must be a real boolean; 1 is not taken as true.
    wrongKind["data"]["aiOnline"] = 1;
    EXPECT_THROW(NeteaseNavReply::fromJson(wrongKind), JsonReadError);
    // Starts again from the good reply, or the flag broken above would cause the error and the
    // text would go untested.
    wrongKind = reply;
    wrongKind["data"]["userId"] = 7;
    EXPECT_THROW(NeteaseNavReply::fromJson(wrongKind), JsonReadError);
    // code and msg have defaults, but data does not.
    EXPECT_THROW(NeteaseNavReply::fromJson(Json{{"code", 0}, {"msg", "x"}}), JsonReadError);
}

TEST(OtherPlatformReplies, DefaultsOfAcfunPinduoduoWeiboAndYidian)
{
    const Json info = Json{{"userId", 1}, {"gender", 0}, {"banana", 0}, {"followedNum", 0}, {"contentCount", "0"},
                           {"headUrl", "h"}, {"userName", "n"}, {"shareUrl", ""}};
    const AcfunInfoReply acfun = AcfunInfoReply::fromJson(Json{{"result", 0}, {"info", info}});
    EXPECT_EQ(acfun.errMsg, AcfunErrorMessage{});
    EXPECT_FALSE(acfun.isError);
    EXPECT_EQ(acfun.info.userName, "n");
    EXPECT_THROW(AcfunInfoReply::fromJson(Json{{"result", 0}}), JsonReadError) << "no info reads an empty one";

    // Every field of the page config is optional, which is why a Weibo page with a config but no
    // user gives nothing instead of an error.
    const WeiboPageConfig bare = WeiboPageConfig::fromJson(Json::object());
    EXPECT_EQ(bare.code, 0);
    EXPECT_EQ(bare.msg, "");
    EXPECT_FALSE(bare.user);

    // A null and an absent field both read as empty, yet a value of the wrong kind is still
    // refused, as the text id below shows.
    const YidianMpUser nulls = YidianMpUser::fromJson(Json{{"id", 5}, {"uid", "u"}, {"media_name", nullptr}});
    EXPECT_EQ(*nulls.id, 5);
    EXPECT_FALSE(nulls.mediaName);
    EXPECT_THROW(YidianMpUser::fromJson(Json{{"id", "5"}}), JsonReadError);

    EXPECT_THROW(PinduoduoAnchorReply::fromJson(Json::object()), JsonReadError) << "result is required";
    EXPECT_THROW(MiaopaiInfoReply::fromJson(Json{{"code", 200}, {"msg", "ok"}, {"data", Json::object()}}),
                 JsonReadError);
    // This is the reader's side of the Bilibili lookup that throws on a short -101 reply.
    EXPECT_THROW(BilibiliNavReply::fromJson(Json{{"code", -101}, {"message", "账号未登录"},
                                                 {"data", Json{{"isLogin", false}}}}),
                 JsonReadError)
        << "a logged-out reply lacks the user's fields";
}

TEST(OtherPlatformReplies, SohuReadsLenientlyAndWritesBackTheSameKeysInTheSameOrder)
{
    // Nearly every value here is off in some way: numbers with fractions, a number as a name,
    // texts where a flag or number belongs, an unknown key, and a list entry that is no object.
    const Json reply = parseJsonText(std::string_view(R"({
        "success": true, "msg": "ok", "code": "2000000",
        "data": {"innerUser": false, "total": 2.0, "data": [
            {"orgId": 12, "orgName": "个人", "isOwner": "yes", "accountInfos": [
                {"id": 99.7, "nickName": 5, "avatar": "//a.png", "showHomePage": true, "status": "x",
                 "unknown": 1}
            ], "managerUser": {"any": [1]}},
            "skipped"
        ]}})"));
    const SohuAccountListReply read = SohuAccountListReply::fromJson(reply);
    ASSERT_TRUE(read.data && read.data->data);
    ASSERT_EQ(read.data->data->size(), 1) << "an organisation that is no object is skipped";
    const SohuOrganisation& org = read.data->data->front();
    // orgId, orgName and code are kept as raw JSON values, so code stays the text "2000000" and
    // isn't turned into a number.
    EXPECT_EQ(org.orgId, Json(12));
    EXPECT_EQ(org.orgName, Json("个人"));
    EXPECT_FALSE(org.isOwner) << "a flag of another kind reads as absent";
    const SohuAccount& account = org.accountInfos->front();
    // The fraction is cut off, not rounded: 99.7 becomes 99.
    EXPECT_EQ(*account.id, 99) << "numbers are taken as integers";
    EXPECT_EQ(*account.nickName, "5") << "other single values as text";
    EXPECT_FALSE(account.status);
    EXPECT_EQ(*read.data->total, 2);
    EXPECT_EQ(read.code, Json("2000000"));

    const Json written = read.toJson();
    QStringList topKeys;
    for (auto it = written.begin(); it != written.end(); ++it)
        topKeys.append(QString::fromStdString(it.key()));
    // The input began with success and ended with data, so this order comes from the type and not
    // from the reply.
    EXPECT_EQ(topKeys, (QStringList{"data", "code", "msg", "success"}));
    const Json& writtenAccount = written["data"]["data"][0]["accountInfos"][0];
    QStringList accountKeys;
    for (auto it = writtenAccount.begin(); it != writtenAccount.end(); ++it)
        accountKeys.append(QString::fromStdString(it.key()));
    // The account had only a few known keys, but all 56 are written, the unset ones included. The
    // positions checked next mark the three runs: "avatar" at index 26 opens the second, and
    // "showHomePage" is the last.
    ASSERT_EQ(accountKeys.size(), 26 + 29 + 1);
    EXPECT_EQ(accountKeys.front(), "id");
    EXPECT_EQ(accountKeys[26], "avatar");
    EXPECT_EQ(accountKeys.back(), "showHomePage");
    EXPECT_EQ(writtenAccount["id"], Json(99));
    // The unusable "x" was read as absent and is written as null, not as the text that came in.
    EXPECT_TRUE(writtenAccount["status"].is_null());
    EXPECT_FALSE(writtenAccount.contains("unknown"));
    // managerUser has no typed fields of its own here; its content passes through unchanged.
    EXPECT_EQ(written["data"]["data"][0]["managerUser"], (Json{{"any", Json::array({1})}}));

    // What it writes reads back to the same reply, and writes the same again.
    const SohuAccountListReply again = SohuAccountListReply::fromJson(written);
    // Holds only if the nulls written for absent fields read back as absent.
    EXPECT_EQ(again, read);
    // Comparing the dumped text also fixes the order of the keys.
    EXPECT_EQ(again.toJson().dump(), written.dump());

    const SohuAccountListReply empty = SohuAccountListReply::fromJson(Json::object());
    EXPECT_FALSE(empty.data);
    EXPECT_FALSE(empty.success);
}

} // namespace
} // namespace mofan
