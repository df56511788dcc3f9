/*
 * Reads a Baijiahao account's home figures and articles and brings them into the forms the reports
 * are made from. Requests go through bjhGet(), and the parts of an answer that are used further on
 * are copied field by field into checked record forms. The income, list and login methods catch
 * what goes wrong and hand it back as an outcome. readHomeFigures() builds on the income outcome
 * and contentPage() on the list outcome, and both return nothing when that outcome is a failure.
 * contentMapper() holds the rules that turn one article's form into report values.
 */
#include "analytics/runners/bjh_runner.h"

#include "accounts/browser_identity.h"
#include "analytics/runners/platform_get.h"
#include "analytics/runners/record_form.h"
#include "analytics/services/content_mapper.h"
#include "analytics/services/content_window.h"
#include "core/logging/log.h"
#include "core/sites/outside_request.h"
#include "core/sites/platform_http_exception.h"
#include "core/sites/platform_sites.h"
#include "records/json_read.h"

namespace mofan {
namespace {

constexpr auto kBjhText = RecordFieldKind::text;
constexpr auto kBjhInt = RecordFieldKind::integer;
constexpr auto kBjhBool = RecordFieldKind::boolean;
constexpr auto kBjhAny = RecordFieldKind::any;

// Absent and null fields are left out of Baijiahao's forms.
Json bjhRecordForm(const Json& from, std::initializer_list<RecordField> fields)
{
    // Since null counts as absent here, a key found in one of these forms has a value; the
    // presence checks with findMember() further down rely on that.
    return readRecordForm(from, fields, AbsentRecordFields::leftOut);
}

Json bjhEnvelope(const Json& answer, Json data)
{
    // A null data leaves the key out altogether, so readers of the envelope test for "data" with
    // findMember() and need no second test for null.
    Json out = bjhRecordForm(answer, {{"errno", kBjhInt}, {"errmsg", kBjhText}});
    if (!data.is_null())
        out["data"] = std::move(data);
    return out;
}

Json bjhHomeData(const Json& data)
{
    if (data.is_null())
        return nullptr;
    // Without "coreData" the result is an empty object and not null. readHomeFigures() tells the
    // two apart: null means no report, an empty object means fans "0".
    Json out = Json::object();
    if (const Json* core = optionalObject(data, "coreData")) {
        out["coreData"] = bjhRecordForm(*core, {{"yesterdayIncome", kBjhAny},
                                                {"viewCount", kBjhAny},
                                                {"fansCount", kBjhAny},
                                                {"monthIncome", kBjhAny}});
    }
    return out;
}

Json bjhArticleList(const Json& data)
{
    if (data.is_null())
        return nullptr;
    if (!data.is_object())
        throw JsonReadError("data", "not an object");
    Json out = Json::object();
    if (const Json* list = optionalList(data, "list")) {
        Json articles = Json::array();
        // Each article is checked in full, so a single field of the wrong kind in one article
        // raises and the whole page is lost, not just that article.
        for (const Json& item : *list)
            articles.push_back(BjhRunner::readArticle(item));
        out["list"] = std::move(articles);
    }
    if (const auto count = optionalWholeNumber(data, "message_num"))
        out["message_num"] = count.value();
    if (const Json* ability = optionalObject(data, "ability")) {
        out["ability"] = bjhRecordForm(*ability, {{"dynamic_tab_show", kBjhInt},
                                                  {"can_show_training_user_info", kBjhBool},
                                                  {"can_use_se_keyword", kBjhInt}});
    }
    if (const Json* page = optionalObject(data, "page")) {
        out["page"] = bjhRecordForm(*page, {{"currentPage", kBjhInt},
                                            {"pageSize", kBjhInt},
                                            {"totalCount", kBjhInt},
                                            {"totalPage", kBjhInt}});
    }
    return out;
}

// The text stays beside the parsed JSON because requireBjhSuccess() puts it into its exception and
// getContentListAsync() logs it.
struct BjhAnswer {
    QString text;
    Json json;
};

// The parameters are taken by value so that they live in the coroutine's own frame and stay valid
// across the await.
QCoro::Task<BjhAnswer> bjhGet(QString pathAndQuery, OutsideHeaders headers)
{
    const HttpReply reply = co_await platformGet(PlatformSite::baijiahao, pathAndQuery, headers);
    BjhAnswer answer;
    answer.text = reply.bodyText();
    answer.json = parseJsonText(answer.text.toUtf8());
    co_return answer;
}

OutsideHeaders bjhHomeHeaders(const QString& cookieHeader)
{
    return OutsideHeaders {
        {"cookie", cookieHeader.toUtf8()},
        {"referer", PlatformSites::url(PlatformSite::baijiahao, QStringLiteral("/builder/rc/home")).toString().toUtf8()},
        {"host", PlatformSites::hostName(PlatformSite::baijiahao).toUtf8()},
        {"User-Agent", BrowserIdentity::userAgent().toUtf8()},
    };
}

// Raises the platform's error unless errno is the number 0.
void requireBjhSuccess(const BjhAnswer& answer)
{
    // The comparison is made as a double, so 0 and 0.0 both pass, while the text "0", a null or a
    // missing errno goes on to the exception.
    const Json* errnoValue = findMember(answer.json, "errno");
    if (errnoValue && errnoValue->is_number() && errnoValue->get<double>() == 0)
        return;
    // The code falls back to -1 when errno is absent, so such an answer cannot raise with a code
    // that reads as success.
    const qint64 code = readNullableInt(answer.json, "errno").optional().value_or(-1);
    throw PlatformHttpException(readText(answer.json, "errmsg"), code, answer.text);
}

QString bjhCover(const Json& article)
{
    const QString text = contentText(article, "cover_images");
    if (text.isEmpty())
        return QString();
    // The field is a text that itself holds JSON, hence the second parse. A text of [{"src":
    // "a.jpg"}, {"src": "b.jpg"}] gives "a.jpg"; an empty text, an empty list or something other
    // than a list gives an empty string.
    const Json images = parseJsonText(text.toUtf8());
    if (!images.is_array() || images.empty())
        return QString();
    return contentText(images.front(), "src");
}

// Built outside the coroutine, which has awaited by then.
PlatformDataReport bjhHomeFigures(const QString& fans, const QString& earnings)
{
    return platformDataReport({{"fans", fans}, {"earnings", earnings}});
}

} // namespace

Json BjhRunner::readArticle(const Json& json)
{
    // contentPage() hands its works on in this form, so a field that contentMapper() reads has to
    // be listed here as well.
    return bjhRecordForm(json, {{"article_id", kBjhText},
                                {"cover_images", kBjhText},
                                {"feed_id", kBjhText},
                                {"nid", kBjhText},
                                {"is_published", kBjhInt},
                                {"publish_at", kBjhText},
                                {"rec_count", kBjhInt},
                                {"status", kBjhText},
                                {"title", kBjhText},
                                {"type", kBjhText},
                                {"url", kBjhText},
                                {"read_amount", kBjhInt},
                                {"comment_amount", kBjhInt},
                                {"share_amount", kBjhInt},
                                {"like_amount", kBjhInt},
                                {"collection_amount", kBjhInt},
                                {"share_url", kBjhText}});
}

const ContentMapper& BjhRunner::contentMapper()
{
    // Built once, on the first call, and kept for the rest of the program, which lets rules() pass
    // its address on.
    static const ContentMapper mapper = [] {
        const ContentWords types = contentWords({{"moment", "microArticle"}, {"news", "article"}, {"video", "video"},
                                                {"ugc_video", "miniVideo"}});
        // Several platform words may share one of ours: "rejected" and "bad" both become
        // "rejected".
        const ContentWords statuses = contentWords({{"draft", "draft"}, {"publish", "published"},
                                                   {"pre_publish", "pending"}, {"rejected", "rejected"},
                                                   {"bad", "rejected"}, {"withdraw", "revoke"},
                                                   {"forbidden", "offline"}});
        ContentMapper m;
        // The word tables are captured by value because they are locals of this builder and the
        // mapper lives on after it returns.
        m.scopes = {
            {QStringLiteral("title"), [](const Json& a) { return contentText(a, "title"); }},
            {QStringLiteral("cover"), [](const Json& a) { return bjhCover(a); }},
            {QStringLiteral("pubtime"), [](const Json& a) { return contentText(a, "publish_at"); }},
            {QStringLiteral("views"), [](const Json& a) { return contentCount(a, "read_amount"); }},
            {QStringLiteral("comments"), [](const Json& a) { return contentCount(a, "comment_amount"); }},
            {QStringLiteral("collections"), [](const Json& a) { return contentCount(a, "collection_amount"); }},
            {QStringLiteral("shares"), [](const Json& a) { return contentCount(a, "share_amount"); }},
            {QStringLiteral("diggs"), [](const Json& a) { return contentCount(a, "like_amount"); }},
            {QStringLiteral("ctype"), [types](const Json& a) { return contentWord(a, "type", types); }},
            {QStringLiteral("cstatus"), [statuses](const Json& a) { return contentWord(a, "status", statuses); }},
            {QStringLiteral("openurl"), [](const Json& a) { return contentText(a, "url"); }},
        };
        // feed_id wins over nid whenever it is present, even if its text is empty. With neither
        // key there is no id at all, which is distinct from an empty one.
        m.docId = [](const Json& a) -> std::optional<QString> {
            if (findMember(a, "feed_id"))
                return contentText(a, "feed_id");
            if (findMember(a, "nid"))
                return contentText(a, "nid");
            return std::nullopt;
        };
        return m;
    }();
    return mapper;
}

QCoro::Task<Json> BjhRunner::fetchBjhHomeIndex(QString cookieHeader)
{
    const QString path = QStringLiteral("/pcui/home/index");
    const OutsideHeaders headers = bjhHomeHeaders(cookieHeader);
    const BjhAnswer answer = co_await bjhGet(path, headers);
    // Checked before the record is built, so a refusal by the platform surfaces as its own error
    // and not as a complaint about some field of the answer.
    requireBjhSuccess(answer);
    const Json* data = findMember(answer.json, "data");
    Json record = bjhEnvelope(answer.json, data ? bjhHomeData(*data) : Json());
    co_return record;
}

TaskRunner::RunnerRules BjhRunner::rules() const
{
    // "publish_at" has to match the key in readArticle()'s form.
    RunnerRules rules(QStringLiteral("BjhRunner"), QStringLiteral("publish_at"), &contentMapper());
    rules.reportsWithoutRecentWorks = false;
    return rules;
}

QCoro::Task<UserInfoResult> BjhRunner::getUserInfo(QString cookieHeader)
{
    UserInfoResult result;
    result.msg = QStringLiteral("ok");
    try {
        // fetchBjhHomeIndex() raises on a failure, so the lines after it run for a successful
        // answer only. Without "data" the outcome keeps code 0 and a null data, for which
        // readHomeFigures() makes no report.
        const Json answer = co_await fetchBjhHomeIndex(cookieHeader);
        result.code = readInt(answer, "errno");
        if (const Json* data = findMember(answer, "data"))
            result.data = *data;
    } catch (const std::exception& error) {
        failOutcome(result, error);
    }
    co_return result;
}

QCoro::Task<PlatformResult<Json>> BjhRunner::getBaijiahaoUserIncome(QString cookieHeader)
{
    PlatformResult<Json> result;
    result.msg = QStringLiteral("ok");
    try {
        const QString path = QStringLiteral("/author/eco/income2/newtotalincome");
        const OutsideHeaders headers = bjhHomeHeaders(cookieHeader);
        const BjhAnswer answer = co_await bjhGet(path, headers);
        requireBjhSuccess(answer);
        const Json* data = findMember(answer.json, "data");
        // The raw outcome keeps the platform's data whole, while the income below holds just the
        // two fields that are checked.
        Json raw = bjhEnvelope(answer.json, data ? *data : Json());
        result.code = readInt(raw, "errno");
        // Starting from an empty object means that a successful answer without data still counts
        // as an income outcome; readHomeFigures() then reports earnings "0".
        Json income = Json::object();
        if (data && !data->is_null())
            income = bjhRecordForm(*data, {{"total_income", kBjhText}, {"yesterday_income", kBjhText}});
        result.data = income;
        result.raw = raw;
    } catch (const std::exception& error) {
        failOutcome(result, error);
    }
    co_return result;
}

QCoro::Task<PlatformResult<Json>> BjhRunner::getContentListAsync(QString cookieHeader, int page)
{
    PlatformResult<Json> result;
    result.msg = QStringLiteral("ok");
    try {
        // Empty values keep their "=", as the platform's own page sends them.
        const QString path = QStringLiteral("/pcui/article/lists?currentPage=%1&pageSize=10&type=&collection=publish"
                                            "&search=&dynamic=1")
                                 .arg(page);
        const OutsideHeaders headers {
            {"cookie", cookieHeader.toUtf8()},
            {"referer",
             PlatformSites::url(PlatformSite::baijiahao, QStringLiteral("/builder/rc/content")).toString().toUtf8()},
        };
        const BjhAnswer answer = co_await bjhGet(path, headers);
        // Logged before the forms are read, so the answer's text is on record even when one of its
        // fields raises.
        logDebug(QStringLiteral("getContentListAsync: ") + answer.text);
        const Json* data = findMember(answer.json, "data");
        const Json list = data ? bjhArticleList(*data) : Json();
        Json raw = bjhEnvelope(answer.json, list);
        // A non-zero errno is not raised in this method. It becomes the outcome's code, and
        // succeeded() then turns false for contentPage().
        result.code = readInt(raw, "errno");
        // With a null list the outcome can succeed and still have no data, so callers have to test
        // both.
        if (!list.is_null())
            result.data = list;
        result.raw = raw;
    } catch (const std::exception& error) {
        failOutcome(result, error);
    }
    co_return result;
}

QCoro::Task<std::optional<PlatformDataReport>> BjhRunner::readHomeFigures(QString cookieHeader, Json homeData)
{
    if (homeData.is_null())
        co_return std::nullopt;
    QString fans = QStringLiteral("0");
    if (const auto fansCount = valueAtPath(homeData, QStringLiteral("coreData.fansCount"))) {
        // A text is taken as it is, because dump() would wrap it in quotes; a number such as 1234
        // is dumped to "1234".
        fans = fansCount->is_string() ? QString::fromStdString(fansCount->get<std::string>())
                                      : QString::fromStdString(fansCount->dump());
        // A "--" in place of the count is reported as "0".
        if (fans == QLatin1String("--"))
            fans = QStringLiteral("0");
    }
    const PlatformResult<Json> income = co_await getBaijiahaoUserIncome(cookieHeader);
    // Fans are not reported on their own: when the income request fails, the whole home report is
    // dropped.
    if (!income.succeeded()) {
        logDebug(linePrefix() + QStringLiteral(" getBaijiahaoUserIncome failed: ") + income.msg);
        co_return std::nullopt;
    }
    QString earnings = QStringLiteral("0");
    if (income.data && findMember(*income.data, "total_income"))
        earnings = readText(*income.data, "total_income");
    const PlatformDataReport report = bjhHomeFigures(fans, earnings);
    co_return report;
}

QCoro::Task<std::optional<WorkPage>> BjhRunner::contentPage(QString cookieHeader, int index, Json previousPage,
                                                             Json /*context*/)
{
    // The index counts from 0 and the platform's pages from 1, so index 0 asks for page 1.
    const PlatformResult<Json> outcome = co_await getContentListAsync(cookieHeader, index + 1);
    if (!outcome.succeeded() || !outcome.data)
        co_return std::nullopt;
    const Json* list = findMember(*outcome.data, "list");
    if (!list || list->empty())
        co_return std::nullopt;
    WorkPage page;
    page.works = *list;
    // A list without its paging fields raises out of this method, unlike a failed request or an
    // empty list, which return nothing.
    const Json& pageInfo = requireObject(*outcome.data, "page");
    const std::int64_t current = requireWholeNumber(pageInfo, "currentPage");
    const std::int64_t total = requireWholeNumber(pageInfo, "totalPage");
    // A page that names the page before it again is a platform repeating its
    // answer: asking on would never end.
    const bool repeated = previousPage.is_number() && previousPage.get<std::int64_t>() == current;
    // With currentPage 1 of 3 there is more. If the next request is again answered with
    // currentPage 1 while previousPage is 1, the page counts as repeated and more is false, though
    // its works are still returned.
    page.more = current < total && !repeated;
    // This is the number of the page just read, kept for the repeat check; the page to ask for
    // comes from the index.
    page.next = current;
    co_return page;
}

} // namespace mofan
