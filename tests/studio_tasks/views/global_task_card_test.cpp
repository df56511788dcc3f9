// A task card as a user sees it: the actions each status offers, the badges
// and their colours, the knowledge buttons, the studio line, the narrow
// card's hidden actions and its title's room beside them, the delete label's
// hover colour and the press scale.
#include "studio_tasks/views/global_task_card.h"
#include "studio_tasks/views/task_grid_layout.h"

#include "studio_tasks/views/task_view_fixtures.h"

#include "kit/text/general_text.h"
#include "support/kit_test_util.h"

#include <QTest>
#include <QVBoxLayout>

using namespace mofan;
using namespace mofan::test;

namespace {

// Puts a real card in a shown frame and checks what a user would see, finding parts by object name
// and reading their text, colour, size and tooltip. showCard fills frame_ and card_, which the
// lookup helpers read, so it has to run first in a test. A further showCard destroys the old frame
// together with its card, so widget pointers taken before it are dead, while card_->setParams
// changes the card in place. Clicks and hovers are simulated, and animations move only when a test
// advances the fake clock.
class GlobalTaskCardTest : public WithFakeClock {
protected:
    GlobalTaskCard* showCard(GlobalTaskCardParams params, int width = 360)
    {
        frame_ = std::make_unique<QWidget>();
        frame_->resize(width, 200);
        auto* column = new QVBoxLayout(frame_.get());
        // The card is made without a parent; adding it to the layout hands it to frame_, which
        // deletes it, so card_ must never be deleted by hand.
        card_ = new GlobalTaskCard(std::move(params));
        column->addWidget(card_);
        // The stretch takes the spare height of the 200 px frame, so the card isn't pulled taller
        // than it wants to be.
        column->addStretch();
        frame_->show();
        // The layout has to run before a test reads widths or positions or clicks at a widget's
        // centre.
        QApplication::processEvents();
        return card_;
    }
    static GlobalTaskCardParams compact(const GlobalTask& task)
    {
        // The common starting point: tests change single fields of the result. windowWidth is what
        // the card is told, not the width of frame_, so a 360 px card can stand for one in a 1280
        // px window.
        return {.task = task, .isCompact = true, .isNarrow = false, .windowWidth = 1280};
    }
    QStringList visibleTexts(const QString& name) const
    {
        QStringList texts;
        for (QWidget* w : card_->findChildren<QWidget*>(name))
            if (w->isVisibleTo(card_))
                texts << w->property("text").toString();
        return texts;
    }
    QWidget* visiblePart(const QString& name) const
    {
        for (QWidget* w : card_->findChildren<QWidget*>(name))
            if (w->isVisibleTo(card_))
                return w;
        // Null means no such part is visible, which tests use to prove absence; those that go on
        // to use the part assert it first.
        return nullptr;
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    std::unique_ptr<QWidget> frame_;
    GlobalTaskCard* card_ = nullptr;
};

TEST_F(GlobalTaskCardTest, EachStatusOffersItsActionsAndNeverResumeOrCancel)
{
    // Started and in-progress tasks offer only pause, assigned and paused ones start and delete,
    // and the other four only delete. The table is written by hand, so a new status needs its own
    // row here.
    const std::pair<GlobalTaskStatus, QStringList> cases[] = {
        {GlobalTaskStatus::draft, {"删除"}},         {GlobalTaskStatus::assigned, {"启动", "删除"}},
        {GlobalTaskStatus::started, {"暂停"}},       {GlobalTaskStatus::inProgress, {"暂停"}},
        {GlobalTaskStatus::paused, {"启动", "删除"}}, {GlobalTaskStatus::completed, {"删除"}},
        {GlobalTaskStatus::failed, {"删除"}},        {GlobalTaskStatus::cancelled, {"删除"}},
    };
    for (const auto& [status, labels] : cases) {
        for (const bool wide : {false, true}) {
            GlobalTaskCardParams params = compact(makeTask({.status = status}));
            params.isCompact = !wide;
            showCard(params);
            EXPECT_EQ(visibleTexts("taskActionButton"), labels) << enumName(status).toStdString() << wide;
        }
    }
    // This asks the action list itself rather than the buttons, and takes its statuses from
    // enumValues instead of the table above.
    for (const GlobalTaskStatus status : enumValues<GlobalTaskStatus>()) {
        const QList<TaskAction> actions = availableTaskActions(status);
        EXPECT_FALSE(actions.contains(TaskAction::resume));
        EXPECT_FALSE(actions.contains(TaskAction::cancel));
    }
}

TEST_F(GlobalTaskCardTest, TheProgressBadgeRoundsItsTextButColoursByTheUnroundedValue)
{
    // The first two rows differ only in colour: 29.6 reads 30% after rounding but stays red, while
    // a true 30 is orange. Choosing the colour from the rounded number would turn the first row
    // orange and fail.
    const std::tuple<double, QString, QColor> cases[] = {
        {29.6, "进度30%", QColor(0xFFF44336)}, {30, "进度30%", QColor(0xFFFF9800)},
        {70, "进度70%", QColor(0xFF2196F3)},   {100, "进度100%", QColor(0xFF4CAF50)},
    };
    for (const auto& [progress, text, colour] : cases) {
        showCard(compact(makeTask({.status = GlobalTaskStatus::inProgress, .progress = progress})));
        QWidget* badge = visiblePart("taskProgressBadge");
        ASSERT_TRUE(badge) << progress;
        EXPECT_EQ(badge->property("text").toString(), text);
        EXPECT_EQ(badge->property("badgeColor").value<QColor>(), colour) << progress;
    }
    showCard(compact(makeTask({.status = GlobalTaskStatus::inProgress, .progress = 0.0})));
    EXPECT_FALSE(visiblePart("taskProgressBadge")) << "no progress badge at 0";
    EXPECT_EQ(visibleTexts("taskStatusBadge"), QStringList{"进行中"});
}

TEST_F(GlobalTaskCardTest, ANewProgressUpdatesItsBadgeInPlace)
{
    GlobalTaskCardParams params = compact(makeTask({.status = GlobalTaskStatus::inProgress, .progress = 20.0}));
    showCard(params);
    QWidget* badge = visiblePart("taskProgressBadge");
    ASSERT_TRUE(badge);
    // The progress shown comes from the task's first assignment, so front() relies on makeTask
    // having given the task one. Going from 20 to 75 changes both the text and the colour, and
    // setParams must do that on the existing badge.
    params.task.assignments.front().progressPercentage = 75;
    card_->setParams(params);
    EXPECT_EQ(visiblePart("taskProgressBadge"), badge) << "the same badge";
    EXPECT_EQ(badge->property("text").toString(), "进度75%");
    EXPECT_EQ(badge->property("badgeColor").value<QColor>(), QColor(0xFF2196F3));
    // The status change rebuilds the parts, so the badge pointer must not be used after this; the
    // checks below look the parts up again.
    params.task.status = GlobalTaskStatus::completed;
    card_->setParams(params);
    EXPECT_EQ(visibleTexts("taskStatusBadge"), QStringList{"已完成"}) << "another status makes the parts anew";
    EXPECT_EQ(visibleTexts("taskActionButton"), QStringList{"删除"});
}

TEST_F(GlobalTaskCardTest, TheAdvancedModelShowsItsBadgeAndTheStandardOneNone)
{
    showCard(compact(makeTask({.advanced = true})));
    EXPECT_EQ(visibleTexts("taskModelBadge"), QStringList{"高级"});
    EXPECT_EQ(visiblePart("taskModelBadge")->toolTip(), "高级模型");
    showCard(compact(makeTask({.advanced = false})));
    EXPECT_FALSE(visiblePart("taskModelBadge"));
}

TEST_F(GlobalTaskCardTest, TheStudioLineNeedsADescriptionAndAWindowOfAtLeast900)
{
    const QString line = QStringLiteral("任务由 \u201C工作室A\u201D 工作室创作");
    // 900 and 899 are the two sides of the limit. The last row has ample width but no description,
    // which alone is enough to hide the line.
    const struct {
        QString description;
        int window;
        bool shown;
    } cases[] = {{"说明", 900, true}, {"说明", 899, false}, {"", 1920, false}};
    for (const auto& c : cases) {
        GlobalTaskCardParams params = compact(makeTask({.description = c.description, .studioName = "工作室A"}));
        params.windowWidth = c.window;
        showCard(params);
        EXPECT_EQ(visibleTexts("taskExecutingStudioLine"), c.shown ? QStringList{line} : QStringList{})
            << c.window << c.description.toStdString();
    }
}

TEST_F(GlobalTaskCardTest, ArtifactsOfferTheKnowledgeButtonOnEveryDensity)
{
    int opened = 0;
    // Takes the params by value and returns the changed copy, so each density starts from the same
    // task with its own callback. All the callbacks raise the one counter, which is why it reads 1
    // after the compact card and 2 after the narrow one; the wide card's button is only measured.
    const auto withKnowledge = [&opened](GlobalTaskCardParams p) {
        p.onOpenKnowledge = [&opened] { ++opened; };
        return p;
    };
    const GlobalTask task = makeTask({.status = GlobalTaskStatus::completed, .artifacts = 2});

    showCard(withKnowledge(compact(task)));
    EXPECT_EQ(visibleTexts("taskOutputCountBadge"), QStringList{"2"});
    QWidget* button = visiblePart("taskKnowledgeButton");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->width(), 28);
    click(button);
    EXPECT_EQ(opened, 1);

    GlobalTaskCardParams wide = withKnowledge(compact(task));
    wide.isCompact = false;
    showCard(wide);
    ASSERT_TRUE(visiblePart("taskKnowledgeButton"));
    EXPECT_EQ(visiblePart("taskKnowledgeButton")->width(), 32);

    GlobalTaskCardParams narrow = withKnowledge(compact(task));
    narrow.isNarrow = true;
    // Selected because a narrow card otherwise hides its actions, and the position check below
    // needs a visible action button to compare with.
    narrow.isSelected = true;
    showCard(narrow);
    EXPECT_FALSE(visiblePart("taskKnowledgeButton"));
    QWidget* icon = visiblePart("taskKnowledgeIconButton");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->size(), QSize(24, 24));
    EXPECT_LT(icon->x(), visiblePart("taskActionButton")->x()) << "before the actions";
    click(icon);
    EXPECT_EQ(opened, 2);

    // The callback is still set here, so it is the lack of artifacts that removes both the button
    // and the count.
    showCard(withKnowledge(compact(makeTask({.status = GlobalTaskStatus::completed, .artifacts = 0}))));
    EXPECT_FALSE(visiblePart("taskKnowledgeButton"));
    EXPECT_FALSE(visiblePart("taskOutputCountBadge"));
}

TEST_F(GlobalTaskCardTest, ANarrowCardShowsItsActionsOnlyWhileHoveredOrSelectedWithOneTitleLine)
{
    GlobalTaskCardParams params = compact(makeTask(
        {.title = QStringLiteral("一个非常长的任务标题，足够长，长到一行放不下，需要省略号来结束它的显示"),
         .description = "说明", .status = GlobalTaskStatus::assigned}));
    params.isNarrow = true;
    showCard(params, 300);
    EXPECT_FALSE(card_->actionsShown());
    EXPECT_TRUE(visibleTexts("taskActionButton").isEmpty());
    EXPECT_FALSE(visiblePart("taskDescription")) << "a narrow card shows no description";
    // The title is too long for 300 px, so a single line here means it was cut rather than
    // wrapped.
    EXPECT_EQ(card_->titleText()->visibleLines(card_->titleText()->width()).size(), 1);

    pointerEnters(card_);
    EXPECT_EQ(visibleTexts("taskActionButton"), (QStringList{"启动", "删除"}));
    pointerLeaves(card_);
    EXPECT_FALSE(card_->actionsShown());

    // The pointer has just left, so the actions coming back can only be due to the selection.
    params.isSelected = true;
    card_->setParams(params);
    EXPECT_TRUE(card_->actionsShown());
}

TEST_F(GlobalTaskCardTest, ANarrowSelectedCardKeepsRoomForItsTitleBesideTheActions)
{
    struct Case {
        int width;
        bool iconOnly;
    };
    // About the list pane of the smallest window, and of a 1080 px one.
    const Case cases[] = {{180, true}, {240, true}, {320, false}};
    // The labels give way to icons somewhere between 320 and 240 px. These rows fix the result on
    // either side, not the exact width of the switch.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        GlobalTaskCardParams params =
            compact(makeTask({.title = QStringLiteral("多地出台新政支持个体创业"), .status = GlobalTaskStatus::assigned}));
        params.isNarrow = true;
        params.isSelected = true;
        showCard(params, c.width);
        ASSERT_TRUE(card_->actionsShown());
        EXPECT_EQ(card_->actionsIconOnly(), c.iconOnly);
        // value(0) gives an empty string when there are no lines, so a title squeezed out entirely
        // fails the next check instead of reading past the list.
        const QString shown = card_->titleText()->visibleLines(card_->titleText()->width()).value(0);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("多地出"))) << "the title is seen: " << shown.toStdString();
        QStringList tips;
        for (QWidget* w : card_->findChildren<QWidget*>("taskActionButton"))
            tips << w->toolTip();
        // With icons only, the label moves to the tooltip; with the label on the button, the
        // tooltip is empty.
        const QStringList expected = c.iconOnly ? QStringList{"启动", "删除"} : QStringList{"", ""};
        EXPECT_EQ(tips, expected);
        QWidget* last = card_->findChildren<QWidget*>("taskActionButton").back();
        // The button's right edge is mapped into the card's coordinates, since its own x() is
        // relative to its parent, which needn't be the card.
        EXPECT_LE(last->mapTo(card_, QPoint(last->width(), 0)).x(), card_->width()) << "within the card";
    }
}

TEST_F(GlobalTaskCardTest, TheDeleteLabelIsRedOnlyWhileThatButtonIsHovered)
{
    showCard(compact(makeTask({.status = GlobalTaskStatus::assigned})));
    QWidget* remove = nullptr;
    QWidget* start = nullptr;
    for (QWidget* w : card_->findChildren<QWidget*>("taskActionButton"))
        (w->property("text").toString() == "删除" ? remove : start) = w;
    ASSERT_TRUE(remove && start);
    const QColor red(0xFFF44336);
    const auto labelOf = [red](QWidget* w) {
        // The label's colour is what the button paints its text in.
        return imageHasColor(renderWidget(w), red, 40);
    };
    EXPECT_FALSE(labelOf(remove));
    // The hover moves inwards from the card to the start button to the delete button, and only the
    // last step may bring the red. No leave is sent to the card, so the red has to go when the
    // delete button alone is left.
    pointerEnters(card_);
    pointerEnters(start);
    EXPECT_FALSE(labelOf(remove)) << "the card or another button hovered";
    pointerEnters(remove);
    EXPECT_TRUE(labelOf(remove));
    pointerLeaves(remove);
    EXPECT_FALSE(labelOf(remove));
}

TEST_F(GlobalTaskCardTest, APressedCardIsDrawnAt98PercentAndATapReportsOnce)
{
    int taps = 0;
    std::vector<TaskAction> actions;
    GlobalTaskCardParams params = compact(makeTask({.status = GlobalTaskStatus::started}));
    params.onTap = [&taps] { ++taps; };
    params.onAction = [&actions](TaskAction a) { actions.push_back(a); };
    showCard(params);
    const QPoint inside(card_->width() / 2, 6);
    QTest::mousePress(card_, Qt::LeftButton, {}, inside);
    // The scale is animated on the fake clock, so it reaches 0.98 only after the full press time
    // has been advanced; the way back to 1.0 needs the same.
    advance(GlobalTaskCard::kPressMs);
    EXPECT_DOUBLE_EQ(card_->drawnScale(), 0.98);
    QTest::mouseRelease(card_, Qt::LeftButton, {}, inside);
    advance(GlobalTaskCard::kPressMs);
    EXPECT_DOUBLE_EQ(card_->drawnScale(), 1.0);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(card_->graphicsEffect()) << "drawn straight at rest";

    // Pause is the only action of a started task, so the first visible action button is that one.
    click(visiblePart("taskActionButton"));
    EXPECT_EQ(actions, std::vector<TaskAction>{TaskAction::pause});
    EXPECT_EQ(taps, 1) << "a button's tap is not the card's";
}

} // namespace
