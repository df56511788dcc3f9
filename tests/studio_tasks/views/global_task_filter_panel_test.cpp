// The task filter panel against the loopback server's studios: its width by
// the window, the status counts, the clear button, the search box, the
// studio section while loading (also behind a load of the holder already
// running), after a failure and with more pages, and
// "更多筛选" opening and closing.
#include "studio_tasks/views/global_task_filter_panel.h"

#include "studio_tasks/views/filter_parts.h"

#include "studio_tasks/task_test_env.h"

#include "core/state/run_detached.h"
#include "studio/state/ai_studio_cubit.h"
#include "studio/studio_services.h"
#include "support/kit_test_util.h"
#include "support/reply_gate.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

// Shows the filter panel in a window, with its studios coming from a loopback server through a
// real studio cubit, and checks the option rows and what the callbacks report. Showing the panel
// sends a studio request, so a reply for that path has to be set up before showPanel. Taps only
// land in the recording members; the panel's selection changes when a test passes new values
// through setValues, as the page would. Tests of the studio section hold replies back with a gate
// to look at the loading state, then call waitForStudios.
class GlobalTaskFilterPanelTest : public StudioTestEnv {
protected:
    static Json studioPage(std::initializer_list<std::pair<const char*, const char*>> studios, bool hasMore)
    {
        Json list = Json::array();
        for (const auto& [id, name] : studios)
            list.push_back(studioJson(id, name));
        // The total and the current page are the same in every reply, even for a second page. What
        // tests vary is the studios and has_more, which decides whether the load-more row stays
        // after a load.
        return ok(Json{{"studios", list}, {"total_count", 30}, {"current_page", 0}, {"has_more", hasMore}});
    }

    GlobalTaskFilterPanel* showPanel(GlobalTaskFilterValues values = {}, int width = 1280)
    {
        window_ = std::make_unique<QWidget>();
        window_->resize(width, 900);
        auto* row = new QHBoxLayout(window_.get());
        // Without margins, and with the stretch beside it, the panel keeps the width it picks for
        // itself, which the width test reads.
        row->setContentsMargins(0, 0, 0, 0);
        // Each callback only records its argument. An empty Nullable is what a row for everything
        // reports, so tests expect {} after tapping one.
        GlobalTaskFilterCallbacks callbacks{
            .onStatusChanged = [this](Nullable<GlobalTaskStatus> s) { statuses_.push_back(s); },
            .onStudioChanged = [this](Nullable<QString> id) { studios_.push_back(id); },
            .onModelChanged = [this](Nullable<bool> m) { models_.push_back(m); },
            .onClearFilters = [this] { ++clears_; },
            .onSearchChanged = [this](const QString& text) { searches_ << text; },
            .onCreateTask = [this] { ++creates_; },
        };
        panel_ = new GlobalTaskFilterPanel(studioCubit_, callbacks, std::move(values));
        row->addWidget(panel_);
        row->addStretch();
        // The window must be active for the search test: Qt gives keyboard focus only to a widget
        // in the active window.
        showActive(window_.get());
        return panel_;
    }
    // The option rows of a section, in order, with their texts.
    std::vector<FilterOptionRow*> rowsOf(const char* section) const
    {
        std::vector<FilterOptionRow*> rows;
        for (FilterOptionRow* row : panel_->findChild<QWidget*>(section)->findChildren<FilterOptionRow*>())
            if (row->parentWidget() && !row->isHidden())
                rows.push_back(row);
        return rows;
    }
    QStringList labelsOf(const char* section) const
    {
        QStringList labels;
        for (FilterOptionRow* row : rowsOf(section))
            labels << row->label();
        return labels;
    }
    FilterOptionRow* rowLabelled(const char* section, const QString& label) const
    {
        for (FilterOptionRow* row : rowsOf(section))
            if (row->label() == label)
                return row;
        // Most callers use the result at once without a null check, so the label has to match a
        // listed row exactly at that moment.
        return nullptr;
    }
    static void tap(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    void waitForStudios()
    {
        // This pumps events until the load ends, and returns at once if none is running. The
        // events handled afterwards let the rows settle before their labels are read.
        ASSERT_TRUE(pumpUntil([this] { return !panel_->isLoadingStudios(); }));
        QApplication::processEvents();
    }

    std::shared_ptr<AIStudioCubit> studioCubit_ = newStudioCubit();
    std::unique_ptr<QWidget> window_;
    GlobalTaskFilterPanel* panel_ = nullptr;
    std::vector<Nullable<GlobalTaskStatus>> statuses_;
    std::vector<Nullable<QString>> studios_;
    std::vector<Nullable<bool>> models_;
    int clears_ = 0;
    int creates_ = 0;
    QStringList searches_;
};

TEST_F(GlobalTaskFilterPanelTest, ItsWidthFollowsTheWindow)
{
    // The pairs sit on both sides of each step: 180 below 900, 200 from 900 to 1439, and 240 from
    // 1440.
    const std::pair<int, int> cases[] = {{899, 180}, {900, 200}, {1439, 200}, {1440, 240}};
    for (const auto& [window, width] : cases)
        EXPECT_EQ(GlobalTaskFilterPanel::filterPanelWidth(window), width) << window;
    server_.replyJson("GET", kStudiosPath, studioPage({}, false));
    showPanel({}, 899);
    EXPECT_EQ(panel_->width(), 180);
    // The same panel has to follow its window from 180 to 240 without being rebuilt; the resize
    // takes effect once events are processed.
    window_->resize(1440, 900);
    QApplication::processEvents();
    EXPECT_EQ(panel_->width(), 240);
}

TEST_F(GlobalTaskFilterPanelTest, StatusesInDeclarationOrderWithTheirCountsAndTheSum)
{
    server_.replyJson("GET", kStudiosPath, studioPage({}, false));
    showPanel({.status = GlobalTaskStatus::failed, .statusCounts = {{"draft", 2}, {"failed", 1}, {"in_progress", 4}}});
    EXPECT_EQ(labelsOf("statusSection"),
              (QStringList{"全部状态", "草稿", "已创建", "已开始", "进行中", "暂停", "已完成", "失败", "已取消"}));
    const std::vector<FilterOptionRow*> rows = rowsOf("statusSection");
    std::vector<long long> counts;
    for (FilterOptionRow* row : rows)
        counts.push_back(row->count());
    // The first row is the sum, 2 + 1 + 4 = 7, and a status missing from the counts shows 0. The
    // rows after it follow the statuses, so failed, with its count of 1, is row 7.
    EXPECT_EQ(counts, (std::vector<long long>{7, 2, 0, 0, 4, 0, 0, 1, 0}));
    EXPECT_FALSE(rows[0]->isSelected());
    EXPECT_TRUE(rows[7]->isSelected());

    tap(rows[3]);
    tap(rows[0]);
    // Row 3 reports started and row 0 an empty value, in the order of the taps. Neither tap
    // changes the values the panel was given.
    EXPECT_EQ(statuses_, (std::vector<Nullable<GlobalTaskStatus>>{GlobalTaskStatus::started, {}}));
    tap(rowLabelled("modelSection", "高级模型"));
    tap(rowLabelled("modelSection", "全部模型"));
    EXPECT_EQ(models_, (std::vector<Nullable<bool>>{true, {}}));
}

TEST_F(GlobalTaskFilterPanelTest, ClearingIsInertWithOnlyASearchApplied)
{
    server_.replyJson("GET", kStudiosPath, studioPage({}, false));
    showPanel({.searchText = "春天"});
    auto* clear = panel_->findChild<FilterClearButton*>("clearFiltersButton");
    // A search text alone doesn't count as a filter, so the button is dimmed to half opacity and
    // the tap below must not reach the callback.
    EXPECT_FALSE(clear->isActive());
    EXPECT_DOUBLE_EQ(clear->drawnOpacity(), 0.5);
    tap(clear);
    EXPECT_EQ(clears_, 0);

    // setValues replaces the whole set, so the search text is repeated to leave the complexity as
    // the only change. The button is the same widget as before, which is why its pointer is still
    // used.
    panel_->setValues({.complexity = TaskComplexity::complex, .searchText = "春天"});
    EXPECT_TRUE(clear->isActive());
    EXPECT_DOUBLE_EQ(clear->drawnOpacity(), 1.0);
    tap(clear);
    EXPECT_EQ(clears_, 1);
}

TEST_F(GlobalTaskFilterPanelTest, TheSearchIsReportedOnlyOnEnterAsTyped)
{
    server_.replyJson("GET", kStudiosPath, studioPage({}, false));
    showPanel();
    QLineEdit* editor = panel_->searchBox()->editor();
    editor->setFocus();
    // Lets the focus change arrive before the panel is asked about it.
    QApplication::processEvents();
    EXPECT_TRUE(panel_->isSearchFocused());
    EXPECT_FALSE(panel_->searchBox()->clearControl()->isVisibleTo(panel_->searchBox()));
    QTest::keyClicks(editor, QStringLiteral("  a "));
    EXPECT_TRUE(searches_.isEmpty()) << "typing sends nothing";
    QTest::keyClick(editor, Qt::Key_Return);
    // The spaces on both sides are part of the check: the text is reported untrimmed.
    EXPECT_EQ(searches_, QStringList{"  a "});
    EXPECT_TRUE(editor->hasFocus()) << "Enter keeps the focus";

    QWidget* clear = panel_->searchBox()->clearControl();
    ASSERT_TRUE(clear->isVisibleTo(panel_->searchBox()));
    // Clearing doesn't wait for Enter: it reports an empty search straight away, empties the box
    // and gives up the focus.
    tap(clear);
    EXPECT_EQ(searches_, (QStringList{"  a ", ""}));
    EXPECT_TRUE(editor->text().isEmpty());
    EXPECT_FALSE(editor->hasFocus());
    EXPECT_FALSE(panel_->isSearchFocused());

    // The page's new text replaces the box's; the same text leaves unsent typing alone.
    panel_->setValues({.searchText = "新闻"});
    EXPECT_EQ(editor->text(), "新闻");
    editor->insert(QStringLiteral("稿"));
    // The new text is compared with the last one the page gave, not with what is in the box. Both
    // are \"新闻\" here, so the unsent \"新闻稿\" survives although the status changed; comparing with
    // the box would wipe it.
    panel_->setValues({.status = GlobalTaskStatus::draft, .searchText = "新闻"});
    EXPECT_EQ(editor->text(), "新闻稿");

    tap(panel_->findChild<QWidget*>("createTaskButton"));
    EXPECT_EQ(creates_, 1);
}

TEST_F(GlobalTaskFilterPanelTest, StudiosLoadThroughTheStudioListPageByPage)
{
    // The gate holds the reply until the test opens it, so the loading rows can be checked without
    // racing the server. The handler keeps its own share of the gate.
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kStudiosPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(studioPage({{"s1", "工作室A"}, {"s2", "工作室B"}}, true));
    });
    // s9 is in none of the pages, so after the load no row may be highlighted, not even the one
    // for all studios.
    showPanel({.studio = QStringLiteral("s9")});
    ASSERT_TRUE(server_.waitForRequestsTo(kStudiosPath, 1));
    EXPECT_EQ(labelsOf("studioSection"), (QStringList{"全部工作室", "加载工作室中...", "加载更多工作室"}));
    EXPECT_FALSE(rowLabelled("studioSection", "加载工作室中...")->isTappable());
    gate->open();
    waitForStudios();
    EXPECT_EQ(labelsOf("studioSection"), (QStringList{"全部工作室", "工作室A", "工作室B", "加载更多工作室"}));
    for (FilterOptionRow* row : rowsOf("studioSection"))
        EXPECT_FALSE(row->isSelected()) << row->label().toStdString() << ": a studio not offered highlights nothing";

    // The first gate is already open, so the second page needs a new one, and its handler must be
    // in place before the tap that asks for the page.
    auto more = std::make_shared<ReplyGate>();
    server_.handle("GET", kStudiosPath, [more](const RecordedRequest&) {
        more->wait();
        return Reply::json(studioPage({{"s3", "工作室C"}}, false));
    });
    tap(rowLabelled("studioSection", "加载更多工作室"));
    ASSERT_TRUE(server_.waitForRequestsTo(kStudiosPath, 2));
    EXPECT_EQ(labelsOf("studioSection"), (QStringList{"全部工作室", "工作室A", "工作室B", "加载更多工作室"}))
        << "the loaded studios stay";
    EXPECT_TRUE(rowLabelled("studioSection", "加载更多工作室")->hasSpinner());
    // This tap has to come while the reply is still held. If it started another load, the count
    // below would be 3 instead of 2.
    tap(rowLabelled("studioSection", "加载更多工作室"));
    more->open();
    waitForStudios();
    EXPECT_EQ(server_.requestCount(kStudiosPath), 2u) << "a tap while loading does nothing";
    // Pages count from 0, so the second load asks for page 1, and its studio is added after the
    // two already listed.
    EXPECT_EQ(server_.lastRequest().param("page"), "1");
    EXPECT_EQ(labelsOf("studioSection"), (QStringList{"全部工作室", "工作室A", "工作室B", "工作室C"}));

    panel_->setValues({.studio = QStringLiteral("s2")});
    // Tapping studio C only reports s3. Studio B stays selected because the values still say s2.
    tap(rowLabelled("studioSection", "工作室C"));
    EXPECT_TRUE(rowLabelled("studioSection", "工作室B")->isSelected());
    EXPECT_EQ(studios_, std::vector<Nullable<QString>>{QStringLiteral("s3")});
}

TEST_F(GlobalTaskFilterPanelTest, AFirstLoadWhileTheHolderLoadsTakesThatLoadsStudios)
{
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kStudiosPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(studioPage({{"s1", "工作室A"}, {"s2", "工作室B"}}, false));
    });
    // The studio home's first page, still under way when the panel is built.
    runDetached(studioCubit_->listCubit()->refreshStudioList());
    ASSERT_TRUE(server_.waitForRequestsTo(kStudiosPath, 1));
    showPanel();
    EXPECT_TRUE(panel_->isLoadingStudios());
    EXPECT_EQ(labelsOf("studioSection"), (QStringList{"全部工作室", "加载工作室中...", "加载更多工作室"}));
    // Both requests wait on this one gate, so opening it releases both. The studios must then
    // appear once each, and with has_more false the load-more row goes.
    gate->open();
    waitForStudios();
    EXPECT_EQ(labelsOf("studioSection"), (QStringList{"全部工作室", "工作室A", "工作室B"}));
    // The panel's refresh supersedes the page on its way: both asked for page 0.
    EXPECT_EQ(server_.requestCount(kStudiosPath), 2u);
}

TEST_F(GlobalTaskFilterPanelTest, AFailedFirstLoadLeavesAllStudiosAndLoadMore)
{
    server_.replyJson("GET", kStudiosPath, refused("服务不可用"));
    showPanel();
    // Seeing the request first makes sure that the end of loading checked next is that of a load
    // which was really sent and refused.
    ASSERT_TRUE(server_.waitForRequestsTo(kStudiosPath, 1));
    waitForStudios();
    // The load-more row stays although no page came back, and the loading row is gone.
    EXPECT_EQ(labelsOf("studioSection"), (QStringList{"全部工作室", "加载更多工作室"}));
    EXPECT_TRUE(rowLabelled("studioSection", "全部工作室")->isSelected());
}

TEST_F(GlobalTaskFilterPanelTest, MoreFiltersOpensAndClosesOver250Ms)
{
    server_.replyJson("GET", kStudiosPath, studioPage({}, false));
    showPanel();
    QWidget* body = panel_->findChild<QWidget*>("moreFiltersBody");
    EXPECT_TRUE(body->isHidden());
    tap(panel_->findChild<QWidget*>("moreFiltersHeader"));
    EXPECT_TRUE(panel_->showsMoreFilters());
    // Half of the 250 ms. The checks ask only for a value strictly between closed and open, so
    // they don't depend on the easing curve, while showsMoreFilters already flipped at the tap.
    clock_->advance(125);
    EXPECT_GT(panel_->moreFiltersOpening(), 0.0);
    EXPECT_LT(panel_->moreFiltersOpening(), 1.0);
    clock_->advance(125);
    EXPECT_DOUBLE_EQ(panel_->moreFiltersOpening(), 1.0);
    EXPECT_FALSE(body->isHidden());
    EXPECT_EQ(labelsOf("prioritySection"), (QStringList{"低", "中", "高", "紧急"}));
    EXPECT_EQ(labelsOf("complexitySection"), (QStringList{"简单", "中等", "复杂"}));
    EXPECT_EQ(labelsOf("typeSection").size(), 7);

    tap(panel_->findChild<QWidget*>("moreFiltersHeader"));
    EXPECT_FALSE(panel_->showsMoreFilters());
    // The body is hidden again once the closing has run its full time, so the clock has to move
    // before that check.
    clock_->advance(250);
    EXPECT_DOUBLE_EQ(panel_->moreFiltersOpening(), 0.0);
    EXPECT_TRUE(body->isHidden());
}

} // namespace
