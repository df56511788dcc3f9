// The studio home against the loopback server on a fake clock: its start,
// segments and carried task request, the feature guide's first visit, the
// header's counts and notification polling, the grid and its footer, the
// studio cards, and the create dialog's checks and requests.
#include "studio/views/home/studio_home_env.h"

#include "studio/views/studio_grid_columns.h"
#include "studio/views/generation/studio_generation_entry_card.h"
#include "studio/views/home/create_studio_dialog.h"
#include "studio/views/home/studio_card.h"
#include "studio/views/home/studio_home_header.h"
#include "studio/views/home/studio_tasks_segment.h"
#include "studio/views/member_avatar_stack.h"
#include "studio/views/studio_tutorial_dialog.h"

#include "studio/state/ai_studio_cubit.h"
#include "studio/studio_services.h"

#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "notifications/views/notification_button.h"
#include "notifications/views/notification_header_item.h"
#include "support/console_capture.h"
#include "support/reply_gate.h"
#include "support/scoped_time_zone.h"

#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

// The studio tasks' segment as a test makes it: it notes each request.
class RecordingTasksSegment : public StudioTasksSegment {
public:
    // Notes the request as it stands when the view is made, then each change after it. The
    // listener captures this segment and is not removed here, so the segment must outlive those
    // changes. A second view adds a second listener, which is why tests look at the first and last
    // entries and not at the count.
    QWidget* makeTasksView(const StudioTasksSegmentContext& context, QWidget* parent) override
    {
        ++made;
        auto* view = new QWidget(parent);
        seen.push_back(context.quickTask->value());
        context.quickTask->addListener([this](const QuickCreateTaskData& value) { seen.push_back(value); });
        // Kept so that a test can report the request as handled itself, in place of a real tasks
        // view.
        onHandled = context.onHandled;
        return view;
    }
    int made = 0;
    std::vector<QuickCreateTaskData> seen;
    std::function<void()> onHandled;
};

class StudioHomePageTest : public StudioHomeEnv {
protected:
    // Counts requests by path alone, so a POST that creates a studio is included along with the
    // list's GETs.
    std::size_t studioLoads() const { return server_.requestsTo(kStudiosPath).size(); }
    CreateStudioDialog* createDialog() const { return window_->findChild<CreateStudioDialog*>(); }
    // Opens the dialog through the header's second button, as a user would, then moves the clock
    // 400 ms so that what its opening scheduled is done before the fields are used.
    CreateStudioDialog* openCreateDialog()
    {
        QTest::mouseClick(page_->header()->actionButtons()[1], Qt::LeftButton);
        EXPECT_TRUE(pumpUntil([this] { return createDialog() != nullptr; }));
        clock_->advance(400);
        processPendingEvents();
        return createDialog();
    }
    // Sets the text through the controllers and sends no key events, so nothing is checked until a
    // test submits.
    static void fill(CreateStudioDialog* dialog, const QString& name, const QString& description, const QString& max)
    {
        dialog->nameField()->controller()->setText(name);
        dialog->descriptionField()->controller()->setText(description);
        dialog->maxMembersField()->controller()->setText(max);
    }
};

TEST_F(StudioHomePageTest, StartsWithTheInitialisationViewThenTheFirstPage)
{
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kStudiosPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(Json{{"studios", Json::array()}, {"total_count", 0}, {"current_page", 0}}));
    });
    // Built by hand because openPage waits for the initialisation to end, which cannot happen
    // while the gate is shut. The notification, routing and tasks services stay unset here.
    StudioHomePage::Services services;
    services.store = store_;
    services.studio = newStudioCubit();
    services.quickTask = std::make_shared<QuickCreateTaskController>();
    auto* page = new StudioHomePage(std::move(services), {}, window_.get());
    // Handing the page to the fixture lets TearDown delete it through closePage.
    page_ = page;
    layout_->addWidget(page);
    page->show();
    // Once the request is at the server the reply is known to be held, so the next check cannot
    // race with the end of the load.
    ASSERT_TRUE(server_.waitForRequestsTo(kStudiosPath, 1));
    EXPECT_TRUE(page->isInitialising());
    // Pages are numbered from 0, with 20 studios asked for at a time.
    EXPECT_EQ(server_.requestsTo(kStudiosPath).front().target, kStudiosPath + "?page=0&page_size=20");
    gate->open();
    ASSERT_TRUE(pumpUntil([&] { return !page->isInitialising(); }));
    EXPECT_EQ(page->segment(), "studios");
    ASSERT_NE(page->listView(), nullptr);
    EXPECT_EQ(page->listView()->shown(), StudioListView::Shown::empty);
    EXPECT_FALSE(page->listView()->showsFooter()) << "no footer under the empty state";
}

TEST_F(StudioHomePageTest, AFailedFirstPageToastsOnceAndKeepsTheErrorView)
{
    // Replaces the empty list from SetUp, and must do so before the page opens and loads.
    server_.replyJson("GET", kStudiosPath, refused("服务维护中"));
    openPage();
    ASSERT_TRUE(pumpUntil([this] { return list()->shown() == StudioListView::Shown::error; }));
    // Gives a repeated toast the chance to appear before the toasts are counted.
    processPendingEvents();
    const QStringList toasts = visibleToasts(window_.get());
    EXPECT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts.value(0).contains("服务维护中"));
    // Clearing the message in the state stops it from being announced again, yet the view must go
    // on showing the error and its text.
    EXPECT_FALSE(page_->cubit()->listCubit()->state().errorMessage) << "the listener cleared it";
    EXPECT_EQ(list()->shown(), StudioListView::Shown::error) << "not \"还没有工作室\"";
    EXPECT_TRUE(list()->errorText().contains("服务维护中"));

    // The good reply is in place before the click, so the retry alone takes the view from error to
    // grid.
    replyStudios(Json::array({studioWith("s1", "写作室", 1)}), 1, false);
    QTest::mouseClick(list()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([this] { return list()->shown() == StudioListView::Shown::grid; }));
}

TEST_F(StudioHomePageTest, TheSegmentAndTheTaskRequestFollowTheExtrasAndTheTabs)
{
    auto segment = std::make_shared<RecordingTasksSegment>();
    // openPage copies tasks_ into the services, so it is set first. The local pointer keeps the
    // recording type for the checks.
    tasks_ = segment;
    openPage(QVariantMap{{"activeSegment", "tasks"}, {"quickTaskTitle", "春季护肤"},
                         {"quickTaskDescription", "春季护肤的话题"}});
    EXPECT_EQ(page_->segment(), "tasks");
    EXPECT_EQ(segment->made, 1);
    ASSERT_FALSE(segment->seen.empty());
    // The first entry was noted while the view was being made, so this proves the extras were
    // turned into a request before the view existed.
    EXPECT_EQ(segment->seen.front(), QuickCreateTaskData::open("春季护肤", "春季护肤的话题"));

    // Leaving "tasks" closes the request: coming back shows nothing prefilled.
    page_->switchSegment("studios");
    EXPECT_FALSE(page_->quickTask()->value().showDialog);
    page_->switchSegment("tasks");
    // The tasks view is made afresh on each return, and its latest noted value is the closed
    // request.
    EXPECT_EQ(segment->made, 2);
    EXPECT_FALSE(segment->seen.back().showDialog);

    // "创建任务" on "tasks" only opens a blank request; the segment's handled call closes it.
    page_->header()->createTask();
    EXPECT_EQ(page_->segment(), "tasks");
    EXPECT_EQ(page_->quickTask()->value(), QuickCreateTaskData::open());
    // Plays the part of the tasks view reporting that it dealt with the request.
    segment->onHandled();
    EXPECT_FALSE(page_->quickTask()->value().showDialog);

    // On "studios" it switches first.
    page_->switchSegment("studios");
    // The third header button asks for a task. From "studios" one click has to do both things:
    // change the segment and open the request.
    QTest::mouseClick(page_->header()->actionButtons()[2], Qt::LeftButton);
    EXPECT_EQ(page_->segment(), "tasks");
    EXPECT_EQ(page_->quickTask()->value(), QuickCreateTaskData::open());
}

TEST_F(StudioHomePageTest, WithoutTheStudioTasksTheSegmentIsAStandIn)
{
    openPage(QVariantMap{{"activeSegment", "tasks"}});
    EXPECT_EQ(page_->segment(), "tasks");
    ASSERT_NE(page_->tasksView(), nullptr);
    EXPECT_EQ(page_->listView(), nullptr);
    EXPECT_FALSE(page_->quickTask()->value().showDialog);
}

TEST_F(StudioHomePageTest, TheGuideComesOnTheFirstVisitAndIsRemembered)
{
    // Removes the mark that SetUp stored, which makes this a first visit.
    store_->values.clear();
    openPage();
    // The guide takes two waits: one up to the check of the store, one up to the dialog. Events
    // are drained between them so that the outcome of the check is in place before the clock moves
    // again.
    clock_->advance(StudioHomePage::kTutorialCheckMs);
    processPendingEvents();
    EXPECT_EQ(window_->findChild<StudioTutorialDialog*>(), nullptr) << "not before 800 ms";
    clock_->advance(StudioHomePage::kTutorialShowMs);
    ASSERT_TRUE(pumpUntil([this] { return window_->findChild<StudioTutorialDialog*>() != nullptr; }));
    window_->findChild<StudioTutorialDialog*>()->skipGuide();
    // Skipping counts as having seen the guide. The write runs as a task, so the stored value is
    // waited for.
    ASSERT_TRUE(pumpUntil([this] { return store_->values.value(StudioHomePage::kTutorialKey) == "true"; }));
    closePage();

    // Stored: only on request.
    openPage();
    // An absence cannot be waited for, so the clock is moved on, events are drained and only then
    // is the dialog looked for.
    clock_->advance(1000);
    processPendingEvents();
    EXPECT_EQ(window_->findChild<StudioTutorialDialog*>(), nullptr);
    // The first header button opens the guide whatever the store says.
    QTest::mouseClick(page_->header()->actionButtons()[0], Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([this] { return window_->findChild<StudioTutorialDialog*>() != nullptr; }));
}

TEST_F(StudioHomePageTest, AFailedStoreBringsTheGuideBackNextVisit)
{
    store_->values.clear();
    store_->failWrites = true;
    openPage();
    clock_->advance(StudioHomePage::kTutorialCheckMs);
    processPendingEvents();
    clock_->advance(StudioHomePage::kTutorialShowMs);
    ASSERT_TRUE(pumpUntil([this] { return window_->findChild<StudioTutorialDialog*>() != nullptr; }));
    StudioTutorialDialog* guide = window_->findChild<StudioTutorialDialog*>();
    // Fourteen steps, each given 400 ms to settle, lead up to the fifteenth call, after which the
    // write is awaited. It throws, but the store has counted the attempt by then.
    for (int i = 0; i < 14; ++i) {
        guide->goToNextPage();
        clock_->advance(400);
    }
    guide->goToNextPage();
    ASSERT_TRUE(pumpUntil([this] { return store_->writes == 1; }));
    closePage();
    // With writes working again, the missing key is the reason left for the guide to return on the
    // second visit.
    store_->failWrites = false;

    openPage();
    clock_->advance(StudioHomePage::kTutorialCheckMs);
    processPendingEvents();
    clock_->advance(StudioHomePage::kTutorialShowMs);
    ASSERT_TRUE(pumpUntil([this] { return window_->findChild<StudioTutorialDialog*>() != nullptr; }));
}

TEST_F(StudioHomePageTest, TheHeaderCountsAndActions)
{
    // The studio count is the server's total of 45, while the member count adds up the loaded
    // studios: 2 + 3 = 5.
    replyStudios(Json::array({studioWith("s1", "写作室", 2), studioWith("s2", "视频组", 3)}), 45, true, 1);
    openPage();
    StudioHomeHeader* header = page_->header();
    EXPECT_EQ(header->studioCountText(), "45");
    EXPECT_EQ(header->memberCountText(), "5");
    ASSERT_EQ(header->actionButtons().size(), 3);
    EXPECT_EQ(header->actionButtons()[0]->toolTip(), "查看功能引导");
    EXPECT_NE(header->bell(), nullptr);
    EXPECT_LT(header->bell()->x(), header->actionButtons()[0]->x()) << "the bell comes first";

    // The next page brings a studio with 4 members, so the sum grows to 2 + 3 + 4 = 9 and the
    // total stays at 45.
    replyStudios(Json::array({studioWith("s3", "播客间", 4)}), 45, false, 2);
    QTest::mouseClick(list()->loadMoreButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return header->memberCountText() == "9"; }));
    EXPECT_EQ(header->studioCountText(), "45");
}

TEST_F(StudioHomePageTest, ANarrowHeaderDropsTheCountsBeforeTheActions)
{
    openPage();
    EXPECT_TRUE(page_->header()->showsCounts());
    window_->resize(700, 860);
    ASSERT_TRUE(pumpUntil([this] { return !page_->header()->showsCounts(); }));
    // Maps the point just past each button's right edge into the window. It may equal the window's
    // width but not exceed it.
    for (QWidget* action : page_->header()->actionButtons())
        EXPECT_LE(action->mapTo(window_.get(), QPoint(action->width(), 0)).x(), window_->width())
            << "every action stays inside the window";
    // Widening the window must bring the counts back, so dropping them is not a one-way step.
    window_->resize(1280, 860);
    ASSERT_TRUE(pumpUntil([this] { return page_->header()->showsCounts(); }));
}

TEST_F(StudioHomePageTest, TheBellPollsWhileThePageLivesWithItsOwnHolder)
{
    // Capturing starts before the page opens, so that no message from the polling is missed.
    ConsoleCapture console;
    openPage();
    ASSERT_TRUE(server_.waitForRequestsTo(kUnreadPath, 1));
    ASSERT_EQ(madeNotifications_.size(), 1u);
    // Compares the holders themselves: the page must use the one its factory made and not some
    // other.
    EXPECT_EQ(page_->notifications(), madeNotifications_[0].lock());
    // The first request came with the opening, without the clock being moved. One poll interval
    // later there must be a second.
    clock_->advance(NotificationHeaderItem::kPollMs);
    ASSERT_TRUE(server_.waitForRequestsTo(kUnreadPath, 2));
    EXPECT_TRUE(console.texts().contains("🔄 轮询"));
    ASSERT_TRUE(pumpUntil([this] { return page_->notifications()->state().unreadCount == 3; }));

    QTest::mouseClick(page_->header()->bell()->button(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([this] { return page_->header()->bell()->panelEntry() != nullptr; }));
    // QRect's bottom() and right() give the last pixel inside, so adding 1 gives the true edge.
    // For a bell at y 10 and 40 high, bottom() is 49 and the panel must start at 49 + 1 + 8 = 58,
    // with the right edges in line.
    const QRect bell(page_->header()->bell()->button()->mapTo(window_.get(), QPoint()),
                     page_->header()->bell()->button()->size());
    QWidget* panel = page_->header()->bell()->panelEntry()->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->mapTo(window_.get(), QPoint()).y(), bell.bottom() + 1 + 8);
    EXPECT_EQ(panel->mapTo(window_.get(), QPoint()).x() + panel->width(), bell.right() + 1);
    closePage();

    // Counted after the page has gone. Three more intervals would add three requests if the
    // polling were still running.
    const std::size_t polled = server_.requestsTo(kUnreadPath).size();
    clock_->advance(3 * NotificationHeaderItem::kPollMs);
    processPendingEvents();
    EXPECT_EQ(server_.requestsTo(kUnreadPath).size(), polled) << "none after leaving";
    // The holder may have been destroyed or merely closed by now, and either one shows that it
    // stopped with the page.
    ASSERT_TRUE(pumpUntil([this] {
        auto cubit = madeNotifications_[0].lock();
        return !cubit || cubit->isClosed();
    }));
    openPage();
    EXPECT_EQ(madeNotifications_.size(), 2u) << "a new holder for each visit";
}

TEST_F(StudioHomePageTest, TheGridTakesItsColumnsFromTheWindow)
{
    // The widths sit on both sides of several steps: 600 still gives one column and 601 gives two,
    // and 2700 gives six where 2701 gives seven.
    const struct {
        int width, columns;
    } cases[] = {{600, 1}, {601, 2}, {1360, 2}, {1361, 3}, {1801, 4}, {2101, 5}, {2700, 6}, {2701, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(studioGridColumns(c.width), c.columns) << c.width;
}

TEST_F(StudioHomePageTest, FiveStudiosMakeSixCellsAndACellOpensItsStudio)
{
    // The member counts run 1, 2, 0, 1, 2, so the grid also holds a studio without members.
    Json studios = Json::array();
    for (int i = 1; i <= 5; ++i)
        studios.push_back(studioWith("s" + std::to_string(i), "工作室" + std::to_string(i), i % 3));
    replyStudios(studios, 45, true, 1);
    openPage();
    ASSERT_EQ(list()->shown(), StudioListView::Shown::grid);
    const QList<QWidget*> cells = list()->cells();
    ASSERT_EQ(cells.size(), 6);
    EXPECT_NE(qobject_cast<StudioGenerationEntryCard*>(cells[0]), nullptr);
    // The entry card takes cell 0, so a cell's index equals the studio's number here: cell 3 opens
    // "s3".
    QTest::mouseClick(cells[3], Qt::LeftButton, {}, QPoint(30, 30));
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_EQ(opened_[0].first, "/ai_studio_detail");
    EXPECT_EQ(opened_[0].second.toMap(), (QVariantMap{{"studioId", "s3"}}));
    EXPECT_EQ(list()->footerTexts(), (QStringList{"第 1 页", "共 45 个工作室", "当前显示 5 个"}));
    EXPECT_TRUE(list()->loadMoreButton()->isVisible());

    // A load with studios shown, and its failure, keep the grid.
    auto gate = std::make_shared<ReplyGate>();
    // Replaces the list reply with one that is held and then refused, so the spinner can be seen
    // before the failure arrives.
    server_.handle("GET", kStudiosPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(refused("超时"));
    });
    QTest::mouseClick(list()->loadMoreButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([this] { return list()->showsLoadMoreSpinner(); }));
    EXPECT_FALSE(list()->loadMoreButton()->isVisible());
    EXPECT_EQ(list()->shown(), StudioListView::Shown::grid);
    gate->open();
    ASSERT_TRUE(pumpUntil([this] { return !list()->showsLoadMoreSpinner(); }));
    EXPECT_EQ(list()->shown(), StudioListView::Shown::grid);
    EXPECT_TRUE(list()->loadMoreButton()->isVisible()) << "the same page can be asked again";

    // One more studio makes 5 + 1, and the entry card brings the cells to 7. With has_more false
    // the button gives way to the all-loaded note.
    replyStudios(Json::array({studioWith("s6", "工作室6", 0)}), 6, false, 2);
    QTest::mouseClick(list()->loadMoreButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([this] { return list()->showsAllLoaded(); }));
    EXPECT_EQ(list()->cells().size(), 7);
    EXPECT_FALSE(list()->loadMoreButton()->isVisible());
}

TEST_F(StudioHomePageTest, TheCardsTellTheirAgeMembersAndEnabledCapabilities)
{
    // The zone is fixed before any local time is built, because the "3/7" form below depends on
    // the local date.
    ScopedTimeZone zone("Asia/Shanghai");
    clock_->setNow(QDateTime(QDate(2026, 5, 20), QTime(12, 0), Qt::LocalTime));
    const QDateTime now = clock_->now();
    // Ages are rounded down to the unit shown: 59 seconds is 0 minutes, 61 minutes is 1 hour, and
    // 23 hours 59 minutes is still 23 hours.
    const struct {
        qint64 secondsAgo;
        QString text;
    } ages[] = {{59, "0分钟前"},
                {61 * 60, "1小时前"},
                {23 * 3600 + 59 * 60, "23小时前"},
                {29LL * 86400, "29天前"},
                {0, ""}};
    for (const auto& age : ages) {
        if (age.text.isEmpty())
            continue;
        EXPECT_EQ(formatStudioUpdateTime(now.addSecs(-age.secondsAgo)), age.text);
    }
    // 7 March is 74 days before the clock's 20 May, too old for a count of days, so month and day
    // are shown without leading zeros.
    EXPECT_EQ(formatStudioUpdateTime(QDateTime(QDate(2026, 3, 7), QTime(9, 0), Qt::LocalTime)), "3/7");
    EXPECT_EQ(formatStudioUpdateTime(now.addSecs(7200)), "0分钟前") << "a time ahead of the clock";

    AIStudio bare;
    bare.name = QStringLiteral("空房间");
    bare.updatedAt = now;
    StudioCard empty(bare, {});
    EXPECT_EQ(empty.avatarStack(), nullptr);
    EXPECT_EQ(empty.memberCountText(), "0 成员");
    EXPECT_EQ(empty.tasksText(), "0 个任务完成");
    EXPECT_TRUE(empty.capabilityBadges().isEmpty());

    AIStudio full = bare;
    // Four members give a "+1" badge: three are shown as avatars and the fourth is counted.
    full.members.resize(4);
    full.completedTasksCount = 12;
    SystemCapability search;
    search.displayName = QStringLiteral("联网搜索");
    StudioSystemCapability on;
    on.systemCapability = search;
    // Copies the enabled entry and switches it off, so the two differ in that flag alone. bareOn
    // is enabled by default but has no capability record, which leaves two badges from three
    // entries.
    StudioSystemCapability off = on;
    off.isEnabled = false;
    StudioSystemCapability bareOn;
    full.systemCapabilityEnables = {on, off, bareOn};
    StudioCard card(full, {});
    ASSERT_NE(card.avatarStack(), nullptr);
    EXPECT_EQ(card.avatarStack()->badgeText(), "+1");
    EXPECT_EQ(card.memberCountText(), "4 成员");
    EXPECT_EQ(card.tasksText(), "12 个任务完成");
    ASSERT_EQ(card.capabilityBadges().size(), 2) << "enabled entries only";
    EXPECT_EQ(card.capabilityBadges()[0]->toolTip(), "已启用联网搜索");
    EXPECT_TRUE(card.capabilityBadges()[1]->toolTip().isEmpty()) << "no capability record: an empty box";
}

TEST_F(StudioHomePageTest, TheDialogChecksEachFieldWhenSubmitted)
{
    // The checks work on trimmed text: three spaces count as empty and not as too short, while two
    // characters with spaces round them pass. One character and 51 characters fall just outside
    // the limits.
    EXPECT_EQ(checkStudioName("名"), QStringLiteral("工作室名称至少2个字"));
    EXPECT_EQ(checkStudioName(QString(51, QChar(u'名'))), QStringLiteral("工作室名称不超过50个字"));
    EXPECT_EQ(checkStudioName("   "), QStringLiteral("请输入工作室名称"));
    EXPECT_EQ(checkStudioName(" 写作 "), std::nullopt);
    EXPECT_EQ(checkStudioDescription(QString(9, QChar(u'述'))), QStringLiteral("工作室描述至少10个字"));
    EXPECT_EQ(checkStudioDescription(QString(201, QChar(u'述'))), QStringLiteral("工作室描述不超过200个字"));
    // Text that is not a number gets the same message as a number out of range, while an empty
    // field has a message of its own.
    for (const char* bad : {"0", "51", "abc"})
        EXPECT_EQ(checkMaxMembers(bad), QStringLiteral("最大成员数应在1到50之间")) << bad;
    EXPECT_EQ(checkMaxMembers(""), QStringLiteral("请输入最大成员数"));
    EXPECT_EQ(checkMaxMembers("1"), std::nullopt);
    EXPECT_EQ(checkMaxMembers("50"), std::nullopt);

    openPage();
    CreateStudioDialog* dialog = openCreateDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->maxMembersField()->text(), "10");
    // All three fields are wrong at once, to show that a submit reports each of them and does not
    // stop at the first.
    fill(dialog, "名", "短", "0");
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    processPendingEvents();
    EXPECT_EQ(dialog->nameError(), "工作室名称至少2个字");
    EXPECT_EQ(dialog->descriptionError(), "工作室描述至少10个字");
    EXPECT_EQ(dialog->maxMembersError(), "最大成员数应在1到50之间");
    // The one request is the list load from opening the page. A POST would use the same path and
    // raise the count to 2.
    EXPECT_TRUE(server_.requestsTo(kStudiosPath).size() == 1) << "nothing but the first page was asked";
}

TEST_F(StudioHomePageTest, CreatingPostsTheFormRefreshesAndAnnounces)
{
    openPage();
    // Taken before the dialog is used, so that the refresh after the create can be told apart from
    // the first load.
    const std::size_t loadsBefore = studioLoads();
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("POST", kStudiosPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(studioJson("s9", "写作室")));
    });
    CreateStudioDialog* dialog = openCreateDialog();
    // The spaces round the name and description must be gone from the request that is compared
    // below.
    fill(dialog, "  写作室  ", "  专注长文写作与选题策划的团队  ", "8");
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    std::size_t posts = 0;
    ASSERT_TRUE(pumpUntil([&] {
        // The condition runs again on each pump, so the count starts from zero each time instead
        // of adding up over the rounds.
        posts = 0;
        for (const RecordedRequest& r : server_.requestsTo(kStudiosPath))
            posts += r.method == "POST";
        return posts == 1;
    }));
    EXPECT_TRUE(dialog->isLoading());
    // With the POST held, neither cancel nor a second submit may close the dialog.
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    processPendingEvents();
    EXPECT_EQ(createDialog(), dialog) << "only the close button works meanwhile";
    gate->open();
    ASSERT_TRUE(pumpUntil([this] { return createDialog() == nullptr; }));
    // The POST counts as a load too. With 1 load before, the POST makes 2, so it takes a third
    // request, the refresh, to be above 1 + 1.
    ASSERT_TRUE(pumpUntil([&] { return studioLoads() > loadsBefore + 1; }));
    EXPECT_TRUE(visibleToasts(window_.get()).contains("工作室创建成功"));
    RecordedRequest sent;
    for (const RecordedRequest& r : server_.requestsTo(kStudiosPath))
        if (r.method == "POST")
            sent = r;
    // The cover is sent as an explicit null, and the text "8" from the field goes out as a number.
    const Json expected{{"name", "写作室"},
                        {"description", "专注长文写作与选题策划的团队"},
                        {"cover_image_url", nullptr},
                        {"collaboration_mode", "intelligent"},
                        {"settings",
                         {{"auto_task_assignment", true},
                          {"enable_notifications", true},
                          {"allow_member_invites", false},
                          {"max_members", 8},
                          {"custom_settings", Json::object()}}}};
    EXPECT_EQ(sent.json(), expected);
    // Comparing the written text makes the order of the keys count as well as their values.
    EXPECT_EQ(sent.json().dump(), expected.dump()) << "in this order";
}

TEST_F(StudioHomePageTest, AFurtherPageOnItsWayGivesWayToTheRefreshAfterACreate)
{
    Json five = Json::array();
    for (int i = 1; i <= 5; ++i)
        five.push_back(studioWith("s" + std::to_string(i), "工作室" + std::to_string(i), 0));
    replyStudios(five, 45, true, 0);
    openPage();
    // The list as the server holds it after the create: the new studio first, then the five
    // already shown.
    Json six = Json::array({studioWith("s9", "新工作室", 0)});
    for (const Json& studio : five)
        six.push_back(studio);
    const auto page = [](Json studios, int total, int number) {
        return ok(Json{{"studios", std::move(studios)}, {"total_count", total}, {"current_page", number},
                       {"has_more", true}});
    };
    // The replies go out in the order the requests arrive. The further page comes first and is
    // held until open(0), while the refresh after the create is answered at once.
    auto pages = OrderedReplies::make(
        {{page(Json::array({studioWith("s-late", "迟到的工作室", 0)}), 45, 1), true}, {page(six, 46, 0), false}});
    server_.handle("GET", kStudiosPath, pages->handler());
    server_.replyJson("POST", kStudiosPath, ok(studioJson("s9", "新工作室")));
    const std::size_t before = studioLoads();
    QTest::mouseClick(list()->loadMoreButton(), Qt::LeftButton);
    // The further page's request must reach the server before the create begins, or the refresh
    // could take the held reply.
    ASSERT_TRUE(server_.waitForRequestsTo(kStudiosPath, before + 1));

    // A studio created while the further page loads: the list is read again from page 0.
    CreateStudioDialog* dialog = openCreateDialog();
    fill(dialog, "新工作室", "专注长文写作与选题策划的团队", "8");
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    // The entry card and six studios make 7 cells, which shows that the refresh landed while the
    // further page was still held.
    ASSERT_TRUE(pumpUntil([this] { return list()->cells().size() == 7; }));
    pages->open(0);
    // The late load is over once nothing but the page's own reference to the list cubit is left.
    // Checking sooner could pass simply because the late reply had not been handled yet.
    ASSERT_TRUE(pumpUntil([this] { return page_->cubit()->listCubit().use_count() == 1; }));
    processPendingEvents();
    EXPECT_EQ(list()->cells().size(), 7) << "the late page is not appended";
    // Page 0 and the total of 46 are the refresh's figures. The late page would have brought page
    // 1 and 45.
    EXPECT_EQ(list()->footerTexts(), (QStringList{"第 0 页", "共 46 个工作室", "当前显示 6 个"}));
    EXPECT_TRUE(list()->loadMoreButton()->isVisible());
    EXPECT_EQ(server_.requestsTo(kStudiosPath).back().param("page"), "0");
}

TEST_F(StudioHomePageTest, ARefusedCreateKeepsTheDialogAndItsInput)
{
    server_.replyJson("POST", kStudiosPath, refused("名称重复"));
    openPage();
    CreateStudioDialog* dialog = openCreateDialog();
    fill(dialog, "写作室", "专注长文写作与选题策划的团队", "8");
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    // Waits for both signs of the end, since the toast and the reset of the loading state need not
    // come in the same round of events.
    ASSERT_TRUE(pumpUntil([&] { return !dialog->isLoading() && visibleToasts(window_.get()).size() >= 1; }));
    EXPECT_EQ(createDialog(), dialog);
    EXPECT_EQ(dialog->nameField()->text(), "写作室");
    const QStringList toasts = visibleToasts(window_.get());
    // The toast has to carry the server's message without the "Exception: " prefix.
    EXPECT_TRUE(std::any_of(toasts.begin(), toasts.end(), [](const QString& t) {
        return t.contains("名称重复") && !t.contains("Exception: ");
    })) << toasts.join(" | ").toStdString();
}

// The dialog is shown straight on the window with a cubit of its own, so no home page is opened
// here.
TEST_F(StudioHomePageTest, AnEditWithoutCoverSendsNone)
{
    AIStudio studio;
    studio.id = QStringLiteral("s5");
    studio.name = QStringLiteral("旧名字");
    studio.description = QStringLiteral("原来的工作室描述文字内容");
    studio.settings.maxMembers = 12;
    studio.settings.enableNotifications = false;
    auto cubit = newStudioCubit();
    server_.replyJson("PUT", kStudiosPath + "/s5", ok(studioJson("s5", "新名字")));
    // The callback writes into this local by reference, so the test waits for it to be set before
    // going on.
    std::optional<AIStudio> updated;
    runDetached(showCreateStudioDialog(window_.get(), cubit->managementCubit(), studio,
                                       [&updated](const AIStudio& s) { updated = s; }));
    ASSERT_TRUE(pumpUntil([this] { return createDialog() != nullptr; }));
    CreateStudioDialog* dialog = createDialog();
    EXPECT_EQ(dialog->titleText(), "编辑工作室");
    EXPECT_EQ(dialog->maxMembersField()->text(), "12");
    dialog->nameField()->controller()->setText(QStringLiteral("新名字"));
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return updated.has_value(); }));
    const Json sent = server_.requestsTo(kStudiosPath + "/s5").front().json();
    // On an edit the key is absent altogether, unlike a create, which sends it as null.
    EXPECT_FALSE(sent.contains("cover_image_url"));
    EXPECT_EQ(sent["name"], "新名字");
    // The request carries true although the studio passed in has notifications off, whereas the
    // limit of 12 is taken from the studio.
    EXPECT_EQ(sent["settings"]["enable_notifications"], true);
    EXPECT_EQ(sent["settings"]["max_members"], 12);
}

} // namespace
