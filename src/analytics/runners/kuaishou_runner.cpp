/*
 * Reads a Kuaishou account over POST requests that carry its cookies: the login check, two home
 * answers merged into one, and pages of works. The home and works paths sign a body first and then
 * post that same body through kuaishouPost, while the login check posts unsigned. Works answers
 * pass through record forms before contentPage hands them on, and contentMapper later turns each
 * form into report columns. The login check and the works page fold errors into their result's
 * code; the home path lets them rise to its caller. One start time, made by contentContext, is
 * shared by the pages of a step.
 */
#include "analytics/runners/kuaishou_runner.h"

#include "accounts/browser_identity.h"
#include "analytics/runners/platform_get.h"
#include "analytics/runners/record_form.h"
#include "analytics/services/content_mapper.h"
#include "analytics/services/content_window.h"
#include "core/logging/log.h"
#include "core/sites/outside_request.h"
#include "core/sites/platform_sites.h"
#include "publishing/services/kuaishou_signature.h"
#include "publishing/services/platform_request_values.h"
#include "records/json_read.h"

#include <stdexcept>

namespace mofan {
namespace {

// The cursor the platform's own page asks with first, and the end of time it
// asks up to.
constexpr const char* kKuaishouFirstCursor = "9007199254740991";
// The same number as the first cursor, but worksBody sends it as a JSON number while the cursor
// goes as text.
constexpr std::int64_t kKuaishouEndTime = 9007199254740991;
constexpr int kKuaishouPageSize = 30;
// The codes of a works page that failed, and that did not read.
constexpr std::int64_t kKuaishouPageFailed = 1;
constexpr std::int64_t kKuaishouPageUnreadable = 3;

constexpr auto kKuaishouText = RecordFieldKind::text;
constexpr auto kKuaishouInt = RecordFieldKind::integer;
constexpr auto kKuaishouBool = RecordFieldKind::boolean;
constexpr auto kKuaishouNested = RecordFieldKind::nested;
// kuaishouRequired depends on this choice: every listed key is then present in the form, so its
// at() finds a value to test. If absent keys were skipped instead, at() would raise the JSON
// library's own error, and a missing field would end as code 1 rather than 3.
constexpr auto kKuaishouAbsent = AbsentRecordFields::asNull;

// The record form with the required keys checked.
Json kuaishouRequired(Json form, std::initializer_list<const char*> required)
{
    for (const char* key : required) {
        // The form holds null both for a key the answer left out and for one it sent as null, so
        // either counts as missing. An empty list or an empty text is not null and passes.
        if (form.at(key).is_null())
            throw JsonReadError(key, "is missing");
    }
    return form;
}

// Each element of the list goes through readWork, so one work with a field of the wrong kind fails
// the whole page, not just that work.
Json kuaishouWorksPage(const Json& page)
{
    return kuaishouRequired(readRecordForm(page,
                                           {{"list", kKuaishouNested, recordListReader(&KuaishouRunner::readWork)},
                                            {"nextCursor", kKuaishouText},
                                            {"total", kKuaishouInt}},
                                           kKuaishouAbsent),
                            {"list", "nextCursor", "total"});
}

// The data and errorId fields may be null here. When data is present, kuaishouWorksPage has
// already required its list, nextCursor and total, so a form that comes back holds either a
// complete page or a null.
Json kuaishouWorksAnswer(const Json& answer)
{
    return kuaishouRequired(readRecordForm(answer,
                                           {{"currentTime", kKuaishouInt},
                                            {"data", kKuaishouNested, kuaishouWorksPage},
                                            {"message", kKuaishouText},
                                            {"result", kKuaishouInt},
                                            {"errorId", kKuaishouText}},
                                           kKuaishouAbsent),
                            {"currentTime", "message", "result"});
}

QString kuaishouCreatorUrlText(const char* path)
{
    return PlatformSites::origin(PlatformSite::kuaishouCreatorPlatform) + QLatin1String(path);
}

// The token is taken out of the cookie header itself, so the body and the cookie sent with it
// belong to the same session. This one-key body serves the login check and both home requests.
QByteArray kuaishouTokenBody(const QString& cookieHeader)
{
    return jsonToUtf8(Json {{"kuaishou.web.cp.api_ph", jsonText(extractKuaishouApiPh(cookieHeader))}});
}

OutsideHeaders kuaishouUserHeaders(const QString& cookieHeader)
{
    return OutsideHeaders {
        {"cookie", cookieHeader.toUtf8()},
        {"X-Requested-With", "XMLHttpRequest"},
        {"Referer", kuaishouCreatorUrlText("/profile").toUtf8()},
        {"Content-Type", "application/json;charset=UTF-8"},
        {"User-Agent", BrowserIdentity::userAgent().toUtf8()},
    };
}

OutsideHeaders kuaishouHomeHeaders(const QString& cookieHeader)
{
    return OutsideHeaders {
        {"cookie", cookieHeader.toUtf8()},
        {"referer", kuaishouCreatorUrlText("/profile").toUtf8()},
        {"Origin", PlatformSites::origin(PlatformSite::kuaishouCreatorPlatform).toUtf8()},
        {"Host", PlatformSites::hostName(PlatformSite::kuaishouCreatorPlatform).toUtf8()},
        {"Content-Type", "application/json;charset=UTF-8"},
        {"X-Requested-With", "XMLHttpRequest"},
        {"User-Agent", BrowserIdentity::userAgent().toUtf8()},
    };
}

OutsideHeaders kuaishouWorksHeaders(const QString& cookieHeader)
{
    return OutsideHeaders {
        {"cookie", cookieHeader.toUtf8()},
        {"referer", kuaishouCreatorUrlText("/article/manage/video").toUtf8()},
        {"Origin", PlatformSites::origin(PlatformSite::kuaishouCreatorPlatform).toUtf8()},
        {"Content-Type", "application/json;charset=UTF-8"},
        {"Host", PlatformSites::hostName(PlatformSite::kuaishouCreatorPlatform).toUtf8()},
        {"User-Agent", BrowserIdentity::userAgent().toUtf8()},
    };
}

// A POST of the body to the creator host; a signed path gets the signature
// as its "__NS_sig3" value.
QCoro::Task<HttpReply> kuaishouPost(const char* path, std::optional<QString> signature, QByteArray body,
                                    OutsideHeaders headers)
{
    // The address is put together as encoded bytes and parsed with fromEncoded, so the signature
    // is percent-encoded exactly once. A signature "a+b" goes out as "a%2Bb"; left raw, its plus
    // sign could be read as a space in the query.
    QByteArray address = kuaishouCreatorUrlText(path).toUtf8();
    if (signature)
        address += "?__NS_sig3=" + QUrl::toPercentEncoding(*signature);
    OutsideRequest request;
    request.method = "POST";
    request.url = QUrl::fromEncoded(address);
    request.headers = std::move(headers);
    request.body = std::move(body);
    HttpReply reply = co_await sendOutsideRequest(std::move(request));
    co_return reply;
}

// The members of the answer's data, as received; null when absent.
void copyKuaishouFigures(Json& into, const Json& answer, std::initializer_list<const char*> keys)
{
    const Json& data = readObject(answer, "data");
    for (const char* key : keys) {
        const Json* value = findMember(data, key);
        into[key] = value ? *value : Json();
    }
}

// {"result": 1, "message": "成功", "data"} of the home info's and the income's figures.
Json kuaishouMergedHome(const Json& infoAnswer, const Json& incomeAnswer)
{
    // The two key lists do not overlap, so the income figures overwrite nothing from the home
    // info. The nine keys are all present afterwards, whichever of them the answers carried.
    Json data = Json::object();
    copyKuaishouFigures(data, infoAnswer, {"likeCnt", "userName", "fansCnt", "userId", "followCnt", "desc"});
    copyKuaishouFigures(data, incomeAnswer, {"incomes", "ksCoin", "diamond"});
    Json home = Json::object();
    home["result"] = 1;
    home["message"] = "成功";
    home["data"] = std::move(data);
    return home;
}

// A figure as text; "null" when absent.
QString kuaishouFigureText(const Json& data, const char* key)
{
    return readNullableTextForm(data, key).valueOr(QStringLiteral("null"));
}

// Built outside the coroutine, which has awaited by then.
PlatformDataReport kuaishouHomeFigures(const Json& data)
{
    // Three of the nine merged figures are reported: fansCnt as fans, incomes as earnings and
    // likeCnt as diggs.
    return platformDataReport({
        {"fans", kuaishouFigureText(data, "fansCnt")},
        {"earnings", kuaishouFigureText(data, "incomes")},
        {"diggs", kuaishouFigureText(data, "likeCnt")},
    });
}

} // namespace

TaskRunner::RunnerRules KuaishouRunner::rules() const
{
    // The mapper is passed by address, which stays valid because contentMapper returns a
    // function-local static.
    RunnerRules rules(QStringLiteral("KuaishouRunner"), QStringLiteral("uploadTime"), &contentMapper());
    rules.endLine = QStringLiteral(": run end");
    rules.contentFailure = QStringLiteral("TaskRunner: reportedContentList error: ");
    rules.contentFailureAfterPrefix = false;
    rules.logsContentFailureAsDebug = true;
    return rules;
}

qint64 KuaishouRunner::kuaishouWorksStartTime(const Clock& clock)
{
    // The day is counted in local time, and whole days are taken from the date rather than
    // milliseconds from the instant, so a daylight-saving change cannot move the result off
    // midnight. On 10 June at any hour this gives 4 June 00:00, a window of seven calendar dates
    // with today included.
    const QDate today = clock.now().toLocalTime().date();
    return QDateTime(today.addDays(-6), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
}

QByteArray KuaishouRunner::worksBody(const QString& cursor, qint64 startTime, const QString& apiPh)
{
    // The kinds differ on purpose of the request form: queryType and cursor are text, while both
    // times and the limit are numbers.
    Json body = Json::object();
    body["queryType"] = "0";
    body["cursor"] = jsonText(cursor);
    body["startTime"] = startTime;
    body["endTime"] = kKuaishouEndTime;
    body["limit"] = kKuaishouPageSize;
    body["kuaishou.web.cp.api_ph"] = jsonText(apiPh);
    return jsonToUtf8(body);
}

// Keys outside this list are dropped from the form. contentMapper reads its columns from these
// forms, so a new column needs its field listed here with the right kind first.
Json KuaishouRunner::readWork(const Json& json)
{
    return readRecordForm(json,
                          {{"awdId", kKuaishouInt},
                           {"collectionId", kKuaishouInt},
                           {"collectionTitle", kKuaishouText},
                           {"commentCount", kKuaishouInt},
                           {"durationSecond", kKuaishouInt},
                           {"judgementStatus", kKuaishouInt},
                           {"judgementTitle", kKuaishouText},
                           {"likeCount", kKuaishouInt},
                           {"photoStatus", kKuaishouInt},
                           {"photoTop", kKuaishouBool},
                           {"playCount", kKuaishouInt},
                           {"publishCoverUrl", kKuaishouText},
                           {"publishId", kKuaishouInt},
                           {"publishStatus", kKuaishouInt},
                           {"publishType", kKuaishouInt},
                           {"title", kKuaishouText},
                           {"uploadTime", kKuaishouInt},
                           {"workId", kKuaishouText},
                           {"publishTime", kKuaishouInt},
                           {"unPublishCoverKey", kKuaishouText}},
                          kKuaishouAbsent);
}

QCoro::Task<UserInfoResult> KuaishouRunner::getUserInfo(QString cookieHeader)
{
    UserInfoResult result;
    try {
        const QByteArray body = kuaishouTokenBody(cookieHeader);
        const OutsideHeaders headers = kuaishouUserHeaders(cookieHeader);
        // An empty optional makes kuaishouPost leave the "__NS_sig3" query off the address.
        const std::optional<QString> noSignature;
        const HttpReply reply =
            co_await kuaishouPost("/rest/v2/creator/pc/authority/account/current", noSignature, body, headers);
        const Json answer = parseJsonText(reply.bodyText().toUtf8());
        if (!answer.is_object())
            throw JsonReadError("", "not an object");
        const std::int64_t code = requireWholeNumber(answer, "result");
        // The platform's 1 stands for success and becomes this program's 0. Another value is kept
        // as the code with the platform's own message, so a result of 5 gives code 5.
        if (code == 1) {
            result.code = 0;
            result.msg = QStringLiteral("success");
            // A successful answer without data still counts as a login; the data is then a null
            // JSON value.
            const Json* data = findMember(answer, "data");
            result.data = data ? *data : Json();
        } else {
            result.code = code;
            result.msg = readText(answer, "message");
        }
        logDebug(QStringLiteral("TaskRunner: getUserInfo: ") + jsonToText(result.toJson()));
    } catch (const std::exception& error) {
        // An error raised while sending, parsing or reading ends here as code -1, so the caller
        // gets a result and not an exception.
        failOutcome(result, error);
    }
    co_return result;
}

QCoro::Task<Json> KuaishouRunner::fetchKuaishouHomeData(QString cookieHeader)
{
    const QByteArray body = kuaishouTokenBody(cookieHeader);
    // Both home requests go out with the one signature of their body.
    const QString bodyText = QString::fromUtf8(body);
    // The signature covers the text of this exact body, and kuaishouPost takes the body by value,
    // so both requests send the bytes that were signed. Changing the body after this line would
    // leave the signature covering other text.
    const std::optional<QString> signature = co_await requestKuaishouSignature(bodyText);
    const OutsideHeaders headers = kuaishouHomeHeaders(cookieHeader);
    const HttpReply info = co_await kuaishouPost("/rest/cp/creator/pc/home/infoV2", signature, body, headers);
    // The requests run one after the other, so a refused home info raises before the income is
    // asked for.
    if (info.status != 200)
        throw std::runtime_error("请求用户信息失败");
    const HttpReply income =
        co_await kuaishouPost("/rest/cp/creator/pc/home/account/overviewV2", signature, body, headers);
    if (income.status != 200)
        throw std::runtime_error("请求收入信息失败");
    Json home = kuaishouMergedHome(parseJsonText(info.bodyText().toUtf8()), parseJsonText(income.bodyText().toUtf8()));
    co_return home;
}

QCoro::Task<PlatformResult<Json>> KuaishouRunner::fetchKuaishouWorksPage(QString cookieHeader, qint64 startTime,
                                                                         QString cursor)
{
    PlatformResult<Json> result;
    try {
        // "0" is the runner's own mark for the first page and is swapped for the platform's first
        // cursor. Later cursors, taken from the previous answer, go out unchanged.
        const QString sentCursor = cursor == QLatin1String("0") ? QString::fromLatin1(kKuaishouFirstCursor) : cursor;
        const QByteArray body = worksBody(sentCursor, startTime, extractKuaishouApiPh(cookieHeader));
        const QString bodyText = QString::fromUtf8(body);
        // The signature belongs to this one body, and the body holds the cursor, so each page
        // needs a signature of its own.
        const std::optional<QString> signature = co_await requestKuaishouSignature(bodyText);
        const OutsideHeaders headers = kuaishouWorksHeaders(cookieHeader);
        const HttpReply reply =
            co_await kuaishouPost("/rest/cp/works/v2/video/pc/photo/list", signature, body, headers);
        const QString text = reply.bodyText();
        // Logged ahead of the status check, so the text of a refused answer reaches the log too.
        logDebug(QStringLiteral("ContentList: ") + text);
        if (reply.status != 200)
            throw std::runtime_error(("Failed to load content list: " + text).toStdString());
        const Json answer = kuaishouWorksAnswer(parseJsonText(text.toUtf8()));
        result.code = 0;
        // Null data leaves result.data absent while the code stays 0; contentPage tests for that
        // case separately.
        if (const Json& data = answer.at("data"); !data.is_null())
            result.data = data;
        result.raw = answer;
    } catch (const JsonReadError& error) {
        // Handlers are tried in order, so this one must stay ahead of the general handler for a
        // read error to keep code 3. Both clear any data and raw answer already set.
        failOutcome(result, error, kKuaishouPageUnreadable);
    } catch (const std::exception& error) {
        failOutcome(result, error, kKuaishouPageFailed);
    }
    co_return result;
}

QCoro::Task<std::optional<PlatformDataReport>> KuaishouRunner::readHomeFigures(QString cookieHeader, Json /*userData*/)
{
    const Json home = co_await fetchKuaishouHomeData(cookieHeader);
    if (readNullableInt(home, "result").optional() != 1)
        co_return std::nullopt;
    const PlatformDataReport report = kuaishouHomeFigures(readObject(home, "data"));
    co_return report;
}

Json KuaishouRunner::contentContext(const Json& /*userData*/) const
{
    // One start time for every page of the step.
    return kuaishouWorksStartTime(clock());
}

QCoro::Task<std::optional<WorkPage>> KuaishouRunner::contentPage(QString cookieHeader, int /*index*/, Json nextCursor,
                                                                  Json startTimeMs)
{
    // This is the number contentContext returned, so paging that runs past midnight keeps the
    // window it began with.
    const qint64 startTime = startTimeMs.get<qint64>();
    // A cursor that is not text, such as null, asks for the first page: it becomes "0" here and
    // the platform's first cursor in fetchKuaishouWorksPage.
    const QString cursor =
        nextCursor.is_string() ? QString::fromStdString(nextCursor.get<std::string>()) : QStringLiteral("0");
    const PlatformResult<Json> outcome = co_await fetchKuaishouWorksPage(cookieHeader, startTime, cursor);
    // A failed page gives no page instead of raising, whereas a readable answer without data
    // raises just below.
    if (!outcome.succeeded())
        co_return std::nullopt;
    if (!outcome.data)
        throw std::runtime_error("the works answer carries no data");
    // The reference points into outcome, which lives until the coroutine ends, and page.works
    // takes its own copy. The key exists because the page's form was checked for it.
    const Json& works = outcome.data->at("list");
    if (works.empty())
        co_return std::nullopt;
    WorkPage page;
    page.works = works;
    const QString next = requireText(*outcome.data, "nextCursor");
    // A nextCursor of "no_more" ends the paging; any other text is kept in page.next as the cursor
    // of the following request.
    page.more = next != QLatin1String("no_more");
    page.next = jsonText(next);
    co_return page;
}

const ContentMapper& KuaishouRunner::contentMapper()
{
    // Built once, on the first call, and shared by later calls; C++ guards this initialisation
    // between threads.
    static const ContentMapper mapper = [] {
        // Keyed by the text of photoStatus, so a status of 3 is looked up as "3" and gives
        // "friendly". The visibility reader captures the table by value, since this local is gone
        // once the mapper is built.
        const ContentWords visibilities = contentWords({{"0", "public"}, {"1", "oneself"}, {"3", "friendly"}});
        ContentMapper m;
        m.scopes = {
            {QStringLiteral("title"), [](const Json& w) { return contentText(w, "title"); }},
            {QStringLiteral("cover"), [](const Json& w) { return contentText(w, "publishCoverUrl"); }},
            {QStringLiteral("pubtime"),
             [](const Json& w) {
                 const auto uploaded = readNullableInt(w, "uploadTime").optional();
                 // A work without an upload time gets an empty text, not a formatted zero.
                 return uploaded ? formatTimestamp(*uploaded, false) : QString();
             }},
            {QStringLiteral("comments"), [](const Json& w) { return contentCount(w, "commentCount"); }},
            {QStringLiteral("diggs"), [](const Json& w) { return contentCount(w, "likeCount"); }},
            {QStringLiteral("views"), [](const Json& w) { return contentCount(w, "playCount"); }},
            {QStringLiteral("cvisibility"),
             [visibilities](const Json& w) { return contentWord(w, "photoStatus", visibilities); }},
            {QStringLiteral("ctype"),
             [](const Json& w) {
                 const Json* duration = findMember(w, "durationSecond");
                 // Presence decides, not length: a duration of 0 still makes a video, and only an
                 // absent or null one makes an article.
                 return duration && !duration->is_null() ? QStringLiteral("video") : QStringLiteral("article");
             }},
            {QStringLiteral("openurl"),
             [](const Json& w) {
                 return PlatformSites::origin(PlatformSite::kuaishouMain) + QStringLiteral("/short-video/")
                     + contentText(w, "workId")
                     + QStringLiteral("?utm_source=video&utm_medium=video&utm_campaign=video");
             }},
        };
        // The same workId also forms the openurl address, so a record's id and its link name the
        // same work.
        m.docId = [](const Json& w) { return contentIdAt(w, QStringLiteral("workId")); };
        return m;
    }();
    return mapper;
}

} // namespace mofan
