// A publish run from the press to the history, with the app's engines and
// the platforms' real checks against the loopback server: every account ends
// failed at 100 % in the progress list and in the job's report, and the
// history lists the job with a "发布失败" row per account. A document goes
// either to the article platforms or to the video platforms, so Zhihu and
// Douyin are each run beside another platform of their kind.
#include "publishers/publish_engine_table.h"

#include "core/clock/fake_clock.h"
#include "core/config/asset_path.h"
#include "kit/i18n/localization.h"
#include "kit/text/general_text.h"
#include "publishing/services/publish_engine.h"
#include "publishing/services/publish_validation_fixtures.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/state/publish_platform_keys.h"
#include "publishing/views/history/publish_account_result_tile.h"
#include "publishing/views/history/publish_history_page.h"
#include "publishing/views/history/publish_job_detail_panel.h"
#include "publishing/views/publish_progress_list.h"
#include "records/value.h"
#include "support/kit_test_util.h"
#include "workspace/workspace_test_env.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mofan {
namespace {

// Must match the path the history page loads from; otherwise no entries arrive and the wait for
// them in the test times out.
const std::string kEndToEndJobsPath = "/api/v1/get-publish-jobs";

// The username is built from the id, so "zhihu-acc" gets "作者zhihu-acc" and no two accounts share a
// name.
PlatformEntity endToEndAccount(const char* id, const char* platform)
{
    PlatformEntity account;
    account.id = QString::fromLatin1(id);
    account.platform = QString::fromLatin1(platform);
    account.platformUsername = QStringLiteral("作者") + account.id;
    return account;
}

// Platform and username are copied out of the account that is also embedded whole, so the flat
// fields and the entity cannot disagree.
template <class Cookie>
QList<Cookie> endToEndCookies(const PlatformEntity& account)
{
    Cookie cookie;
    cookie.platform = account.platform;
    cookie.platformUsername = account.platformUsername;
    cookie.platformEntity = account;
    return {cookie};
}

// What one run is made of: the document's kind and the state's records.
struct EndToEndRun {
    const char* name;
    // Goes into the server's document, the selected view and the job's id, so one value keeps all
    // three in step.
    const char* viewType;
    // A function rather than a finished state, because the video records need files in a directory
    // that belongs to the fixture.
    std::function<PublishIIState(const QTemporaryDir&)> records;
    // The ids expected as keys in the report's publish_data; they have to equal the ids that the
    // records function gives its accounts.
    std::vector<const char*> accounts;
};

// Writes no files, so the directory stays unnamed; the parameter is there to fit
// EndToEndRun::records.
PublishIIState endToEndArticle(const QTemporaryDir&)
{
    const PlatformEntity zhihuAccount = endToEndAccount("zhihu-acc", "zhihu");
    const PlatformEntity toutiaoAccount = endToEndAccount("toutiao-acc", "toutiao");
    PublishIIState state;
    state.platforms = {zhihuAccount, toutiaoAccount};
    ViewZhihuEntity zhihu;
    zhihu.id = QStringLiteral("z1");
    zhihu.name = QStringLiteral("标题");
    // The topics are a JSON array held as text, here with the single entry "a".
    zhihu.bindTopics = QStringLiteral("[\"a\"]");
    zhihu.viewZhihuCookies = endToEndCookies<ViewZhihuCookieEntity>(zhihuAccount);
    state.zhihuViews.insert(zhihu.id, zhihu);
    ViewToutiaoEntity toutiao;
    toutiao.id = QStringLiteral("t1");
    toutiao.name = QStringLiteral("今天的好消息");
    toutiao.coverType = 0;
    toutiao.viewToutiaoCookies = endToEndCookies<ViewToutiaoCookieEntity>(toutiaoAccount);
    state.toutiaoViews.insert(toutiao.id, toutiao);
    return state;
}

// Returns the video first and its cover image second. Both platforms of the video run call this
// with the same directory and file names.
template <class Media>
QList<Media> endToEndVideo(const QTemporaryDir& dir)
{
    const QString video = test::sizedFile(dir, QStringLiteral("clip.mp4"), 1000);
    const QString cover = test::sizedFile(dir, QStringLiteral("cover.png"), 1000);
    Media clip = test::mediaItem<Media>("video", video);
    // The length travels as JSON text in the item's extra field; only the video carries it, the
    // cover does not.
    clip.extra = QStringLiteral("{\"duration\": 60}");
    return {clip, test::mediaItem<Media>("image", cover)};
}

PublishIIState endToEndVideoRun(const QTemporaryDir& dir)
{
    const PlatformEntity douyinAccount = endToEndAccount("douyin-acc", "douyin");
    const PlatformEntity kuaishouAccount = endToEndAccount("kuaishou-acc", "kuaishou");
    PublishIIState state;
    state.platforms = {douyinAccount, kuaishouAccount};
    ViewDouyinEntity douyin;
    douyin.id = QStringLiteral("d1");
    douyin.name = QStringLiteral("短标题");
    douyin.viewDouyinCookies = endToEndCookies<ViewDouyinCookieEntity>(douyinAccount);
    douyin.viewDouyinMedia = endToEndVideo<ViewDouyinMedia>(dir);
    state.douyinViews.insert(douyin.id, douyin);
    ViewKuaishouEntity kuaishou;
    kuaishou.id = QStringLiteral("k1");
    kuaishou.name = QStringLiteral("短标题");
    kuaishou.viewKuaishouCookies = endToEndCookies<ViewKuaishouCookieEntity>(kuaishouAccount);
    kuaishou.viewKuaishouMedia = endToEndVideo<ViewKuaishouMedia>(dir);
    state.kuaishouViews.insert(kuaishou.id, kuaishou);
    return state;
}

class PublishRunEndToEndTest : public test::WorkspaceTestEnv {
protected:
    void SetUp() override
    {
        WorkspaceTestEnv::SetUp();
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        // The test compares the result tiles with the literal "发布失败", so the locale has to be the
        // Chinese one.
        Localization::instance().setLocale(AppLocale::zhCN());
        // These two answers are the same for both runs and are set once; the document and history
        // answers differ per run and are set inside the loop.
        server_.replyJson("POST", PublishIIBloc::kUpdateJobPath, ok(nullptr));
        server_.replyJson("POST", PublishIIBloc::kMarkDocumentPath, ok(nullptr));
    }

    // The engines come from the app's own table, while the login answer is fixed to logged in and
    // time comes from the fake clock. Each call builds a new bloc, so no publishing state passes
    // from one run to the next.
    std::shared_ptr<PublishIIBloc> makeBloc()
    {
        PublishRunServices run;
        run.validation = test::validationServices(test::LoginAnswer::loggedIn);
        run.engines = platformPublishEngines();
        run.clock = clock_;
        return initPublishIIBloc(manager_, run);
    }

    // The history's answer: the reported job as the server keeps it.
    void replyHistoryWith(const Json& jobReport)
    {
        // Works on a copy of what the bloc posted and only adds the fields below. Id, status and
        // publish_data stay as reported, so the history rows are drawn from the real report.
        Json job = jobReport;
        job["title"] = "文档 doc1";
        job["view_id"] = "doc1";
        job["cover"] = "";
        job["completed_at"] = "2025-03-08 14:30:00";
        // Json::array keeps the one job inside a list. The counters agree with that: one item in
        // total, on page 0, which is both first and last.
        Json page{{"items", Json::array({job})}, {"total", 1},       {"page", 0},      {"size", 10},   {"total_pages", 1},
                  {"max_page", 1},               {"last", true},     {"first", true},  {"visible", 1}};
        server_.replyJson("GET", kEndToEndJobsPath, ok(page));
    }

    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
    // Lives as long as the fixture, so the video files remain on disk until both runs are over.
    QTemporaryDir files_;
};

TEST_F(PublishRunEndToEndTest, EveryAccountFailsAtFullProgressAndTheHistoryShowsEachFailure)
{
    const EndToEndRun runs[] = {
        {"Zhihu and Toutiao", "article", endToEndArticle, {"zhihu-acc", "toutiao-acc"}},
        {"Douyin and Kuaishou", "video", endToEndVideoRun, {"douyin-acc", "kuaishou-acc"}},
    };
    for (const EndToEndRun& run : runs) {
        SCOPED_TRACE(run.name);
        // Drops the previous run's requests. Otherwise the wait for one job update would be met at
        // once in the second run, and index 0 would still be the report of "job-article".
        server_.clearRequests();
        Json document = viewJson("doc1", "2", documentJson("今天的正文有足够多的文字"));
        document["view_type"] = run.viewType;
        server_.replyJson("POST", PublishIIBloc::kDocumentPath, ok(document));

        const std::shared_ptr<PublishIIBloc> bloc = makeBloc();
        PublishIIState state = run.records(files_);
        ViewEntity view;
        view.id = QStringLiteral("doc1");
        view.viewType = QString::fromLatin1(run.viewType);
        state.selectView = view;
        // The state is seeded before the press, because publishPressOf reads the bloc's current
        // state to build the event.
        bloc->emit(state);
        auto list = std::make_unique<PublishProgressList>(bloc);

        PublishJob job;
        // Gives "job-article" and "job-video", so a report can be traced to its run.
        job.id = QStringLiteral("job-") + view.viewType;
        job.status = QStringLiteral("pending");
        bloc->add(PublishIIEventClickPublish{makeRef<PublishJob>(job), publishPressOf(bloc->state())});
        // Pumps events until the run has ended with nothing published; on a timeout the validation
        // errors are printed to help tell why.
        ASSERT_TRUE(test::pumpUntil([&] { return runPublishedNothing(bloc->state()); }))
            << toString(bloc->state().validateErrors).toStdString();
        // The state can change before the server has received the report, so its arrival is
        // awaited separately. The assertion also guards the index 0 used on the requests further
        // down.
        ASSERT_TRUE(server_.waitForRequestsTo(PublishIIBloc::kUpdateJobPath, 1));
        // No account took it: the document is no published one.
        (void)test::pumpUntil([] { return false; }, 50);
        // The pump just above has a condition that is never true, so it simply lets time pass for
        // late requests; an absent request cannot be waited for. Document updates may still occur,
        // as long as none carries a status.
        EXPECT_FALSE(bloc->state().publishSuccess);
        for (const test::RecordedRequest& request : server_.requestsTo(PublishIIBloc::kMarkDocumentPath))
            EXPECT_FALSE(request.json().contains("status")) << request.json().dump();
        ASSERT_TRUE(list->nothingPublishedNotice());

        // The progress list: one card per platform, each account's bar full
        // and marked as failed with the engine's text.
        ASSERT_EQ(list->cards().size(), 2);
        for (PublishProgressCard* card : list->cards()) {
            EXPECT_TRUE(card->isDone());
            ASSERT_EQ(card->rows().size(), 1);
            // The bar counts to 1.0 while the report below counts to 100.0; both stand for full
            // progress.
            EXPECT_EQ(card->rows()[0]->bar()->value(), 1.0);
            ASSERT_TRUE(card->rows()[0]->errorMark());
            EXPECT_EQ(card->rows()[0]->errorMark()->toolTip(), publishingUnavailableText(card->platform()));
            EXPECT_FALSE(card->rows()[0]->errorMark()->testAttribute(Qt::WA_TransparentForMouseEvents))
                << "the mark takes the hover that shows its tooltip";
            ASSERT_TRUE(card->rows()[0]->errorText());
            EXPECT_EQ(card->rows()[0]->errorText()->text(), publishingUnavailableText(card->platform()));
        }

        // The job's report.
        const Json report = server_.requestsTo(PublishIIBloc::kUpdateJobPath)[0].json();
        EXPECT_EQ(report["id"], job.id.toStdString());
        EXPECT_EQ(report["status"], "complete");
        // publish_data is JSON stored as a string inside the JSON report, so it needs a second
        // parse. The result is an object keyed by account id.
        const Json data = parseJsonText(report["publish_data"].get<std::string>());
        ASSERT_EQ(data.size(), 2u);
        for (const char* account : run.accounts) {
            SCOPED_TRACE(account);
            ASSERT_TRUE(data.contains(account));
            // The key is asserted first because indexing a const Json object with a missing key is
            // undefined.
            const Json& entry = data[account];
            EXPECT_EQ(entry["status"], "failed");
            EXPECT_EQ(entry["progress"], 100.0);
            EXPECT_EQ(entry["error_code"], -1);
            EXPECT_EQ(QString::fromStdString(entry["response"].get<std::string>()),
                      publishingUnavailableText(QString::fromStdString(entry["platform"].get<std::string>())));
        }

        // The history lists the job with one failed row per account.
        replyHistoryWith(report);
        // Built only after the history answer is set, so that its load finds this run's job.
        auto history = std::make_unique<PublishHistoryPage>(PublishHistoryServices{});
        history->resize(1200, 760);
        test::showActive(history.get());
        ASSERT_TRUE(test::pumpUntil([&] { return !history->entries().isEmpty(); }));
        // Kept as a copy, so it does not depend on the page's own list while the detail panel
        // opens.
        const PublishHistoryEntry entry = history->entries().first();
        ASSERT_EQ(entry.accountRows.size(), 2);
        history->openDetail(entry);
        ASSERT_TRUE(history->detailPanel());
        const QList<PublishAccountResultTile*> tiles = history->detailPanel()->tiles();
        ASSERT_EQ(tiles.size(), 2);
        for (PublishAccountResultTile* tile : tiles)
            EXPECT_EQ(tile->statusText()->text(), u"发布失败"_qs);

        // The views are destroyed before the bloc they were used with is closed, and the next run
        // starts with new ones.
        history.reset();
        list.reset();
        bloc->close();
    }
}

} // namespace
} // namespace mofan
