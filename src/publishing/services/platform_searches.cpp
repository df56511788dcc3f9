/*
 * Searches Douyin, Kuaishou, WeChat Channels and Xiaohongshu for people and topics, and reshapes
 * what they answer into candidate maps. Searching and reshaping are separate steps: the caller
 * awaits a search, then passes its result to the matching candidate function, which does no
 * network work. Failures differ by platform. Douyin and Kuaishou raise on a status other than 200,
 * Channels logs the error and ends with an empty list, and the Xiaohongshu searches return the raw
 * reply, whose status the caller must check before giving the body to the read functions.
 */
#include "publishing/services/platform_searches.h"

#include "accounts/browser_identity.h"
#include "core/clock/clock.h"
#include "core/logging/log.h"
#include "core/sites/outside_request.h"
#include "core/sites/platform_sites.h"
#include "publishing/services/platform_site_clients.h"
#include "records/json_parse.h"
#include "records/json_read.h"

#include <stdexcept>
#include <utility>

namespace mofan {

namespace {

constexpr const char* kDouyinSearchPath = "/web/api/v2/discover/search/";
constexpr const char* kDouyinPublishPage = "/creator-micro/content/publish?enter_from=publish_page";
constexpr const char* kKuaishouTagSearchPath = "/rest/cp/works/v2/video/pc/tag/search";
constexpr const char* kKuaishouFriendListPath = "/rest/cp/works/v2/video/pc/at/list";
constexpr const char* kKuaishouPublishPage = "/article/publish/video";
constexpr const char* kChannelsAccountSearchPath = "/cgi-bin/mmfinderassistant-bin/helper/helper_search_finder_account";
constexpr const char* kChannelsPostPage = "/platform/post/create";
constexpr const char* kXhsUserSearchPath = "/web_api/sns/v1/search/user_info";
constexpr const char* kXhsTopicSearchPath = "/web_api/sns/v1/search/topic";
constexpr int kXhsSearchPageSize = 20;

QString searchUrlComponent(const QString& text)
{
    // The text is encoded as UTF-8 with everything but letters, digits and "-._~" escaped: "a b&c"
    // becomes "a%20b%26c". The result must not be encoded a second time.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// The query is already encoded as the platform wants it; QUrl must not touch it.
QUrl douyinCreatorUrl(const QString& pathAndQuery)
{
    return QUrl::fromEncoded((PlatformSites::origin(PlatformSite::douyinCreator) + pathAndQuery).toUtf8());
}

OutsideHeaders douyinSearchHeaders(const QString& cookieHeader)
{
    return {
        {"user-agent", BrowserIdentity::userAgent().toUtf8()},
        {"cookie", cookieHeader.toUtf8()},
        {"referer", (PlatformSites::origin(PlatformSite::douyinCreator) + QLatin1String(kDouyinPublishPage)).toUtf8()},
    };
}

QCoro::Task<HttpReply> douyinGet(QString pathAndQuery, QString cookieHeader)
{
    OutsideRequest request{"GET", douyinCreatorUrl(pathAndQuery), douyinSearchHeaders(cookieHeader), {}};
    HttpReply reply = co_await sendOutsideRequest(std::move(request));
    co_return reply;
}

QCoro::Task<HttpReply> kuaishouPost(QString path, Json body, QString cookieHeader)
{
    const QString creator = PlatformSites::origin(PlatformSite::kuaishouCreatorPlatform);
    OutsideHeaders headers{
        {"Content-Type", "application/json"},
        {"Cookie", cookieHeader.toUtf8()},
        {"User-Agent", BrowserIdentity::userAgent().toUtf8()},
        {"Referer", (creator + QLatin1String(kKuaishouPublishPage)).toUtf8()},
    };
    OutsideRequest request{"POST", QUrl(creator + path), std::move(headers), jsonToUtf8(body)};
    HttpReply reply = co_await sendOutsideRequest(std::move(request));
    co_return reply;
}

// Shared by the Douyin and Kuaishou topic searches, so both report a bad status in the same words,
// such as "Failed to load topics. Status code: 403".
[[noreturn]] void failTopicSearchStatus(int status)
{
    throw std::runtime_error("Failed to load topics. Status code: " + std::to_string(status));
}

Json searchTextOrEmpty(const Json& map, std::string_view key)
{
    return jsonText(readText(map, key));
}

} // namespace

// The result is a finished piece of query without a leading "&", so the text placed before it must
// end in one. It is already encoded, the "%2F" of the time zone included; encoding it again would
// turn that into "%252F".
QString douyinBrowserQuery()
{
    // The language and platform ("zh-CN", "Win32") need no encoding; encoded
    // all the same, a value with "&" or a space cannot add keys or break the query.
    return QStringLiteral("cookie_enabled=true&screen_width=1920&screen_height=1080&browser_language=")
        + searchUrlComponent(BrowserIdentity::language()) + QStringLiteral("&browser_platform=")
        + searchUrlComponent(BrowserIdentity::platform())
        + QStringLiteral("&browser_name=Mozilla&browser_version=") + searchUrlComponent(BrowserIdentity::userAgent())
        + QStringLiteral("&browser_online=true&timezone_name=Asia%2FShanghai&aid=1128");
}

QCoro::Task<DouyinUserSearchResult> searchDouyinUsers(QString cookieHeader, QString keyword)
{
    const QString pathAndQuery = QLatin1String(kDouyinSearchPath) + QStringLiteral("?keyword=") + searchUrlComponent(keyword)
        + QStringLiteral("&cursor=0&scene=1&search_source=publish_web&count=30&") + douyinBrowserQuery();
    const HttpReply reply = co_await douyinGet(pathAndQuery, cookieHeader);
    // The body is parsed only for status 200. Any other status and a body that is not JSON both
    // leave the answer empty and so raise the same error, without the status in it.
    const std::optional<Json> answer = reply.status == 200 ? parseJson(reply.body) : std::nullopt;
    if (!answer)
        throw std::runtime_error("Failed to load user list");
    // A reply with status 200 can still be a refusal: a status_code other than 0 raises, with the
    // platform's own status_msg added to the text.
    if (readInt(*answer, "status_code") != 0)
        throw std::runtime_error("Failed to load user list: " + readText(*answer, "status_msg").toStdString());
    co_return parseDouyinUserSearch(*answer);
}

QCoro::Task<DouyinChallengeSearchResult> searchDouyinTopics(QString cookieHeader, QString keyword)
{
    // Users and topics are searched on the same path and told apart by the query: scene=1 and
    // count=30 for users, scene=2, count=10 and hasMore=true here.
    const QString pathAndQuery = QLatin1String(kDouyinSearchPath) + QStringLiteral("?keyword=") + searchUrlComponent(keyword)
        + QStringLiteral("&cursor=0&hasMore=true&scene=2&search_source=publish_web&count=10&") + douyinBrowserQuery();
    const HttpReply reply = co_await douyinGet(pathAndQuery, cookieHeader);
    if (reply.status != 200)
        failTopicSearchStatus(reply.status);
    co_return parseDouyinChallengeSearch(parseJsonText(reply.body));
}

Json douyinPersonCandidate(const DouyinUser& user)
{
    // first() must not be called on an empty list, so a user without an avatar raises here. A
    // caller that converts a whole result has to expect this from a single entry.
    if (user.avatarThumbUrls.isEmpty())
        throw std::runtime_error("Douyin user " + user.uid.toStdString() + " has no avatar");
    return Json{
        {"nickName", jsonText(user.nickname)},
        {"headImgUrl", jsonText(user.avatarThumbUrls.first())},
        {"secUid", jsonText(user.secUid)},
        {"shortId", jsonText(user.shortId)},
        {"uid", jsonText(user.uid)},
        {"uniqueId", jsonText(user.uniqueId)},
        {"totalFavorited", jsonText(user.totalFavorited)},
        {"favoritingCount", user.favoritingCount},
        {"followerCount", user.followerCount},
        {"followingCount", user.followingCount},
        {"region", jsonText(user.region)},
        {"awemeCount", user.awemeCount},
    };
}

Json douyinTopicCandidate(const DouyinChallenge& challenge, const CountUnits& units)
{
    // The count appears twice, as it came and as text formatted with the given units, both from
    // the same number.
    return Json{
        {"chaName", jsonText(challenge.chaName)},
        {"viewCount", challenge.viewCount},
        {"cid", jsonText(challenge.cid)},
        {"viewNumFormat", jsonText(formatCount(challenge.viewCount, units))},
    };
}

QCoro::Task<QList<KuaishouTagResult>> searchKuaishouTopics(QString cookieHeader, QString apiPh, QString keyword)
{
    // The token goes into the body under kKuaishouApiPhCookie, in addition to the Cookie header
    // sent by kuaishouPost. Note the mixed types: count is a number, while page is the text "0".
    Json body{{"count", 15}, {"keyword", jsonText(keyword)}, {"page", "0"}, {kKuaishouApiPhCookie, jsonText(apiPh)}};
    const QString path = QLatin1String(kKuaishouTagSearchPath);
    const HttpReply reply = co_await kuaishouPost(path, std::move(body), cookieHeader);
    if (reply.status != 200)
        failTopicSearchStatus(reply.status);
    const Json answer = parseJsonText(reply.body);
    QList<KuaishouTagResult> tags;
    // A result other than 1 gives an empty list and no error, so the caller sees a refusal the
    // same way as a search without hits. Only the HTTP status raises above.
    if (requireInt(answer, "result") != 1)
        co_return tags;
    // The pointers lead into the parsed answer, which must stay alive until the loop ends. A
    // missing "data" or "tags" leaves the list empty.
    if (const Json* data = optionalObject(answer, "data")) {
        if (const Json* list = optionalList(*data, "tags")) {
            for (const Json& entry : *list)
                tags << KuaishouTagResult::fromJson(entry);
        }
    }
    co_return tags;
}

QCoro::Task<QList<KuaishouUser>> loadKuaishouFriends(QString cookieHeader, QString apiPh)
{
    Json body{{"atType", 4}, {"pageCount", 1}, {"pageSize", 20}, {kKuaishouApiPhCookie, jsonText(apiPh)}};
    const QString path = QLatin1String(kKuaishouFriendListPath);
    const HttpReply reply = co_await kuaishouPost(path, std::move(body), cookieHeader);
    if (reply.status != 200)
        throw std::runtime_error("Failed to load friends. Status code: " + std::to_string(reply.status));
    const KuaishouListAnswer answer = parseKuaishouList(parseJsonText(reply.body));
    // The list is tested before it is dereferenced: an answer with result 1 but no list counts as
    // no friends, just like a result other than 1.
    if (answer.result != 1 || !answer.list)
        co_return QList<KuaishouUser>{};
    co_return *answer.list;
}

Json kuaishouTopicCandidate(const KuaishouTagResult& result)
{
    Json candidate = Json::object();
    // Only these four members of the tag are taken over. One that is missing is written as null,
    // so every candidate has the same keys.
    for (const char* key : {"id", "name", "data", "status"}) {
        const Json* value = findMember(result.tag, key);
        candidate[key] = value ? *value : Json(nullptr);
    }
    // The count is written as text, so 1200 becomes "1200" in the candidate.
    candidate["viewCount"] = std::to_string(result.viewCount);
    return candidate;
}

QCoro::Task<Json> searchChannelsAccounts(ChannelsApiClient client, QString cookieHeader, QString keyword)
{
    const QString tag = QString::fromUtf8(kChannelsLogTag);
    // Everything from building the body to parsing the reply runs inside the try, so a
    // std::exception from any of these steps is logged and ends in the empty object at the bottom.
    // Callers need no handler of their own for a failed request, but must treat {} as a failure.
    try {
        const Json body{
            {"pageSize", 10},
            {"currentPage", 1},
            {"offset", 0},
            {"query", jsonText(keyword)},
            {"timestamp", jsonText(QString::number(Clock::instance().nowMs()).left(13))},
            {"_log_finder_uin", ""},
            {"_log_finder_id", nullptr},
            {"rawKeyBuff", nullptr},
            {"pluginSessionId", nullptr},
            {"scene", 7},
            {"reqScene", 7},
        };
        OutsideHeaders headers{
            {"Content-Type", "application/json"},
            {"Referer", (PlatformSites::origin(PlatformSite::shipinhaoAssistant) + QLatin1String(kChannelsPostPage)).toUtf8()},
            {"Cookie", cookieHeader.toUtf8()},
            {"User-Agent", BrowserIdentity::userAgent().toUtf8()},
        };
        const QString path = QLatin1String(kChannelsAccountSearchPath);
        QByteArray bodyBytes = jsonToUtf8(body);
        const HttpReply reply = co_await client.post(path, std::move(bodyBytes), std::move(headers));
        // Logged before parsing, so the text of a reply that turns out not to be JSON is still in
        // the log.
        logDebug(QLatin1Char('[') + tag + QStringLiteral("] 请求用户列表信息, 响应数据: ") + reply.bodyText());
        Json answer = parseJsonText(reply.body);
        // Caught by the handler just below: a reply such as [] is valid JSON, yet it ends as {},
        // so callers always receive an object.
        if (!answer.is_object())
            throw std::runtime_error("the answer is no map");
        co_return answer;
    } catch (const std::exception& error) {
        logDebug(QLatin1Char('[') + tag + QStringLiteral("] 获取用户列表信息异常: ") + QString::fromUtf8(error.what()));
    }
    co_return Json::object();
}

QCoro::Task<Json> loadChannelsPersonCandidates(ViewEntity document, ViewShipinhaoEntity record, QString cookieHeader,
                                               QString keyword)
{
    // The value for every failure, shaped like a successful "data" without hits, so that
    // channelsPersonCandidates can read either one.
    Json noSuccess{{"list", Json::array()}};
    ChannelsApiClient client = createChannelsClient(std::move(document), std::move(record));
    const Json answer = co_await searchChannelsAccounts(std::move(client), cookieHeader, keyword);
    const Json* code = findMember(answer, "errCode");
    // The type is tested before get, which would throw on a text. Only the integer 0 counts as
    // success: the text "0", the number 0.0 and a missing errCode all give the empty list, and so
    // does the {} of a failed search.
    if (code && code->is_number_integer() && code->get<std::int64_t>() == 0) {
        Json data = readObject(answer, "data");
        co_return data;
    }
    co_return noSuccess;
}

QList<Json> channelsPersonCandidates(const Json& data)
{
    QList<Json> candidates;
    for (const Json& entry : readList(data, "list")) {
        // Entries that are not objects or have no "username" are dropped, the others pass
        // unchanged: {"username": "a"}, {} and "x" give one candidate.
        if (entry.is_object() && findMember(entry, "username"))
            candidates << entry;
    }
    return candidates;
}

namespace {

OutsideHeaders xhsSearchHeaders(const XhsApiClient& client, const QString& cookieHeader)
{
    OutsideHeaders headers{{"Cookie", cookieHeader.toUtf8()}};
    // The client's own headers are appended after the cookie, and headers are sent in list order,
    // so Cookie goes first.
    headers << client.defaultHeaders();
    return headers;
}

Json xhsPage()
{
    // Both searches send this same page object. The page is fixed at 1, so hits beyond the first
    // 20 are not asked for.
    return Json{{"page_size", kXhsSearchPageSize}, {"page", 1}};
}

Json xhsUserBase(const Json& entry)
{
    static const Json none = Json::object();
    const Json* found = findMember(entry, "user_base_dto");
    // Both sides of the choice are existing objects, so base refers to one of them without a copy;
    // that is why the empty fallback is a static and not a temporary. With the fallback, an entry
    // without a usable "user_base_dto" still yields all the keys below.
    const Json& base = found && found->is_object() ? *found : none;
    return Json{
        {"red_id", searchTextOrEmpty(base, "red_id")},
        {"user_id", searchTextOrEmpty(base, "user_id")},
        {"user_nickname", searchTextOrEmpty(base, "user_nickname")},
        {"desc", searchTextOrEmpty(base, "desc")},
        {"followed", readBool(base, "followed")},
        {"image", searchTextOrEmpty(base, "image")},
        {"image_size_large", searchTextOrEmpty(base, "image_size_large")},
        {"red_official_verified", readBool(base, "red_official_verified")},
        {"red_official_verify_type", readInt(base, "red_official_verify_type")},
        {"show_red_official_verify_icon", readBool(base, "show_red_official_verify_icon")},
    };
}

} // namespace

QCoro::Task<HttpReply> searchXhsUsers(ViewEntity document, ViewXhsEntity record, QString cookieHeader, QString keyword)
{
    const XhsApiClient client = createXhsClient(std::move(document), std::move(record));
    const Json body{{"keyword", jsonText(keyword)}, {"search_id", ""}, {"page", xhsPage()}};
    const QString path = QLatin1String(kXhsUserSearchPath);
    QByteArray bodyBytes = jsonToUtf8(body);
    OutsideHeaders headers = xhsSearchHeaders(client, cookieHeader);
    // The reply is returned whatever its status; readXhsPersonCandidates takes only the body and
    // cannot tell a failed request by its status.
    HttpReply reply = co_await client.post(path, std::move(bodyBytes), std::move(headers));
    co_return reply;
}

QCoro::Task<HttpReply> searchXhsTopics(ViewEntity document, ViewXhsEntity record, QString cookieHeader,
                                       QString keyword, QString text)
{
    const XhsApiClient client = createXhsClient(std::move(document), std::move(record));
    // The record was moved into the client above, so its name has to be read back from there and
    // no longer from the parameter.
    const Json request{{"title", jsonText(client.record().name)}, {"desc", jsonText(text)}};
    const Json body{{"keyword", jsonText(keyword)}, {"suggest_topic_request", request}, {"page", xhsPage()}};
    const QString path = QLatin1String(kXhsTopicSearchPath);
    QByteArray bodyBytes = jsonToUtf8(body);
    OutsideHeaders headers = xhsSearchHeaders(client, cookieHeader);
    HttpReply reply = co_await client.post(path, std::move(bodyBytes), std::move(headers));
    co_return reply;
}

QList<Json> readXhsPersonCandidates(const QString& keyword, const QByteArray& body)
{
    const Json answer = parseJsonText(body);
    const Json& list = requireList(requireObject(answer, "data"), "user_info_dtos");
    logDebug(QStringLiteral("小红书-用户检索文本: ") + keyword + QStringLiteral(", 用户检索结果: ") + jsonToText(list));
    QList<Json> candidates;
    for (const Json& entry : list) {
        Json base = xhsUserBase(entry);
        Json candidate{
            {"discovery_total", readInt(entry, "discovery_total")},
            {"fans_total", readInt(entry, "fans_total")},
            {"fstatus", jsonText(readText(entry, "fstatus", QStringLiteral("none")))},
        };
        // base is copied and not moved, because the next lines still read from it. They repeat
        // three of its values at the top level, so a user_nickname "Ann" also appears as name
        // "Ann". xhsUserBase writes all three keys, so these lookups find them.
        candidate["user_base_dto"] = base;
        candidate["name"] = base["user_nickname"];
        candidate["red_id"] = base["red_id"];
        candidate["user_id"] = base["user_id"];
        candidates << std::move(candidate);
    }
    return candidates;
}

QList<Json> readXhsTopicCandidates(const QString& keyword, const QByteArray& body, const CountUnits& units)
{
    const Json answer = parseJsonText(body);
    const Json& list = requireList(requireObject(answer, "data"), "topic_info_dtos");
    logDebug(QStringLiteral("小红书-话题检索文本: ") + keyword + QStringLiteral(", 话题检索结果: ") + jsonToText(list));
    QList<Json> candidates;
    for (const Json& entry : list) {
        const QString id = readText(entry, "id");
        const QString name = readText(entry, "name");
        const QString link = readText(entry, "link");
        // A topic is kept only with an id, a name and a link, so the result can be shorter than
        // the platform's list. The user search above has no such filter.
        if (id.isEmpty() || name.isEmpty() || link.isEmpty())
            continue;
        const std::int64_t views = readInt(entry, "view_num");
        // The platform's own view_num_format is preferred, and the count formatted with the given
        // units is the fallback. The type is set to "topic" here and not read from the entry.
        candidates << Json{
            {"id", jsonText(id)},
            {"name", jsonText(name)},
            {"link", jsonText(link)},
            {"view_num", views},
            {"view_num_format", jsonText(readText(entry, "view_num_format", formatCount(views, units)))},
            {"type", "topic"},
            {"smart", readBool(entry, "smart")},
            {"recommend_info", searchTextOrEmpty(entry, "recommend_info")},
            {"style", readInt(entry, "style")},
            {"track_id", searchTextOrEmpty(entry, "track_id")},
            {"track_type", searchTextOrEmpty(entry, "track_type")},
        };
    }
    return candidates;
}

} // namespace mofan
