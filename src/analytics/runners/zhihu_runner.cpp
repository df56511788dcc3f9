/*
 * Reads a Zhihu account's login state, home figures and article list from the web host with the
 * account's cookie. The requests share zhihuHeaders, and their answers pass through record forms
 * that put null where a listed field is absent. readHomeFigures runs four requests in turn: income
 * total, follower count, then the realtime aggregates of videos and articles. The first two may
 * fail and still leave a report, whereas a failed aggregate cancels it. contentPage derives the
 * offset from the page index and stops by the platform's total, so no paging state is kept between
 * calls.
 */
#include "analytics/runners/zhihu_runner.h"

#include "accounts/browser_identity.h"
#include "analytics/runners/platform_get.h"
#include "analytics/runners/record_form.h"
#include "analytics/services/content_mapper.h"
#include "analytics/services/content_window.h"
#include "core/logging/log.h"
#include "core/sites/outside_request.h"
#include "core/sites/platform_sites.h"
#include "records/json_read.h"

#include <QStringDecoder>

#include <stdexcept>
#include <string>
#include <utility>

namespace mofan {
namespace {

// Must equal the limit=10 written in getContentListAsync's path. contentPage multiplies the index
// by it, so with a limit of 5 each step would skip five works, and with 20 it would read ten of
// them twice.
constexpr std::int64_t kZhihuPageSize = 10;
// The code of a failed realtime aggregate.
constexpr std::int64_t kZhihuStatsFailed = 3;

// Short names for the field tables below. kZhihuAbsent is passed to each form, so an absent field
// becomes null.
constexpr auto kZhihuText = RecordFieldKind::text;
constexpr auto kZhihuInt = RecordFieldKind::integer;
constexpr auto kZhihuBool = RecordFieldKind::boolean;
constexpr auto kZhihuTexts = RecordFieldKind::textList;
constexpr auto kZhihuAny = RecordFieldKind::any;
constexpr auto kZhihuNested = RecordFieldKind::nested;
constexpr auto kZhihuAbsent = AbsentRecordFields::asNull;

// A reply whose status is not 200; the platform's body stays out of the text.
class ZhihuStatusError : public std::runtime_error {
public:
    // Carries just the number, so the text that reaches results and logs stays short: a 403 gives
    // "Zhihu answered with status 403".
    explicit ZhihuStatusError(int status)
        : std::runtime_error("Zhihu answered with status " + std::to_string(status))
    {
    }
};

// Rejects lists and bare values at once, so the form readers and findMember calls that follow
// start from an object.
Json zhihuObject(const QString& text)
{
    Json json = parseJsonText(text.toUtf8());
    if (!json.is_object())
        throw JsonReadError("", "not an object");
    return json;
}

// The reply's bytes as UTF-8 whatever it declares; malformed bytes fail.
QString zhihuUtf8Text(const QByteArray& body)
{
    QStringDecoder decoder(QStringConverter::Utf8);
    // decode() only prepares the work; the conversion to QString carries it out. The variable's
    // type must stay QString and hasError() must come after it, or errors would not have been
    // noticed yet.
    QString text = decoder.decode(body);
    if (decoder.hasError())
        throw std::runtime_error("the reply is not UTF-8");
    return text;
}

// Each entry of "data" goes through readCreation, so a field of the wrong kind in one entry fails
// the whole page. From "paging", contentPage uses "totals" and not "is_end".
Json zhihuCreationPage(const Json& answer)
{
    const auto paging = [](const Json& value) {
        return readRecordForm(value,
                              {{"is_end", kZhihuBool},
                               {"is_start", kZhihuBool},
                               {"next", kZhihuText},
                               {"previous", kZhihuText},
                               {"totals", kZhihuInt},
                               {"totals_real", kZhihuInt}},
                              kZhihuAbsent);
    };
    return readRecordForm(answer,
                          {{"paging", kZhihuNested, paging},
                           {"data", kZhihuNested, recordListReader(&ZhihuRunner::readCreation)}},
                          kZhihuAbsent);
}

// The fifteen counts of the realtime aggregate, at its top and per day.
constexpr const char* kZhihuStatsCountKeys[] = {
    "pv",       "play",   "show",     "upvote",          "comment",         "like",          "collect",      "share",
    "reaction", "re_pin", "like_and_reaction", "incr_upvote_num", "desc_upvote_num", "incr_like_num", "desc_like_num",
};

// The aggregate's top level and its days share the counts but not the kind of "updated": text at
// the top, an integer per day. Using the wrong variant would make the form raise on a normal
// answer.
std::vector<RecordField> zhihuStatsFields(bool day)
{
    std::vector<RecordField> fields;
    fields.push_back(RecordField {"updated", day ? kZhihuInt : kZhihuText});
    for (const char* key : kZhihuStatsCountKeys)
        fields.push_back(RecordField {key, kZhihuInt});
    return fields;
}

// The top level has eighteen fields: "updated", the fifteen counts and the two day objects. The
// home figures are summed from the top-level counts, not from "today" or "yesterday".
Json zhihuRealtimeStats(const Json& answer)
{
    std::vector<RecordField> fields = zhihuStatsFields(false);
    const auto dayStats = [](const Json& value) { return readRecordForm(value, zhihuStatsFields(true), kZhihuAbsent); };
    fields.push_back(RecordField {"yesterday", kZhihuNested, dayStats});
    fields.push_back(RecordField {"today", kZhihuNested, dayStats});
    return readRecordForm(answer, fields, kZhihuAbsent);
}

// getMoneyCardTotal takes "total" from this form, but a wrong kind in any other field raises as
// well and so costs the total too.
Json zhihuMoneyCard(const Json& answer)
{
    return readRecordForm(answer,
                          {{"today", kZhihuInt},
                           {"yesterday", kZhihuInt},
                           {"this_week", kZhihuInt},
                           {"last_week", kZhihuInt},
                           {"total", kZhihuInt},
                           {"balance", kZhihuInt},
                           {"diff", kZhihuInt}},
                          kZhihuAbsent);
}

// One form serves every card of the list, whatever its token. Cards without income or interaction
// simply get null there, which is why the reader of the follower count must pick the card by token
// first.
Json zhihuHomepageCard(const Json& card)
{
    const auto income = [](const Json& value) {
        return readRecordForm(value, {{"today_income", kZhihuInt}, {"total_income", kZhihuInt}, {"yesterday_income", kZhihuInt}},
                              kZhihuAbsent);
    };
    const auto interaction = [](const Json& value) {
        return readRecordForm(value,
                              {{"total_follower_count", kZhihuInt},
                               {"yesterday_follower_count", kZhihuInt},
                               {"total_read_count", kZhihuInt},
                               {"yesterday_read_count", kZhihuInt},
                               {"today_read_count", kZhihuInt},
                               {"total_upvoted_count", kZhihuInt},
                               {"yesterday_upvoted_count", kZhihuInt},
                               {"today_upvoted_count", kZhihuInt},
                               {"total_video_play_num", kZhihuInt},
                               {"yesterday_video_play_num", kZhihuInt},
                               {"total_comment_num", kZhihuInt},
                               {"yesterday_comment_num", kZhihuInt},
                               {"total_thanked_num", kZhihuInt},
                               {"yesterday_thanked_num", kZhihuInt},
                               {"total_collected_num", kZhihuInt},
                               {"yesterday_collected_num", kZhihuInt},
                               {"total_7d_read_count", kZhihuInt},
                               {"total_7d_upvoted_count", kZhihuInt}},
                              kZhihuAbsent);
    };
    // Captures the two inner readers by value, so the combined reader does not depend on
    // references to them.
    const auto data = [income, interaction](const Json& value) {
        return readRecordForm(value, {{"income", kZhihuNested, income}, {"interaction", kZhihuNested, interaction}},
                              kZhihuAbsent);
    };
    return readRecordForm(card, {{"token", kZhihuText}, {"data", kZhihuNested, data}}, kZhihuAbsent);
}

// Since "code" is a listed field, it is present in the result even when the answer had none. The
// refusal test in getFollowerCount therefore has to look at the raw answer.
Json zhihuHomepageCards(const Json& answer)
{
    return readRecordForm(answer,
                          {{"msg", kZhihuText}, {"code", kZhihuText}, {"list", kZhihuNested, recordListReader(zhihuHomepageCard)}},
                          kZhihuAbsent);
}

// A refusal and a normal profile are read with the same form: one fills "error", the other the
// profile fields, and the rest become null. getUserInfo then tells them apart by whether "error"
// is an object.
Json zhihuMe(const Json& answer)
{
    const auto error = [](const Json& value) {
        return readRecordForm(value, {{"code", kZhihuInt}, {"name", kZhihuText}, {"message", kZhihuText}}, kZhihuAbsent);
    };
    const auto vipInfo = [](const Json& value) {
        return readRecordForm(value,
                              {{"is_vip", kZhihuBool},
                               {"vip_type", kZhihuInt},
                               {"rename_days", kZhihuText},
                               {"entrance_v2", kZhihuAny},
                               {"rename_frequency", kZhihuInt},
                               {"rename_await_days", kZhihuInt}},
                              kZhihuAbsent);
    };
    return readRecordForm(answer,
                          {{"error", kZhihuNested, error},
                           {"id", kZhihuText},
                           {"url_token", kZhihuText},
                           {"name", kZhihuText},
                           {"use_default_avatar", kZhihuBool},
                           {"avatar_url", kZhihuText},
                           {"avatar_url_template", kZhihuText},
                           {"is_org", kZhihuBool},
                           {"type", kZhihuText},
                           {"url", kZhihuText},
                           {"user_type", kZhihuText},
                           {"headline", kZhihuText},
                           {"headline_render", kZhihuText},
                           {"gender", kZhihuInt},
                           {"is_advertiser", kZhihuBool},
                           {"ip_info", kZhihuText},
                           {"vipInfo", kZhihuNested, vipInfo},
                           {"account_status", kZhihuTexts},
                           {"is_destroy_waiting", kZhihuBool},
                           {"answer_count", kZhihuInt},
                           {"question_count", kZhihuInt},
                           {"articles_count", kZhihuInt},
                           {"columns_count", kZhihuInt},
                           {"zvideo_count", kZhihuInt},
                           {"favorite_count", kZhihuInt},
                           {"pins_count", kZhihuInt},
                           {"voteup_count", kZhihuInt},
                           {"thanked_count", kZhihuInt},
                           {"available_medals_count", kZhihuInt},
                           {"uid", kZhihuText},
                           {"email", kZhihuText},
                           {"default_notifications_count", kZhihuInt},
                           {"follow_notifications_count", kZhihuInt},
                           {"vote_thank_notifications_count", kZhihuInt},
                           {"messages_count", kZhihuInt},
                           {"creation_count", kZhihuInt},
                           {"is_bind_phone", kZhihuBool},
                           {"is_realname", kZhihuBool},
                           {"has_applying_column", kZhihuBool},
                           {"has_add_baike_summary_permission", kZhihuBool},
                           {"editor_info", kZhihuTexts},
                           {"available_message_types", kZhihuTexts}},
                          kZhihuAbsent);
}

// The web host's headers in the platform's order: cookie, referer,
// authority and the user agent under the name given.
OutsideHeaders zhihuHeaders(const QString& cookieHeader, const QString& refererPath, const QByteArray& userAgentName)
{
    // The list form keeps the headers in the order written. The referer path must begin with a
    // slash, as it is appended directly to the origin.
    return OutsideHeaders {
        {"cookie", cookieHeader.toUtf8()},
        {"referer", (PlatformSites::origin(PlatformSite::zhihuMain) + refererPath).toUtf8()},
        {"authority", PlatformSites::hostName(PlatformSite::zhihuMain).toUtf8()},
        {userAgentName, BrowserIdentity::userAgent().toUtf8()},
    };
}

// The home figures summed over the video and article aggregates: scope and
// the aggregate's count.
constexpr std::pair<const char*, const char*> kZhihuHomeSums[] = {
    {"diggs", "upvote"}, {"comments", "comment"}, {"collections", "collect"}, {"shares", "share"}};

// An unknown figure is written as the word null, which keeps it distinct from a real 0.
QString zhihuOptionalNumberText(const std::optional<std::int64_t>& value)
{
    return value ? QString::number(*value) : QStringLiteral("null");
}

} // namespace

// Builds the form from three inner ones. The work's own facts lie under "data" and its counts
// under "reaction", so the mapper and the rules reach them by nested access or dotted paths;
// "status" is a list read entry by entry.
Json ZhihuRunner::readCreation(const Json& json)
{
    const auto data = [](const Json& value) {
        return readRecordForm(value,
                              {{"id", kZhihuText},
                               {"url_token", kZhihuText},
                               {"title", kZhihuText},
                               {"excerpt", kZhihuText},
                               {"thumbnail", kZhihuText},
                               {"duration", kZhihuInt},
                               {"created_time", kZhihuInt},
                               {"updated_time", kZhihuInt}},
                              kZhihuAbsent);
    };
    const auto reaction = [](const Json& value) {
        return readRecordForm(value,
                              {{"comment_count", kZhihuInt},
                               {"reviewing_comment_count", kZhihuInt},
                               {"vote_up_count", kZhihuInt},
                               {"read_count", kZhihuInt},
                               {"like_count", kZhihuInt},
                               {"collect_count", kZhihuInt},
                               {"play_count", kZhihuInt},
                               {"repin_count", kZhihuInt},
                               {"reaction_count", kZhihuInt},
                               {"view_count", kZhihuInt},
                               {"answer_count", kZhihuInt},
                               {"follow_count", kZhihuInt}},
                              kZhihuAbsent);
    };
    const auto status = [](const Json& value) {
        return readRecordForm(value, {{"reason", kZhihuText}, {"status_type", kZhihuText}}, kZhihuAbsent);
    };
    return readRecordForm(json,
                          {{"type", kZhihuText},
                           {"data", kZhihuNested, data},
                           {"reaction", kZhihuNested, reaction},
                           {"status", kZhihuNested, recordListReader(status)}},
                          kZhihuAbsent);
}

// Built on the first call and kept for the life of the program, since rules() passes on its
// address. Titles and times come from "data", counts from "reaction" and the type from the top of
// the entry.
const ContentMapper& ZhihuRunner::contentMapper()
{
    static const ContentMapper mapper = [] {
        // Local to the builder, so the ctype lambda has to capture it by value to outlive this
        // block.
        const ContentWords types = contentWords({{"zvideo", "video"}, {"article", "article"}});
        // The written return type matters: with a deduced one, this lambda and the next would copy
        // the whole nested object for each scope read.
        const auto data = [](const Json& item) -> const Json& { return readObject(item, "data"); };
        const auto reaction = [](const Json& item) -> const Json& { return readObject(item, "reaction"); };
        ContentMapper m;
        m.scopes = {
            {QStringLiteral("title"), [data](const Json& item) { return contentText(data(item), "title"); }},
            {QStringLiteral("cover"), [data](const Json& item) { return contentText(data(item), "thumbnail"); }},
            {QStringLiteral("pubtime"),
             [data](const Json& item) {
                 // A missing creation time gives an empty text. Formatting a default of 0 instead
                 // would show a false date.
                 const auto created = readNullableInt(data(item), "created_time").optional();
                 return created ? formatTimestamp(*created) : QString();
             }},
            {QStringLiteral("views"), [reaction](const Json& item) { return contentCount(reaction(item), "read_count"); }},
            {QStringLiteral("comments"),
             [reaction](const Json& item) { return contentCount(reaction(item), "comment_count"); }},
            {QStringLiteral("collections"),
             [reaction](const Json& item) { return contentCount(reaction(item), "collect_count"); }},
            {QStringLiteral("diggs"), [reaction](const Json& item) { return contentCount(reaction(item), "vote_up_count"); }},
            {QStringLiteral("ctype"), [types](const Json& item) { return contentWord(item, "type", types); }},
            {QStringLiteral("openurl"), [](const Json&) { return QString(); }},
        };
        // The id is nested, hence the dotted path; the top level of an entry has no id in
        // readCreation's form.
        m.docId = [](const Json& item) { return contentIdAt(item, QStringLiteral("data.id")); };
        return m;
    }();
    return mapper;
}

// The time of a work is given as data.created_time because it sits inside the nested object, the
// same field the mapper formats for pubtime.
TaskRunner::RunnerRules ZhihuRunner::rules() const
{
    RunnerRules rules(QStringLiteral("ZhihuRunner"), QStringLiteral("data.created_time"), &contentMapper());
    rules.startLine = QStringLiteral(" run");
    rules.taskLineEnd = QStringLiteral("】task");
    // Clears the optional altogether; assigning an empty text would still leave an end line set.
    rules.endLine.reset();
    rules.announcesContentsTask = false;
    rules.homeFailure = QStringLiteral(": reportedUserHomeData error: ");
    rules.reportsForAccount = true;
    rules.contentFailure = QStringLiteral(": reportedContentList error: ");
    return rules;
}

// Starts from code 0 and "success" and lets a refusal or an exception overwrite them. A login is
// thus accepted when the status is 200, the body is a readable object and it has no error object.
QCoro::Task<UserInfoResult> ZhihuRunner::getUserInfo(QString cookieHeader)
{
    UserInfoResult result;
    result.code = 0;
    result.msg = QStringLiteral("success");
    try {
        const QString path = QStringLiteral("/api/v4/me");
        const OutsideHeaders headers = zhihuHeaders(cookieHeader, QStringLiteral("/creator"), "User-Agent");
        const HttpReply reply = co_await platformGet(PlatformSite::zhihuMain, path, headers);
        if (reply.status != 200)
            throw ZhihuStatusError(reply.status);
        // From the inside out: the bytes must be UTF-8, the text an object and its fields of the
        // listed kinds. A failure at any of these steps goes to the catch below.
        const Json me = zhihuMe(zhihuObject(zhihuUtf8Text(reply.body)));
        // The form gives "error" as null when the answer had none, so finding the key proves
        // nothing; only an object counts as a refusal.
        if (const Json* error = findMember(me, "error"); error && error->is_object()) {
            // An error without a code still refuses the login.
            result.code = readNullableInt(*error, "code").optional().value_or(-1);
            result.msg = contentText(*error, "message");
        }
        logDebug(QStringLiteral("TaskRunner: getUserInfo: ") + jsonToText(me));
    } catch (const std::exception& error) {
        failOutcome(result, error);
    }
    co_return result;
}

// Fetches up to ten works of one tab, starting at the given offset, with the newest creation first
// by the sort parameter. The tab goes into both the path and the referer, so the two agree.
QCoro::Task<PlatformResult<Json>> ZhihuRunner::getContentListAsync(QString cookieHeader, std::int64_t offset, QString tab)
{
    PlatformResult<Json> result;
    result.msg = QStringLiteral("ok");
    try {
        const QString path = QStringLiteral("/api/v4/creators/creations/v2/") + tab
            + QStringLiteral("?start=0&end=0&limit=10&offset=") + QString::number(offset)
            + QStringLiteral("&need_co_creation=1&sort_type=created");
        const OutsideHeaders headers =
            zhihuHeaders(cookieHeader, QStringLiteral("/creator/manage/creation/") + tab, "user-agent");
        const HttpReply reply = co_await platformGet(PlatformSite::zhihuMain, path, headers);
        const QString text = zhihuUtf8Text(reply.body);
        logDebug(QStringLiteral("getContentListAsync: ") + text);
        const Json page = zhihuCreationPage(zhihuObject(text));
        // Set once the page has been read as a form; an exception before this point leaves the
        // code to failOutcome.
        result.code = 0;
        // An answer without works keeps code 0 but leaves data unset, so callers must test data as
        // well as the code.
        if (const Json* items = findMember(page, "data"); items && !items->is_null())
            result.data = *items;
        result.raw = page;
    } catch (const std::exception& error) {
        failOutcome(result, error);
    }
    co_return result;
}

// Asks for the totals of one tab up to the given day. The caller supplies the time so that several
// tabs can be asked for the same day.
QCoro::Task<PlatformResult<Json>> ZhihuRunner::getRealtimeAggrAsync(QString cookieHeader, QString tab, QDateTime now)
{
    PlatformResult<Json> result;
    result.msg = QStringLiteral("ok");
    try {
        // The day is the local one: the ISO form starts with year, month and day, and these take
        // exactly ten characters with their hyphens.
        const QString date = now.toLocalTime().toString(Qt::ISODate).left(10);
        const QString path = QStringLiteral("/api/v4/creators/analysis/realtime/member/aggr?tab=") + tab
            + QStringLiteral("&end=") + date + QStringLiteral("&start=");
        const OutsideHeaders headers =
            zhihuHeaders(cookieHeader, QStringLiteral("/creator/analytics/work/") + tab, "User-Agent");
        const HttpReply reply = co_await platformGet(PlatformSite::zhihuMain, path, headers);
        if (reply.status != 200)
            throw ZhihuStatusError(reply.status);
        result.data = zhihuRealtimeStats(zhihuObject(reply.bodyText()));
        result.code = 0;
    } catch (const std::exception& error) {
        // Every failure, from a bad status to a field of the wrong kind, gets this one code, and
        // the message alone says which it was. Clearing data makes sure no partial figures stand
        // beside it.
        result.code = kZhihuStatsFailed;
        result.msg = runnerErrorText(error);
        result.data.reset();
    }
    co_return result;
}

// The income total is optional for the report: a status other than 200, an unreadable answer and a
// missing "total" all give an empty result, without an exception or a message.
QCoro::Task<std::optional<std::int64_t>> ZhihuRunner::getMoneyCardTotal(QString cookieHeader)
{
    std::optional<std::int64_t> total;
    try {
        const QString path = QStringLiteral("/api/v4/creators/money/card");
        const OutsideHeaders headers = zhihuHeaders(
            cookieHeader, QStringLiteral("/creator/income-analysis?pageSource=creator_center_index_sidebar"), "User-Agent");
        const HttpReply reply = co_await platformGet(PlatformSite::zhihuMain, path, headers);
        if (reply.status == 200)
            total = readNullableInt(zhihuMoneyCard(zhihuObject(reply.bodyText())), "total").optional();
    } catch (const std::exception&) {
        total.reset();
    }
    co_return total;
}

// Looks through the homepage cards for the one with the creation statistics and takes its total
// follower count. As with the income, any failure gives an empty result.
QCoro::Task<std::optional<std::int64_t>> ZhihuRunner::getFollowerCount(QString cookieHeader)
{
    std::optional<std::int64_t> followers;
    try {
        const QString path = QStringLiteral("/api/v4/creators/new_task/homepage_card");
        const OutsideHeaders headers = zhihuHeaders(cookieHeader, QStringLiteral("/creator"), "User-Agent");
        const HttpReply reply = co_await platformGet(PlatformSite::zhihuMain, path, headers);
        if (reply.status == 200) {
            const Json answer = zhihuObject(reply.bodyText());
            // An answer with a "code" is the platform's refusal.
            if (!findMember(answer, "code")) {
                // Done after the refusal check because the form would add a "code" of null to
                // every answer, and each one would then look refused.
                const Json cards = zhihuHomepageCards(answer);
                for (const Json& card : readList(cards, "list")) {
                    // Other cards pass through the same form and may have null in place of the
                    // interaction object.
                    if (contentText(card, "token") != QLatin1String("creation_statistics"))
                        continue;
                    // The path runs through two nested objects, and either may be null; the number
                    // test below covers both that and a null count, leaving the followers unknown.
                    const auto count = valueAtPath(card, QStringLiteral("data.interaction.total_follower_count"));
                    if (count && count->is_number())
                        followers = count->get<std::int64_t>();
                    // The first matching card decides, even if it holds no number; later cards
                    // with the same token are not tried.
                    break;
                }
            }
        }
    } catch (const std::exception&) {
        followers.reset();
    }
    co_return followers;
}

// Awaits its requests one after another. Income and followers are kept as optionals and reported
// even when unknown, while the aggregates are needed because four of the six figures are sums over
// both.
QCoro::Task<std::optional<PlatformDataReport>> ZhihuRunner::readHomeFigures(QString cookieHeader, Json /*userData*/)
{
    const std::optional<std::int64_t> earnings = co_await getMoneyCardTotal(cookieHeader);
    const std::optional<std::int64_t> fans = co_await getFollowerCount(cookieHeader);
    // Read once, so that both aggregates cover the same day even if midnight falls between the two
    // requests.
    const QDateTime now = clock().now();
    const QString videoTab = QStringLiteral("zvideo");
    const QString articleTab = QStringLiteral("article");
    const PlatformResult<Json> video = co_await getRealtimeAggrAsync(cookieHeader, videoTab, now);
    const PlatformResult<Json> article = co_await getRealtimeAggrAsync(cookieHeader, articleTab, now);
    // Sums from a single aggregate would look like real but lower figures, so without both there
    // is no report.
    if (!video.succeeded() || !video.data || !article.succeeded() || !article.data)
        co_return std::nullopt;
    PlatformDataReport report;
    for (const auto& [scope, key] : kZhihuHomeSums) {
        // Scopes and values are parallel lists: each name must be followed by its value at the
        // same position, here and for the two figures after the loop.
        report.scopes << QString::fromLatin1(scope);
        // A count missing on one side is taken as 0: 12 upvotes on videos and 30 on articles give
        // diggs "42", and with no article count "12".
        report.values << QString::number(readNullableInt(*video.data, key).optional().value_or(0)
                                         + readNullableInt(*article.data, key).optional().value_or(0));
    }
    report.scopes << QStringLiteral("earnings") << QStringLiteral("fans");
    report.values << zhihuOptionalNumberText(earnings) << zhihuOptionalNumberText(fans);
    co_return report;
}

// Reads the article tab alone, though the mapper also knows the type of videos. The position comes
// entirely from the index, so the value handed on from an earlier page is ignored.
QCoro::Task<std::optional<WorkPage>> ZhihuRunner::contentPage(QString cookieHeader, int index, Json /*from*/,
                                                               Json /*context*/)
{
    const QString tab = QStringLiteral("article");
    // The index counts from 0: index 0 asks from offset 0, index 2 from offset 20.
    const PlatformResult<Json> outcome = co_await getContentListAsync(cookieHeader, index * kZhihuPageSize, tab);
    // An empty page ends the reading like a failed one; neither gets as far as the paging below.
    if (!outcome.succeeded() || !outcome.data || !outcome.data->is_array() || outcome.data->empty())
        co_return std::nullopt;
    WorkPage works;
    works.works = *outcome.data;
    // raw is filled together with data, so it has a value here. The paging is taken from it
    // because data holds just the list of works.
    const Json& paging = requireObject(outcome.raw.value(), "paging");
    // Compares the works covered so far with the total. With 25 works, index 0 gives 10 and index
    // 1 gives 20, so more follow; index 2 gives 30 and ends it. With exactly 20, index 1 already
    // ends it, as 20 is not below 20.
    works.more = std::int64_t(index + 1) * kZhihuPageSize < requireWholeNumber(paging, "totals");
    co_return works;
}

} // namespace mofan
