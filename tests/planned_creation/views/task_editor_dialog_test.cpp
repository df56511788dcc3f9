// The task editor dialog as a user sees it: its title and buttons for a new
// and an existing task, the main button's rules, the busy state, the virtual
// human's parts of the form, the image tile and the template requests.
#include "planned_creation/views/task_editor_view_env.h"

#include "ai_editing/image/image_generation_settings_dialog.h"
#include "article_templates/views/template_picker_panel.h"
#include "instant_creation/input/views/creation_options_panel.h"
#include "instant_creation/input/views/taxonomy_picker.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/forms/toggle_switch.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "support/console_capture.h"

#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::plannedHuman;

namespace {

// Drives the task editor dialog through its real widgets. A test opens it with a draft and a list
// of virtual humans, clicks or types, and then reads the widgets, the live draft() and what the
// environment recorded: error toasts, saved and deleted drafts, and the dialog's answer in
// result_. Saves can be held back with saveGate_, and template requests are counted by the
// loopback server. Animations run on clock_, so a test has to advance it to see them move or end.
class TaskEditorDialogTest : public test::TaskEditorViewEnv {
protected:
    // Types into the title field as a user does, after emptying it.
    void typeTitle(const QString& text)
    {
        // The keys go to the inner editor widget, which needs the focus. Select-all and Backspace
        // clear the old text, so the new text replaces it instead of being added to it.
        QWidget* field = form()->titleField()->editorWidget();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        test::processPendingEvents();
    }
    GeneralButton* mainButton() { return dialog()->footer()->mainButton(); }

    // Call it before anything asks for templates, so that the replies are ready. Each list holds
    // one template, with different ids; only the user's list carries paging fields.
    void serveTemplates()
    {
        server_.replyJson("GET", ArticleTemplateRepository::kSystemTemplatesPath,
                          ok(Json{{"total", 1}, {"templates", Json::array({test::plannedTemplateJson("sys1")})}}));
        server_.replyJson("GET", ArticleTemplateRepository::kUserTemplatesPath,
                          ok(Json{{"total", 1},
                                  {"templates", Json::array({test::plannedTemplateJson("own1")})},
                                  {"page", 1},
                                  {"page_size", 20}}));
    }
    // Until the template lists have loaded and nothing more is on its way:
    // the form asks after the frame, the replies come over the network.
    void settleTemplates()
    {
        // The loading flags are also down before a request has begun, so a single look could take
        // "not started" for "finished". Each round lets the form ask first and then waits for the
        // replies.
        for (int round = 0; round < 3; ++round) {
            settle();
            ASSERT_TRUE(test::pumpUntil([this] {
                const AIArticleTemplateState& state = dialog()->templates()->state();
                return !state.isLoadingSystem && !state.isLoadingUser;
            }));
        }
        settle();
    }
    // Both counts run on for the whole test and are not reset, so a test compares totals: 1, then
    // 2, then 3.
    std::size_t systemRequests() const { return server_.requestCount(ArticleTemplateRepository::kSystemTemplatesPath); }
    std::size_t userRequests() const { return server_.requestCount(ArticleTemplateRepository::kUserTemplatesPath); }
};

} // namespace

TEST_F(TaskEditorDialogTest, ANewTaskIsCreatedAndAnExistingOneUpdated)
{
    struct Case {
        const char* name;
        bool existing;
        bool withDelete;
        QString title;
        QString button;
        bool deleteShown;
    };
    // The delete button needs both an existing task and a delete operation. The second and third
    // rows each lack one of the two, and only the last row shows the button.
    const std::vector<Case> cases{
        {"new", false, false, "创建任务", "创建", false},
        {"new with a delete operation", false, true, "创建任务", "创建", false},
        {"existing without delete", true, false, "编辑任务", "更新", false},
        {"existing with delete", true, true, "编辑任务", "更新", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.existing ? existingDraft() : newDraft(), {plannedHuman("vh1")}, c.withDelete);
        EXPECT_EQ(dialog()->header()->title()->text(), c.title);
        EXPECT_EQ(mainButton()->params().text, c.button);
        // The header has no delete button at all when it is not offered; the getter returns null
        // instead of a hidden widget.
        EXPECT_EQ(dialog()->header()->deleteButton() != nullptr, c.deleteShown);
        // The notice of remembered choices is for new tasks only.
        EXPECT_EQ(test::showsText(form(), TaskEditorForm::kNoticeLine), !c.existing);
        EXPECT_EQ(form()->notice()->isVisible(), !c.existing);
        // The dialog must be gone before the next round opens its own, or dialog() could find the
        // old one.
        closeModalDialog(dialog());
        test::processPendingEvents();
    }
}

TEST_F(TaskEditorDialogTest, ClosingTheNoticeKeepsItClosed)
{
    open(newDraft(), {plannedHuman("vh1"), plannedHuman("vh2")});
    ASSERT_TRUE(form()->notice()->isVisible());
    click(form()->notice()->findChild<QWidget*>("autoConfigNoticeClose"));
    EXPECT_FALSE(form()->notice()->isVisible());
    // Another human is chosen because that changes what the form shows. The notice must not come
    // back with the change, which is why a second human is in the list.
    form()->virtualHumanPicker()->tapVirtualHuman(plannedHuman("vh2"));
    settle();
    EXPECT_FALSE(form()->notice()->isVisible());
}

TEST_F(TaskEditorDialogTest, TheMainButtonWantsATitleAndAnAccountWhilePublishing)
{
    open(newDraft(""), {plannedHuman("vh1")});
    EXPECT_TRUE(form()->titleWarning()->isVisible());
    EXPECT_TRUE(test::showsText(form(), TaskEditorForm::kTitleMissing));
    EXPECT_FALSE(mainButton()->isEnabled());

    // Three blanks count as a title for the warning and the button, since both look only for text
    // that is not empty.
    typeTitle("   ");
    EXPECT_FALSE(form()->titleWarning()->isVisible());
    EXPECT_TRUE(mainButton()->isEnabled());
    // Blanks pass the button but not the check before saving.
    click(mainButton());
    // The whole list is compared, so exactly one error may have been shown since the dialog
    // opened.
    EXPECT_EQ(toasts_->errors, QStringList{TaskEditor::kTitleMissing});
    EXPECT_TRUE(savedDrafts_.empty());

    typeTitle("Daily");
    // Publishing is now on with no account chosen, which blocks the button although the title is
    // good. Choosing one account tile below frees it again.
    click(form()->publishPicker()->publishSwitch());
    ASSERT_TRUE(draft().shouldPublish);
    EXPECT_FALSE(mainButton()->isEnabled());
    click(form()->publishPicker()->tiles().first());
    EXPECT_TRUE(mainButton()->isEnabled());
}

TEST_F(TaskEditorDialogTest, WhileSavingTheControlsRestAndTheButtonSpins)
{
    // An open gate keeps the save waiting until complete() is called, so the busy state can be
    // looked at for as long as the test needs. It must be in place before the main button is
    // clicked.
    saveGate_ = OneShot<bool>();
    open(newDraft("早报"), {plannedHuman("vh1"), plannedHuman("vh2")});
    // Publishing with an account chosen keeps the main button enabled and gives the loop over the
    // account tiles below something to check.
    click(form()->publishPicker()->publishSwitch());
    click(form()->publishPicker()->tiles().first());
    click(mainButton());
    ASSERT_TRUE(dialog()->editor()->state().isBusy);

    EXPECT_TRUE(mainButton()->isLoading());
    EXPECT_FALSE(mainButton()->isEnabled());
    EXPECT_FALSE(dialog()->footer()->cancelButton()->isEnabled());
    EXPECT_FALSE(dialog()->footer()->toTopButton()->isEnabled());
    EXPECT_FALSE(dialog()->header()->closeButton()->isEnabled());
    EXPECT_FALSE(form()->titleField()->isEnabled());
    EXPECT_FALSE(form()->timePicker()->dateBox()->isEnabled());
    EXPECT_FALSE(form()->timePicker()->timeBox()->isEnabled());
    for (TapArea* chip : form()->timePicker()->chips())
        EXPECT_FALSE(chip->isEnabled());
    EXPECT_FALSE(form()->publishPicker()->publishSwitch()->isEnabled());
    for (AccountTile* tile : form()->publishPicker()->tiles())
        EXPECT_FALSE(tile->isEnabled());
    for (QWidget* tile : form()->virtualHumanPicker()->grid()->tiles())
        EXPECT_FALSE(tile->isEnabled());
    // The switch tiles and the list's toggle stay usable.
    EXPECT_TRUE(form()->webSearchSwitch()->isEnabled());
    EXPECT_TRUE(form()->virtualHumanPicker()->chevron()->isEnabled());

    // A tap on a chip changes nothing meanwhile.
    const QDateTime before = draft().scheduledTime;
    // Qt gives no mouse clicks to a disabled widget, so the time in the draft has to stay as it
    // was.
    click(form()->timePicker()->chips().last());
    EXPECT_EQ(draft().scheduledTime, before);

    saveGate_->complete(true);
    // result_ has two levels: has_value() tells that the dialog has answered, and hasValue() on
    // that answer tells whether it carries a draft. A save gives both; closing without saving
    // gives an answer with no draft.
    ASSERT_TRUE(test::pumpUntil([this] { return result_->has_value(); }));
    ASSERT_TRUE(result_->value().hasValue());
    EXPECT_EQ(result_->value()->title, "早报");
}

TEST_F(TaskEditorDialogTest, AnExistingTasksDeleteRestsWhileSavingAndComesBackWhenTheSaveIsRefused)
{
    saveGate_ = OneShot<bool>();
    open(existingDraft(), {plannedHuman("vh1")}, true);
    ASSERT_NE(dialog()->header()->deleteButton(), nullptr);
    click(mainButton());
    ASSERT_TRUE(dialog()->editor()->state().isBusy);
    EXPECT_FALSE(dialog()->header()->deleteButton()->isEnabled());
    EXPECT_FALSE(dialog()->header()->closeButton()->isEnabled());
    EXPECT_EQ(mainButton()->params().text, TaskEditorFooter::kUpdate);
    EXPECT_TRUE(mainButton()->isLoading());

    // The opener could not store it: the dialog stays, usable again.
    saveGate_->complete(false);
    ASSERT_TRUE(test::pumpUntil([this] { return !dialog()->editor()->state().isBusy; }));
    EXPECT_TRUE(dialog()->header()->deleteButton()->isEnabled());
    EXPECT_TRUE(mainButton()->isEnabled());
    EXPECT_FALSE(mainButton()->isLoading());
    EXPECT_FALSE(result_->has_value());
}

TEST_F(TaskEditorDialogTest, WithoutAVirtualHumanOnlyThePickerShows)
{
    open(newDraft(), {});
    // With no humans to choose from the draft has none, and the parts that depend on one are not
    // built: their getters return null. Code that uses these getters has to allow for that.
    EXPECT_EQ(draft().virtualHuman, Nullable<VirtualHuman>());
    EXPECT_FALSE(form()->notice()->isVisible());
    EXPECT_EQ(form()->webSearchSwitch(), nullptr);
    EXPECT_EQ(form()->imageSwitch(), nullptr);
    EXPECT_EQ(form()->optionsPanel(), nullptr);
    EXPECT_EQ(form()->taxonomyPicker(), nullptr);
    EXPECT_EQ(form()->templatePanel(), nullptr);
    EXPECT_FALSE(form()->virtualHumanPicker()->isListExpanded());
    EXPECT_EQ(form()->virtualHumanPicker()->summaryCard(), nullptr);
}

TEST_F(TaskEditorDialogTest, PickingFromTheOpenListClosesItAndShowsTheChosenCard)
{
    // Stored before opening, since the dialog takes its first choice from the remembered id while
    // it is being set up.
    store(QStringLiteral("lastChooseVirtualHuman"), QStringLiteral("vh1"));
    open(newDraft(), {plannedHuman("vh1"), plannedHuman("vh2"), plannedHuman("vh3")});
    VirtualHumanPicker* picker = form()->virtualHumanPicker();
    ASSERT_NE(picker->summaryCard(), nullptr);
    EXPECT_TRUE(test::showsText(picker->summaryCard(), "人vh1"));

    click(picker->chevron());
    EXPECT_TRUE(picker->isListExpanded());
    // The summary card and the open list take turns: opening the list removes the card, and
    // choosing from the list brings it back.
    EXPECT_EQ(picker->summaryCard(), nullptr);
    // The extra 20 ms carries the clock past the end of the animation, so the opening is exactly
    // 1.0 and not just short of it.
    clock_->advance(VirtualHumanPicker::kListAnimationMs + 20);
    EXPECT_DOUBLE_EQ(picker->listOpening(), 1.0);

    // Tiles follow the order of the list given to open(), so index 1 is "vh2".
    click(picker->grid()->tiles().at(1));
    settle();
    EXPECT_EQ(draft().virtualHuman->id, "vh2");
    EXPECT_FALSE(picker->isListExpanded());
    EXPECT_DOUBLE_EQ(picker->listOpening(), 0.0);
    ASSERT_NE(picker->summaryCard(), nullptr);
    EXPECT_TRUE(test::showsText(picker->summaryCard(), "人vh2"));
    EXPECT_TRUE(test::showsText(picker->summaryCard(), VirtualHumanPicker::kChosenBadge));
}

TEST_F(TaskEditorDialogTest, AVirtualHumanWithoutDomainsHasNoTaxonomyOrTemplate)
{
    // The only human is chosen without a click. An empty domain list leaves nothing to classify
    // by, so the taxonomy and template parts are missing while web search and the options remain.
    open(newDraft(), {plannedHuman("bare", QList<CreationDomain>{})});
    ASSERT_TRUE(draft().virtualHuman.hasValue());
    EXPECT_NE(form()->webSearchSwitch(), nullptr);
    EXPECT_NE(form()->optionsPanel(), nullptr);
    EXPECT_EQ(form()->taxonomyPicker(), nullptr);
    EXPECT_EQ(form()->templatePanel(), nullptr);
}

TEST_F(TaskEditorDialogTest, TheGridHasAColumnPerHundredPixels)
{
    struct Case {
        int width;
        int columns;
    };
    // The count is the width divided by 100, rounded down, but at least 1. So 199 gives 1, 200
    // gives 2 and 650 gives 6, while 99 would give 0 and is raised to 1.
    for (const Case& c : std::vector<Case>{{99, 1}, {100, 1}, {199, 1}, {200, 2}, {650, 6}, {860, 8}}) {
        EXPECT_EQ(TaskTileGrid::columnsFor(c.width), c.columns) << c.width;
    }
    // Nine humans are needed to fill a row and start another. The tile at index `columns` below
    // exists only while there are at most eight columns, that is, while the grid is narrower than
    // 900 pixels.
    QList<VirtualHuman> humans;
    for (int i = 1; i <= 9; ++i)
        humans << plannedHuman(QStringLiteral("vh%1").arg(i));
    open(newDraft(), humans);
    click(form()->virtualHumanPicker()->chevron());
    clock_->advance(VirtualHumanPicker::kListAnimationMs + 20);
    settle();
    TaskTileGrid* grid = form()->virtualHumanPicker()->grid();
    const int columns = grid->width() / 100;
    EXPECT_EQ(grid->columnCount(), columns);
    const QWidget* first = grid->tiles().at(0);
    const QWidget* nextRow = grid->tiles().at(columns);
    // The columns share the full width in whole pixels: a grid 650 wide has six columns of 108,
    // not of 100.
    EXPECT_EQ(first->width(), grid->width() / columns);
    EXPECT_EQ(grid->tiles().at(1)->x(), first->width());
    EXPECT_EQ(nextRow->y(), TaskTileGrid::kTileHeight + TaskTileGrid::kRowGap);
    EXPECT_EQ(nextRow->x(), 0);
}

TEST_F(TaskEditorDialogTest, TheImageTileOpensTheSettingsWithoutFlippingTheSwitch)
{
    open(newDraft(), {plannedHuman("vh1")});
    TaskOptionSwitch* images = form()->imageSwitch();
    ASSERT_NE(images, nullptr);
    EXPECT_FALSE(images->value());

    // Even a click right on the switch only opens the settings. The tile, the switch and the draft
    // must all stay as they were until images are switched on in there.
    click(images->switchWidget());
    ImageGenerationSettingsDialog* panel = form()->imageSettingsDialog();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(images->value());
    EXPECT_FALSE(static_cast<ToggleSwitch*>(images->switchWidget())->isOn());
    // An empty Nullable means that no choice has been made, which is not the same as a stored
    // false.
    EXPECT_EQ(draft().imageGenerationEnabled, Nullable<bool>());

    // Closed untouched: nothing changes.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(4, 4));
    clock_->advance(ImageGenerationSettingsDialog::kOpeningMs + 20);
    test::processPendingEvents();
    EXPECT_EQ(form()->imageSettingsDialog(), nullptr);
    EXPECT_FALSE(images->value());
    EXPECT_EQ(draft().imageGenerationEnabled, Nullable<bool>());

    // A tap beside the switch opens it too; switching images on there shows.
    click(images);
    panel = form()->imageSettingsDialog();
    ASSERT_NE(panel, nullptr);
    panel->setGenerationEnabled(true);
    test::processPendingEvents();
    EXPECT_TRUE(images->value());
    EXPECT_EQ(draft().imageGenerationEnabled, Nullable<bool>(true));
}

TEST_F(TaskEditorDialogTest, ATaxonomyChangeAsksForEachTemplateListOnce)
{
    // The replies are set up before the dialog opens, as the form may ask for templates from then
    // on.
    serveTemplates();
    open(newDraft(), {plannedHuman("vh1")});
    const VirtualHuman human = plannedHuman("vh1");
    // The choices are made on the editor directly, so what is tested is how the form reacts to a
    // changed draft, not the taxonomy picker's clicks.
    dialog()->editor()->selectDomain(human.domains[0]);
    settleTemplates();
    ASSERT_NE(form()->templatePanel(), nullptr);
    // Opening the dialog and choosing the domain come to one request per list together, not one
    // each.
    EXPECT_EQ(systemRequests(), 1u);
    EXPECT_EQ(userRequests(), 1u);

    dialog()->editor()->selectSubDomain(human.domains[0].subDomains[0]);
    settleTemplates();
    EXPECT_EQ(systemRequests(), 2u);
    EXPECT_EQ(userRequests(), 2u);
    dialog()->editor()->selectTrack(human.domains[0].subDomains[0].tracks[1]);
    settleTemplates();
    EXPECT_EQ(systemRequests(), 3u);
    EXPECT_EQ(userRequests(), 3u);
    const test::RecordedRequest last = server_.requestsTo(ArticleTemplateRepository::kSystemTemplatesPath).back();
    // The last request must carry the newly chosen track, the second one of the subdomain. The
    // count alone would also pass if the old track were sent again.
    EXPECT_NE(last.target.find("t2"), std::string::npos) << last.target;

    // Rebuilding without a change asks for nothing.
    dialog()->editor()->setWebSearchEnabled(true);
    settleTemplates();
    dialog()->editor()->setWebSearchEnabled(false);
    settleTemplates();
    EXPECT_EQ(systemRequests(), 3u);
    EXPECT_EQ(userRequests(), 3u);
}

TEST_F(TaskEditorDialogTest, CancelAndCloseAnswerNothing)
{
    for (const bool viaHeader : {false, true}) {
        open(newDraft("早报"), {plannedHuman("vh1")});
        // The casts give both buttons one common pointer type, which the conditional operator
        // needs.
        click(viaHeader ? static_cast<QWidget*>(dialog()->header()->closeButton())
                        : static_cast<QWidget*>(dialog()->footer()->cancelButton()));
        ASSERT_TRUE(test::pumpUntil([this] { return result_->has_value(); }));
        EXPECT_FALSE(result_->value().hasValue());
        EXPECT_TRUE(savedDrafts_.empty());
        test::processPendingEvents();
    }
}

TEST_F(TaskEditorDialogTest, DeletingAskFirstAndClosesWithNothing)
{
    // Both the existing draft and the delete operation are needed here, or the header has no
    // delete button to click.
    open(existingDraft(), {plannedHuman("vh1")}, true);
    click(dialog()->header()->deleteButton());
    auto* question = window_->findChild<DecisionDialog*>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->titleLabel()->text(), "删除任务");
    click(question->confirmButton());
    ASSERT_TRUE(test::pumpUntil([this] { return result_->has_value(); }));
    // The answer is the same as for a cancel, without a draft. Only deletedDrafts_ tells that the
    // task was deleted, and it must hold the task once.
    EXPECT_FALSE(result_->value().hasValue());
    ASSERT_EQ(deletedDrafts_.size(), 1u);
    EXPECT_EQ(deletedDrafts_[0].id, "task-1");
}

TEST_F(TaskEditorDialogTest, BackToTopScrollsTheFormUpOverAShortWhile)
{
    open(newDraft(), {plannedHuman("vh1")});
    QScrollBar* bar = form()->scrollArea()->verticalScrollBar();
    // The form gets its scroll range only once it is laid out. Without the wait the maximum could
    // still be 0, and the test would start at the top with nothing to scroll.
    ASSERT_TRUE(test::pumpUntil([bar] { return bar->maximum() > 0; }));
    bar->setValue(bar->maximum());
    const int bottom = bar->value();
    test::ConsoleCapture console;
    click(dialog()->footer()->toTopButton());
    EXPECT_TRUE(console.texts().contains("[TaskEditor] 滚动到顶部"));
    // Halfway through, the bar must be strictly between top and bottom, which a plain jump would
    // fail. The second advance brings the total to one and a half times the duration, well past
    // the end.
    clock_->advance(TaskEditorForm::kScrollToTopMs / 2);
    EXPECT_GT(bar->value(), 0);
    EXPECT_LT(bar->value(), bottom);
    clock_->advance(TaskEditorForm::kScrollToTopMs);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(TaskEditorDialogTest, EscapeClosesWithNothing)
{
    open(newDraft("早报"), {plannedHuman("vh1")});
    // The key goes to whichever widget has the focus after opening, as it would for a user, so
    // Escape has to work from there and not just on the dialog itself.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, Qt::Key_Escape);
    ASSERT_TRUE(test::pumpUntil([this] { return result_->has_value(); }));
    EXPECT_FALSE(result_->value().hasValue());
    EXPECT_TRUE(savedDrafts_.empty());
}
