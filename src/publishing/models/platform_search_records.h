#pragma once
// What the publish forms read from the platforms' own answers: Douyin users
// and topics, Kuaishou users, tags and collections, and the readers of the
// answers that carry them. Each reader throws JsonReadError at the first
// required key that is missing or of another kind.
#include "records/json.h"
#include "records/maybe.h"
#include "records/record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace mofan {

// A Douyin user of a people search. "favoriting_count" is 0 when absent,
// "total_favorited" is read as text whether it comes as text or number.
struct DouyinUser {
    // "avatar_thumb" → "url_list"
    QStringList avatarThumbUrls;
    std::int64_t awemeCount = 0;
    std::int64_t favoritingCount = 0;
    std::int64_t followerCount = 0;
    std::int64_t followingCount = 0;
    QString nickname;
    QString region;
    QString secUid;
    QString shortId;
    QString totalFavorited;
    QString uid;
    QString uniqueId;

    static DouyinUser fromJson(const Json& json);
    // The platform's keys, in the order above ("avatar_thumb" → "url_list").
    Json toJson() const;
};
MOFAN_RECORD(DouyinUser, avatarThumbUrls, awemeCount, favoritingCount, followerCount, followingCount, nickname, region,
             secUid, shortId, totalFavorited, uid, uniqueId)

// The answer of the Douyin creator site's media user information: "user"
// (required, a DouyinUser), "status_code" (required integer), "status_msg"
// (optional text); "is_commerce_user" and "is_registered" must be booleans
// and "roles" a list when present, and are not kept.
struct DouyinMediaUserInfo {
    DouyinUser user;
    std::int64_t statusCode = 0;
    Nullable<QString> statusMsg;

    static DouyinMediaUserInfo fromJson(const Json& json);
};
MOFAN_RECORD(DouyinMediaUserInfo, user, statusCode, statusMsg)

struct DouyinUserSearchResult {
    QList<DouyinUser> users;
    bool hasMore = false;
};
MOFAN_RECORD(DouyinUserSearchResult, users, hasMore)

// One topic of Douyin.
struct DouyinChallenge {
    QString chaName;
    std::int64_t viewCount = 0;
    QString cid;

    static DouyinChallenge fromJson(const Json& json);
};
MOFAN_RECORD(DouyinChallenge, chaName, viewCount, cid)

struct DouyinChallengeSearchResult {
    QList<DouyinChallenge> challenges;
};
MOFAN_RECORD(DouyinChallengeSearchResult, challenges)

// A Kuaishou user of a friend list.
struct KuaishouUser {
    QString userName;
    std::int64_t userId = 0;
    std::int64_t fansCount = 0;
    QString headUrl;

    static KuaishouUser fromJson(const Json& json);
    // {"userName", "userId", "fansCount", "headUrl"}
    Json toJson() const;
};
MOFAN_RECORD(KuaishouUser, userName, userId, fansCount, headUrl)

// A Kuaishou answer carrying a list of users. hostName is never filled from
// JSON; list is none when the answer has no "data" or no "list" in it.
struct KuaishouListAnswer {
    std::int64_t result = 0;
    std::int64_t currentTime = 0;
    Nullable<QString> hostName;
    QString message;
    Nullable<QList<KuaishouUser>> list;

    // {"result", "currentTime", "hostName", "message", "list"}, none as null.
    Json toJson() const;
};
MOFAN_RECORD(KuaishouListAnswer, result, currentTime, hostName, message, list)

// A collection of Kuaishou works.
struct KuaishouCollection {
    std::int64_t collectionId = 0;
    std::int64_t photoSize = 0;
    QString title;

    static KuaishouCollection fromJson(const Json& json);
    // {"collectionId", "photoSize", "title"}
    Json toJson() const;
};
MOFAN_RECORD(KuaishouCollection, collectionId, photoSize, title)

// One tag of a Kuaishou topic search: the tag's own map and how often it was
// viewed.
struct KuaishouTagResult {
    Json tag;
    std::int64_t viewCount = 0;

    // {"tag": {...}, "viewCount": n}; the tag must be a map.
    static KuaishouTagResult fromJson(const Json& json);
};
MOFAN_RECORD(KuaishouTagResult, tag, viewCount)

// "status_code" (0 when absent), "status_msg" ("" when absent), "user_list"
// (required, each a DouyinUser), "has_more" (false when absent), "cursor"
// (0 when absent); keeps the users and has_more.
DouyinUserSearchResult parseDouyinUserSearch(const Json& answer);
// "challenge_list" must be a list of DouyinChallenge; "status_code" and
// "status_msg", when present, must be an integer and a text.
DouyinChallengeSearchResult parseDouyinChallengeSearch(const Json& answer);
// "result", "currentTime" and "message" required; "data" → "list" optional.
KuaishouListAnswer parseKuaishouList(const Json& answer);

} // namespace mofan
