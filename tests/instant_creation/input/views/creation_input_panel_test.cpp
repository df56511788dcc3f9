// The creation input card as the user sees and uses it: which switches show
// and what their badges say, the memory selection, web search, the image
// settings popup with its start values and what it stores, the topic field
// with its hint and limit, the estimate and the send button, the hint
// bubble's five seconds, the topic assistant it opens, and what a rebuild by
// the page changes.
#include "instant_creation/input/views/creation_input_panel_env.h"

#include "instant_creation/topic_assistant/views/recommended_topic_card.h"
#include "instant_creation/topic_assistant/views/topic_recommendation_config_view.h"
#include "instant_creation/topic_assistant/views/topic_request_pill.h"

#include "instant_creation/topics/topic_recommendation_test_env.h"

#include "core/state/run_detached.h"
#include "instant_creation/input/views/creation_send_button.h"
#include "kit/inputs/input_decorator.h"
#include "kit/theme/theme_colors_of.h"
#include "support/console_capture.h"
#include "support/typed_keys.h"
#include "virtual_humans/state/memory_documents_bloc.h"

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::inputPanelHuman;

namespace {

class CreationInputPanelTest : public test::CreationInputPanelEnv {
protected:
    // Hides the fixture's helper of the same name, hence the qualified call below. This one also
    // opens the dialog.
    void chooseMemory(const QStringList& documents)
    {
        // Run detached because the dialog has to be operated while the opening task is still under
        // way; waiting for the task here would leave nobody to confirm the dialog.
        runDetached(panel_->openMemorySelection());
        CreationInputPanelEnv::chooseMemory(memoryDialog(), documents);
    }
};

} // namespace

// Separates three states of the memory switch: absent for a built-in persona even though it has a
// dataset, present but faded and without an action when there is no memory to choose from, and
// fully usable. Having no persona counts as the faded state, not the absent one.
TEST_F(CreationInputPanelTest, TheMemorySwitchShowsOnlyWhereAPersonaCanHaveMemory)
{
    const struct {
        const char* name;
        std::optional<VirtualHuman> human;
        bool shown;
        bool active;
    } cases[] = {
        {"a built-in persona", inputPanelHuman("vh-0", true, "0"), false, false},
        {"one of the user's own without memory", inputPanelHuman("vh-2", false), true, false},
        {"one with memory", inputPanelHuman("vh-3", true), true, true},
        {"no persona", std::nullopt, true, false},
    };
    for (const auto& c : cases) {
        // A new window for each case, so a dialog opened by an earlier case cannot be found by the
        // search below.
        openPanel(inputs(c.human));
        CreationFeatureChip* chip = panel_->memoryChip();
        EXPECT_EQ(chip != nullptr, c.shown) << c.name;
        if (!chip)
            continue;
        EXPECT_EQ(chip->label(), "启用记忆");
        EXPECT_EQ(chip->hasAction(), c.active) << c.name;
        EXPECT_DOUBLE_EQ(chip->opacity(), c.active ? 1.0 : 0.5) << c.name;
        click(chip);
        // The click is made on the faded chip too, to prove that it opens nothing and asks the
        // server for nothing.
        EXPECT_EQ(window_->findChildren<MemorySelectionDialog*>().isEmpty(), !c.active) << c.name;
        if (c.active)
            EXPECT_TRUE(server_.waitForRequestsTo(test::kPanelMemoryDocumentsPath, 1)) << "the holder loads the documents";
        else
            EXPECT_EQ(server_.requestCount(test::kPanelMemoryDocumentsPath), 0u) << c.name;
        // The counts must start at zero for the next case. Without this, the "no persona" case
        // would still see the documents request made by "one with memory" and fail its check for
        // none.
        server_.clearRequests();
    }
}

// Follows one selection from the dialog to the badge, the switch and the page, then takes it back.
// The badge counts segments, not documents: three from d1 and two from d2 give "5段".
TEST_F(CreationInputPanelTest, ChosenSegmentsShowTheirCountAndSwitchMemoryOn)
{
    openPanel(inputs());
    topicText_->setText(QStringLiteral("秋天的第一杯奶茶"));
    chooseMemory({"d1", "d2"});
    EXPECT_TRUE(panel_->isMemoryOn());
    EXPECT_EQ(panel_->memoryChip()->badge(), "5段");
    EXPECT_TRUE(panel_->memoryChip()->isOn());
    // Confirming reports once, however many documents were ticked, and carries the topic text as
    // it stands at that moment.
    ASSERT_EQ(recorded_.memoryToggles.size(), 1u);
    EXPECT_EQ(recorded_.memoryToggles.back(), std::make_pair(QStringLiteral("秋天的第一杯奶茶"), true));
    ASSERT_EQ(recorded_.selections.size(), 1u);
    EXPECT_EQ(recorded_.selections.back().segmentCount(), 5);
    // The texts of the segments travel with the selection, not just their ids, so the page
    // receives all five contents.
    EXPECT_EQ(recorded_.selections.back().contents.size(), 5);
    // This count is the baseline for the second opening below, which must not raise it.
    EXPECT_EQ(server_.requestCount(test::kPanelMemoryDocumentsPath), 1u);

    // The same holder again, the selection kept; an empty one switches off.
    chooseMemory({});
    // The reopened dialog still had d1 and d2 ticked, and the helper unticked both before
    // confirming. Memory is therefore switched off by confirming an empty selection.
    EXPECT_FALSE(panel_->isMemoryOn());
    EXPECT_EQ(panel_->memoryChip()->badge(), "");
    EXPECT_FALSE(panel_->memoryChip()->isOn());
    EXPECT_EQ(recorded_.memoryToggles.back().second, false);
    EXPECT_EQ(recorded_.selections.back(), MemorySelection{});
    EXPECT_EQ(server_.requestCount(test::kPanelMemoryDocumentsPath), 1u) << "the holder was made once";
}

// A selection belongs to the persona whose documents it came from. When the page passes another
// persona the card must drop it, close the old holder, make a new one and report the change, or
// the page would go on using segments of the former persona.
TEST_F(CreationInputPanelTest, AnotherPersonaEmptiesTheSelectionAndTellsThePage)
{
    openPanel(inputs());
    chooseMemory({"d2"});
    EXPECT_EQ(panel_->memoryChip()->badge(), "2段");
    // Holding a shared pointer keeps the old holder alive after the card lets go of it, so that it
    // can still be asked whether it was closed.
    const std::shared_ptr<MemoryDocumentsBloc> first = panel_->memoryBloc();
    // Forgets the reports from choosing d2, so the counts below cover the change of persona alone.
    recorded_ = {};

    // vh-1 becomes vh-9 on the same card, with no new window, as when the page rebuilds with other
    // inputs.
    panel_->setInputs(inputs(inputPanelHuman("vh-9")));
    settle();
    EXPECT_TRUE(first->isClosed());
    ASSERT_NE(panel_->memoryBloc(), nullptr);
    EXPECT_EQ(panel_->memoryBloc()->virtualHumanId(), "vh-9");
    EXPECT_EQ(panel_->memorySelection(), MemorySelection{});
    // One report of each kind is expected: an empty selection, and memory switched off.
    ASSERT_EQ(recorded_.selections.size(), 1u);
    EXPECT_EQ(recorded_.selections.back(), MemorySelection{});
    ASSERT_EQ(recorded_.memoryToggles.size(), 1u);
    EXPECT_FALSE(recorded_.memoryToggles.back().second);
    EXPECT_EQ(panel_->memoryChip()->badge(), "");

    // The same persona rebuilt tells nothing.
    recorded_ = {};
    panel_->setInputs(inputs(inputPanelHuman("vh-9")));
    // The new inputs hold a freshly built persona with the same id, so being rebuilt is not enough
    // to count as a change.
    EXPECT_TRUE(recorded_.selections.empty());
}

// The card keeps its own web search state, starting from the page's value. A later setInputs
// overrides it only if the page's value differs from the one the page gave before; the card's own
// state is not what it is compared with.
TEST_F(CreationInputPanelTest, WebSearchFlipsAndTellsThePageWithTheTopic)
{
    CreationInputPanelInputs in = inputs();
    in.webSearchEnabled = true;
    openPanel(in);
    topicText_->setText(QStringLiteral("主题"));
    EXPECT_TRUE(panel_->webSearchChip()->isOn());
    click(panel_->webSearchChip());
    click(panel_->webSearchChip());
    ASSERT_EQ(recorded_.webSearchToggles.size(), 2u);
    // The card started on, so the first click reports off and the second reports on again.
    EXPECT_EQ(recorded_.webSearchToggles[0], std::make_pair(QStringLiteral("主题"), false));
    EXPECT_EQ(recorded_.webSearchToggles[1], std::make_pair(QStringLiteral("主题"), true));
    // Web search has nothing to count, so its chip shows no badge even while it is on.
    EXPECT_EQ(panel_->webSearchChip()->badge(), "");

    // The page's own new value is taken over; an unchanged one is not.
    in.webSearchEnabled = false;
    panel_->setInputs(in);
    // The page's value went from true to false, which counts as a change and switches the card
    // off.
    EXPECT_FALSE(panel_->isWebSearchOn());
    // Now the card is on while the page's last value is still false. Passing false again is no
    // change, so the user's click survives a rebuild that happens for some other reason.
    click(panel_->webSearchChip());
    panel_->setInputs(in);
    EXPECT_TRUE(panel_->isWebSearchOn()) << "the page still says off: nothing changed there";
}

// The badge depends on the mode, and on the count only for custom_count, where 3 gives "3张". An
// unknown mode leaves the badge empty but the chip on; switched off, the badge is empty whatever
// the mode and count say.
TEST_F(CreationInputPanelTest, TheImageBadgeSaysWhatWillBeDrawn)
{
    const struct {
        bool enabled;
        const char* mode;
        int count;
        const char* badge;
    } cases[] = {
        {true, "main_image", 1, "主图"},  {true, "per_paragraph", 1, "每段"}, {true, "custom_count", 3, "3张"},
        {true, "something_else", 1, ""}, {false, "custom_count", 3, ""},
    };
    openPanel(inputs());
    for (const auto& c : cases) {
        CreationInputPanelInputs in = inputs();
        in.imageSettings = ImageSettingsValues{c.enabled, QString::fromLatin1(c.mode), c.count, false,
                                               ImageEngine::stepsCipher, QStringLiteral("square_512")};
        // The same card takes one case after another, which also shows that a new value replaces
        // the old badge.
        panel_->setInputs(in);
        EXPECT_EQ(panel_->imageChip()->badge(), QString::fromUtf8(c.badge)) << c.mode << c.enabled;
        EXPECT_EQ(panel_->imageChip()->isOn(), c.enabled);
        // The chip must stay clickable while images are off, since the popup it opens is where
        // they are switched on.
        EXPECT_TRUE(panel_->imageChip()->hasAction());
    }
}

// Checks where the popup's start values come from: settings given by the page, else stored ones,
// else defaults, with gaps filled field by field. The stored case names only mode and engine, so
// its count stays 1 and its size "中图". An unknown size id such as "giant" falls back to "中图" while
// the given count of 2 is kept.
TEST_F(CreationInputPanelTest, ThePopupStartsFromTheStoredSettingsOrTheDefaults)
{
    const struct {
        const char* name;
        const char* stored; // nullptr: nothing stored
        ImageSettingsValues given;
        const char* mode;
        int count;
        bool useSr;
        ImageEngine engine;
        const char* size;
    } cases[] = {
        {"nothing anywhere", nullptr, {}, "main_image", 1, false, ImageEngine::stepsCipher, "中图"},
        {"per paragraph on volcEngine", R"({"image_generation_mode":"per_paragraph","image_generation_engine":"volcEngine"})",
         {}, "per_paragraph", 1, false, ImageEngine::volcEngine, "中图"},
        {"a wide size", nullptr, ImageSettingsValues{true, QStringLiteral("main_image"), 1, false,
                                                     ImageEngine::volcEngine, QStringLiteral("volc_16_9")},
         "main_image", 1, false, ImageEngine::volcEngine, "超宽"},
        {"a size no one has", nullptr, ImageSettingsValues{true, QStringLiteral("main_image"), 2, false,
                                                           ImageEngine::stepsCipher, QStringLiteral("giant")},
         "main_image", 2, false, ImageEngine::stepsCipher, "中图"},
    };
    // The store outlives each card, so a case without stored settings has to remove what an
    // earlier one wrote; otherwise it would start from per_paragraph.
    for (const auto& c : cases) {
        if (c.stored)
            store(kImageGenerationSettingsKey, QString::fromUtf8(c.stored));
        else
            runTask(store_->remove(kImageGenerationSettingsKey));
        CreationInputPanelInputs in = inputs();
        in.imageSettings = c.given;
        openPanel(in);
        // The card reads the store asynchronously, and a click before the values arrive would open
        // the popup on the defaults. Cases with nothing stored have nothing to wait for, so the
        // second half of the condition lets them through at once.
        ASSERT_TRUE(test::pumpUntil([&] { return !lacksImageSettings(panel_->imageSettings()) || !c.stored; }));
        settle();
        click(panel_->imageChip());
        // Takes the popup past its opening time on the fake clock before its values are read.
        clock_->advance(ImageGenerationSettingsDialog::kOpeningMs);
        settle();
        ImageGenerationSettingsDialog* dialog = panel_->imageDialog();
        ASSERT_NE(dialog, nullptr) << c.name;
        const ImageGenerationSettings shown = dialog->currentSettings();
        EXPECT_EQ(shown.mode, QString::fromLatin1(c.mode)) << c.name;
        EXPECT_EQ(shown.count, c.count) << c.name;
        EXPECT_EQ(shown.useSr, c.useSr) << c.name;
        EXPECT_EQ(shown.engine, c.engine) << c.name;
        EXPECT_EQ(shown.resolution.label, QString::fromUtf8(c.size)) << c.name;
        // Holds for the first case alone, where neither the store nor the page names a size; it
        // pins the id behind the default label.
        if (!c.stored && c.given.resolutionId.isNone()) {
            EXPECT_EQ(shown.resolution.id, "square_512");
        }
    }
}

// The popup has no confirming step: a single change reaches the store, the page and the badge
// together. What is reported and stored is the full set of settings, including values that nobody
// touched.
TEST_F(CreationInputPanelTest, AChangeInThePopupIsStoredAndReportedAtOnce)
{
    openPanel(inputs());
    settle();
    click(panel_->imageChip());
    clock_->advance(ImageGenerationSettingsDialog::kOpeningMs);
    settle();
    ImageGenerationSettingsDialog* dialog = panel_->imageDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->setGenerationEnabled(true);
    settle();
    // The write finishes on its own time, so the test waits for the enabled flag to appear in the
    // store before it looks at the rest.
    ASSERT_TRUE(test::pumpUntil([&] { return stored(kImageGenerationEnabledKey) == "true"; }));
    ASSERT_EQ(recorded_.imageChanges.size(), 1u);
    EXPECT_TRUE(recorded_.imageChanges.back().first);
    // The engine is written here with its "ImageEngine." prefix, while the test of the start
    // values stores the bare name "volcEngine" and expects it to be understood. Keep both in mind
    // when changing the format.
    const Json expected{{"image_generation_enabled", true},       {"image_generation_mode", "main_image"},
                        {"image_generation_count", 1},            {"image_generation_engine", "ImageEngine.stepsCipher"},
                        {"image_generation_resolution", "square_512"}, {"image_generation_use_sr", false}};
    EXPECT_EQ(recorded_.imageChanges.back().second, expected);
    // Compared as text, so the layout that jsonToText produces is part of what is expected. The
    // enabled flag is kept under its own key as well as inside these settings.
    EXPECT_EQ(stored(kImageGenerationSettingsKey), jsonToText(expected));
    EXPECT_EQ(panel_->imageChip()->badge(), "主图");
    EXPECT_TRUE(panel_->imageChip()->isOn());

    // Opening again replaces the popup; the card's values stay the latest.
    click(panel_->imageChip());
    // One popup, not two: the earlier one must be gone by the time click has settled.
    EXPECT_EQ(window_->findChildren<ImageGenerationSettingsDialog*>().size(), 1);
    EXPECT_TRUE(panel_->imageDialog()->currentSettings().enabled);
}

// Covers the placeholder, the Enter key and the length limit of one field that lives through
// several setInputs calls. The persona's own hint text wins; a persona without one, or no persona
// at all, gives the general hint.
TEST_F(CreationInputPanelTest, TheTopicFieldTakesChineseUpToFiveHundredCharacters)
{
    VirtualHuman human = inputPanelHuman();
    human.hintText = QStringLiteral("说说你想写的旅行故事");
    openPanel(inputs(human));
    AppTextField* field = panel_->topicField();
    EXPECT_EQ(field->decorator()->decoration().hintText, "说说你想写的旅行故事");
    panel_->setInputs(inputs(inputPanelHuman()));
    EXPECT_EQ(field->decorator()->decoration().hintText, "请输入创作主题");
    panel_->setInputs(inputs(std::nullopt));
    EXPECT_EQ(field->decorator()->decoration().hintText, "请输入创作主题");
    EXPECT_EQ(field->counterText(), "") << "no counter";
    EXPECT_EQ(field->editorWidget()->font().pixelSize(), 16);

    // Typed through key events and not set on the controller, so that the field's own handling of
    // Enter and of the limit is what gets tested.
    field->editorWidget()->setFocus();
    test::typeKeysInto(field->editorWidget(), QStringLiteral("写一篇"));
    QTest::keyClick(field->editorWidget(), Qt::Key_Return);
    test::typeKeysInto(field->editorWidget(), QStringLiteral("游记"));
    EXPECT_EQ(topicText_->text(), "写一篇\n游记") << "Enter breaks the line";
    EXPECT_EQ(recorded_.submits, 0);

    // Starts two short of the limit: 498 plus "秋天" makes exactly 500 and is accepted, and one more
    // character is then refused.
    topicText_->setText(QString(498, u'字'));
    test::typeKeysInto(field->editorWidget(), QStringLiteral("秋天"));
    EXPECT_EQ(topicText_->text().size(), 500);
    test::typeKeysInto(field->editorWidget(), QStringLiteral("多"));
    EXPECT_EQ(topicText_->text().size(), 500) << "a 501st character is refused";
    // Shows which text was kept: the refused character did not push out an earlier one.
    EXPECT_TRUE(topicText_->text().endsWith(QStringLiteral("秋天")));
}

// Sending and the estimate follow different rules. The button looks at the text in the field,
// where blanks are enough; the estimate needs points above zero and the page's hasTopicText flag.
TEST_F(CreationInputPanelTest, SendNeedsAnyTextAndTheEstimateAlsoPoints)
{
    CreationInputPanelInputs in = inputs();
    in.estimatedPoints = 3;
    openPanel(in);
    CreationSendButton* send = panel_->sendButton();
    EXPECT_FALSE(send->isEnabled());
    EXPECT_EQ(panel_->estimateLabel(), nullptr) << "no text yet";
    // The click on the disabled button must not reach onSubmit.
    click(send);
    EXPECT_EQ(recorded_.submits, 0);

    topicText_->setText(QStringLiteral("   "));
    settle();
    EXPECT_TRUE(send->isEnabled()) << "blanks count as text; the page ignores them";
    click(send);
    EXPECT_EQ(recorded_.submits, 1);

    // The field holds three blanks throughout, so hasText here is purely what the page says. Three
    // points without the flag show nothing, and neither do 0 or -1 points with it.
    const struct {
        std::int64_t points;
        bool hasText;
        bool shown;
    } cases[] = {{3, true, true}, {0, true, false}, {3, false, false}, {-1, true, false}};
    for (const auto& c : cases) {
        in.estimatedPoints = c.points;
        in.hasTopicText = c.hasText;
        panel_->setInputs(in);
        settle();
        // Fetched again in each round, since the label exists only while there is an estimate to
        // show.
        GeneralText* estimate = panel_->estimateLabel();
        EXPECT_EQ(estimate != nullptr, c.shown) << c.points << c.hasText;
        if (estimate) {
            EXPECT_EQ(estimate->text(), "预估 3 积分");
        }
    }

    // Ctrl+Enter in the field sends too.
    QTest::keyClick(panel_->topicField()->editorWidget(), Qt::Key_Return, Qt::ControlModifier);
    // One submit from the earlier click plus this one. The last inputs carried -1 points, so a
    // missing estimate does not hold back sending.
    EXPECT_EQ(recorded_.submits, 2);
}

// The border follows isTopicFieldFocused from the page's inputs. The field itself is never given
// focus here, which proves that the flag alone decides the colour.
TEST_F(CreationInputPanelTest, TheCardsBorderFollowsTheFieldsFocusAsThePageSaysIt)
{
    CreationInputPanelInputs in = inputs();
    openPanel(in);
    QWidget* card = panel_->findChild<QWidget*>(QStringLiteral("creationInputCard"));
    ASSERT_NE(card, nullptr);
    const QColor primary = themeOf(card).colors.primary;
    // Samples the top row at half the width, where the border runs straight, away from the
    // corners. The card is rendered anew at each call, so the same lambda serves before and after
    // the change.
    const auto borderPixel = [&] { return test::renderWidget(card).pixelColor(card->width() / 2, 0); };
    EXPECT_NE(borderPixel().rgb(), primary.rgb());
    in.isTopicFieldFocused = true;
    panel_->setInputs(in);
    EXPECT_EQ(borderPixel().rgb(), primary.rgb());
}

// Follows the bubble through its whole life on the fake clock: absent until the first due
// callback, then shown for kHintShownMs, then gone for good on this card.
TEST_F(CreationInputPanelTest, TheHintBubbleShowsOnceForFiveSeconds)
{
    openPanel(inputs());
    EXPECT_EQ(panel_->hintBubble(), nullptr) << "not before the first frame";
    clock_->runDue();
    settle();
    QWidget* bubble = panel_->hintBubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_EQ(bubble->width(), 160);
    QStringList texts;
    for (GeneralText* text : bubble->findChildren<GeneralText*>())
        texts << text->text();
    EXPECT_EQ(texts, (QStringList{"试试点我获取推荐话题", "基于当前领域"}));
    // Both positions are mapped to the window, because the bubble and the avatar need not share a
    // parent. The bubble's lower edge may touch the avatar's top but not pass it.
    const QPoint avatarTop = panel_->avatar()->mapTo(window_.get(), QPoint(0, 0));
    EXPECT_LE(bubble->mapTo(window_.get(), QPoint(0, bubble->height())).y(), avatarTop.y()) << "above the avatar";

    // Stops one millisecond short and then adds the last one, which fixes the limit from both
    // sides. It works because settle does not move the time itself.
    clock_->advance(CreationInputPanel::kHintShownMs - 1);
    settle();
    EXPECT_NE(panel_->hintBubble(), nullptr);
    clock_->advance(1);
    settle();
    EXPECT_EQ(panel_->hintBubble(), nullptr);
    EXPECT_FALSE(panel_->isHintBubbleShown());

    // Once per card: showing it again brings no bubble back.
    panel_->hide();
    panel_->show();
    clock_->advance(CreationInputPanel::kHintShownMs);
    settle();
    EXPECT_EQ(panel_->hintBubble(), nullptr);
}

// Opens the assistant at several window heights. The cases fit the window height less 308, capped
// at 580: 700 gives 392 and 888 gives 580, while 1000 would give 692 and is held at 580.
TEST_F(CreationInputPanelTest, TheAvatarOpensTheAssistantSizedByTheWindow)
{
    const struct {
        int window;
        int panel;
    } cases[] = {{700, 392}, {788, 480}, {888, 580}, {1000, 580}};
    for (const auto& c : cases) {
        EXPECT_EQ(CreationInputPanel::assistantPanelHeight(c.window), c.panel);
        // The controller is shared by all the cards and remembers that the assistant was open.
        // Without closing it first, the next card would start open and the click on the avatar
        // would close it.
        controller_->closeTopicPanel();
        openPanel(inputs(), c.window);
        EXPECT_EQ(panel_->assistantHeader(), nullptr);
        click(panel_->avatar());
        ASSERT_TRUE(controller_->isTopicPanelOpen());
        ASSERT_NE(panel_->assistantPanel(), nullptr);
        EXPECT_NE(panel_->assistantHeader(), nullptr);
        // Compares the laid-out height with the table as well, so the calculation is shown to be
        // applied and not merely correct.
        EXPECT_EQ(panel_->assistantPanel()->height(), c.panel) << c.window;
        EXPECT_EQ(panel_->assistantHeader()->title(), "创作话题助手");
    }
    // The window changes height: the panel follows.
    window_->resize(1000, 700);
    settle();
    // Only the window was resized; no setInputs call was needed for the open panel to shrink from
    // 580 to 392.
    EXPECT_EQ(panel_->assistantPanel()->height(), 392);
    click(panel_->assistantHeader()->closeButton());
    EXPECT_EQ(panel_->assistantPanel(), nullptr);
    // The close button goes through the shared controller, so the state and the view must agree
    // afterwards.
    EXPECT_FALSE(controller_->isTopicPanelOpen());

    // Without a persona there is no avatar and no assistant, even if the
    // shared input says open.
    controller_->toggleTopicPanel();
    openPanel(inputs(std::nullopt));
    EXPECT_EQ(panel_->avatar(), nullptr);
    EXPECT_EQ(panel_->assistantPanel(), nullptr);
}

// Runs one recommendation from request to chosen topic: the controller's state turns the avatar
// and changes the header, the streamed reply becomes cards, and a click on a card writes to the
// shared text controller that the field shows.
TEST_F(CreationInputPanelTest, TheAvatarTurnsWhileTopicsAreAskedForAndAChosenOneFillsTheField)
{
    controller_->setVirtualHuman(QStringLiteral("vh-1"), QStringLiteral("小帆"));
    controller_->setDomain(QStringLiteral("d1"), QStringLiteral("科技"));
    // Connects the controller to the topic text and focus, which is how a chosen card can fill the
    // field.
    controller_->attachTopicInput(topicText_, topicFocus_);
    // Opened before the request is made and held open, so that the loading state lasts long enough
    // to be checked.
    const std::shared_ptr<test::ChunkStream> reply = server_.openStream("POST", test::kTopicWorkflowPath);
    openPanel(inputs());
    EXPECT_FALSE(panel_->avatar()->showsSpinner());
    click(panel_->avatar());
    auto* config = qobject_cast<TopicRecommendationConfigView*>(panel_->assistantPanel()->currentView());
    ASSERT_NE(config, nullptr);
    TopicRequestPill* pill = config->recommendButton();
    // Aims near the right end of the pill, 12 pixels in from the edge, so the click helper, which
    // hits the centre, is not used.
    QTest::mouseClick(pill, Qt::LeftButton, {}, QPoint(pill->width() - 12, pill->height() / 2));
    settle();
    EXPECT_TRUE(panel_->avatar()->showsSpinner());
    EXPECT_EQ(panel_->assistantHeader()->title(), "加载推荐话题...");

    reply->push(test::topicStartedBlock());
    // In this reply "|||" separates topics and ":::" separates a title from its description. The
    // text yields two topics, the second with a title only.
    reply->push(test::topicChunkBlock(QStringLiteral("秋日露营装备清单:::从帐篷到炉具|||城市周边露营地推荐")));
    reply->push(test::topicFinishedBlock());
    reply->close();
    // The subscription ends with the stream, so its absence shows that the whole reply was taken
    // in before the cards are counted.
    ASSERT_TRUE(test::pumpUntil([&] { return !controller_->hasTopicRecommendationSubscription(); }));
    settle();
    EXPECT_FALSE(panel_->avatar()->showsSpinner());
    const QList<RecommendedTopicCard*> cards = panel_->assistantPanel()->findChildren<RecommendedTopicCard*>();
    ASSERT_EQ(cards.size(), 2);
    // Picks the second card, whose title is the whole topic, and expects exactly that title in the
    // field.
    click(cards[1]);
    EXPECT_EQ(topicText_->text(), "城市周边露营地推荐");
    EXPECT_EQ(panel_->topicField()->text(), "城市周边露营地推荐");
    // Text that comes from a card enables sending just as typed text does.
    EXPECT_TRUE(panel_->sendButton()->isEnabled());
    EXPECT_NE(panel_->assistantPanel(), nullptr) << "the assistant stays open";
}
