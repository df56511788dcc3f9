// A bound account as the server gives it: its JSON, the read that refuses
// other kinds, and a printed form that never shows the cookie.
#include "accounts/models/platform_entity.h"

#include "core/logging/log.h"
#include "records/json_read.h"
#include "support/udp_log_listener.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Supplies one complete server record, from which the tests check reading, writing, printing and
// comparing a PlatformEntity. Each test starts from a fresh copy and changes or removes single
// members, so a failed read can be traced to that one change. The cookie is the member to watch:
// it must survive the JSON round trip in full and count in comparisons, but must not appear in
// printed text or log lines.
Json boundAccountJson()
{
    return Json{
        {"id", "p-1"},
        {"uuid", "1888081167047983104"},
        {"platform_uuid", "zh-42"},
        {"platform", "zhihu"},
        {"platform_username", "墨帆作者"},
        {"platform_avatar", "https://pic.example.com/a.png"},
        {"cookie", "AAECAwQFBgcICQoLDA0ODw=="},
        {"ip_address", "1.2.3.4"},
        {"created_at", "2024-05-01T12:00:00Z"},
        {"expire_at", nullptr},
        {"is_invalid", false},
        {"user_agent", "Mozilla/5.0"},
        {"extra", "{}"},
    };
}

} // namespace

TEST(PlatformEntityJson, ThirteenKeysInOrderAndBack)
{
    const PlatformEntity entity = PlatformEntity::fromJson(boundAccountJson());
    EXPECT_EQ(entity.id, QStringLiteral("p-1"));
    EXPECT_EQ(entity.platformUUID, QStringLiteral("zh-42"));
    // value() gives the cookie's plain text, which the printed form further down replaces with
    // asterisks.
    EXPECT_EQ(entity.cookie.value(), QStringLiteral("AAECAwQFBgcICQoLDA0ODw=="));
    EXPECT_FALSE(entity.expireAt);
    EXPECT_EQ(entity.toJson().dump(), boundAccountJson().dump()) << "keys in order, the absent expiry as null";

    Json expiring = boundAccountJson();
    expiring["expire_at"] = "2024-06-01T00:00:00Z";
    expiring["is_invalid"] = true;
    const PlatformEntity later = PlatformEntity::fromJson(expiring);
    EXPECT_EQ(later.expireAt, Nullable<QString>(QStringLiteral("2024-06-01T00:00:00Z")));
    EXPECT_TRUE(later.isInvalid);
    // Repeats the round trip with an expiry that is present and is_invalid true, the two members
    // that differ from the base record.
    EXPECT_EQ(PlatformEntity::fromJson(later.toJson()), later);
}

TEST(PlatformEntityJson, AValueOfAnotherKindFailsTheRead)
{
    struct Case {
        const char* key;
        Json value;
    };
    // Null is refused for uuid and is_invalid. expire_at may be null, but the number 5 is still
    // refused. extra has to be text that holds JSON, so a real object does not pass.
    const Case cases[] = {
        {"id", 7},  {"uuid", nullptr},        {"cookie", Json::array()}, {"created_at", 1},
        {"expire_at", 5}, {"is_invalid", "false"}, {"is_invalid", nullptr}, {"extra", Json::object()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value.dump());
        // Copied anew for each case, so that a bad member from one row cannot make the next row
        // throw.
        Json json = boundAccountJson();
        json[c.key] = c.value;
        EXPECT_THROW(PlatformEntity::fromJson(json), JsonReadError);
    }
    // Leaving out a required member fails like a wrong kind does, while the expiry removed below
    // simply reads as absent.
    Json missing = boundAccountJson();
    missing.erase("platform_avatar");
    EXPECT_THROW(PlatformEntity::fromJson(missing), JsonReadError);
    Json noExpiry = boundAccountJson();
    noExpiry.erase("expire_at");
    EXPECT_FALSE(PlatformEntity::fromJson(noExpiry).expireAt);
}

TEST(PlatformEntityPrint, TheCookieIsMaskedAlsoInLogLines)
{
    const PlatformEntity entity = PlatformEntity::fromJson(boundAccountJson());
    const QString printed = toString(entity);
    // The full text is compared, so a new field in the printed form has to be added here, which is
    // the moment to decide whether it needs masking.
    EXPECT_EQ(printed, QStringLiteral("PlatformEntity(id: p-1, uuid: 1888081167047983104, platformUUID: zh-42, "
                                      "platform: zhihu, platformUsername: 墨帆作者, platformAvatar: "
                                      "https://pic.example.com/a.png, cookie: ******, ipAddress: 1.2.3.4, "
                                      "createdAt: 2024-05-01T12:00:00Z, expireAt: null, isInvalid: false, "
                                      "userAgent: Mozilla/5.0, extra: {})"));

    test::UdpLogListener logs;
    // Passes the entity itself and not the printed text, so the logger's own conversion has to
    // mask the cookie too.
    logDebug(entity);
    const QStringList lines = logs.lines(1);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("cookie: ******")));
    // Looks for the first eight characters only, so a shortened cookie in the line would also be
    // caught.
    EXPECT_FALSE(lines[0].contains(QStringLiteral("AAECAwQF")));
}

TEST(PlatformEntityEquality, EveryFieldCounts)
{
    const PlatformEntity entity = PlatformEntity::fromJson(boundAccountJson());
    PlatformEntity other = entity;
    EXPECT_EQ(other, entity);
    // Equal entities must have equal hashes, or QHash and QSet could not find them again.
    EXPECT_EQ(qHash(other), qHash(entity));
    // The cookie is wrapped in Secret, yet a change in it alone must make two entities unequal.
    other.cookie = Secret(QStringLiteral("another"));
    EXPECT_NE(other, entity);
}
