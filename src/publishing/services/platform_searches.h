#pragma once
// The searches the publish forms' description fields make on the platforms
// themselves, with the account's Cookie header and the browser identity, and
// the suggestion entries ("candidates", JSON maps) made of their answers.
// Pages are fixed; no further page is ever fetched.
#include "core/api/http_reply.h"
#include "core/format/format_count.h"
#include "publishing/models/platform_search_records.h"
#include "publishing/models/view_shipinhao_entity.h"
#include "publishing/models/view_xhs_entity.h"
#include "records/json.h"
#include "workspace/models/view_entity.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

class ChannelsApiClient;

// The cookie whose value Kuaishou's creator interface also wants in the body.
inline constexpr const char* kKuaishouApiPhCookie = "kuaishou.web.cp.api_ph";

// The query keys every Douyin creator request carries, from "cookie_enabled"
// to "aid", each value URL-encoded (the usual language and platform, "zh-CN"
// and "Win32", stay as they are).
QString douyinBrowserQuery();

// Douyin people matching the keyword (30 at most). Throws std::runtime_error
// "Failed to load user list" for any reply but a 200 with JSON,
// "Failed to load user list: <status_msg>" when the platform refuses, and
// JsonReadError when the answer does not read.
QCoro::Task<DouyinUserSearchResult> searchDouyinUsers(QString cookieHeader, QString keyword);
// Douyin topics matching the keyword (10 at most). Throws std::runtime_error
// "Failed to load topics. Status code: <status>" for a status other than 200,
// and as the answer's reader throws.
QCoro::Task<DouyinChallengeSearchResult> searchDouyinTopics(QString cookieHeader, QString keyword);

// {"nickName", "headImgUrl", "secUid", "shortId", "uid", "uniqueId",
// "totalFavorited", "favoritingCount", "followerCount", "followingCount",
// "region", "awemeCount"}. Throws std::runtime_error when the user has no
// thumbnail avatar.
Json douyinPersonCandidate(const DouyinUser& user);
// {"chaName", "viewCount", "cid", "viewNumFormat"}
Json douyinTopicCandidate(const DouyinChallenge& challenge, const CountUnits& units);

// Kuaishou tags matching the keyword (15 at most); nothing when Kuaishou
// refuses ("result" other than 1). Throws std::runtime_error "Failed to load
// topics. Status code: <status>" for a status other than 200, JsonParseError
// or JsonReadError when the answer does not read.
QCoro::Task<QList<KuaishouTagResult>> searchKuaishouTopics(QString cookieHeader, QString apiPh, QString keyword);
// The account's Kuaishou friends (20 at most); nothing when Kuaishou refuses
// or sends no list. Throws as searchKuaishouTopics does.
QCoro::Task<QList<KuaishouUser>> loadKuaishouFriends(QString cookieHeader, QString apiPh);
// The tag's "id", "name", "data" and "status", then "viewCount" as decimal text.
Json kuaishouTopicCandidate(const KuaishouTagResult& result);

// The answer of the WeChat Channels account search, decoded; an empty map on
// any failure (logged).
QCoro::Task<Json> searchChannelsAccounts(ChannelsApiClient client, QString cookieHeader, QString keyword);
// The answer's "data" when its "errCode" is 0, else {"list": []}.
QCoro::Task<Json> loadChannelsPersonCandidates(ViewEntity document, ViewShipinhaoEntity record, QString cookieHeader,
                                               QString keyword);
// The entries of the data's "list" that have a "username", as sent.
QList<Json> channelsPersonCandidates(const Json& data);

// The Xiaohongshu people and topic searches (20 at most), the reply whatever
// its status. Throw TransportError when no reply came.
QCoro::Task<HttpReply> searchXhsUsers(ViewEntity document, ViewXhsEntity record, QString cookieHeader, QString keyword);
// `text` is the description field's whole text.
QCoro::Task<HttpReply> searchXhsTopics(ViewEntity document, ViewXhsEntity record, QString cookieHeader,
                                       QString keyword, QString text);
// The candidates of a 200 answer of each search, logged with the keyword.
// Throw JsonParseError when the body is no JSON and JsonReadError when it
// lacks the list.
QList<Json> readXhsPersonCandidates(const QString& keyword, const QByteArray& body);
// Topics without an id, name or link are left out.
QList<Json> readXhsTopicCandidates(const QString& keyword, const QByteArray& body, const CountUnits& units);

} // namespace mofan
