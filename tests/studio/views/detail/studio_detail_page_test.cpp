// The studio detail page against the loopback server on a fake clock: its
// start (studio, then members 500 ms later), the error view and "重试", the
// side panel's statistics, the overview tab and the age and time texts.
#include "studio/views/detail/studio_detail_env.h"

#include "studio/views/detail/studio_overview_tab.h"
#include "studio/views/detail/detail_parts.h"

#include "studio/state/ai_studio_cubit.h"
#include "studio/state/studio_cubits.h"
#include "studio/state/virtual_member_cubit.h"
#include "studio/views/member_status_dialog.h"
#include "studio/views/members/member_list_view.h"
#include "studio/views/members/members_panel.h"

#include "kit/buttons/general_button.h"
#include "kit/hover/tap_area.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/palettes/studio_detail_palette.h"
#include "kit/theme/theme_colors_of.h"

using namespace mofan;
using namespace mofan::test;

namespace {

class StudioDetailPageTest : public StudioDetailEnv {
protected:
    // Null while another tab is open or before the studio has loaded, so check it where the tab is
    // in doubt.
    StudioOverviewTab* overview() const { return qobject_cast<StudioOverviewTab*>(page_->currentTabView()); }
};

TEST_F(StudioDetailPageTest, LoadsTheStudioThenTheMembersHalfASecondLater)
{
    open();
    EXPECT_EQ(page_->tab(), StudioDetailTab::overview);
    EXPECT_TRUE(page_->cubit()->state().isInitialized);
    EXPECT_EQ(page_->cubit()->state().selectedStudioId, Nullable<QString>(QStringLiteral("s1")));
    EXPECT_EQ(requestsTo("GET", kDetailS1Path), 1u);
    // 499 ms must not be enough and one more must be, which puts the delay at exactly 500 ms of
    // the fake clock. The request then still has to travel to the server, so its arrival is waited
    // for.
    clock_->advance(499);
    processPendingEvents();
    EXPECT_EQ(requestsTo("GET", kDetailMembersPath), 0u);
    clock_->advance(1);
    EXPECT_TRUE(server_.waitForRequestsTo(kDetailMembersPath, 1));
    EXPECT_EQ(page_->titleText()->text(), QStringLiteral("工作室概览"));
}

TEST_F(StudioDetailPageTest, LeavingWithinHalfASecondNeverAsksForTheMembers)
{
    open();
    // Deleting the page clears the QPointer, so the delete in TearDown does nothing. The clock
    // then goes well past 500 ms to show that the pending members load went away with the page.
    delete page_.data();
    clock_->advance(2000);
    processPendingEvents();
    EXPECT_EQ(requestsTo("GET", kDetailMembersPath), 0u);
}

TEST_F(StudioDetailPageTest, AFailedFirstLoadKeepsTheErrorViewAndRetryLoadsOnlyTheStudio)
{
    server_.replyJson("GET", kDetailS1Path, refused("工作室不存在"), 404);
    // Does not wait for a tab view, because none becomes visible when the first load fails. The
    // error toast is the sign that the reply has been handled.
    open(false);
    ASSERT_TRUE(pumpUntil([this] { return !errorToasts().isEmpty(); }));
    processPendingEvents();
    EXPECT_TRUE(page_->showsError());
    EXPECT_FALSE(page_->showsSpinner());
    EXPECT_TRUE(page_->errorText().contains(QStringLiteral("工作室不存在"))) << page_->errorText().toStdString();

    replyStudio(studioWith(1));
    click(page_->retryButton());
    ASSERT_TRUE(pumpUntil([this] { return page_->currentTabView() && page_->currentTabView()->isVisible(); }));
    EXPECT_FALSE(page_->showsError());
    // Two studio requests are the failed one and the retry. The clock stands still in this test,
    // so a members request at this point could only have been sent by the retry itself.
    EXPECT_EQ(requestsTo("GET", kDetailS1Path), 2u);
    EXPECT_EQ(requestsTo("GET", kDetailMembersPath), 0u);
}

TEST_F(StudioDetailPageTest, SidePanelCountsOnlineMembersInTheMutedOrPrimaryColour)
{
    // studioWith gives the status to the first member and makes the others offline, so three
    // members with "online" count as 1/3. The primary colour is expected as soon as someone is
    // online, the muted one at zero, also for a studio with no members.
    struct Case {
        int members;
        std::string firstStatus;
        QString text;
        bool primary;
    };
    const Case cases[] = {{0, "", QStringLiteral("0/0"), false},
                          {2, "offline", QStringLiteral("0/2"), false},
                          {3, "online", QStringLiteral("1/3"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        replyStudio(studioWith(c.members, c.firstStatus));
        open();
        const AppTheme& theme = themeOf(page_);
        EXPECT_EQ(page_->memberStat()->text(), c.text);
        EXPECT_EQ(page_->memberStat()->textColor(),
                  c.primary ? theme.colorScheme().primary : detailMutedColour(theme));
        EXPECT_EQ(page_->ageStat()->text(), formatStudioAge(QDateTime::fromString("2026-01-02T03:04:05Z", Qt::ISODate)));
        EXPECT_TRUE(textsIn(page_).contains(QStringLiteral("智能协作")));
        // Each case needs a page of its own, as the studio is read when the page opens. Without
        // this the earlier pages would stay in the window.
        delete page_.data();
    }
}

TEST_F(StudioDetailPageTest, TheMembersTabAndTheOnlineCountFollowTheLatestStudio)
{
    // The members tab reads its own list from the server, apart from the members inside the
    // studio. The fixture answers that with an empty array, which would leave no card for m1.
    server_.replyJson("GET", kDetailMembersPath, ok(studioWith(3)["members"]));
    open();
    page_->setTab(StudioDetailTab::members);
    auto* panel = qobject_cast<MembersPanel*>(page_->currentTabView());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(pumpUntil([this, panel] {
        return !page_->cubit()->memberCubit()->state().isLoading && panel->list()->cardOf("m1") != nullptr;
    }));
    EXPECT_EQ(page_->memberStat()->text(), QStringLiteral("0/3"));

    // A status change: the side panel counts the studio as the server has it afterwards.
    panel->list()->cardOf("m1")->chooseMenuValue("config");
    settle();
    auto* status = shown<MemberStatusDialog>();
    ASSERT_NE(status, nullptr);
    status->selectStatus(AIStudioMemberStatus::online);
    // Both replies are set before the click. The status update returns no data, so 1/3 can appear
    // in the side panel only after the studio has been fetched again.
    server_.replyJson("PUT", kDetailMembersPath + "/m1/status", ok(nullptr));
    replyStudio(studioWith(3, "online"));
    click(status->confirmButton());
    ASSERT_TRUE(pumpUntil([this] { return page_->memberStat()->text() == QStringLiteral("1/3"); }))
        << page_->memberStat()->text().toStdString();

    // The studio reloaded after an edit: the open members tab shows its new name.
    Json renamed = studioWith(3, "online");
    renamed["name"] = "新写作室";
    replyStudio(renamed);
    runTask(page_->cubit()->detailCubit()->loadStudioDetail(QStringLiteral("s1")));
    processPendingEvents();
    // The same panel object has to survive the reload and take over the new name, rather than be
    // replaced by a new one.
    EXPECT_EQ(page_->currentTabView(), panel);
    EXPECT_TRUE(textsIn(panel).contains(QStringLiteral("新写作室 • 成员列表"))) << textsIn(panel).join('|').toStdString();
}

TEST_F(StudioDetailPageTest, StudioAgeByWholeDays)
{
    // A set date keeps the last case constant: 30 days before 4 April 2024 is 5 March 2024.
    clock_->setNow(QDateTime(QDate(2024, 4, 4), QTime(12, 0), Qt::UTC));
    const QDateTime now = clock_->now();
    struct Case {
        qint64 days;
        QString text;
    };
    // Days are counted up to 6, whole weeks from 7 to 29 (29 / 7 gives 4), and from 30 on the date
    // itself is shown, without leading zeros.
    const Case cases[] = {{0, QStringLiteral("今天")},   {6, QStringLiteral("6天前")}, {7, QStringLiteral("1周前")},
                          {29, QStringLiteral("4周前")}, {30, QStringLiteral("2024/3/5")}};
    for (const Case& c : cases)
        EXPECT_EQ(formatStudioAge(now.addDays(-c.days)), c.text) << c.days;
}

TEST_F(StudioDetailPageTest, TimeAgoByWholeUnits)
{
    const QDateTime now = clock_->now();
    struct Case {
        qint64 seconds;
        QString text;
    };
    // Each value is rounded down to its largest whole unit: 59 * 60 seconds is still minutes, 3600
    // is exactly one hour, and 25 hours are one day.
    const Case cases[] = {{30, QStringLiteral("刚刚")},
                          {59 * 60, QStringLiteral("59分钟前")},
                          {3600, QStringLiteral("1小时前")},
                          {25 * 3600, QStringLiteral("1天前")}};
    for (const Case& c : cases)
        EXPECT_EQ(formatTimeAgo(now.addSecs(-c.seconds)), c.text) << c.seconds;
}

TEST_F(StudioDetailPageTest, OverviewShowsFiveMembersAndLeadsToTheRest)
{
    replyStudio(studioWith(6));
    open();
    ASSERT_NE(overview(), nullptr);
    // Six members fill the limit of five rows and leave one for the row that leads to the members
    // tab, while the badge counts all six.
    EXPECT_EQ(overview()->memberRowCount(), 5);
    ASSERT_NE(overview()->moreMembersRow(), nullptr);
    EXPECT_TRUE(textsIn(overview()->moreMembersRow()).contains(QStringLiteral("还有 1 个成员")));
    EXPECT_EQ(overview()->memberCountBadge()->text(), QStringLiteral("6 人"));
    click(overview()->moreMembersRow());
    ASSERT_TRUE(pumpUntil([this] { return page_->tab() == StudioDetailTab::members; }));
    EXPECT_EQ(page_->titleText()->text(), QStringLiteral("成员管理"));
}

TEST_F(StudioDetailPageTest, OverviewEdgeCases)
{
    replyStudio(studioWith(5));
    open();
    EXPECT_EQ(overview()->memberRowCount(), 5);
    // Exactly five members fit, so the row for the rest is not created at all and the accessor
    // returns null.
    EXPECT_EQ(overview()->moreMembersRow(), nullptr);
    delete page_.data();

    Json paused = studioWith(0);
    paused["status"] = "paused";
    replyStudio(paused);
    open();
    EXPECT_EQ(overview()->memberRowCount(), 0);
    EXPECT_EQ(overview()->memberCountBadge()->text(), QStringLiteral("0 人"));
    const QStringList texts = textsIn(overview());
    EXPECT_TRUE(texts.contains(QStringLiteral("还没有团队成员")));
    EXPECT_TRUE(texts.contains(QStringLiteral("0人在线")));
    EXPECT_TRUE(texts.contains(QStringLiteral("10 人")));
    // With no members there are no member rows, so this text cannot come from a member's status.
    GeneralText* offline = textIn(overview(), QStringLiteral("离线"));
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(offline->textColor(), detailMutedColour(themeOf(page_)));
}

TEST_F(StudioDetailPageTest, TheRouteTakesOnlyATextStudioId)
{
    const QString key = QStringLiteral("studioId");
    struct Case {
        QVariant extra;
        std::optional<QString> id;
    };
    // Only a non-empty text counts as an id. The number 7 is refused although QVariant could
    // convert it to "7", so the stored type matters and not just whether it converts.
    const Case cases[] = {{QVariant(), std::nullopt},
                          {QVariantMap{}, std::nullopt},
                          {QVariantMap{{key, 7}}, std::nullopt},
                          {QVariantMap{{key, QString()}}, std::nullopt},
                          {QVariantMap{{key, QStringLiteral("s1")}}, QStringLiteral("s1")}};
    for (const Case& c : cases)
        EXPECT_EQ(StudioDetailPage::studioIdOf(c.extra), c.id) << c.extra.toString().toStdString();
}

TEST_F(StudioDetailPageTest, BackGoesToTheStudioListSegment)
{
    open();
    // The page leaves through the callback given by the fixture, which records the target instead
    // of navigating. The extra map tells the list which segment to open.
    page_->backToList();
    ASSERT_EQ(left_.size(), 1u);
    EXPECT_EQ(left_[0].path, QStringLiteral("/ai_studio_v2"));
    EXPECT_EQ(left_[0].extra.toMap(), (QVariantMap{{QStringLiteral("activeSegment"), QStringLiteral("studios")}}));
}

} // namespace
