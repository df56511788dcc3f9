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

// Paging ends after this many pages whatever the platform answers, and when
// the platform hands out the page just asked for again.
constexpr int kXhsMaxPages = 100;
// The platform's "result" for an expired login.
constexpr std::int64_t kXhsLoginExpired = -100;

constexpr auto kXhsText = RecordFieldKind::text;
constexpr auto kXhsInt = RecordFieldKind::integer;
constexpr auto kXhsBool = RecordFieldKind::boolean;
constexpr auto kXhsNested = RecordFieldKind::nested;
constexpr auto kXhsAbsent = AbsentRecordFields::asNull;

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

Json xhsPersonalInfo(const Json& answer)
{
    return readRecordForm(answer,
                          {{"result", kXhsInt}, {"success", kXhsBool}, {"data", kXhsNested, xhsCreatorProfile},
                           {"msg", kXhsText}},
                          kXhsAbsent);
}

Json xhsNoteList(const Json& data)
{
    return readRecordForm(data, {{"notes", kXhsNested, recordListReader(&XhsRunner::readNote)}, {"page", kXhsInt}},
                          kXhsAbsent);
}

Json xhsNotePage(const Json& answer)
{
    return readRecordForm(answer,
                          {{"data", kXhsNested, xhsNoteList}, {"result", kXhsInt}, {"success", kXhsBool},
                           {"msg", kXhsText}},
                          kXhsAbsent);
}

QString xhsCover(const Json& note)
{
    const Json* images = findMember(note, "images_list");
    if (!images || !images->is_array() || images->empty())
        return QString();
    return contentText(images->front(), "url");
}

} // namespace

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

const ContentMapper& XhsRunner::contentMapper()
{
    static const ContentMapper mapper = [] {
        const QList<std::pair<QString, QString>> visibilities {
            {QStringLiteral("0"), QStringLiteral("public")},
            {QStringLiteral("1"), QStringLiteral("oneself")},
        };
        const QList<std::pair<QString, QString>> types {
            {QStringLiteral("normal"), QStringLiteral("article")},
            {QStringLiteral("video"), QStringLiteral("video")},
        };
        ContentMapper m;
        m.scopes = {
            {QStringLiteral("title"), [](const Json& n) { return contentText(n, "display_title"); }},
            {QStringLiteral("cover"), [](const Json& n) { return xhsCover(n); }},
            {QStringLiteral("pubtime"), [](const Json& n) { return contentText(n, "time"); }},
            {QStringLiteral("openurl"),
             [](const Json& n) {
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
        m.docId = [](const Json& n) -> std::optional<QString> {
            const Json* id = findMember(n, "id");
            if (!id || !id->is_string())
                return std::nullopt;
            return QString::fromStdString(id->get<std::string>());
        };
        return m;
    }();
    return mapper;
}

TaskRunner::RunLineTexts XhsRunner::runLineTexts() const
{
    return RunLineTexts {QStringLiteral("run"), QStringLiteral("】 task"), QStringLiteral(": run end")};
}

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
        QString message = text;
        if (reply.status == 200) {
            const Json answer = parseJsonText(text.toUtf8());
            if (!answer.is_object())
                throw JsonReadError("", "not an object");
            if (readNullableInt(answer, "result").optional() == 0) {
                const Json info = xhsPersonalInfo(answer);
                result.code = readNullableInt(info, "result").optional();
                result.msg = contentText(info, "msg");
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
        result.code = -1;
        result.msg = runnerErrorText(error);
        result.data.reset();
        result.raw.reset();
    }
    co_return result;
}

QCoro::Task<UserInfoResult> XhsRunner::getUserInfo(QString cookieHeader)
{
    const PlatformResult<Json> info = co_await getPersonalInfoAsync(cookieHeader);
    UserInfoResult result;
    result.code = info.code.value_or(-1);
    result.msg = info.msg;
    co_return result;
}

QCoro::Task<PlatformResult<Json>> XhsRunner::getContentListAsync(QString cookieHeader, std::int64_t page)
{
    PlatformResult<Json> result;
    try {
        QString path = QStringLiteral("/api/galaxy/creator/note/user/posted?tab=1");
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
        result.msg = result.code == kXhsLoginExpired ? QStringLiteral("登录失效") : contentText(answer, "msg");
        if (const Json* data = findMember(answer, "data"); data && !data->is_null())
            result.data = *data;
        result.raw = answer;
    } catch (const std::exception& error) {
        result.code = -1;
        result.msg = runnerErrorText(error);
        result.data.reset();
        result.raw.reset();
    }
    co_return result;
}

QCoro::Task<> XhsRunner::reportedUserHomeData(QString cookieHeader, Json /*params*/)
{
    auto self = shared_from_this();
    const QString prefix = linePrefix();
    try {
        // The login check's answer is not reused: the figures are asked afresh.
        const PlatformResult<Json> info = co_await getPersonalInfoAsync(cookieHeader);
        if (!info.succeeded())
            co_return;
        if (!info.data)
            throw std::runtime_error("the personal information carries no profile");
        PlatformDataReport report;
        report.scopes = QStringList {QStringLiteral("fans")};
        report.values = QStringList {contentCount(*info.data, "fans_count")};
        co_await reportPlatformData(account().platformId, report);
    } catch (const std::exception& error) {
        logError(prefix + QStringLiteral(": reportedUserHomeData error: ") + runnerErrorText(error));
    }
}

QCoro::Task<> XhsRunner::reportedContentList(QString cookieHeader, std::int64_t platformId)
{
    auto self = shared_from_this();
    const QString prefix = linePrefix();
    const QString timeKey = QStringLiteral("time");
    try {
        Json collected = Json::array();
        std::int64_t page = 0;
        bool more = true;
        for (int asked = 0; more && asked < kXhsMaxPages; ++asked) {
            const PlatformResult<Json> outcome = co_await getContentListAsync(cookieHeader, page);
            if (!outcome.succeeded() || !outcome.data)
                break;
            const Json* notes = findMember(*outcome.data, "notes");
            if (!notes || !notes->is_array() || notes->empty())
                break;
            for (const Json& note : *notes)
                collected.push_back(note);
            const std::int64_t next = requireWholeNumber(*outcome.data, "page");
            more = next > -1;
            // A platform that hands out the page just read again would be
            // asked forever.
            if (hasItemBeforeWindow(collected, timeKey, clock()) || next == page)
                break;
            page = next;
        }
        const Json kept = keepItemsInWindow(collected, timeKey, clock());
        ContentReport report = contentMapper().report(kept);
        co_await reportContents(platformId, report);
    } catch (const std::exception& error) {
        logError(prefix + QStringLiteral(": reportedContentList failed: ") + runnerErrorText(error));
    }
}

} // namespace mofan
