// The pending-publish records of the seven platforms as the server sends
// them: strict reads, writers in field order, printed forms.
#include "publishing/models/publish_records.h"

#include "records/json_read.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace mofan;

namespace {

// How a key of a sample record is filled: a required text, a text or none,
// a required integer, an integer or none, a required flag.
enum class PublishRecordKey { text, textOrNone, integer, integerOrNone, flag };

// One key of a sample record with its kind. Lists of these set the order of the sample's keys and
// also tell the tests which keys may be missing.
struct PublishRecordField {
    const char* key;
    PublishRecordKey kind;
};

using K = PublishRecordKey;

// Of the five kinds, only textOrNone and integerOrNone may be missing or null. The tests use this
// answer as the expected outcome of a read.
bool publishKeyRequired(K kind)
{
    return kind == K::text || kind == K::integer || kind == K::flag;
}

// A text value is built from its key, for example "name-值" for "name", so a reader that mixes up
// two text fields is noticed. Integers do not have this: required ones are all 7 and optional ones
// all 2.
Json publishSampleValue(const std::string& key, K kind)
{
    switch (kind) {
    case K::text:
    case K::textOrNone:
        return key + "-值";
    case K::integer:
        return 7;
    case K::integerOrNone:
        return 2;
    case K::flag:
        return true;
    }
    // Not reached for the five listed kinds; it gives the function a result on the path after the
    // switch.
    return nullptr;
}

// Keys are added in the order of the list, and the tests rely on the object keeping that order
// when they compare dumps.
Json publishSampleObject(const std::vector<PublishRecordField>& fields)
{
    Json object = Json::object();
    for (const auto& field : fields)
        object[field.key] = publishSampleValue(field.key, field.kind);
    return object;
}

// The bound account in the writer's own order of thirteen keys, with expire_at as null. The print
// test searches for this cookie text, so the two must stay the same.
Json boundPlatformJson()
{
    return Json{
        {"id", "p-1"},
        {"uuid", "u-1"},
        {"platform_uuid", "pu-1"},
        {"platform", "zhihu"},
        {"platform_username", "墨帆作者"},
        {"platform_avatar", "https://pic.example.com/a.png"},
        {"cookie", "c2VjcmV0LWNvb2tpZQ=="},
        {"ip_address", "1.2.3.4"},
        {"created_at", "2024-05-01T12:00:00Z"},
        {"expire_at", nullptr},
        {"is_invalid", false},
        {"user_agent", "Mozilla/5.0"},
        {"extra", "{}"},
    };
}

// One platform's three record kinds behind plain functions, so that one table
// covers all seven.
struct PlatformRecordKinds {
    // The other key names are built from this prefix: "xhs" gives xhs_view_cookies, xhs_view_media
    // and xhs_view_id.
    std::string key; // "bjh" ... "zhihu"
    // Holds the record's plain keys only. The lists of accounts and media are added by recordJson,
    // so tests that walk this table do not touch them.
    std::vector<PublishRecordField> record;
    // Decides both whether the media sample contains extra and whether the writer is expected to
    // put it out.
    bool mediaHasExtra = false;
    // Reads a record and writes it back at once. A failed read leaves as an exception, which
    // publishReadFails turns into a yes or no.
    std::function<Json(const Json&)> recordReadWrite;
    std::function<bool(const Json&)> recordRoundTrips;
    std::function<QString(const Json&)> recordPrinted;
    std::function<Json(const Json&)> mediaReadWrite;
    std::function<Json(const Json&)> accountReadWrite;
    // Tells whether the account read has an embedded platform account, which the written form
    // alone shows only as null or an object.
    std::function<bool(const Json&)> accountHasPlatformEntity;

    std::string cookiesKey() const { return key + "_view_cookies"; }
    std::string mediaKey() const { return key + "_view_media"; }

    std::vector<PublishRecordField> mediaFields() const
    {
        // The empty key holds the third place for the owner's id, whose name depends on the
        // platform. It is replaced once the sample has been built.
        std::vector<PublishRecordField> fields{{"id", K::text},         {"uuid", K::text},
                                               {"", K::text},           {"media_type", K::text},
                                               {"media_url", K::text},  {"description", K::text},
                                               {"sort_order", K::integer}};
        // Appended last because the dumps are compared with their order, so extra must follow
        // sort_order.
        if (mediaHasExtra)
            fields.push_back({"extra", K::textOrNone});
        return fields;
    }
    Json mediaJson() const
    {
        // The sample is built with the placeholder still in it, and renaming then gives it the
        // platform's key and value without moving it.
        Json media = publishSampleObject(mediaFields());
        return renameOwnerKey(media);
    }
    Json accountJson() const
    {
        Json account = publishSampleObject({{"id", K::text},
                                            {"from_cookie_id", K::text},
                                            {"", K::text},
                                            {"platform_uuid", K::text},
                                            {"platform", K::text},
                                            {"platform_username", K::text},
                                            {"platform_avatar", K::text},
                                            {"ip_address", K::text},
                                            {"created_at", K::text},
                                            {"expire_at", K::textOrNone}});
        // Renaming comes before from_cookie is added, so it only handles the flat text fields, and
        // the embedded account ends up as the last key.
        account = renameOwnerKey(account);
        account["from_cookie"] = boundPlatformJson();
        return account;
    }
    // The sample record with one bound account and one media item.
    Json recordJson() const
    {
        Json json = publishSampleObject(record);
        // Accounts go in before media, after all plain keys, because the round-trip test expects
        // the writer to use exactly this order.
        json[cookiesKey()] = Json::array({accountJson()});
        json[mediaKey()] = Json::array({mediaJson()});
        return json;
    }

private:
    // The key "" of a sample stands for the owner's id key, in its place.
    Json renameOwnerKey(const Json& sample) const
    {
        // Builds a new object instead of erasing and inserting, which would move the key to the
        // end. For "zhihu" the third entry becomes zhihu_view_id with the value "zhihu_view_id-值".
        Json out = Json::object();
        for (const auto& [name, value] : sample.items())
            out[name.empty() ? key + "_view_id" : name] = name.empty() ? Json(key + "_view_id-值") : value;
        return out;
    }
};

// Hides one platform's three record classes behind functions with the same signatures, so the
// tests can loop over platforms without being templates. The classes must be named explicitly at
// the call, because no argument mentions them.
template <class Entity, class Media, class Account>
PlatformRecordKinds platformRecordKinds(std::string key, std::vector<PublishRecordField> record, bool mediaHasExtra)
{
    PlatformRecordKinds kinds;
    kinds.key = std::move(key);
    kinds.record = std::move(record);
    kinds.mediaHasExtra = mediaHasExtra;
    kinds.recordReadWrite = [](const Json& json) { return Entity::fromJson(json).toJson(); };
    kinds.recordRoundTrips = [](const Json& json) {
        // Compares the first read with a second read of its own output. A field that the writer
        // drops or changes makes the two differ, as long as the record's equality looks at that
        // field.
        const Entity once = Entity::fromJson(json);
        return Entity::fromJson(once.toJson()) == once;
    };
    kinds.recordPrinted = [](const Json& json) { return toString(Entity::fromJson(json)); };
    kinds.mediaReadWrite = [](const Json& json) { return Media::fromJson(json).toJson(); };
    kinds.accountReadWrite = [](const Json& json) { return Account::fromJson(json).toJson(); };
    // Goes through the account class and not its JSON, so it sees whether the reader really filled
    // the optional part.
    kinds.accountHasPlatformEntity = [](const Json& json) { return Account::fromJson(json).platformEntity.hasValue(); };
    return kinds;
}

// Built once, on first use, and shared by the tests below. The order matters to the print test,
// which takes bjh from the front and zhihu from the back. Each key list must follow the field
// order of its class, as the samples are compared with the writer's output as text.
const std::vector<PlatformRecordKinds>& sevenPlatforms()
{
    static const std::vector<PlatformRecordKinds> platforms{
        platformRecordKinds<ViewBjhEntity, ViewBjhMedia, ViewBjhCookieEntity>(
            "bjh",
            {{"id", K::text},           {"name", K::text},           {"view_type", K::text},
             {"publish_content", K::text}, {"location", K::textOrNone}, {"public", K::flag},
             {"immediately_publish", K::flag}, {"delay_at", K::textOrNone}, {"from_view_id", K::text},
             {"publish_status", K::text}, {"published_at", K::textOrNone}, {"topics", K::textOrNone},
             {"ats", K::textOrNone},    {"categorys", K::textOrNone}, {"cover_type", K::integer}},
            false),
        platformRecordKinds<ViewDouyinEntity, ViewDouyinMedia, ViewDouyinCookieEntity>(
            "douyin",
            {{"id", K::text},           {"pcg_id", K::integer},      {"name", K::text},
             {"video_desc", K::text},   {"view_type", K::text},      {"from_view_id", K::text},
             {"publish_status", K::text}, {"published_at", K::textOrNone}, {"public", K::integer},
             {"allow_save", K::integer}, {"sync_toutiao", K::integer}, {"location", K::textOrNone},
             {"topics", K::textOrNone}, {"ats", K::textOrNone},      {"event", K::textOrNone},
             {"collection", K::textOrNone}, {"ext_reading", K::textOrNone}, {"immediately_publish", K::flag},
             {"delay_at", K::textOrNone}, {"cover_type", K::integer}},
            true),
        platformRecordKinds<ViewKuaishouEntity, ViewKuaishouMedia, ViewKuaishouCookieEntity>(
            "kuaishou",
            {{"id", K::text},           {"pcg_id", K::integer},      {"name", K::text},
             {"video_desc", K::text},   {"view_type", K::text},      {"from_view_id", K::text},
             {"publish_status", K::text}, {"published_at", K::textOrNone}, {"visibility_type", K::integerOrNone},
             {"location", K::textOrNone}, {"topics", K::textOrNone}, {"ats", K::textOrNone},
             {"music", K::textOrNone},  {"domain", K::textOrNone},   {"goods", K::textOrNone},
             {"individualize", K::textOrNone}, {"collection", K::textOrNone}, {"immediately_publish", K::flag},
             {"delay_at", K::textOrNone}, {"cover_type", K::integer}},
            true),
        platformRecordKinds<ViewShipinhaoEntity, ViewShipinhaoMedia, ViewShipinhaoCookieEntity>(
            "shipinhao",
            {{"id", K::text},           {"pcg_id", K::integer},      {"name", K::text},
             {"video_desc", K::text},   {"view_type", K::text},      {"from_view_id", K::text},
             {"publish_status", K::text}, {"published_at", K::textOrNone}, {"location", K::textOrNone},
             {"topics", K::textOrNone}, {"ats", K::textOrNone},      {"event", K::textOrNone},
             {"collection", K::textOrNone}, {"ext_reading", K::textOrNone}, {"immediately_publish", K::flag},
             {"delay_at", K::textOrNone}, {"cover_type", K::integer}},
            true),
        platformRecordKinds<ViewToutiaoEntity, ViewToutiaoMedia, ViewToutiaoCookieEntity>(
            "toutiao",
            {{"id", K::text},           {"pcg_id", K::integer},      {"name", K::text},
             {"content", K::text},      {"view_type", K::text},      {"from_view_id", K::text},
             {"publish_status", K::text}, {"published_at", K::textOrNone}, {"extra", K::textOrNone},
             {"location", K::textOrNone}, {"sync_wei_toutiao", K::integerOrNone}, {"activity_tag", K::integerOrNone},
             {"creation_declare", K::textOrNone}, {"timer_status", K::integerOrNone},
             {"article_ad_type", K::integerOrNone}, {"claim_origin", K::integerOrNone},
             {"claim_exclusive", K::integerOrNone}, {"timer_time", K::textOrNone}, {"cover_type", K::integer}},
            false),
        platformRecordKinds<ViewXhsEntity, ViewXhsMedia, ViewXhsCookieEntity>(
            "xhs",
            {{"id", K::text},           {"name", K::text},           {"view_type", K::text},
             {"publish_content", K::text}, {"location", K::textOrNone}, {"public", K::flag},
             {"immediately_publish", K::flag}, {"delay_at", K::textOrNone}, {"from_view_id", K::text},
             {"publish_status", K::text}, {"published_at", K::textOrNone}, {"topics", K::textOrNone},
             {"cover_type", K::integer}, {"ats", K::textOrNone}},
            false),
        platformRecordKinds<ViewZhihuEntity, ViewZhihuMedia, ViewZhihuCookieEntity>(
            "zhihu",
            {{"id", K::text},           {"name", K::text},           {"view_type", K::text},
             {"cover", K::text},        {"publish_content", K::text}, {"from_view_id", K::text},
             {"bind_topics", K::text},  {"creation_declare", K::text}, {"publish_status", K::text},
             {"published_at", K::textOrNone}, {"cover_type", K::integer}, {"event", K::textOrNone}},
            false),
    };
    return platforms;
}

// Only a JsonReadError counts as a refusal. Another kind of exception passes through and fails the
// test, so a crash inside a reader is not mistaken for a proper check.
bool publishReadFails(const std::function<Json(const Json&)>& readWrite, const Json& json)
{
    try {
        // The result is dropped, since only whether the call throws matters here.
        readWrite(json);
        return false;
    } catch (const JsonReadError&) {
        return true;
    }
}

} // namespace

TEST(PublishRecordsJson, EveryWriterListsItsKeysInFieldOrderAndReadsBack)
{
    for (const auto& platform : sevenPlatforms()) {
        SCOPED_TRACE(platform.key);
        const Json json = platform.recordJson();
        // The sample lists every key in field order, so the writer must give it back as it was.
        EXPECT_EQ(platform.recordReadWrite(json).dump(), json.dump());
        EXPECT_TRUE(platform.recordRoundTrips(json));
        // Media items and accounts are also checked on their own, so a mismatch can be told apart
        // from one in the surrounding record.
        EXPECT_EQ(platform.mediaReadWrite(platform.mediaJson()).dump(), platform.mediaJson().dump());
        EXPECT_EQ(platform.accountReadWrite(platform.accountJson()).dump(), platform.accountJson().dump());
    }
}

TEST(PublishRecordsJson, ListsAbsentEmptyAndNumbersWithFractions)
{
    for (const auto& platform : sevenPlatforms()) {
        SCOPED_TRACE(platform.key);
        Json empty = platform.recordJson();
        // An empty list and a missing one are kept apart: this one must come back as an empty
        // array, while the loop below expects null.
        empty[platform.cookiesKey()] = Json::array();
        EXPECT_EQ(platform.recordReadWrite(empty)[platform.cookiesKey()], Json::array());

        EXPECT_TRUE(platform.recordRoundTrips(empty));

        // Runs once with both list keys removed and once with both set to null. The record must
        // treat the two the same way.
        for (const bool erased : {true, false}) {
            Json absent = platform.recordJson();
            for (const std::string& key : {platform.cookiesKey(), platform.mediaKey()}) {
                if (erased)
                    absent.erase(key);
                else
                    absent[key] = nullptr;
            }
            const Json written = platform.recordReadWrite(absent);
            // Checked with an assertion first, because indexing a constant object with a key it
            // does not have is not allowed. It also shows that the writer lists the key even
            // without a value.
            ASSERT_TRUE(written.contains(platform.cookiesKey()));
            EXPECT_TRUE(written[platform.cookiesKey()].is_null());
            EXPECT_TRUE(written[platform.mediaKey()].is_null());
            EXPECT_TRUE(platform.recordRoundTrips(absent));
        }

        Json fractions = platform.recordJson();
        // Unlike the upload permit, these records accept numbers with a fraction and cut it off:
        // 2.0 is written as 2 and 3.7 as 3.
        fractions["cover_type"] = 2.0;
        fractions[platform.mediaKey()][0]["sort_order"] = 3.7;
        const Json written = platform.recordReadWrite(fractions);
        EXPECT_EQ(written["cover_type"].dump(), "2");
        EXPECT_EQ(written[platform.mediaKey()][0]["sort_order"].dump(), "3");
    }
}

TEST(PublishRecordsJson, RequiredKeysAreRequiredAndOptionalOnesBecomeNull)
{
    for (const auto& platform : sevenPlatforms()) {
        for (const auto& field : platform.record) {
            SCOPED_TRACE(platform.key + " " + field.key);
            // Two copies of the full sample are used, one without the key and one with null, since
            // a reader could easily treat the two cases differently.
            Json missing = platform.recordJson();
            missing.erase(field.key);
            Json nulled = platform.recordJson();
            nulled[field.key] = nullptr;
            // The expected outcome follows from the kind. For instance, "name" is a required text,
            // so the read fails, while "location" is a text or none, so it succeeds.
            EXPECT_EQ(publishReadFails(platform.recordReadWrite, missing), publishKeyRequired(field.kind));
            EXPECT_EQ(publishReadFails(platform.recordReadWrite, nulled), publishKeyRequired(field.kind));
            // The written value is only looked at for optional keys, because a read without a
            // required one throws before there is anything to write.
            if (!publishKeyRequired(field.kind)) {
                EXPECT_TRUE(platform.recordReadWrite(missing)[field.key].is_null());
            }
        }
    }
}

TEST(PublishRecordsJson, ValuesOfAnotherKindAreRefusedAndUnknownKeysIgnored)
{
    struct Case {
        const char* platform;
        const char* key;
        Json value;
        bool fails;
    };
    // The same key can have different kinds: "public" is an integer for douyin but a flag for xhs
    // and bjh, so true and 1 swap their outcomes. The 1.9 for timer_status is accepted because
    // integers here may carry a fraction.
    const Case cases[] = {
        {"douyin", "public", true, true},        // an integer, not a flag
        {"douyin", "public", 1, false},
        {"xhs", "public", 1, true},              // a flag, not a number
        {"xhs", "public", false, false},
        {"bjh", "public", 0, true},
        {"kuaishou", "visibility_type", "1", true},
        {"toutiao", "timer_status", 1.9, false},
        {"zhihu", "cover", nullptr, true},
        {"bjh", "topics", 3, true},
        {"shipinhao", "immediately_publish", "true", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " " + c.key + " " + c.value.dump());
        for (const auto& platform : sevenPlatforms()) {
            // Picks the one platform the case names. A name that matched none would leave the case
            // unchecked, so the spelling has to agree with the keys in the table.
            if (platform.key != c.platform)
                continue;
            Json json = platform.recordJson();
            json[c.key] = c.value;
            EXPECT_EQ(publishReadFails(platform.recordReadWrite, json), c.fails);
        }
    }

    for (const auto& platform : sevenPlatforms()) {
        SCOPED_TRACE(platform.key);
        Json extra = platform.recordJson();
        // Unknown keys are placed at three levels, in the record, in a media item and in an
        // account. The output must equal the untouched sample, so they are neither refused nor
        // carried along.
        extra["unknown_key"] = Json::array({1, 2});
        extra[platform.mediaKey()][0]["another"] = "x";
        extra[platform.cookiesKey()][0]["yet_another"] = Json::object();
        EXPECT_EQ(platform.recordReadWrite(extra).dump(), platform.recordJson().dump());

        // The list as a whole may be null, but a null inside it is refused, just like a number, a
        // text or an array. The bad element follows a valid one, so checking only the first
        // element would not be enough.
        for (const Json& element : {Json(1), Json("x"), Json(nullptr), Json::array()}) {
            Json cookies = platform.recordJson();
            cookies[platform.cookiesKey()].push_back(element);
            EXPECT_TRUE(publishReadFails(platform.recordReadWrite, cookies)) << element.dump();
            Json media = platform.recordJson();
            media[platform.mediaKey()].push_back(element);
            EXPECT_TRUE(publishReadFails(platform.recordReadWrite, media)) << element.dump();
        }
        // An object in place of the list is refused as well and is not read as an empty list.
        Json notAList = platform.recordJson();
        notAList[platform.mediaKey()] = Json::object();
        EXPECT_TRUE(publishReadFails(platform.recordReadWrite, notAList));
    }
}

TEST(PublishRecordsJson, TheBoundAccountUnderFromCookie)
{
    for (const auto& platform : sevenPlatforms()) {
        SCOPED_TRACE(platform.key);
        const Json account = platform.accountJson();
        EXPECT_TRUE(platform.accountHasPlatformEntity(account));
        // The embedded account's writer: its thirteen keys in order, no expiry as null.
        EXPECT_EQ(platform.accountReadWrite(account)["from_cookie"].dump(), boundPlatformJson().dump());

        // An account without its embedded part is valid. Null and a missing key both read as no
        // entity, and the writer still puts out from_cookie in either case.
        Json nulled = account;
        nulled["from_cookie"] = nullptr;
        EXPECT_FALSE(platform.accountHasPlatformEntity(nulled));
        EXPECT_TRUE(platform.accountReadWrite(nulled)["from_cookie"].is_null());
        Json absent = account;
        absent.erase("from_cookie");
        EXPECT_FALSE(platform.accountHasPlatformEntity(absent));
        EXPECT_TRUE(platform.accountReadWrite(absent).contains("from_cookie"));

        // Anything other than an object or null is refused, and an empty array does not count as
        // nothing.
        for (const Json& wrong : {Json("x"), Json(1), Json::array()}) {
            Json bad = account;
            bad["from_cookie"] = wrong;
            EXPECT_TRUE(publishReadFails(platform.accountReadWrite, bad)) << wrong.dump();
        }
        // The embedded account's own required keys still apply: without its cookie the whole
        // account fails to read, and does not fall back to having no entity.
        Json brokenEntity = account;
        brokenEntity["from_cookie"].erase("cookie");
        EXPECT_TRUE(publishReadFails(platform.accountReadWrite, brokenEntity));
    }
}

TEST(PublishRecordsJson, OnlyTheVideoPlatformsMediaCarryExtra)
{
    for (const auto& platform : sevenPlatforms()) {
        SCOPED_TRACE(platform.key);
        Json media = platform.mediaJson();
        // Every platform gets the key here. Where media has no such field it is ignored like any
        // unknown key and must be missing from the output, whereas the video platforms write it
        // back as null.
        media["extra"] = nullptr;
        const Json written = platform.mediaReadWrite(media);
        EXPECT_EQ(written.contains("extra"), platform.mediaHasExtra);
        if (platform.mediaHasExtra) {
            EXPECT_TRUE(written["extra"].is_null());
            // Leaving the key out must give the same null as setting it to null did.
            media.erase("extra");
            EXPECT_TRUE(platform.mediaReadWrite(media)["extra"].is_null());
        }
    }
}

TEST(PublishRecordsPrint, ClassNameAndFieldsInOrderWithTheCookieMasked)
{
    const auto& zhihu = sevenPlatforms().back();
    // The expected text below is written for zhihu alone, so a change in the order of the table
    // stops the test here with a clear reason.
    ASSERT_EQ(zhihu.key, "zhihu");
    Json json = zhihu.recordJson();
    // One text and one list are set to null, so the printed form shows that both appear as the
    // bare word null.
    json["published_at"] = nullptr;
    json[zhihu.mediaKey()] = nullptr;
    const QString printed = zhihu.recordPrinted(json);
    EXPECT_EQ(printed.toStdString(),
              std::string(
                  "ViewZhihuEntity(id: id-值, name: name-值, viewType: view_type-值, cover: cover-值, "
                  "publishContent: publish_content-值, fromViewID: from_view_id-值, bindTopics: bind_topics-值, "
                  "creationDeclare: creation_declare-值, publishStatus: publish_status-值, publishedAt: null, "
                  "coverType: 7, event: event-值, viewZhihuCookies: [ViewZhihuCookieEntity(id: id-值, "
                  "fromCookieID: from_cookie_id-值, zhihuViewID: zhihu_view_id-值, platformUUID: platform_uuid-值, "
                  "platform: platform-值, platformUsername: platform_username-值, platformAvatar: "
                  "platform_avatar-值, ipAddress: ip_address-值, createdAt: created_at-值, expireAt: expire_at-值, "
                  "platformEntity: PlatformEntity(id: p-1, uuid: u-1, platformUUID: pu-1, platform: zhihu, "
                  "platformUsername: 墨帆作者, platformAvatar: https://pic.example.com/a.png, cookie: ******, "
                  "ipAddress: 1.2.3.4, createdAt: 2024-05-01T12:00:00Z, expireAt: null, isInvalid: false, "
                  "userAgent: Mozilla/5.0, extra: {}))], viewZhihuMedia: null)"));

    for (const auto& platform : sevenPlatforms()) {
        const QString form = platform.recordPrinted(platform.recordJson());
        // Two checks are needed: the first would also pass if the cookie were not printed at all,
        // and the second makes sure that its masked form is there.
        EXPECT_FALSE(form.contains(QStringLiteral("c2VjcmV0LWNvb2tpZQ=="))) << platform.key;
        EXPECT_TRUE(form.contains(QStringLiteral("cookie: ******"))) << platform.key;
    }
    // Compares only the beginning, which is enough to show the class name, the field order and how
    // the flags are printed for a second platform.
    const QString bjh = sevenPlatforms().front().recordPrinted(sevenPlatforms().front().recordJson());
    EXPECT_TRUE(bjh.startsWith(QStringLiteral("ViewBjhEntity(id: id-值, name: name-值, viewType: view_type-值, "
                                              "publishContent: publish_content-值, location: location-值, "
                                              "public: true, immediatelyPublish: true,")))
        << bjh.toStdString();
}
