/*
 * Reads a Toutiao account with two GET calls to the creator host, one for the home page data and
 * one for the content list. getUserInfo treats a good home answer as proof of the login and keeps
 * its data, from which readHomeFigures later draws the figures without a new request. contentPage
 * fetches the list page by page through getContentListAsync, which returns the items as data and
 * the whole page form as raw, as the paging fields lie beside the items. contentMapper then turns
 * the items that the base kept into report fields.
 */
#include "analytics/runners/toutiao_runner.h"

#include "analytics/runners/platform_get.h"
#include "analytics/runners/record_form.h"
#include "analytics/services/content_mapper.h"
#include "analytics/services/content_window.h"
#include "core/logging/log.h"
#include "core/sites/outside_request.h"
#include "core/sites/platform_sites.h"
#include "records/json_read.h"

#include <stdexcept>

namespace mofan {
namespace {

// Goes into the list query and into the page arithmetic of contentPage; the two must agree for the
// paging to end at the right page.
constexpr int kToutiaoPageSize = 10;

// The home answer's refusal (status or code): the error carries neither, as
// the platform's own text may be anything.
class ToutiaoHomeRefused : public std::runtime_error {
public:
    ToutiaoHomeRefused() : std::runtime_error("Exception") {}
};

constexpr auto kToutiaoText = RecordFieldKind::text;
constexpr auto kToutiaoInt = RecordFieldKind::integer;
constexpr auto kToutiaoBool = RecordFieldKind::boolean;
constexpr auto kToutiaoNested = RecordFieldKind::nested;
// Absent fields are written as null, so findMember on a listed key finds it even when the platform
// left it out. That is why the code below also tests the value for null or for its kind.
constexpr auto kToutiaoAbsent = AbsentRecordFields::asNull;

// The counts are read as texts and the income as an integer. readHomeFigures relies on this split,
// so change both together.
Json toutiaoHomeStatistic(const Json& statistic)
{
    return readRecordForm(statistic,
                          {{"data", kToutiaoNested,
                            [](const Json& data) {
                                return readRecordForm(data,
                                                      {{"total_subscribe_count", kToutiaoText},
                                                       {"thread_count", kToutiaoText},
                                                       {"total_income", kToutiaoInt},
                                                       {"total_read_play_count", kToutiaoText}},
                                                      kToutiaoAbsent);
                            }}},
                          kToutiaoAbsent);
}

// Read during the login check, so a statistic field of another kind fails the login and not merely
// the home report.
Json toutiaoHomeAnswer(const Json& answer)
{
    return readRecordForm(answer,
                          {{"code", kToutiaoInt},
                           {"data", kToutiaoNested,
                            [](const Json& data) {
                                return readRecordForm(data, {{"statistic", kToutiaoNested, toutiaoHomeStatistic}},
                                                      kToutiaoAbsent);
                            }},
                           {"message", kToutiaoText}},
                          kToutiaoAbsent);
}

// The item's type, status, time and id all lie in this object, and most of the mapper's scopes as
// well as the window's time key read from it.
Json toutiaoArticleAttr(const Json& attr)
{
    const auto coverImage = [](const Json& cover) {
        return readRecordForm(cover, {{"imageUrl", kToutiaoText}}, kToutiaoAbsent);
    };
    // The member names of this object are not fixed, so no field list can name them. The loop
    // keeps each key as it came and reads the value beneath it as a two-field form.
    const auto actionUrls = [](const Json& urls) {
        // Iterating over a list would go through too, but without member names, so the kind is
        // checked by hand. A null does not reach this reader, as readRecordForm writes it as null
        // itself.
        if (!urls.is_object())
            throw JsonReadError("action_urls", "not an object");
        Json out = Json::object();
        for (auto it = urls.begin(); it != urls.end(); ++it)
            out[it.key()] = readRecordForm(it.value(), {{"clickCell", kToutiaoText}, {"share", kToutiaoText}},
                                           kToutiaoAbsent);
        return out;
    };
    return readRecordForm(attr,
                          {{"article_type", kToutiaoText},
                           {"comment_status", kToutiaoInt},
                           {"cover_image", kToutiaoNested, coverImage},
                           {"create_time", kToutiaoInt},
                           {"duration", kToutiaoInt},
                           {"item_id", kToutiaoText},
                           {"rich_title", kToutiaoText},
                           {"show_time", kToutiaoInt},
                           {"status", kToutiaoInt},
                           {"status_desc", kToutiaoText},
                           {"title", kToutiaoText},
                           {"type", kToutiaoInt},
                           {"type_desc", kToutiaoText},
                           {"action_urls", kToutiaoNested, actionUrls}},
                          kToutiaoAbsent);
}

Json toutiaoArticleStat(const Json& stat)
{
    const auto counter = [](const Json& item) {
        return readRecordForm(item, {{"count", kToutiaoInt}, {"name", kToutiaoText}}, kToutiaoAbsent);
    };
    return readRecordForm(stat,
                          {{"answer_count", kToutiaoInt},
                           {"comment_count", kToutiaoInt},
                           {"counters", kToutiaoNested, recordListReader(counter)},
                           {"digg_count", kToutiaoInt},
                           {"go_detail_count", kToutiaoInt},
                           {"impression_count", kToutiaoInt},
                           {"play_count", kToutiaoInt},
                           {"repin_count", kToutiaoInt}},
                          kToutiaoAbsent);
}

// has_more and total_count stand beside the contents and not inside them, so contentPage needs
// this whole form and not only the list.
Json toutiaoContentPage(const Json& answer)
{
    return readRecordForm(answer,
                          {{"code", kToutiaoInt},
                           {"contents", kToutiaoNested, recordListReader(&ToutiaoRunner::readContentItem)},
                           {"count", kToutiaoInt},
                           {"end_cursor", kToutiaoInt},
                           {"has_more", kToutiaoBool},
                           {"message", kToutiaoText},
                           {"total_count", kToutiaoInt}},
                          kToutiaoAbsent);
}

// The creator host's headers, in the platform's order; no user agent.
OutsideHeaders toutiaoHeaders(const QString& cookieHeader, const QString& refererPath)
{
    return OutsideHeaders {
        {"cookie", cookieHeader.toUtf8()},
        {"referer", (PlatformSites::origin(PlatformSite::toutiaoMediaPlatform) + refererPath).toUtf8()},
        {"authority", PlatformSites::hostName(PlatformSite::toutiaoMediaPlatform).toUtf8()},
    };
}

// The path depends on the item's type. With item_id 55, type 1 gives "/w/55/" and type 2
// "/article/55/" on the main site, while types 3 and 4 give "/55" on the video site, without a
// closing slash.
QString toutiaoOpenUrl(const Json& attr)
{
    const QString id = contentText(attr, "item_id");
    // A missing type counts as 0 and falls to the default, which leaves the link empty.
    switch (readNullableInt(attr, "type").optional().value_or(0)) {
    case 1:
        return PlatformSites::origin(PlatformSite::toutiaoMain) + QStringLiteral("/w/") + id + QLatin1Char('/');
    case 2:
        return PlatformSites::origin(PlatformSite::toutiaoMain) + QStringLiteral("/article/") + id + QLatin1Char('/');
    case 3:
    case 4:
        return PlatformSites::origin(PlatformSite::toutiaoVideo) + QLatin1Char('/') + id;
    default:
        return QString();
    }
}

} // namespace

// Paging runs on the index inside page_time alone; the cursors stay at 0 for each page. The JSON
// values are already percent-encoded, with page 2 giving %7B%22index%22%3A2 and so on, so encoding
// this text again would turn %7B into %257B and spoil the query.
QString ToutiaoRunner::contentListQuery(int page)
{
    return QStringLiteral("?type=0&status=") + QString::number(8)
        + QStringLiteral("&start_cursor=0&end_cursor=0&total_end_cursor=0&size=") + QString::number(kToutiaoPageSize)
        + QStringLiteral("&mode=2&need_stat=true&wenda_type=1&page_time=%7B%22index%22%3A") + QString::number(page)
        + QStringLiteral("%2C%22time_stamp%22%3A0%7D&filter_params=%7B%22search_word%22%3A%22%22%2C%22source%22%3A0%7D"
                         "&wtt_need_comment=true&app_id=1231");
}

// Only these two objects of an item survive; a new scope that needs another member must have it
// added here first.
Json ToutiaoRunner::readContentItem(const Json& json)
{
    return readRecordForm(json,
                          {{"article_attr", kToutiaoNested, toutiaoArticleAttr},
                           {"article_stat", kToutiaoNested, toutiaoArticleStat}},
                          kToutiaoAbsent);
}

const ContentMapper& ToutiaoRunner::contentMapper()
{
    static const ContentMapper mapper = [] {
        const ContentWords types = contentWords({{"1", "microArticle"}, {"2", "article"}, {"3", "video"},
                                                {"4", "miniVideo"}});
        // This table and the visibilities below are both looked up with the item's status. Status
        // 2 reads as published and public, status 4 as published and oneself, and status 1 as
        // reviewing with no entry among the visibilities.
        const ContentWords statuses = contentWords({{"1", "reviewing"}, {"2", "published"}, {"3", "rejected"},
                                                   {"4", "published"}});
        const ContentWords visibilities = contentWords({{"2", "public"}, {"4", "oneself"}});
        // The written return type matters: without it the lambda would return by value and copy
        // the whole object for each scope.
        const auto attr = [](const Json& item) -> const Json& { return readObject(item, "article_attr"); };
        const auto stat = [](const Json& item) -> const Json& { return readObject(item, "article_stat"); };
        ContentMapper m;
        // The scopes capture the helpers and word tables by value, because the mapper is static
        // and outlives the locals of this lambda.
        m.scopes = {
            {QStringLiteral("title"), [attr](const Json& item) { return contentText(attr(item), "title"); }},
            {QStringLiteral("cover"),
             [attr](const Json& item) { return contentText(readObject(attr(item), "cover_image"), "imageUrl"); }},
            {QStringLiteral("pubtime"),
             [attr](const Json& item) {
                 // An item without a time gets an empty text and not the date of a zero timestamp.
                 const auto created = readNullableInt(attr(item), "create_time").optional();
                 return created ? formatTimestamp(*created) : QString();
             }},
            {QStringLiteral("ctype"), [attr, types](const Json& item) { return contentWord(attr(item), "type", types); }},
            {QStringLiteral("cstatus"),
             [attr, statuses](const Json& item) { return contentWord(attr(item), "status", statuses); }},
            {QStringLiteral("comments"), [stat](const Json& item) { return contentCount(stat(item), "comment_count"); }},
            {QStringLiteral("diggs"), [stat](const Json& item) { return contentCount(stat(item), "digg_count"); }},
            {QStringLiteral("views"),
             [attr, stat](const Json& item) {
                 // An empty optional is unequal to 3, so an item without a type is counted by
                 // go_detail_count.
                 const bool video = readNullableInt(attr(item), "type").optional() == 3;
                 return contentCount(stat(item), video ? "play_count" : "go_detail_count");
             }},
            {QStringLiteral("cvisibility"),
             [attr, visibilities](const Json& item) { return contentWord(attr(item), "status", visibilities); }},
            {QStringLiteral("openurl"), [attr](const Json& item) { return toutiaoOpenUrl(attr(item)); }},
        };
        // The dotted key reaches into the nested object, as the id is not at the top of the item.
        m.docId = [](const Json& item) { return contentIdAt(item, QStringLiteral("article_attr.item_id")); };
        return m;
    }();
    return mapper;
}

TaskRunner::RunnerRules ToutiaoRunner::rules() const
{
    // The time key is dotted for the same reason as the id, and must name a field that
    // toutiaoArticleAttr keeps; the window check reads the kept form.
    RunnerRules rules(QStringLiteral("ToutiaoRunner"), QStringLiteral("article_attr.create_time"), &contentMapper());
    rules.endLine = QStringLiteral(": run end");
    rules.announcesContentsTask = false;
    rules.homeFailure = QStringLiteral(": reportedUserHomeData error: ");
    rules.contentFailure = QStringLiteral(": reportedContentList error: ");
    return rules;
}

// The code is 0 only when the HTTP status is 200, the answer reads in full and its own code is 0.
// All other outcomes go through the catch below, and the base then marks the cookie invalid.
QCoro::Task<UserInfoResult> ToutiaoRunner::getUserInfo(QString cookieHeader)
{
    UserInfoResult result;
    try {
        const QString path = QStringLiteral("/mp/fe_api/home/merge_v2");
        const OutsideHeaders headers = toutiaoHeaders(cookieHeader, QStringLiteral("/profile_v4/index"));
        const HttpReply reply = co_await platformGet(PlatformSite::toutiaoMediaPlatform, path, headers);
        // Tested before parsing, so an error page gives the plain refusal and not a JSON error.
        if (reply.status != 200)
            throw ToutiaoHomeRefused();
        const Json answer = toutiaoHomeAnswer(parseJsonText(reply.bodyText().toUtf8()));
        // A missing code is refused as well, since an empty optional is unequal to 0.
        if (readNullableInt(answer, "code").optional() != 0)
            throw ToutiaoHomeRefused();
        result.code = 0;
        result.msg = QStringLiteral("success");
        // The member can be null here though the login passed; readHomeFigures then reports
        // nothing.
        if (const Json* data = findMember(answer, "data"))
            result.data = *data;
    } catch (const std::exception& error) {
        failOutcome(result, error);
    }
    logDebug(QStringLiteral("ToutiaoRunner: getUserInfo: ") + jsonToText(result.toJson()));
    co_return result;
}

// The platform's code and message are passed on as they came and a refusal does not throw, unlike
// in getUserInfo. The caller has to ask succeeded() before using the data.
QCoro::Task<PlatformResult<Json>> ToutiaoRunner::getContentListAsync(QString cookieHeader, int page)
{
    PlatformResult<Json> result;
    try {
        const QString path = QStringLiteral("/mp/agw/creator_center/list") + contentListQuery(page);
        OutsideHeaders headers = toutiaoHeaders(cookieHeader, QStringLiteral("/profile_v4/manage/content/all"));
        headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/json"));
        const HttpReply reply = co_await platformGet(PlatformSite::toutiaoMediaPlatform, path, headers);
        const QString text = reply.bodyText();
        // Written before the parsing, so that an answer which does not read can still be looked up
        // in the log.
        logDebug(QStringLiteral("getContentListAsync: ") + text);
        const Json answer = toutiaoContentPage(parseJsonText(text.toUtf8()));
        result.code = readNullableInt(answer, "code").optional();
        result.msg = contentText(answer, "message");
        // Null contents leave the data empty, so that contentPage can tell a missing list from an
        // empty one, though it ends the paging on both.
        if (const Json* contents = findMember(answer, "contents"); contents && !contents->is_null())
            result.data = *contents;
        // Kept for contentPage, which takes has_more and total_count from it.
        result.raw = answer;
    } catch (const std::exception& error) {
        failOutcome(result, error);
    }
    co_return result;
}

QCoro::Task<std::optional<PlatformDataReport>> ToutiaoRunner::readHomeFigures(QString /*cookieHeader*/, Json home)
{
    if (home.is_null())
        co_return std::nullopt;
    // Two levels down: the home data holds "statistic", whose own "data" holds the figures, as
    // toutiaoHomeStatistic wrote them.
    const Json& figures = readObject(readObject(home, "statistic"), "data");
    const Json* subscribers = findMember(figures, "total_subscribe_count");
    // The count is passed on as the platform's own text. A null is not a string and gives "0", so
    // a missing count is still reported.
    const QString fans = subscribers && subscribers->is_string() ? contentText(figures, "total_subscribe_count")
                                                                 : QStringLiteral("0");
    const QString earnings = QString::number(readNullableInt(figures, "total_income").optional().value_or(0));
    const PlatformDataReport report = platformDataReport({
        {"fans", fans},
        {"earnings", earnings},
    });
    co_return report;
}

// Neither the cursor nor the context is needed, since the page number and the cookies name the
// request fully.
QCoro::Task<std::optional<WorkPage>> ToutiaoRunner::contentPage(QString cookieHeader, int index, Json /*from*/,
                                                                 Json /*context*/)
{
    const int page = index + 1;
    const PlatformResult<Json> outcome = co_await getContentListAsync(cookieHeader, page);
    if (!outcome.succeeded() || !outcome.data || !outcome.data->is_array() || outcome.data->empty())
        co_return std::nullopt;
    WorkPage works;
    works.works = *outcome.data;
    // getContentListAsync sets raw right after the data, so value() finds it once the checks above
    // have passed.
    const Json& answer = outcome.raw.value();
    // Both conditions must hold. With 25 items, page 2 gives 20 < 25 and may go on, page 3 gives
    // 30 and stops even if has_more is still true. When has_more is false the total is not read at
    // all, so it may be null on a last page. An error raised here is not caught in this method and
    // drops the whole content step.
    works.more = requireBool(answer, "has_more")
        && std::int64_t(page) * kToutiaoPageSize < requireWholeNumber(answer, "total_count");
    co_return works;
}

} // namespace mofan
