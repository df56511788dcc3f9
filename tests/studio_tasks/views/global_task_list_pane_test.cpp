// The task list pane in windows of the bands' widths: columns and least
// heights, the paging footer and the empty state, the index a tap reports,
// the knowledge page it opens, and cards built lazily and kept by task id.
#include "studio_tasks/views/global_task_list_pane.h"

#include "studio_tasks/views/global_task_card.h"
#include "studio_tasks/views/task_view_fixtures.h"

#include "kit/scroll/keyed_lazy_list.h"
#include "kit/text/general_text.h"
#include "shell/router/app_routes.h"
#include "shell/router/route_history.h"
#include "support/kit_test_util.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

// Puts the pane into a real window, feeds it inputs and records what its three callbacks report,
// so that a test can compare a click with the recorded values. showPane must come first, because
// pane_ is null until then and the footer helpers dereference it. Each call replaces the window
// and the pane, while the recorded selections, actions and load counts pile up until the test
// ends.
class GlobalTaskListPaneTest : public WithFakeClock {
protected:
    // The pane in a window of `width`, between two fixed panes as on the page.
    GlobalTaskListPane* showPane(int width, GlobalTaskListPaneInput input, int height = 800)
    {
        // Assigning a new window deletes the one before it together with its pane and cards, so
        // pointers taken from an earlier showPane call must not be used after this.
        window_ = std::make_unique<QWidget>();
        window_->resize(width, height);
        auto* row = new QHBoxLayout(window_.get());
        row->setContentsMargins(0, 0, 0, 0);
        auto* left = new QWidget;
        // Takes 200 pixels from the pane, so a 1440 window leaves it at most 1240. A pane that
        // measured itself instead of its window would then land in another band.
        left->setFixedWidth(200);
        row->addWidget(left);
        pane_ = new GlobalTaskListPane({.onTaskSelected = [this](int i) { selected_.push_back(i); },
                                        .onTaskAction = [this](const QString& id, TaskAction a) {
                                            actions_.emplace_back(id, a);
                                        },
                                        .onLoadMore = [this] { ++loadMore_; }});
        pane_->setInput(std::move(input));
        // The layout hands the pane to the window, which owns it from here on; pane_ only borrows
        // it. The stretch of 1 gives it the width the fixed widget leaves.
        row->addWidget(pane_, 1);
        window_->show();
        // Layout and posted work run here, so sizes, columns and cards can be read as soon as
        // showPane returns.
        QApplication::processEvents();
        return pane_;
    }
    QString footerText(const char* name) const
    {
        // The footer must exist, hence the ASSERT_TRUE on footer() before the first use in each
        // state. A missing text gives an empty string, which fails the comparison instead of
        // crashing.
        auto* text = pane_->footer()->findChild<GeneralText*>(QString::fromLatin1(name));
        return text ? text->text() : QString();
    }
    QWidget* footerPart(const char* name) const
    {
        QWidget* part = pane_->footer()->findChild<QWidget*>(QString::fromLatin1(name));
        // Visibility is judged relative to the footer, so only hiding inside it counts. Null
        // stands for both an absent and a hidden part.
        return part && part->isVisibleTo(pane_->footer()) ? part : nullptr;
    }

    std::unique_ptr<QWidget> window_;
    GlobalTaskListPane* pane_ = nullptr;
    std::vector<int> selected_;
    std::vector<std::pair<QString, TaskAction>> actions_;
    int loadMore_ = 0;
};

TEST_F(GlobalTaskListPaneTest, TheWindowWidthChoosesTheBand)
{
    // The widths sit on both sides of each step, such as 1439 with one column and 1440 with two,
    // so a limit moved by a single pixel fails.
    const std::pair<int, int> bands[] = {{1080, 1}, {1081, 1}, {1439, 1}, {1440, 2}, {1919, 2}, {1920, 3},
                                         {2439, 3}, {2440, 4}, {2799, 4}, {2800, 5}, {3119, 5}, {3120, 6}};
    for (const auto& [width, columns] : bands)
        EXPECT_EQ(taskGridLayout(width).columns, columns) << width;
    // The column count is 1 at both 1080 and 1081, so only this flag tells the two widths apart.
    EXPECT_TRUE(taskGridLayout(1080).isNarrow);
    EXPECT_FALSE(taskGridLayout(1081).isNarrow);
    EXPECT_TRUE(taskGridLayout(1919).isCompact);
    EXPECT_FALSE(taskGridLayout(1920).isCompact);

    // The pane follows its window, not its own narrower width.
    showPane(1440, {.tasks = makeTasks(4)});
    EXPECT_EQ(pane_->gridLayout().columns, 2);
    window_->resize(1439, 800);
    // The new width reaches the pane through events, so they must run before the layout is read
    // again.
    QApplication::processEvents();
    EXPECT_EQ(pane_->gridLayout().columns, 1);
    EXPECT_FALSE(pane_->card("t0")->params().isGridLayout);
}

TEST_F(GlobalTaskListPaneTest, ASelectionRaisesTheLeastHeightBy14Tenths)
{
    // Window width, plain least height and the height with a selection: 400 × 1.4 = 560, 350 × 1.4
    // = 490 and 300 × 1.4 = 420.
    const std::tuple<int, int, int> cases[] = {{1080, 400, 560}, {1280, 350, 490}, {1920, 300, 420}};
    for (const auto& [width, plain, selected] : cases) {
        showPane(width, {.tasks = makeTasks(3)});
        EXPECT_EQ(pane_->list()->minimumHeight(), plain) << width;
        pane_->setInput({.tasks = makeTasks(3), .selectedIndex = 1});
        EXPECT_EQ(pane_->list()->minimumHeight(), selected) << width;
        EXPECT_TRUE(pane_->card("t1")->params().isSelected);
        // Leaving selectedIndex out means no selection. The height must come back down, so it is
        // worked out afresh from each input and not merely raised.
        pane_->setInput({.tasks = makeTasks(3)});
        EXPECT_EQ(pane_->list()->minimumHeight(), plain) << width;
    }
}

TEST_F(GlobalTaskListPaneTest, TheFooterFollowsLoadingAndMorePages)
{
    // hasMore is already true here, so the load-more button is missing because of the running load
    // and not for want of pages.
    showPane(1280, {.tasks = {}, .isLoading = true, .hasMore = true, .currentPage = 0, .totalCount = 0});
    ASSERT_TRUE(pane_->footer()) << "a load under no cards shows the footer";
    EXPECT_FALSE(pane_->emptyView());
    EXPECT_EQ(footerText("taskFooterShown"), "当前显示 0 个");
    EXPECT_EQ(footerText("taskFooterPage"), "第 0 页");
    EXPECT_TRUE(footerPart("taskFooterSpinner"));
    EXPECT_FALSE(footerPart("taskFooterLoadMore"));

    pane_->setInput({.tasks = {}, .isLoading = false, .hasMore = true});
    ASSERT_TRUE(pane_->emptyView());
    EXPECT_EQ(pane_->emptyView()->findChild<GeneralText*>("taskListEmptyText")->text(), "没有任务");
    EXPECT_FALSE(pane_->footer()) << "only the empty state, also with more pages";

    pane_->setInput({.tasks = makeTasks(2), .hasMore = true, .currentPage = 1, .totalCount = 60});
    ASSERT_TRUE(pane_->footer());
    EXPECT_EQ(footerText("taskFooterPage"), "第 1 页");
    EXPECT_EQ(footerText("taskFooterTotal"), "共 60 个任务");
    EXPECT_EQ(footerText("taskFooterShown"), "当前显示 2 个");
    QWidget* more = footerPart("taskFooterLoadMore");
    ASSERT_TRUE(more);
    QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
    EXPECT_EQ(loadMore_, 1);

    // Neither a load nor a further page is left, so the footer goes although the cards stay.
    pane_->setInput({.tasks = makeTasks(2), .hasMore = false, .currentPage = 1, .totalCount = 2});
    EXPECT_FALSE(pane_->footer()) << "all loaded and idle";
    EXPECT_EQ(pane_->list()->entryCount(), 2);
}

TEST_F(GlobalTaskListPaneTest, ScrollingToTheEndLoadsNothing)
{
    showPane(1280, {.tasks = makeTasks(40), .hasMore = true, .currentPage = 0, .totalCount = 90}, 700);
    QScrollBar* bar = pane_->scrollBar();
    // Cards are built as they show, so the maximum can grow after a jump and one jump may not
    // reach the end. The limit of 20 rounds keeps the loop finite.
    for (int i = 0; i < 20 && bar->value() < bar->maximum(); ++i) {
        bar->setValue(bar->maximum());
        QApplication::processEvents();
    }
    // Without this check, a list that never got to its end would also pass with no load counted.
    ASSERT_EQ(bar->value(), bar->maximum());
    ASSERT_TRUE(pane_->footer());
    EXPECT_EQ(loadMore_, 0);
}

TEST_F(GlobalTaskListPaneTest, ATapInTheSecondRowOfAThreeColumnGridReportsItsListIndex)
{
    showPane(1920, {.tasks = makeTasks(7)});
    ASSERT_EQ(pane_->gridLayout().columns, 3);
    GlobalTaskCard* fourth = pane_->card("t3");
    ASSERT_TRUE(fourth);
    // A card's x is relative to its row widget, so equal x means the same column, and the rows are
    // compared through their parents' y. With three columns, index 3 is row 3 / 3 = 1, column 3 %
    // 3 = 0.
    EXPECT_EQ(fourth->x(), pane_->card("t0")->x()) << "first of its row";
    EXPECT_GT(fourth->parentWidget()->y(), pane_->card("t0")->parentWidget()->y());
    QTest::mouseClick(fourth, Qt::LeftButton, {}, QPoint(fourth->width() / 2, 6));
    EXPECT_EQ(selected_, std::vector<int>{3});
    EXPECT_TRUE(pane_->card("t0")->params().isGridLayout);
}

TEST_F(GlobalTaskListPaneTest, ATaskWithArtifactsOpensItsKnowledgePage)
{
    // Both tasks are completed, so the artifact count of 1 against 0 is what decides about the
    // knowledge button.
    QList<GlobalTask> tasks{makeTask({.id = "k1", .title = "有产出的任务", .status = GlobalTaskStatus::completed,
                                      .artifacts = 1}),
                            makeTask({.id = "k2", .status = GlobalTaskStatus::completed, .artifacts = 0})};
    showPane(1280, {.tasks = tasks});
    EXPECT_FALSE(pane_->card("k2")->params().onOpenKnowledge);
    QWidget* button = pane_->card("k1")->findChild<QWidget*>("taskKnowledgeButton");
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    // The history is shared by the whole process, so the test reads its last entry and does not
    // rely on how many there are.
    const RouteHistoryEntry& last = RouteHistory::instance().backEntries().back();
    EXPECT_EQ(last.path, routes::taskKnowledgeDetail);
    EXPECT_EQ(last.extra.toMap(), (QVariantMap{{"taskId", "k1"}, {"taskTitle", "有产出的任务"}}));
    EXPECT_TRUE(selected_.empty()) << "the button is not a tap on the card";

    // An action goes out with the task's id.
    QWidget* remove = pane_->card("k2")->findChild<QWidget*>("taskActionButton");
    QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center());
    ASSERT_EQ(actions_.size(), 1u);
    EXPECT_EQ(actions_[0], std::pair(QString("k2"), TaskAction::delete_));
}

TEST_F(GlobalTaskListPaneTest, CardsAreBuiltAsTheyShowAndAReplacedTaskKeepsItsCard)
{
    QList<GlobalTask> tasks = makeTasks(1000, GlobalTaskStatus::inProgress);
    showPane(1920, {.tasks = tasks, .hasMore = true, .totalCount = 1000}, 800);
    EXPECT_GT(pane_->builtCardCount(), 0);
    // At three columns, 60 cards are 20 rows out of 334. The bound is loose on purpose of layout
    // changes, yet far below the 1000 tasks.
    EXPECT_LT(pane_->builtCardCount(), 60);
    GlobalTaskCard* first = pane_->card("t0");
    GlobalTaskCard* second = pane_->card("t1");
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->findChild<QWidget*>("taskProgressBadge"));

    TaskAssignment assignment;
    assignment.progressPercentage = 42;
    // QList copies on write, so this changes the test's own list; the pane sees the assignment
    // only through the next setInput.
    tasks[0].assignments.push_back(assignment);
    pane_->setInput({.tasks = tasks, .hasMore = true, .totalCount = 1000});
    // The same address shows that the card was updated in place and not rebuilt, although its
    // task's data changed.
    EXPECT_EQ(pane_->card("t0"), first) << "kept by id";
    EXPECT_EQ(pane_->card("t1"), second);
    QApplication::processEvents();
    QWidget* badge = nullptr;
    // Takes the last match, so an earlier badge that may still be waiting for deletion is not the
    // one read.
    for (QWidget* w : first->findChildren<QWidget*>("taskProgressBadge"))
        badge = w;
    ASSERT_TRUE(badge);
    // Reading through the property system needs no knowledge of the badge's class. An unknown
    // property would give an empty string and fail here.
    EXPECT_EQ(badge->property("text").toString(), "进度42%");
}

} // namespace
