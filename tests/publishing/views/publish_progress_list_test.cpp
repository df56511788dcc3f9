// The progress list of a publish run: which cards it shows, when a card is
// done, what each account's row shows, and the bar that leads to the
// publish history.
#include "publishing/views/publish_progress_list.h"

#include "core/config/asset_path.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/typing_dots.h"
#include "kit/i18n/localization.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/views/publish_view_detail_bar.h"
#include "shell/router/app_routes.h"
#include "shell/router/route_history.h"
#include "shell/router/router_view.h"
#include "support/async.h"
#include "support/images.h"
#include "support/widget_images.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace mofan {
namespace {

// Emits hand-built run states into a bloc and reads back the cards, rows, marks and colours that
// the progress list makes of them. The rules for a finished card and for a row's look are first
// checked on tables, without widgets. The account id ties the data together: a record's cookie
// carries the account, and the callback data is keyed by the same id, which is how an entry finds
// its row. The last fixture puts a router behind the shared history, so that a press on the detail
// bar can be followed.
PlatformEntity progressAccount(const QString& id, const QString& platform)
{
    PlatformEntity account;
    account.id = id;
    account.platform = platform;
    account.platformUsername = QStringLiteral("账号") + id;
    account.expireAt = QStringLiteral("2025-03-08T14:30:00");
    return account;
}

// The member pointer names the list to fill, and both template types are deduced from it. Passing
// &ViewDouyinEntity::viewDouyinCookies makes Record a ViewDouyinEntity and Cookie its list's
// element type, so one helper serves both platforms.
template <class Record, class Cookie>
Record progressRecord(const QString& id, const PlatformEntity& account, Nullable<QList<Cookie>> Record::*cookies)
{
    Record record;
    record.id = id;
    Cookie cookie;
    cookie.platform = account.platform;
    cookie.platformUsername = account.platformUsername;
    cookie.platformEntity = account;
    record.*cookies = QList<Cookie>{cookie};
    return record;
}

Json progressEntry(double progress, std::int64_t code, Nullable<QString> response, const char* status = "pending")
{
    // The response key is added only when there is a response. An entry without the key and one
    // with an empty text are shown differently, so the two must stay distinct.
    Json entry{{"status", status}, {"progress", progress}, {"error_code", code}};
    if (response)
        entry["response"] = response->toStdString();
    return entry;
}

// A video run: douyin with accounts d1, d2 and kuaishou with k1.
PublishIIState progressRunState()
{
    PublishIIState state;
    ViewEntity view;
    view.id = QStringLiteral("v1");
    view.viewType = QStringLiteral("video");
    state.selectView = view;
    const PlatformEntity d1 = progressAccount(QStringLiteral("d1"), QStringLiteral("douyin"));
    const PlatformEntity d2 = progressAccount(QStringLiteral("d2"), QStringLiteral("douyin"));
    const PlatformEntity k1 = progressAccount(QStringLiteral("k1"), QStringLiteral("kuaishou"));
    // The kuaishou account comes first here although the douyin records are inserted first below.
    // That lets a test see that the cards follow the accounts and not the records.
    state.platforms = {k1, d1, d2};
    state.douyinViews.insert(QStringLiteral("r1"), progressRecord(QStringLiteral("r1"), d1, &ViewDouyinEntity::viewDouyinCookies));
    state.douyinViews.insert(QStringLiteral("r2"), progressRecord(QStringLiteral("r2"), d2, &ViewDouyinEntity::viewDouyinCookies));
    state.kuaishouViews.insert(QStringLiteral("r3"),
                               progressRecord(QStringLiteral("r3"), k1, &ViewKuaishouEntity::viewKuaishouCookies));
    state.isPublishing = true;
    return state;
}

class PublishProgressListTest : public ::testing::Test {
protected:
    PublishProgressListTest()
    {
        // The translations and the locale are set before a test builds a widget, as the card
        // titles and the button text are compared in Chinese.
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        Localization::instance().setLocale(AppLocale::zhCN());
    }
    // The lists are locals of the test bodies, so they are gone before the bloc closes.
    ~PublishProgressListTest() override { bloc_->close(); }

    std::shared_ptr<PublishIIBloc> bloc_ = initPublishIIBloc();
};

TEST(PublishProgressCardDone, OneFullBarOrEveryAccountFailed)
{
    const PlatformEntity a = progressAccount(QStringLiteral("a"), QStringLiteral("douyin"));
    const PlatformEntity b = progressAccount(QStringLiteral("b"), QStringLiteral("douyin"));
    struct Case {
        const char* name;
        QList<PlatformEntity> accounts;
        OrderedMap<QString, Json> progress;
        bool done;
    };
    // A card is done once a single bar is at 100, whatever its status and even if another account
    // has no entry, or once each account has an error code other than 0. Progress is not added up:
    // 40 and 60 make 100, but no bar is full and the second account has no error, so the card goes
    // on. With no accounts at all it counts as done.
    const Case cases[] = {
        {"one account at 100", {a, b}, {{"a", progressEntry(100, 0, QString(), "success")}}, true},
        {"100 although failed", {a}, {{"a", progressEntry(100, 0, QString(), "failed")}}, true},
        {"every account with an error", {a, b}, {{"a", progressEntry(10, 3, QString())}, {"b", progressEntry(0, 7, QString())}}, true},
        {"40 with code 3 and 60 with code 0", {a, b}, {{"a", progressEntry(40, 3, QString())}, {"b", progressEntry(60, 0, QString())}}, false},
        {"no entry", {a}, {}, false},
        {"no accounts", {}, {}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(publishProgressCardDone(c.accounts, c.progress), c.done) << c.name;
}

TEST(PublishProgressLookTest, WhatARowShowsOfItsEntry)
{
    // Without a response the error text falls back to the code, here "42".
    Json noResponse{{"progress", 30}, {"error_code", 42}};
    // A code that is a string is not read as an error, so this row shows plain progress of 30.
    Json stringCode{{"progress", 30}, {"error_code", "7"}};
    const Json full = progressEntry(100, 0, QStringLiteral("ok"), "success");
    // Differs from the entry above only in its status, which is enough to take the success mark
    // away although the bar is full.
    const Json fullFailed = progressEntry(100, 0, QStringLiteral("ok"), "failed");
    // An empty response is still a response: the row shows an error with an empty text, not the
    // code 5.
    const Json emptyResponse = progressEntry(0, 5, QStringLiteral(""));
    struct Case {
        const char* name;
        // A pointer, so that null can stand for an account that has not reported yet.
        const Json* entry;
        PublishProgressLook look;
    };
    const Case cases[] = {
        {"no entry", nullptr, {0.0, false, QString(), false}},
        {"success at 100", &full, {100.0, false, QString(), true}},
        {"100 with failed", &fullFailed, {100.0, false, QString(), false}},
        {"error with empty response", &emptyResponse, {0.0, true, QString(), false}},
        {"error without response", &noResponse, {30.0, true, QStringLiteral("42"), false}},
        {"code no number", &stringCode, {30.0, false, QString(), false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(publishProgressLook(c.entry), c.look) << c.name;
}

TEST_F(PublishProgressListTest, OneCardPerPlatformOfTheRunRebuiltOnEveryState)
{
    PublishProgressList list(bloc_);
    EXPECT_TRUE(list.cards().isEmpty());
    // Taken after construction, so that a build made by the constructor does not count towards
    // those caused by emits.
    const int before = list.builds();

    PublishIIState state = progressRunState();
    state.publishCallbackData.insert(QStringLiteral("k1"), progressEntry(100, 0, QStringLiteral("done"), "success"));
    state.publishCallbackData.insert(QStringLiteral("d1"), progressEntry(40, 3, QStringLiteral("登录失效")));
    bloc_->emit(state);
    ASSERT_EQ(list.builds(), before + 1);
    ASSERT_EQ(list.cards().size(), 2);
    // Cards follow the order of the accounts' platforms.
    PublishProgressCard* kuaishou = list.cards()[0];
    PublishProgressCard* douyin = list.cards()[1];
    EXPECT_EQ(kuaishou->title(), QStringLiteral("快手"));
    EXPECT_EQ(douyin->title(), QStringLiteral("抖音"));
    EXPECT_TRUE(kuaishou->isDone());
    EXPECT_EQ(kuaishou->loadingDots(), nullptr);
    // Account d1 failed at 40 and d2 has not reported, so neither is a bar full nor has each
    // account failed, and the dots stay.
    EXPECT_FALSE(douyin->isDone());
    EXPECT_NE(douyin->loadingDots(), nullptr);

    ASSERT_EQ(douyin->rows().size(), 2);
    PublishProgressRow* failed = douyin->rows()[0];
    // The entry counts to 100 and the bar to 1, so 40 becomes 0.4.
    EXPECT_DOUBLE_EQ(failed->bar()->value(), 0.4);
    ASSERT_NE(failed->errorMark(), nullptr);
    EXPECT_EQ(failed->errorMark()->toolTip(), QStringLiteral("登录失效"));
    EXPECT_EQ(failed->successMark(), nullptr);
    // The avatar's tooltip is the day of expireAt: 2025-03-08T14:30:00 becomes 2025/03/08, without
    // the time.
    EXPECT_EQ(failed->avatar()->toolTip(), QStringLiteral("2025/03/08"));
    // Account d2 has a record but no entry, so its row is there with an empty bar and no mark.
    PublishProgressRow* waiting = douyin->rows()[1];
    EXPECT_DOUBLE_EQ(waiting->bar()->value(), 0.0);
    EXPECT_EQ(waiting->errorMark(), nullptr);
    EXPECT_EQ(waiting->successMark(), nullptr);
    ASSERT_EQ(kuaishou->rows().size(), 1);
    EXPECT_NE(kuaishou->rows()[0]->successMark(), nullptr);

    // Every report changes the state, and the list follows.
    state.publishCallbackData.insert(QStringLiteral("d2"), progressEntry(100, 0, QString(), "success"));
    state.updateTimestamp = 2;
    bloc_->emit(state);
    EXPECT_EQ(list.builds(), before + 2);
    EXPECT_EQ(list.progress(), state.publishCallbackData);
    ASSERT_EQ(list.cards().size(), 2);
    // The full bar of d2 finishes the card, although d1 still stands at 40 with an error.
    EXPECT_TRUE(list.cards()[1]->isDone());
}

TEST_F(PublishProgressListTest, ABarFillsInTheDangerColourOnceFailedInTheSuccessColourOnceDoneElseThePrimary)
{
    PublishIIState state = progressRunState();
    state.publishCallbackData.insert(QStringLiteral("k1"), progressEntry(100, 0, QStringLiteral("done"), "success"));
    // Full and failed at once: the error decides the colour, not the full bar.
    state.publishCallbackData.insert(QStringLiteral("d1"), progressEntry(100, 3, QStringLiteral("暂不支持"), "failed"));
    state.publishCallbackData.insert(QStringLiteral("d2"), progressEntry(40, 0, QString()));
    PublishProgressList list(bloc_);
    bloc_->emit(state);
    list.resize(600, 400);
    ASSERT_EQ(list.cards().size(), 2);
    const StatusColors& status = themeOf(&list).status;
    const struct {
        const char* name;
        PublishProgressRow* row;
        QColor fill;
    } rows[] = {
        {"succeeded", list.cards()[0]->rows()[0], status.success},
        {"failed", list.cards()[1]->rows()[0], status.danger},
        {"under way", list.cards()[1]->rows()[1], themeColorsOf(&list).primary},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PublishProgressBar* bar = row.row->bar();
        // At a width of 200 the sample lies at x 50. The bar at 40 is filled up to about 80, so
        // the point is inside the fill in all three rows.
        bar->resize(200, bar->height());
        const QImage painted = test::renderWidget(bar);
        EXPECT_TRUE(test::sameColor(painted.pixelColor(bar->width() / 4, bar->height() / 2), row.fill, 2));
    }
    // Were the two colours within the tolerance of each other, the check above could not tell a
    // failed bar from one under way.
    EXPECT_FALSE(test::sameColor(status.danger, themeColorsOf(&list).primary, 2));
}

TEST_F(PublishProgressListTest, APlatformWithoutRecordsOrAccountsHasNoCard)
{
    PublishIIState state = progressRunState();
    // The accounts d1 and d2 are still listed; only their records are gone, and that alone removes
    // the card.
    state.douyinViews = {};
    PublishProgressList list(bloc_);
    bloc_->emit(state);
    ASSERT_EQ(list.cards().size(), 1);
    EXPECT_EQ(list.cards()[0]->platform(), QStringLiteral("kuaishou"));
}

// The process's history on a router of its own, for the bar's press.
class PublishViewDetailBarTest : public PublishProgressListTest {
protected:
    PublishViewDetailBarTest()
    {
        // The path is captured by value because the page is built later, when the loop variable no
        // longer exists.
        for (const QString& path : {routes::history, routes::creationII})
            options_.pages.insert(path, [path](const RouteExtra&) { return new QLabel(path); });
        router_.reset(createAppRouter(options_));
        view_ = std::make_unique<RouterView>(router_.get());
        RouteHistory::instance().attach(router_.get());
    }
    // The history is a singleton and outlives the test. It lets go of the router here, before the
    // members are destroyed, so it never holds a dead one.
    ~PublishViewDetailBarTest() override { RouteHistory::instance().attach(nullptr); }

    AppRouterOptions options_;
    // Members are destroyed in reverse order, so the view, which uses the router, has to be
    // declared after it.
    std::unique_ptr<AppRouter> router_;
    std::unique_ptr<RouterView> view_;
};

TEST_F(PublishViewDetailBarTest, ThePressOpensTheHistoryWithoutExtra)
{
    PublishViewDetailBar bar;
    bar.resize(600, PublishViewDetailBar::kHeight);
    bar.show();
    EXPECT_EQ(bar.height(), 60);
    EXPECT_EQ(bar.button()->params().text, QStringLiteral("查看详情"));
    QTest::mouseClick(bar.button(), Qt::LeftButton);
    EXPECT_EQ(router_->location(), routes::history);
    // The history page is opened without data of its own, so the extra has to be an invalid value.
    EXPECT_FALSE(router_->extra().isValid());
    EXPECT_EQ(RouteHistory::instance().backEntries().back().path, QStringLiteral("/history"));
}

TEST_F(PublishViewDetailBarTest, APressOnceTheBarIsGoneDoesNothing)
{
    auto* bar = new PublishViewDetailBar;
    bar->show();
    // A copy of the callback, which is still there to call once the bar and its button are
    // deleted. It then has to notice that its bar is gone and leave the history as it was.
    const auto onPressed = bar->button()->params().onPressed;
    const qsizetype before = qsizetype(RouteHistory::instance().backEntries().size());
    delete bar;
    onPressed();
    EXPECT_EQ(qsizetype(RouteHistory::instance().backEntries().size()), before);
}

} // namespace
} // namespace mofan
