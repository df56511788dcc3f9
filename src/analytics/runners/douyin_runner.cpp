/*
 * Reads a Douyin account's user record and its published works from the creator site and shapes
 * them for the reports. getUserInfo() fetches the user and passes it on as JSON, from which
 * readHomeFigures() takes its counts without a further request. The works come page by page:
 * contentPage() passes a cursor to fetchDouyinAwemePage(), which checks the answer against a
 * record form and returns it as an outcome. contentMapper() then holds the rules for turning one
 * work's form into report values. Fields that the platform leaves out stay in the forms as null,
 * and later code counts on those keys being there.
 */
#include "analytics/runners/douyin_runner.h"

#include "accounts/browser_identity.h"
#include "analytics/runners/platform_get.h"
#include "analytics/runners/record_form.h"
#include "analytics/services/content_mapper.h"
#include "analytics/services/content_window.h"
#include "core/logging/log.h"
#include "core/sites/outside_request.h"
#include "core/sites/platform_sites.h"
#include "publishing/services/douyin_media_user.h"
#include "records/json_read.h"

namespace mofan {
namespace {

constexpr auto kDouyinText = RecordFieldKind::text;
constexpr auto kDouyinInt = RecordFieldKind::integer;
constexpr auto kDouyinBool = RecordFieldKind::boolean;
constexpr auto kDouyinTexts = RecordFieldKind::textList;
constexpr auto kDouyinNested = RecordFieldKind::nested;
// Absent fields are kept as null keys. douyinPageData() depends on it, since at() raises for a key
// that does not exist.
constexpr auto kDouyinAbsent = AbsentRecordFields::asNull;

Json douyinAwemePage(const Json& answer)
{
    // recordListReader() applies readAweme() to the entries of "aweme_list", so a work with a
    // field of the wrong kind raises for the page as a whole.
    return readRecordForm(answer,
                          {{"status_code", kDouyinInt},
                           {"status_msg", kDouyinText},
                           {"has_more", kDouyinBool},
                           {"max_cursor", kDouyinInt},
                           {"min_cursor", kDouyinInt},
                           {"aweme_list", kDouyinNested, recordListReader(&DouyinRunner::readAweme)}},
                          kDouyinAbsent);
}

// {"maxCursor", "hasMore", "minCursor", "awemeList"} of the page's record form.
Json douyinPageData(const Json& page)
{
    // A field the platform left out arrives here as null and is passed on as null; contentPage()
    // is where "hasMore" and "maxCursor" are required to have real values.
    return Json {{"maxCursor", page.at("max_cursor")},
                 {"hasMore", page.at("has_more")},
                 {"minCursor", page.at("min_cursor")},
                 {"awemeList", page.at("aweme_list")}};
}

// The works request's headers, in the platform's order.
OutsideHeaders douyinWorksHeaders(const QString& cookieHeader)
{
    return OutsideHeaders {
        {"cookie", cookieHeader.toUtf8()},
        {"referer",
         (PlatformSites::origin(PlatformSite::douyinCreator) + QStringLiteral("/creator-micro/content/manage")).toUtf8()},
        {"authority", PlatformSites::hostName(PlatformSite::douyinCreator).toUtf8()},
        {"user-agent", BrowserIdentity::userAgent().toUtf8()},
    };
}

QString douyinCover(const Json& aweme)
{
    // The first address of the list is the cover: ["a", "b"] gives "a". An empty list, or a first
    // entry that is not a text, gives an empty string, and later entries are not tried.
    const Json& urls = readList(readObject(aweme, "Cover"), "url_list");
    if (urls.empty() || !urls.front().is_string())
        return QString();
    return QString::fromStdString(urls.front().get<std::string>());
}

// Shares and forwards together; "null" when the platform left either out.
QString douyinShares(const Json& aweme)
{
    const Json& statistics = readObject(aweme, "statistics");
    const auto shares = readNullableInt(statistics, "share_count").optional();
    const auto forwards = readNullableInt(statistics, "forward_count").optional();
    // A sum with one part missing would pass for a full count. Shares 3 and forwards 2 give "5",
    // but shares 3 with no forwards give "null" and not "3".
    if (!shares || !forwards)
        return QStringLiteral("null");
    return QString::number(*shares + *forwards);
}

} // namespace

QString DouyinRunner::awemePageQuery(std::int64_t cursor)
{
    // The cursor and the browser's user agent are the only parts that vary. The user agent is the
    // same text that douyinWorksHeaders() sends, so the query and the headers name one browser.
    return QString::fromLatin1(formUrlEncoded({
        {QStringLiteral("scene"), QStringLiteral("star_atlas")},
        {QStringLiteral("device_platform"), QStringLiteral("web")},
        {QStringLiteral("status"), QStringLiteral("0")},
        {QStringLiteral("count"), QStringLiteral("12")},
        {QStringLiteral("max_cursor"), QString::number(cursor)},
        {QStringLiteral("cookie_enabled"), QStringLiteral("true")},
        {QStringLiteral("screen_width"), QStringLiteral("1536")},
        {QStringLiteral("screen_height"), QStringLiteral("864")},
        {QStringLiteral("browser_language"), QStringLiteral("zh-CN")},
        {QStringLiteral("browser_platform"), QStringLiteral("MacIntel")},
        {QStringLiteral("browser_name"), QStringLiteral("Mozilla")},
        {QStringLiteral("browser_version"), BrowserIdentity::userAgent()},
        {QStringLiteral("browser_online"), QStringLiteral("true")},
        {QStringLiteral("timezone_name"), QStringLiteral("Asia/Shanghai")},
        {QStringLiteral("aid"), QStringLiteral("1128")},
    }));
}

Json DouyinRunner::readAweme(const Json& json)
{
    // These four readers check the nested objects of a work. They are handed to the outer form
    // below, which names the field each one belongs to.
    const auto cover = [](const Json& value) {
        return readRecordForm(value, {{"url_list", kDouyinTexts}}, kDouyinAbsent);
    };
    const auto author = [](const Json& value) {
        return readRecordForm(value,
                              {{"aweme_count", kDouyinInt},
                               {"follower_count", kDouyinInt},
                               {"following_count", kDouyinInt},
                               {"total_favorited", kDouyinText},
                               {"short_id", kDouyinText}},
                              kDouyinAbsent);
    };
    const auto statistics = [](const Json& value) {
        return readRecordForm(value,
                              {{"aweme_id", kDouyinText},
                               {"collect_count", kDouyinInt},
                               {"comment_count", kDouyinInt},
                               {"digg_count", kDouyinInt},
                               {"forward_count", kDouyinInt},
                               {"live_watch_count", kDouyinInt},
                               {"play_count", kDouyinInt},
                               {"share_count", kDouyinInt}},
                              kDouyinAbsent);
    };
    const auto status = [](const Json& value) {
        return readRecordForm(value,
                              {{"allow_comment", kDouyinBool},
                               {"allow_share", kDouyinBool},
                               {"aweme_id", kDouyinText},
                               {"in_reviewing", kDouyinBool},
                               {"is_delete", kDouyinBool},
                               {"is_private", kDouyinBool},
                               {"is_prohibited", kDouyinBool},
                               {"private_status", kDouyinInt},
                               {"reviewed", kDouyinBool},
                               {"self_see", kDouyinBool},
                               {"with_fusion_goods", kDouyinBool},
                               {"with_goods", kDouyinBool}},
                              kDouyinAbsent);
    };
    // The mapper sees a work only through this form, so a field it should report has to be listed
    // here, or in the nested reader it belongs to.
    return readRecordForm(json,
                          {{"Cover", kDouyinNested, cover},
                           {"author", kDouyinNested, author},
                           {"aweme_id", kDouyinText},
                           {"aweme_type", kDouyinInt},
                           {"item_title", kDouyinText},
                           {"desc", kDouyinText},
                           {"create_time", kDouyinInt},
                           {"statistics", kDouyinNested, statistics},
                           {"status", kDouyinNested, status},
                           {"status_value", kDouyinInt}},
                          kDouyinAbsent);
}

const ContentMapper& DouyinRunner::contentMapper()
{
    // One mapper serves all runners of this class: it is built on the first call and then kept, so
    // rules() can hand out its address.
    static const ContentMapper mapper = [] {
        const ContentWords visibilities = contentWords({{"0", "public"}, {"1", "oneself"}, {"2", "friendly"}});
        // The tables are keyed by text although the form reads these codes as integers: the entry
        // for aweme_type 4 is "4", with the word "video".
        const ContentWords types = contentWords({{"2", "article"}, {"4", "video"}});
        const ContentWords statuses = contentWords({{"102", "published"}, {"143", "deleted"}, {"141", "offline"}});
        // The return type is spelled out because a lambda would otherwise return by value and copy
        // the statistics for each count read.
        const auto stat = [](const Json& aweme) -> const Json& { return readObject(aweme, "statistics"); };
        ContentMapper m;
        m.scopes = {
            {QStringLiteral("title"), [](const Json& a) { return contentText(a, "desc"); }},
            {QStringLiteral("cover"), [](const Json& a) { return douyinCover(a); }},
            {QStringLiteral("pubtime"),
             [](const Json& a) {
                 const auto created = readNullableInt(a, "create_time").optional();
                 // A work without a creation time gets an empty text instead of a made-up date.
                 return created ? formatTimestamp(*created) : QString();
             }},
            // The works' record form has no link of its own.
            {QStringLiteral("openurl"), [](const Json& a) { return contentText(a, "share_url"); }},
            {QStringLiteral("collections"), [stat](const Json& a) { return contentCount(stat(a), "collect_count"); }},
            {QStringLiteral("comments"), [stat](const Json& a) { return contentCount(stat(a), "comment_count"); }},
            {QStringLiteral("diggs"), [stat](const Json& a) { return contentCount(stat(a), "digg_count"); }},
            {QStringLiteral("views"), [stat](const Json& a) { return contentCount(stat(a), "play_count"); }},
            {QStringLiteral("shares"), [](const Json& a) { return douyinShares(a); }},
            {QStringLiteral("cvisibility"),
             [visibilities](const Json& a) {
                 return contentWord(readObject(a, "status"), "private_status", visibilities);
             }},
            {QStringLiteral("ctype"), [types](const Json& a) { return contentWord(a, "aweme_type", types); }},
            {QStringLiteral("cstatus"), [statuses](const Json& a) { return contentWord(a, "status_value", statuses); }},
        };
        m.docId = [](const Json& a) { return contentIdAt(a, QStringLiteral("aweme_id")); };
        return m;
    }();
    return mapper;
}

TaskRunner::RunnerRules DouyinRunner::rules() const
{
    // "create_time" is an integer in readAweme()'s form and has to keep the same key there.
    RunnerRules rules(QStringLiteral("DouyinRunner"), QStringLiteral("create_time"), &contentMapper());
    rules.awaitsCookieInvalidation = false;
    rules.homeFailure = QStringLiteral(": reportedUserHomeData error: ");
    rules.reportsForAccount = true;
    return rules;
}

QCoro::Task<UserInfoResult> DouyinRunner::getUserInfo(QString cookieHeader)
{
    DouyinUserResult found;
    try {
        const DouyinMediaUserInfo info = co_await fetchDouyinMediaUser(cookieHeader);
        // A non-zero status code does not raise at this point; it is carried into the result for
        // the caller to judge.
        found.code = info.statusCode;
        found.msg = info.statusMsg.valueOr(QString());
        found.user = info.user;
    } catch (const std::exception& error) {
        // All three fields are set again, so an error that comes up halfway cannot leave a success
        // code or a user behind.
        found.code = -1;
        found.msg = runnerErrorText(error);
        found.user.reset();
    }
    UserInfoResult result;
    result.code = found.code;
    result.msg = found.msg;
    // Without a user the data is null, and readHomeFigures() makes no report for null.
    result.data = found.user ? found.user->toJson() : Json();
    co_return result;
}

QCoro::Task<PlatformResult<Json>> DouyinRunner::fetchDouyinAwemePage(QString cookieHeader, std::int64_t cursor)
{
    PlatformResult<Json> result;
    try {
        OutsideRequest request;
        // The query is already percent-encoded by awemePageQuery(), so the address is parsed as
        // encoded text and its escapes are not encoded a second time.
        request.url = QUrl::fromEncoded((PlatformSites::origin(PlatformSite::douyinCreator)
                                         + QStringLiteral("/web/api/media/aweme/post/?") + awemePageQuery(cursor))
                                            .toUtf8());
        request.headers = douyinWorksHeaders(cookieHeader);
        const HttpReply reply = co_await sendOutsideRequest(std::move(request));
        const Json page = douyinAwemePage(parseJsonText(reply.bodyText().toUtf8()));
        // The outcome starts with code 0, so this assignment matters even when the status is
        // missing: it empties the code, and succeeded() is then false.
        result.code = readNullableInt(page, "status_code").optional();
        result.msg = contentText(page, "status_msg");
        // Data and raw are filled in whatever the status code says, so having data is no proof of
        // success; contentPage() asks succeeded() first.
        result.data = douyinPageData(page);
        result.raw = page;
    } catch (const std::exception& error) {
        failOutcome(result, error);
    }
    co_return result;
}

QCoro::Task<std::optional<PlatformDataReport>> DouyinRunner::readHomeFigures(QString /*cookieHeader*/, Json mediaUser)
{
    // No user record means no report, which is different from a report of zeros.
    if (mediaUser.is_null())
        co_return std::nullopt;
    // A missing count raises here and is not reported as 0. A user with 120 followers, "3400"
    // likes and 8 works gives the values "120", "3400" and "8", in the order of the scopes.
    const PlatformDataReport report = platformDataReport({
        {"fans", QString::number(requireWholeNumber(mediaUser, "follower_count"))},
        {"diggs", requireText(mediaUser, "total_favorited")},
        {"contents", QString::number(requireWholeNumber(mediaUser, "aweme_count"))},
    });
    co_return report;
}

QCoro::Task<std::optional<WorkPage>> DouyinRunner::contentPage(QString cookieHeader, int /*index*/, Json maxCursor,
                                                                Json /*context*/)
{
    // The first call brings no number and starts at cursor 0. If that page answers has_more true
    // and max_cursor 1700, next becomes 1700, and passing it back in asks for the works from there
    // on. The index is not needed, as the cursor alone holds the position.
    const std::int64_t cursor = maxCursor.is_number() ? maxCursor.get<std::int64_t>() : 0;
    const PlatformResult<Json> outcome = co_await fetchDouyinAwemePage(cookieHeader, cursor);
    if (!outcome.succeeded() || !outcome.data)
        co_return std::nullopt;
    const Json* works = findMember(*outcome.data, "awemeList");
    // An empty page returns nothing, just like a failed request, so the caller cannot tell the two
    // apart from the return value.
    if (!works || !works->is_array() || works->empty())
        co_return std::nullopt;
    WorkPage page;
    page.works = *works;
    // Both paging fields are required once there are works, even on the last page: a null
    // "hasMore" or "maxCursor" raises, and the works just read are not returned.
    page.more = requireBool(*outcome.data, "hasMore");
    page.next = requireWholeNumber(*outcome.data, "maxCursor");
    co_return page;
}

} // namespace mofan
