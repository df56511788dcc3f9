// The publish page's frame: which view fills it after the appearance flags,
// and a work opened from the grid.
#include "core/storage/preferences_key_value_store.h"
#include "kit/i18n/localization.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/views/creation_document_area.h"
#include "publishing/views/publish_account_panel.h"
#include "publishing/views/publish_page.h"
#include "publishing/views/view_card.h"
#include "publishing/views/view_grid.h"
#include "publishing/views/works_panel.h"
#include "shell/appearance/appearance_settings_cubit.h"
#include "core/clock/fake_clock.h"
#include "support/async.h"
#include "workspace/state/view_list_bloc.h"

#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::processPendingEvents;

namespace {

// Records the updates the page sends.
class RecordingViewList : public ViewListBloc {
public:
    RecordingViewList() : ViewListBloc(UserWorkspace{"1", "默认", "w-1", {}, {}, {}}, nullptr)
    {
        on<ViewsEventUpdateView>([this](const ViewsEventUpdateView& e) { updates.push_back(e); });
        on<ViewsEventLoadViews>([this](const ViewsEventLoadViews&) { ++pageLoads; });
    }
    void list(QList<ViewEntity> views, bool hasMore) { emit(ViewsState{std::move(views), hasMore}); }
    std::vector<ViewsEventUpdateView> updates;
    int pageLoads = 0;
};

class PublishPageTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Localization localization;
    std::shared_ptr<AppearanceSettingsCubit> appearance = AppearanceSettingsCubit::create(
        BuiltInTheme::defaultTheme(), AppearanceSettings{},
        std::make_shared<PreferencesKeyValueStore>(dir.filePath("prefs.json")), localization);
    std::shared_ptr<RecordingViewList> viewList = std::make_shared<RecordingViewList>();

    std::unique_ptr<PublishPage> makePage()
    {
        auto list = viewList;
        PublishPageServices services;
        services.viewList = [list] { return list; };
        auto page = std::make_unique<PublishPage>(appearance, std::move(services));
        page->resize(1000, 700);
        page->show();
        processPendingEvents();
        return page;
    }
};

} // namespace

TEST_F(PublishPageTest, TheWorksPanelAndItsLineComeAndGoWithTheLeftPanelFlag)
{
    // The account panel's column at the right is the next test's.
    appearance->setRightPanelExpanded(false);
    auto page = makePage();
    EXPECT_FALSE(page->publishBloc()->isClosed());
    ASSERT_TRUE(page->worksPanel());
    EXPECT_EQ(page->worksPanel()->geometry(), QRect(0, 0, 200, 700));
    ASSERT_TRUE(page->panelLine());
    EXPECT_EQ(page->panelLine()->geometry(), QRect(200, 0, 1, 700));
    ASSERT_TRUE(qobject_cast<CreationDocumentArea*>(page->documentArea()));
    EXPECT_EQ(page->documentArea()->geometry(), QRect(200, 0, 800, 700));

    appearance->setLeftPanelExpanded(false);
    processPendingEvents();
    EXPECT_FALSE(page->worksPanel());
    EXPECT_FALSE(page->panelLine());
    EXPECT_TRUE(page->findChildren<WorksPanel*>().isEmpty());
    EXPECT_EQ(page->documentArea()->geometry(), QRect(0, 0, 1000, 700));
    EXPECT_FALSE(static_cast<CreationDocumentArea*>(page->documentArea())->appearance().isLeftPanelExpanded);
}

TEST_F(PublishPageTest, TheSelectedViewsAccountPanelStandsAtTheRightWhileTheRightPanelIsOpen)
{
    const auto article = [](const char* id, bool selected) {
        ViewEntity view;
        view.id = QString::fromLatin1(id);
        view.name = QStringLiteral("周报");
        view.viewType = QStringLiteral("article");
        view.isSelected = selected;
        return view;
    };
    viewList->list({article("1", false), article("2", true)}, false);
    auto page = makePage();
    ASSERT_TRUE(page->sideColumn());
    EXPECT_EQ(page->sideColumn()->geometry(), QRect(1000 - 416, 0, 416, 700));
    EXPECT_EQ(page->documentArea()->geometry(), QRect(200, 0, 1000 - 200 - 416, 700));
    QPointer<PublishAccountPanel> panel = page->sideColumn()->findChild<PublishAccountPanel*>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->view().id, "2");
    EXPECT_EQ(panel->geometry(), QRect(16, 0, 400, 700)) << "after a gap of 16";
    const auto selectedInBloc = [&] {
        const Nullable<ViewEntity>& view = page->publishBloc()->state().selectView;
        return view ? view->id : QString();
    };
    ASSERT_TRUE(mofan::test::pumpUntil([&] { return selectedInBloc() == "2"; })) << "the bloc publishes the selected view";

    viewList->list({article("1", true), article("2", false)}, false);
    processPendingEvents();
    EXPECT_TRUE(panel.isNull()) << "another document gets a fresh panel";
    auto* next = page->sideColumn()->findChild<PublishAccountPanel*>();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->view().id, "1");
    ASSERT_TRUE(mofan::test::pumpUntil([&] { return selectedInBloc() == "1"; }));

    viewList->list({article("1", false), article("2", false)}, false);
    processPendingEvents();
    EXPECT_FALSE(page->sideColumn()->findChild<PublishAccountPanel*>()) << "nothing selected, nothing shown";

    appearance->setRightPanelExpanded(false);
    processPendingEvents();
    EXPECT_FALSE(page->sideColumn());
    EXPECT_EQ(page->documentArea()->geometry(), QRect(200, 0, 800, 700));
}

TEST_F(PublishPageTest, OpeningAWorkFromTheGridGoesBackToThePanelsAndSelectsIt)
{
    auto clock = std::make_shared<FakeClock>(QDateTime(QDate(2024, 5, 13), QTime(10, 0)));
    Clock::setInstance(clock);
    ViewEntity work;
    work.id = "42";
    work.name = "周报";
    work.createTime = "2024/05/13 09:00";
    viewList->list({work}, false);
    auto page = makePage();
    appearance->setGridView(true);
    processPendingEvents();
    auto* grid = qobject_cast<ViewGrid*>(page->shownView());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->geometry(), page->rect());
    EXPECT_FALSE(page->documentArea());

    ASSERT_TRUE(grid->cell("42"));
    QTest::mouseDClick(grid->cell("42")->card(), Qt::LeftButton, {}, QPoint(30, 30));
    processPendingEvents();
    EXPECT_FALSE(appearance->state().isGridView);
    ASSERT_EQ(viewList->updates.size(), 1u);
    EXPECT_EQ(viewList->updates.front().viewEntity.id, "42");
    EXPECT_EQ(viewList->updates.front().data, (ViewUpdateData{{QStringLiteral("isSelected"), true}}));
    EXPECT_TRUE(page->documentArea());
    page.reset();
    processPendingEvents();
    Clock::setInstance(nullptr);
}

TEST_F(PublishPageTest, TheGridGroupsTheViewsByTheDayTheyWereMade)
{
    auto clock = std::make_shared<FakeClock>(QDateTime(QDate(2024, 5, 13), QTime(10, 0)));
    Clock::setInstance(clock);
    const auto made = [](const char* name, const char* time) {
        ViewEntity view;
        view.id = QString::fromUtf8(name);
        view.name = QString::fromUtf8(name);
        view.createTime = QString::fromUtf8(time);
        return view;
    };
    viewList->list({made("今日稿", "2024/05/13 09:00"), made("周一稿", "2024-05-06 10:00:00"),
                    made("冬稿", "2023-12-01 08:00")},
                   true);
    auto page = makePage();
    appearance->setGridView(true);
    processPendingEvents();
    auto* grid = qobject_cast<ViewGrid*>(page->shownView());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->headings(), (QStringList{"今天", "过去30天", "2023"}));
    EXPECT_EQ(grid->idsUnder("过去30天"), QStringList{"周一稿"});
    // Built as it comes into view, at the end.
    grid->scrollBar()->setValue(grid->scrollBar()->maximum());
    processPendingEvents();
    ASSERT_TRUE(grid->loadMoreButton());
    QTest::mouseClick(grid->loadMoreButton(), Qt::LeftButton);
    processPendingEvents();
    EXPECT_EQ(viewList->pageLoads, 1);

    viewList->list({}, false);
    processPendingEvents();
    EXPECT_TRUE(grid->headings().isEmpty());
    EXPECT_FALSE(grid->loadMoreButton());
    EXPECT_TRUE(grid->emptyView());
    page.reset();
    processPendingEvents();
    Clock::setInstance(nullptr);
}
