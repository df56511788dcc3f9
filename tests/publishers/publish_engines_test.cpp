// The seven platform engines under one contract: no report without an
// account, rising progress and exactly one last report at 100 that fails
// naming the platform, errors inside ending as failed with their text, and
// `publish` always completing; the Baijiahao engine's task in its log.
#include "publishers/bjh/bjh_publish_engine.h"
#include "publishers/publish_engine_table.h"

#include "accounts/platform_names.h"
#include "core/config/asset_path.h"
#include "kit/i18n/localization.h"
#include "publishing/conversion/html_converters.h"
#include "publishing/services/publish_engine.h"
#include "publishing/state/publish_platform_keys.h"
#include "records/json_read.h"
#include "support/async.h"
#include "support/document_blocks.h"
#include "support/strip_ansi.h"
#include "support/udp_log_listener.h"
#include "workspace/models/view_entity.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace mofan {
namespace {

// One call of the progress callback, copied with its arguments so that a test can check the whole
// sequence after the engine has finished.
struct EngineReport {
    QString accountId;
    double progress = 0.0;
    PublishProgressReport report;
};

// The first bound accounts of a record, in order; none for one without its
// platform entry.
using EngineAccounts = QList<Nullable<PlatformEntity>>;

// Both types are deduced from the member pointer: &ViewZhihuEntity::viewZhihuCookies makes R the
// Zhihu record and C its cookie type. One template can therefore fill the differently named lists
// of all the platforms.
template <class R, class C>
PublishRecord engineRecord(Nullable<QList<C>> R::*cookies, const EngineAccounts& accounts)
{
    R record;
    record.id = QStringLiteral("record-1");
    record.name = QStringLiteral("一篇文章的标题");
    QList<C> bound;
    // Each account becomes one cookie in the same order. A null account still yields a cookie, one
    // without its platform entry, which is different from having no cookie at all.
    for (const Nullable<PlatformEntity>& account : accounts) {
        C cookie;
        cookie.platformEntity = account;
        bound.append(cookie);
    }
    // The list is set even when there are no accounts, so the engines meet an empty list here and
    // not a null one.
    record.*cookies = bound;
    return PublishRecord(record);
}

// The record types differ by platform; the function hides them behind PublishRecord, so one loop
// can run the same checks on each engine.
struct EngineCase {
    const char* platform;
    std::function<PublishRecord(const EngineAccounts&)> record;
};

// Built on first use and then shared by the tests. A new platform needs a row here to come under
// the contract tests; the check of publishPlatformKeys only proves that it has an engine.
const std::vector<EngineCase>& engineCases()
{
    static const std::vector<EngineCase> cases = {
        {"zhihu", [](const EngineAccounts& a) { return engineRecord(&ViewZhihuEntity::viewZhihuCookies, a); }},
        {"xiaohongshu", [](const EngineAccounts& a) { return engineRecord(&ViewXhsEntity::viewXhsCookies, a); }},
        {"toutiao", [](const EngineAccounts& a) { return engineRecord(&ViewToutiaoEntity::viewToutiaoCookies, a); }},
        {"shipinhao",
         [](const EngineAccounts& a) { return engineRecord(&ViewShipinhaoEntity::viewShipinhaoCookies, a); }},
        {"douyin", [](const EngineAccounts& a) { return engineRecord(&ViewDouyinEntity::viewDouyinCookies, a); }},
        {"kuaishou", [](const EngineAccounts& a) { return engineRecord(&ViewKuaishouEntity::viewKuaishouCookies, a); }},
        {"baijiahao", [](const EngineAccounts& a) { return engineRecord(&ViewBjhEntity::viewBjhCookies, a); }},
    };
    return cases;
}

// Only the id is filled in, as it is what the reports and the Baijiahao task carry. The ids are
// plain ASCII, so Latin-1 is enough.
PlatformEntity engineAccount(const char* id)
{
    PlatformEntity account;
    account.id = QString::fromLatin1(id);
    return account;
}

// One paragraph is enough to give a body that isn't empty. The Baijiahao log test converts this
// same content by itself to know which body to expect.
ViewEntity engineDocument()
{
    ViewEntity document;
    document.id = QStringLiteral("doc-1");
    document.content = test::pageContent({test::textBlock("paragraph", "正文的一段文字")});
    return document;
}

class PublishEnginesTest : public ::testing::Test {
protected:
    // The expected failure texts are compared word for word in Chinese, so the locale has to be
    // set before an engine builds one.
    PublishEnginesTest()
    {
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        Localization::instance().setLocale(AppLocale::zhCN());
    }

    // Publishes the record with the platform's engine; `onReport` may raise.
    QList<EngineReport> publish(const QString& platform, const PublishRecord& record,
                                std::function<void(int)> onReport = {})
    {
        const std::shared_ptr<PublishEngine> engine = engines_->find(platform);
        EXPECT_TRUE(engine);
        // The callback holds its own share of the list, so the list stays valid for as long as the
        // engine keeps a copy of the callback.
        auto reports = std::make_shared<QList<EngineReport>>();
        const PublishProgressCallback progress = [reports, onReport](const QString& id, double value,
                                                                     const PublishProgressReport& report) {
            // The report is stored before onReport may raise, so a report whose callback fails
            // still counts. The tests with raising callbacks rely on this when they expect two
            // reports. The count passed on starts at 1.
            reports->append(EngineReport{id, value, report});
            if (onReport)
                onReport(int(reports->size()));
        };
        // Completing normally is part of the contract: runTask rethrows.
        test::runTask(engine->publish(record, engineDocument(), progress));
        return *reports;
    }

    std::shared_ptr<PublishEngines> engines_ = platformPublishEngines();
};

// The key is checked in both directions, so an engine registered under another platform's key is
// caught as well as a missing one. An unknown key has to give null.
TEST_F(PublishEnginesTest, EveryPublishablePlatformHasItsEngine)
{
    for (const QString& key : publishPlatformKeys()) {
        const std::shared_ptr<PublishEngine> engine = engines_->find(key);
        ASSERT_TRUE(engine) << key.toStdString();
        EXPECT_EQ(engine->platform(), key);
    }
    EXPECT_FALSE(engines_->find(QStringLiteral("weibo")));
}

// Two different records lead to the same silence: one with an empty list of accounts, and one
// whose first account lacks its platform entry.
TEST_F(PublishEnginesTest, NoBoundAccountWithAPlatformEntryCompletesWithoutAReport)
{
    for (const EngineCase& c : engineCases()) {
        SCOPED_TRACE(c.platform);
        const QString key = QString::fromLatin1(c.platform);
        EXPECT_TRUE(publish(key, c.record({})).isEmpty());
        // Only the first bound account counts, even when a later one has an entry.
        EXPECT_TRUE(publish(key, c.record({Nullable<PlatformEntity>(), engineAccount("later")})).isEmpty());
    }
}

TEST_F(PublishEnginesTest, AnAccountGetsRisingProgressThenOneLastFailureNamingThePlatform)
{
    for (const EngineCase& c : engineCases()) {
        SCOPED_TRACE(c.platform);
        const QString key = QString::fromLatin1(c.platform);
        // The second account is there to show that it is ignored: each report has to name acc-9,
        // and acc-10 must not turn up.
        const QList<EngineReport> reports = publish(key, c.record({engineAccount("acc-9"), engineAccount("acc-10")}));
        // At least one step of progress and the final report. This also guards the call of last()
        // below, which needs a list that isn't empty.
        ASSERT_GE(reports.size(), 2);
        // Starting below zero lets a first progress of 0 pass the strict comparison.
        double before = -1.0;
        for (qsizetype i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(reports[i].accountId, u"acc-9"_qs);
            EXPECT_GT(reports[i].progress, before);
            before = reports[i].progress;
            // Each report but the last has to stay below 100 and carry no status. With the check
            // of the last one, this proves that the attempt ends exactly once.
            if (i + 1 < reports.size()) {
                EXPECT_LT(reports[i].progress, 100.0);
                EXPECT_FALSE(reports[i].report.status);
            }
        }
        const EngineReport& last = reports.last();
        EXPECT_EQ(last.progress, 100.0);
        EXPECT_EQ(last.report.status, Nullable<QString>(u"failed"_qs));
        EXPECT_EQ(last.report.errorCode, Nullable<std::int64_t>(-1));
        ASSERT_TRUE(last.report.response);
        // The text has to be the shared one for this key and also contain the display name, so a
        // general message without the platform would fail even if both sides used it.
        EXPECT_EQ(*last.report.response, publishingUnavailableText(key));
        EXPECT_TRUE(last.report.response->contains(platformDisplayName(key))) << last.report.response->toStdString();
        EXPECT_FALSE(last.report.result);
    }
    // The loop compares against the same function that supplies the text; this line pins the
    // actual wording for one platform.
    EXPECT_EQ(publishingUnavailableText(QStringLiteral("zhihu")), u"暂不支持发布到知乎：当前版本尚未接入该平台的发布"_qs);
}

TEST_F(PublishEnginesTest, AnErrorInsideEndsTheAttemptAsFailedWithItsText)
{
    for (const EngineCase& c : engineCases()) {
        SCOPED_TRACE(c.platform);
        // The first report raises inside the engine.
        const QList<EngineReport> reports =
            publish(QString::fromLatin1(c.platform), c.record({engineAccount("acc-1")}), [](int count) {
                // Only the first call raises. The second, which brings the failure, gets through,
                // so its contents can be checked.
                if (count == 1)
                    throw std::runtime_error("进度写入失败");
            });
        // The first entry is the progress whose callback raised, the second the failure made from
        // it. A third would mean that the engine went on after the error.
        ASSERT_EQ(reports.size(), 2);
        EXPECT_LT(reports[0].progress, 100.0);
        EXPECT_EQ(reports[1].progress, 100.0);
        EXPECT_EQ(reports[1].report.status, Nullable<QString>(u"failed"_qs));
        EXPECT_EQ(reports[1].report.errorCode, Nullable<std::int64_t>(-1));
        EXPECT_EQ(reports[1].report.response, Nullable<QString>(u"进度写入失败"_qs));
    }
}

// Here the callback also raises on the final report. The engine has to swallow that error without
// reporting again; if it escaped, runTask would rethrow it and the test would fail.
TEST_F(PublishEnginesTest, PublishCompletesNormallyWhenEveryReportRaises)
{
    for (const EngineCase& c : engineCases()) {
        SCOPED_TRACE(c.platform);
        const QList<EngineReport> reports = publish(QString::fromLatin1(c.platform), c.record({engineAccount("acc-1")}),
                                                    [](int) { throw std::runtime_error("no map"); });
        // The failed progress, then the last report once; nothing after it.
        ASSERT_EQ(reports.size(), 2);
        EXPECT_EQ(reports[1].progress, 100.0);
    }
}

// Only the title, one account and two pictures are set. The fields left unset are the ones
// expected as null in the logged task, and the first picture is the one expected as the vertical
// cover.
ViewBjhEntity bjhEngineRecord()
{
    ViewBjhEntity record;
    record.id = QStringLiteral("bjh-1");
    record.name = QStringLiteral("百家号的一篇文章标题");
    ViewBjhCookieEntity cookie;
    cookie.platformEntity = engineAccount("bjh-account");
    record.viewBjhCookies = QList<ViewBjhCookieEntity>{cookie};
    ViewBjhMedia first;
    first.mediaURL = QStringLiteral("https://img.example/a.png");
    ViewBjhMedia second;
    second.mediaURL = QStringLiteral("https://img.example/b.png");
    record.viewBjhMedia = QList<ViewBjhMedia>{first, second};
    return record;
}

TEST_F(PublishEnginesTest, BaijiahaoLogsItsTaskAsJsonBeforeItReports)
{
    // The listener has to be bound before the engine runs: a datagram sent while nobody listens is
    // lost and not delivered later.
    test::UdpLogListener logs;
    ASSERT_TRUE(logs.bound());
    ViewBjhEntity record = bjhEngineRecord();
    // The Z marks UTC, so the expected seconds don't depend on the machine's time zone: 06:30 on
    // that day is 1741415400.
    record.delayAt = QStringLiteral("2025-03-08T06:30:00Z");
    const QString body = test::runTask(bjhHtmlFromDocument(engineDocument().content));
    // The comparison is made on text, so the keys must match letter for letter, and unset fields
    // have to appear as null instead of being left out. The vertical cover repeats the address of
    // the first cover.
    const Json expected = Json{{"taskId", "bjh-account"},
                               {"pubType", 1},
                               {"title", "百家号的一篇文章标题"},
                               {"subTitle", nullptr},
                               {"covers",
                                Json::array({Json{{"pathOrUrl", "https://img.example/a.png"}, {"width", nullptr}, {"height", nullptr}},
                                             Json{{"pathOrUrl", "https://img.example/b.png"}, {"width", nullptr}, {"height", nullptr}}})},
                               {"verticalCover", "https://img.example/a.png"},
                               {"verticalCoverWidth", nullptr},
                               {"verticalCoverHeight", nullptr},
                               {"content", body.toStdString()},
                               {"desc", nullptr},
                               {"original", nullptr},
                               {"originalAuthorName", nullptr},
                               {"originalUrl", nullptr},
                               {"categoryName", nullptr},
                               {"activityId", nullptr},
                               {"titleBeautify", nullptr},
                               {"generateVideo", nullptr},
                               {"isAigc", nullptr},
                               {"reward", nullptr},
                               {"selfRecommend", nullptr},
                               {"fansAttention", nullptr},
                               {"attentionPrecent", nullptr},
                               {"kingMang", nullptr},
                               {"publishTime", 1741415400}};
    QStringList seenAtFirstReport;
    // The log is read inside the first callback and not after publishing. Read later, it could not
    // tell whether the task was logged before the first report or after it.
    const QList<EngineReport> reports = publish(QStringLiteral("baijiahao"), PublishRecord(record), [&](int count) {
        if (count == 1)
            seenAtFirstReport = test::stripAnsi(logs.lines(1));
    });
    ASSERT_FALSE(reports.isEmpty());
    // The task only has to be contained in a line, since a log line may carry more around it. The
    // colour codes were stripped beforehand because they could split the text.
    EXPECT_TRUE(seenAtFirstReport.contains(jsonToText(expected))) << seenAtFirstReport.join(u'\n').toStdString();
    // With an empty body on both sides the content would match without proving anything.
    EXPECT_FALSE(body.isEmpty());
}

TEST_F(PublishEnginesTest, BaijiahaoPublishTimeIsTheDelayInSecondsOrZero)
{
    const PlatformEntity account = engineAccount("bjh-account");
    // The form's text has no zone and is read as local time, so the expected value is worked out
    // on the running machine. At UTC+8 it is 1741415400, the same moment as the ISO row; elsewhere
    // it differs.
    const qint64 localDelay =
        QDateTime::fromString(QStringLiteral("2025-03-08 14:30:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss")).toSecsSinceEpoch();
    struct Case {
        const char* what;
        bool immediately;
        Nullable<QString> delayAt;
        std::int64_t seconds;
    };
    // A null time and an empty one both give 0, and the flag for publishing at once wins over a
    // time that is set. The last two rows cover the two accepted spellings, one local and one with
    // its zone.
    const Case cases[] = {
        {"no time set", false, {}, 0},
        {"an empty time", false, QString(), 0},
        {"at once despite a time", true, QStringLiteral("2025-03-08 14:30:00"), 0},
        {"the form's local time", false, QStringLiteral("2025-03-08 14:30:00"), localDelay},
        {"an ISO-8601 time", false, QStringLiteral("2025-03-08T06:30:00Z"), 1741415400},
    };
    for (const Case& c : cases) {
        // A fresh record for each row, so no setting carries over from the row before.
        ViewBjhEntity record = bjhEngineRecord();
        record.immediatelyPublish = c.immediately;
        record.delayAt = c.delayAt;
        const PlatformPublishTask task = bjhPublishTask(record, account, QStringLiteral("<p>正文</p>"));
        EXPECT_EQ(task.publishTime, c.seconds) << c.what;
        EXPECT_EQ(task.taskId, u"bjh-account"_qs) << c.what;
        EXPECT_EQ(task.pubType, 1) << c.what;
    }

    // An empty list of pictures has to stay an empty list of covers and not turn into null, while
    // the vertical cover is null because there is no first picture to take it from.
    ViewBjhEntity noCovers = bjhEngineRecord();
    noCovers.viewBjhMedia = QList<ViewBjhMedia>{};
    const PlatformPublishTask bare = bjhPublishTask(noCovers, account, QString());
    EXPECT_EQ(bare.covers, Nullable<QList<PublishImage>>(QList<PublishImage>{}));
    EXPECT_FALSE(bare.verticalCover);

    // A delay that cannot be read never publishes at some other time: the
    // attempt fails with what was wrong.
    ViewBjhEntity unreadable = bjhEngineRecord();
    unreadable.delayAt = QStringLiteral("明天");
    // Called directly, the builder raises. The publish below shows the same error turned into a
    // report by the engine.
    EXPECT_THROW((void)bjhPublishTask(unreadable, account, QString()), std::runtime_error);
    const QList<EngineReport> reports = publish(QStringLiteral("baijiahao"), PublishRecord(unreadable));
    // One report and not two: the task is built before any progress goes out, so the failure is
    // the first thing the caller hears.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].progress, 100.0);
    EXPECT_EQ(reports[0].report.status, Nullable<QString>(u"failed"_qs));
    EXPECT_EQ(reports[0].report.errorCode, Nullable<std::int64_t>(-1));
    // The text ends with the value that could not be read, so the user can see which entry to
    // correct.
    EXPECT_EQ(reports[0].report.response, Nullable<QString>(u"定时发布时间无法识别: 明天"_qs));
}

} // namespace
} // namespace mofan
