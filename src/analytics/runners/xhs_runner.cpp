/*
 * Asks the Xiaohongshu creator site for a creator's profile and posted notes with the account's
 * cookie, and maps each note to the content scopes. getPersonalInfoAsync serves both getUserInfo
 * and readHomeFigures; getContentListAsync serves contentPage, which turns one answer into a
 * WorkPage. Answers are read through record forms, where a listed key is present even if the
 * platform left it out, so later code tests for null as well as for a missing key. The two request
 * methods catch exceptions and report them in the result's code and message. Paging state is not
 * kept in the runner: the next page number travels in WorkPage::next.
 */
#include "analytics/runners/xhs_runner.h"

#include "accounts/browser_identity.h"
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

// The platform's "result" for an expired login.
constexpr std::int64_t kXhsLoginExpired = -100;

// Short names for the field tables below. kXhsAbsent is passed to each form, so a field the answer
// lacks becomes null instead of going missing.
constexpr auto kXhsText = RecordFieldKind::text;
constexpr auto kXhsInt = RecordFieldKind::integer;
constexpr auto kXhsBool = RecordFieldKind::boolean;
constexpr auto kXhsNested = RecordFieldKind::nested;
constexpr auto kXhsAbsent = AbsentRecordFields::asNull;

// Ends up as the data of getPersonalInfoAsync, from which xhsHomeFigures takes fans_count.
Json xhsCreatorProfile(const Json& profile)
{
    return readRecordForm(profile,
                          {{"name", kXhsText},
                           {"avatar", kXhsText},
                           {"follow_count", kXhsInt},
                           {"fans_count", kXhsInt},
                           {"faved_count", kXhsInt},
                           {"red_num", kXhsText},
                           {"personal_desc", kXhsText}},
                          kXhsAbsent);
}

// Applied once "result" is known to be 0; a refusal is turned into an error message from the raw
// answer and never gets here.
Json xhsPersonalInfo(const Json& answer)
{
    return readRecordForm(answer,
                          {{"result", kXhsInt}, {"success", kXhsBool}, {"data", kXhsNested, xhsCreatorProfile},
                           {"msg", kXhsText}},
                          kXhsAbsent);
}

// "page" is the number to ask for next, not the number of the page in hand; contentPage decides
// from it whether to go on.
Json xhsNoteList(const Json& data)
{
    return readRecordForm(data, {{"notes", kXhsNested, recordListReader(&XhsRunner::readNote)}, {"page", kXhsInt}},
                          kXhsAbsent);
}

// Unlike the personal information, this form is applied to refusals too, so "result" and "msg" can
// be read from it whatever the platform answered.
Json xhsNotePage(const Json& answer)
{
    return readRecordForm(answer,
                          {{"data", kXhsNested, xhsNoteList}, {"result", kXhsInt}, {"success", kXhsBool},
                           {"msg", kXhsText}},
                          kXhsAbsent);
}

// The first image is the cover. A note without images has images_list as null, which the array
// test turns into an empty text; the empty() test must come before front(), which needs at least
// one entry.
QString xhsCover(const Json& note)
{
    const Json* images = findMember(note, "images_list");
    if (!images || !images->is_array() || images->empty())
        return QString();
    return contentText(images->front(), "url");
}

// Built outside the coroutine, which has awaited by then.
PlatformDataReport xhsHomeFigures(const Json& profile)
{
    return platformDataReport({{"fans", contentCount(profile, "fans_count")}});
}

} // namespace

// Works from the inside out: each image and the video information have small forms of their own. A
// field of the wrong kind in any of them raises through xhsNotePage into getContentListAsync, so
// one odd note fails its whole page.
Json XhsRunner::readNote(const Json& json)
{
    const auto image = [](const Json& item) { return readRecordForm(item, {{"url", kXhsText}}, kXhsAbsent); };
    const auto videoInfo = [](const Json& info) { return readRecordForm(info, {{"duration", kXhsText}}, kXhsAbsent); };
    return readRecordForm(json,
                          {{"collected_count", kXhsInt},
                           {"comments_count", kXhsInt},
                           {"display_title", kXhsText},
                           {"high_self", kXhsInt},
                           {"id", kXhsText},
                           {"images_list", kXhsNested, recordListReader(image)},
                           {"level", kXhsInt},
                           {"likes", kXhsInt},
                           {"permission_code", kXhsInt},
                           {"post_timing", kXhsBool},
                           {"schedule_post_time", kXhsInt},
                           {"shared_count", kXhsInt},
                           {"sticky", kXhsBool},
                           {"tab_status", kXhsInt},
                           {"time", kXhsText},
                           {"type", kXhsText},
                           {"video_info", kXhsNested, videoInfo},
                           {"view_count", kXhsInt}},
                          kXhsAbsent);
}

// Built on the first call and kept for the life of the program. rules() hands out its address, so
// it must not become a temporary or a member that dies with a runner.
const ContentMapper& XhsRunner::contentMapper()
{
    static const ContentMapper mapper = [] {
        // The word tables are locals of this builder, while the mapper outlives it; the lambdas
        // below must therefore capture them by value.
        const ContentWords visibilities = contentWords({{"0", "public"}, {"1", "oneself"}});
        const ContentWords types = contentWords({{"normal", "article"}, {"video", "video"}});
        ContentMapper m;
        m.scopes = {
            {QStringLiteral("title"), [](const Json& n) { return contentText(n, "display_title"); }},
            {QStringLiteral("cover"), [](const Json& n) { return xhsCover(n); }},
            {QStringLiteral("pubtime"), [](const Json& n) { return contentText(n, "time"); }},
            {QStringLiteral("openurl"),
             [](const Json& n) {
                 // The link leads to the main site, not the creator site the notes are read from:
                 // a note with id "abc" gives the main origin followed by /explore/abc.
                 return PlatformSites::origin(PlatformSite::xiaohongshuMain) + QStringLiteral("/explore/")
                     + contentText(n, "id");
             }},
            {QStringLiteral("collections"), [](const Json& n) { return contentCount(n, "collected_count"); }},
            {QStringLiteral("comments"), [](const Json& n) { return contentCount(n, "comments_count"); }},
            {QStringLiteral("diggs"), [](const Json& n) { return contentCount(n, "likes"); }},
            {QStringLiteral("views"), [](const Json& n) { return contentCount(n, "view_count"); }},
            {QStringLiteral("shares"), [](const Json& n) { return contentCount(n, "shared_count"); }},
            {QStringLiteral("cvisibility"),
             [visibilities](const Json& n) { return contentWord(n, "permission_code", visibilities); }},
            {QStringLiteral("ctype"), [types](const Json& n) { return contentWord(n, "type", types); }},
        };
        m.docId = [](const Json& n) { return contentIdAt(n, QStringLiteral("id")); };
        return m;
    }();
    return mapper;
}

// Checks the status, then "result", and reads the full form last. Any other outcome is thrown as a
// runtime_error and caught at the end of the same method, so callers see a failed result and not
// an exception. The cookie is taken by value because the coroutine outlives the call that started
// it.
QCoro::Task<PlatformResult<Json>> XhsRunner::getPersonalInfoAsync(QString cookieHeader)
{
    PlatformResult<Json> result;
    try {
        const QString path = QStringLiteral("/api/galaxy/creator/home/personal_info");
        const OutsideHeaders headers {
            {"cookie", cookieHeader.toUtf8()},
            {"referer", (PlatformSites::origin(PlatformSite::xiaohongshuCreator) + QStringLiteral("/creator/home")).toUtf8()},
            {"Authorization", QByteArray("")},
            {"User-Agent", BrowserIdentity::userAgent().toUtf8()},
        };
        const HttpReply reply = co_await platformGet(PlatformSite::xiaohongshuCreator, path, headers);
        const QString text = reply.bodyText();
        // For a status other than 200 the whole body stays as the message; a 200 answer replaces
        // it below with its "msg".
        QString message = text;
        if (reply.status == 200) {
            const Json answer = parseJsonText(text.toUtf8());
            if (!answer.is_object())
                throw JsonReadError("", "not an object");
            // An absent or null "result" gives an empty optional, which is not equal to 0, so such
            // an answer counts as a refusal.
            if (readNullableInt(answer, "result").optional() == 0) {
                const Json info = xhsPersonalInfo(answer);
                result.code = readNullableInt(info, "result").optional();
                result.msg = contentText(info, "msg");
                // The form holds "data" even when the answer did not, as null. Leaving result.data
                // unset in that case lets readHomeFigures tell a missing profile from a real one.
                if (const Json* data = findMember(info, "data"); data && !data->is_null())
                    result.data = *data;
                result.raw = info;
                co_return result;
            }
            const Json* msg = findMember(answer, "msg");
            message = msg ? jsonTextForm(*msg) : QStringLiteral("null");
        }
        throw std::runtime_error(("Failed to get data overview: " + message).toStdString());
    } catch (const std::exception& error) {
        failOutcome(result, error);
    }
    co_return result;
}

// "time" is the same top-level note field that the mapper uses for pubtime; both must change
// together if the note form does.
TaskRunner::RunnerRules XhsRunner::rules() const
{
    RunnerRules rules(QStringLiteral("XhsRunner"), QStringLiteral("time"), &contentMapper());
    rules.endLine = QStringLiteral(": run end");
    rules.announcesContentsTask = false;
    rules.awaitsCookieInvalidation = false;
    rules.homeFailure = QStringLiteral(": reportedUserHomeData error: ");
    return rules;
}

QCoro::Task<UserInfoResult> XhsRunner::getUserInfo(QString cookieHeader)
{
    const PlatformResult<Json> info = co_await getPersonalInfoAsync(cookieHeader);
    UserInfoResult result;
    // An outcome without a code becomes -1, so it cannot pass for the 0 of a valid login.
    result.code = info.code.value_or(-1);
    result.msg = info.msg;
    co_return result;
}

QCoro::Task<PlatformResult<Json>> XhsRunner::getContentListAsync(QString cookieHeader, std::int64_t page)
{
    PlatformResult<Json> result;
    try {
        QString path = QStringLiteral("/api/galaxy/creator/note/user/posted?tab=1");
        // The first request must go out without the parameter; page 3, for example, appends
        // &page=3.
        if (page != 0)
            path += QStringLiteral("&page=") + QString::number(page);
        const OutsideHeaders headers {
            {"cookie", cookieHeader.toUtf8()},
            {"referer",
             (PlatformSites::origin(PlatformSite::xiaohongshuCreator) + QStringLiteral("/creator/notemanage")).toUtf8()},
            {"authority", PlatformSites::hostName(PlatformSite::xiaohongshuCreator).toUtf8()},
            {"user-agent", BrowserIdentity::userAgent().toUtf8()},
        };
        const HttpReply reply = co_await platformGet(PlatformSite::xiaohongshuCreator, path, headers);
        const QString text = reply.bodyText();
        logDebug(QStringLiteral("getContentListAsync: ") + text);
        const Json answer = xhsNotePage(parseJsonText(text.toUtf8()));
        result.code = readNullableInt(answer, "result").optional();
        // An expired login gets a fixed message in place of the platform's own; other answers,
        // good or bad, keep their "msg".
        result.msg = result.code == kXhsLoginExpired ? QStringLiteral("登录失效") : contentText(answer, "msg");
        if (const Json* data = findMember(answer, "data"); data && !data->is_null())
            result.data = *data;
        result.raw = answer;
    } catch (const std::exception& error) {
        failOutcome(result, error);
    }
    co_return result;
}

QCoro::Task<std::optional<PlatformDataReport>> XhsRunner::readHomeFigures(QString cookieHeader, Json /*userData*/)
{
    // The login check's answer is not reused: the figures are asked afresh.
    const PlatformResult<Json> info = co_await getPersonalInfoAsync(cookieHeader);
    if (!info.succeeded())
        co_return std::nullopt;
    // A failed request above just yields no report, but a successful answer without a profile is
    // treated as an error and raised.
    if (!info.data)
        throw std::runtime_error("the personal information carries no profile");
    const PlatformDataReport report = xhsHomeFigures(*info.data);
    co_return report;
}

QCoro::Task<std::optional<WorkPage>> XhsRunner::contentPage(QString cookieHeader, int /*index*/, Json handedOut,
                                                             Json /*context*/)
{
    // The first call is handed no number and so starts at 0, which getContentListAsync sends as no
    // page at all.
    const std::int64_t page = handedOut.is_number() ? handedOut.get<std::int64_t>() : 0;
    const PlatformResult<Json> outcome = co_await getContentListAsync(cookieHeader, page);
    if (!outcome.succeeded() || !outcome.data)
        co_return std::nullopt;
    // An empty list ends the reading here, before "page" is looked at.
    const Json* notes = findMember(*outcome.data, "notes");
    if (!notes || !notes->is_array() || notes->empty())
        co_return std::nullopt;
    WorkPage works;
    works.works = *notes;
    // Read from 0 with an answer of 1, more is true and page 1 is asked next. An answer of -1 ends
    // the list, and so does 1 while reading page 1.
    const std::int64_t next = requireWholeNumber(*outcome.data, "page");
    // A platform that hands out the page just read again would be asked
    // forever.
    works.more = next > -1 && next != page;
    works.next = next;
    co_return works;
}

} // namespace mofan
