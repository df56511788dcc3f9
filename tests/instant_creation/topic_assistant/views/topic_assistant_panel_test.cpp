// The topic assistant as the user sees it over a streamed reply from the
// loopback server: the header's title by status, the configuration view with
// its basis and speed, the extra requirements' editor, the progress while the
// reply streams, the result with its points reload, regeneration and clearing,
// the error view, and choosing a topic.
#include "instant_creation/topic_assistant/topic_assistant_env.h"

#include "instant_creation/topic_assistant/views/recommendation_basis_view.h"
#include "instant_creation/topic_assistant/views/recommendation_sections.h"
#include "instant_creation/topic_assistant/views/thinking_panel.h"
#include "instant_creation/topic_assistant/views/topic_recommendation_config_view.h"
#include "instant_creation/topic_assistant/views/topic_recommendation_error_view.h"
#include "instant_creation/topic_assistant/views/topic_recommendation_progress_view.h"
#include "instant_creation/topic_assistant/views/topic_recommendation_result_view.h"
#include "instant_creation/topic_assistant/views/topic_request_pill.h"
#include "instant_creation/topic_assistant/views/topic_speed_chip.h"

#include "kit/buttons/general_button.h"
#include "kit/hover/fading_tap_area.h"
#include "kit/text/general_text.h"
#include "support/console_capture.h"
#include "support/typed_keys.h"

#include <QApplication>
#include <QWheelEvent>

#include <vector>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::kTopicThinkingOpen;
using mofan::test::topicChunkBlock;
using mofan::test::topicFinishedBlock;
using mofan::test::topicReplyText;
using mofan::test::topicStartedBlock;

namespace {

// Drives the assistant from a tap or a state set on the controller to the view the panel then
// shows. A request goes from the configuration's pill through the controller to the loopback
// server, and the streamed blocks come back as controller states that pick the view and the
// header's title. Replies must be scripted or opened before the tap that asks for them, and
// waitForTheEnd() has to run before the outcome is read. Views are replaced as the state changes,
// so config(), progress() and result() are asked again after a switch; they give null while
// another view is up.
class TopicAssistantPanelTest : public test::TopicAssistantEnv {
protected:
    TopicRecommendationConfigView* config() const { return view<TopicRecommendationConfigView>(); }
    TopicRecommendationProgressView* progress() const { return view<TopicRecommendationProgressView>(); }
    TopicRecommendationResultView* result() const { return view<TopicRecommendationResultView>(); }

    // A whole reply: started, the text in one piece, finished.
    void answerWith(const QString& text)
    {
        // This just scripts the server; nothing is sent until a pill is pressed, so it comes
        // before the press.
        answer({topicStartedBlock(), topicChunkBlock(text), topicFinishedBlock()});
    }

    // Asks through the configuration's pill, tapped beside its chip.
    void pressRecommend()
    {
        // config() is used without a check, so the configuration view must be the one showing.
        TopicRequestPill* pill = config()->recommendButton();
        ASSERT_NE(pill, nullptr);
        // The speed chip inside the pill takes its own taps, so the click goes 12 pixels in from
        // the right edge: on a pill 200 wide, to x = 188.
        click(pill, QPoint(pill->width() - 12, pill->height() / 2));
    }
};

} // namespace

// A settled panel compares lengths, not words, and counts fewer characters like more. The base has
// 7 characters: 17 differ by ten and stay hidden, 18 differ by eleven and show. An empty first
// text is the exception: settled, the body stays empty even for 27 characters.
TEST(ThinkingPanelText, AStreamShowsEveryTextElseOnlyAChangeOfMoreThanTenCharacters)
{
    const QString base = QStringLiteral("先想想读者是谁");
    // `shown` tells whether the body takes `next` or still has `first`.
    struct Case {
        const char* name;
        bool streaming;
        QString first;
        QString next;
        bool shown;
    };
    const std::vector<Case> cases{
        {"streaming, one more character", true, base, base + "再", true},
        {"streaming, after an empty text", true, QString(), base, true},
        {"settled, five more", false, base, base + "一二三四五", false},
        {"settled, ten more", false, base, base + QString(10, u'字'), false},
        {"settled, eleven more", false, base, base + QString(11, u'字'), true},
        {"settled, eleven fewer", false, base + QString(11, u'字'), base, true},
        {"settled, same length, other words", false, base, QStringLiteral("换个角度想想看"), false},
        {"settled, after an empty text", false, QString(), base + QString(20, u'字'), false},
    };
    for (const Case& c : cases) {
        ThinkingPanel panel(ThinkingPanel::kTitle, c.first, c.streaming, true);
        panel.setText(c.next);
        // text() takes the new text in each case, even when the body lags behind it.
        EXPECT_EQ(panel.text(), c.next) << c.name;
        EXPECT_EQ(panel.body()->text(), c.shown ? c.next : c.first) << c.name;
    }
}

// The states are set straight on the controller, so no server reply is involved. Loading and
// streaming spin, and completed and error share one title.
TEST_F(TopicAssistantPanelTest, TheHeaderSaysHowFarTheRecommendationHasCome)
{
    const struct {
        TopicRecommendationStatus status;
        const char* title;
        bool spinner;
    } cases[] = {
        {TopicRecommendationStatus::initial, "创作话题助手", false},
        {TopicRecommendationStatus::loading, "加载推荐话题...", true},
        {TopicRecommendationStatus::streaming, "正在生成推荐话题...", true},
        {TopicRecommendationStatus::completed, "推荐话题", false},
        {TopicRecommendationStatus::error, "推荐话题", false},
    };
    openAssistant();
    for (const auto& c : cases) {
        // A fresh state with nothing but its status set, so the title cannot come from topics or a
        // message left by the case before.
        TopicRecommendationState state;
        state.status = c.status;
        controller_->setTopicRecommendationState(state);
        settle();
        EXPECT_EQ(header_->title(), QString::fromUtf8(c.title));
        EXPECT_EQ(header_->showsSpinner(), c.spinner) << c.title;
    }
    // The header does not close anything itself; the environment hands it a callback that calls
    // closeTopicPanel().
    click(header_->closeButton());
    EXPECT_FALSE(controller_->isTopicPanelOpen());
}

TEST_F(TopicAssistantPanelTest, TheConfigurationShowsTheBasisInOrderOrSaysThereIsNone)
{
    chooseEverything();
    openAssistant();
    ASSERT_NE(config(), nullptr);
    // The chips have an order of their own: the platform comes second here, though
    // chooseEverything() sets it last.
    EXPECT_EQ(config()->basisView()->chipTexts(), (QStringList{"小帆", "知乎", "科技", "数码", "评测"}));
    EXPECT_FALSE(config()->noBasisNote()->isVisibleTo(window_.get()));
    EXPECT_TRUE(shownTexts().contains("每次消耗 1 积分"));
    EXPECT_EQ(config()->recommendButton()->label(), "智能推荐话题");

    // Nothing chosen: the note instead, and asking says what is missing.
    controller_->setVirtualHuman({}, {});
    controller_->setDomain({}, {});
    controller_->setSubDomain({}, {});
    controller_->setTrack({}, {});
    controller_->setPlatform({});
    settle();
    EXPECT_FALSE(config()->basisView()->isVisibleTo(window_.get()));
    EXPECT_TRUE(shownTexts().contains("无可用创作信息，将使用默认配置"));
    // Although the note speaks of a default configuration, asking without a domain ends in the
    // error view.
    pressRecommend();
    ASSERT_NE(view<TopicRecommendationErrorView>(), nullptr);
    EXPECT_EQ(view<TopicRecommendationErrorView>()->messageText()->text(), "请至少选择一个创作领域");
    // The missing domain is noticed before anything is sent, so no reply had to be scripted.
    EXPECT_EQ(server_.requestCount(test::kTopicWorkflowPath), 0u);
}

// The cases build on each other, since each flip starts from the speed the case before left: fast,
// then deep, then fast again. Their order matters.
TEST_F(TopicAssistantPanelTest, TheSpeedChipChoosesTheModelOfTheRequest)
{
    const struct {
        bool flip;
        const char* label;
        const char* model;
    } cases[] = {{false, "极速", "DeepSeek-V3"}, {true, "深度", "DeepSeek-R1"}, {true, "极速", "DeepSeek-V3"}};
    chooseEverything();
    openAssistant();
    for (const auto& c : cases) {
        // Brings the configuration view back, because the chip below is reached through config().
        controller_->clearTopicRecommendation();
        settle();
        // Looked up anew in each round, as the view that held the last chip has been replaced by
        // then.
        TopicSpeedChip* chip = config()->recommendButton()->speedChip();
        if (c.flip) {
            click(chip);
            // The count can be 0 in later rounds because the requests are cleared at the end of
            // each one.
            EXPECT_EQ(server_.requestCount(test::kTopicWorkflowPath), 0u) << "the chip only flips the speed";
            server_.clearRequests();
        }
        EXPECT_EQ(chip->label(), QString::fromUtf8(c.label));
        EXPECT_EQ(controller_->isDeepThinking(), QString::fromUtf8(c.label) == "深度");
        answerWith(topicReplyText(2));
        pressRecommend();
        waitForTheEnd();
        // requestedModel() is empty when no request was recorded, so this also shows that the
        // third case asked the server again instead of reusing the topics of the first.
        EXPECT_EQ(requestedModel(), c.model) << c.label;
        server_.clearRequests();
        // A new configuration view takes the speed last chosen.
        controller_->clearTopicRecommendation();
        settle();
        EXPECT_EQ(config()->recommendButton()->speedChip()->label(), QString::fromUtf8(c.label));
    }
}

// Requirements are trimmed before they are compared: "  口语化一些 " is stored without its blanks, so
// the later "口语化一些" counts as a repeat. Repeats and blanks still close and empty the editor.
TEST_F(TopicAssistantPanelTest, ExtraRequirementsAreAddedOnceAndBlanksAddNothing)
{
    chooseEverything();
    openAssistant();
    // This pointer is used through all the additions, so the basis view must update in place and
    // not be rebuilt when a requirement arrives.
    RecommendationBasisView* basis = config()->basisView();
    const auto add = [&](const QString& typed, bool byEnter) {
        click(basis->moreButton());
        EXPECT_TRUE(basis->isEditing());
        // The focus waits on the app clock, which is fake here, so it has to be moved on by hand;
        // settle() then runs what is due.
        clock_->advance(RecommendationBasisView::kFocusDelayMs);
        settle();
        EXPECT_TRUE(basis->input()->editorWidget()->hasFocus()) << "50 ms later the input has the focus";
        test::typeKeysInto(basis->input()->editorWidget(), typed);
        if (byEnter)
            QTest::keyClick(basis->input()->editorWidget(), Qt::Key_Return);
        else
            click(basis->confirmButton());
        settle();
        EXPECT_FALSE(basis->isEditing()) << typed.toStdString();
        EXPECT_TRUE(basis->input()->text().isEmpty());
    };
    add(QStringLiteral("  口语化一些 "), true);
    add(QStringLiteral("面向新手"), false);
    add(QStringLiteral("口语化一些"), true);
    add(QStringLiteral("   "), false);
    EXPECT_EQ(controller_->extraRequirements(), (QStringList{"口语化一些", "面向新手"}));
    // Extra requirements follow the five choices, in the order they were added.
    EXPECT_EQ(basis->chipTexts(), (QStringList{"小帆", "知乎", "科技", "数码", "评测", "口语化一些", "面向新手"}));

    // Losing the focus keeps the editor; a chip's close mark removes it.
    click(basis->moreButton());
    test::typeKeysInto(basis->input()->editorWidget(), QStringLiteral("半"));
    // Moves the focus to the topic field, which lies outside the panel, with a half-typed
    // requirement in the editor.
    topicFocus_->requestFocus();
    settle();
    EXPECT_TRUE(basis->isEditing());
    // Removing a chip changes the controller's list and refreshes the chips while the editor is
    // open; the input must not be rebuilt with them.
    click(basis->removeMark(QStringLiteral("口语化一些")));
    EXPECT_EQ(controller_->extraRequirements(), QStringList{"面向新手"});
    EXPECT_TRUE(basis->isEditing()) << "what is being typed survives the chips' update";
    EXPECT_EQ(basis->input()->text(), "半");
}

TEST_F(TopicAssistantPanelTest, ARequirementWiderThanTheRowScrollsInsideItsChip)
{
    chooseEverything();
    const QString longRequirement = QString(90, u'长');
    // Added before the assistant opens, so the long chip is already there when the view is first
    // laid out.
    controller_->addExtraRequirement(longRequirement);
    openAssistant();
    RecommendationBasisView* basis = config()->basisView();
    // Chip texts share one object name, so the right one is told apart by its accessible name,
    // which holds the full requirement.
    QWidget* text = nullptr;
    for (QWidget* w : basis->findChildren<QWidget*>(QStringLiteral("basisChipText")))
        if (w->accessibleName() == longRequirement && w->isVisibleTo(basis))
            text = w;
    ASSERT_NE(text, nullptr);
    QWidget* chip = text->parentWidget();
    EXPECT_LE(chip->width(), basis->width()) << "no wider than the row";
    // Narrower than its size hint means that part of the text is cut off, which gives the wheel
    // something to scroll.
    EXPECT_LT(text->width(), text->sizeHint().width());
    EXPECT_NE(basis->removeMark(longRequirement), nullptr);
    EXPECT_TRUE(basis->removeMark(longRequirement)->isVisibleTo(basis)) << "the close mark stays in view";

    // The scroll offset is not read directly; a changed picture shows that the text moved.
    const QImage before = test::renderWidget(text);
    // A vertical turn of one notch, yet the text inside the chip has to move sideways.
    QWheelEvent wheel(QPointF(5, 5), text->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(text, &wheel);
    EXPECT_NE(test::renderWidget(text), before) << "the wheel moved the text";
}

// Holds the reply open and pushes it piece by piece, checking the view between pieces. The view
// waits until there is content, then shows the reasoning, then the topics, and gives way to the
// result when the reply ends.
TEST_F(TopicAssistantPanelTest, WhileTheReplyStreamsItsReasoningAndTopicsComeIn)
{
    chooseEverything();
    controller_->addExtraRequirement(QStringLiteral("口语化"));
    // Opened before the button is pressed, so the request finds a reply that stays unfinished
    // until the test closes it.
    const std::shared_ptr<test::ChunkStream> reply = server_.openStream("POST", test::kTopicWorkflowPath);
    openAssistant();
    pressRecommend();
    ASSERT_NE(progress(), nullptr);
    EXPECT_TRUE(progress()->isWaiting());
    EXPECT_EQ(shownTexts(), QStringList{"正在生成话题推荐..."}) << "only the spinner and its text, no basis";

    reply->push(topicStartedBlock());
    // The block travels over a real loopback connection, so the test pumps events until the state
    // changes instead of checking at once.
    ASSERT_TRUE(test::pumpUntil([&] { return controller_->topicRecommendationState().status
                                              == TopicRecommendationStatus::streaming; }));
    settle();
    EXPECT_EQ(header_->title(), "正在生成推荐话题...");
    EXPECT_TRUE(progress()->isWaiting()) << "streaming, but nothing came yet";

    // The reasoning is opened but not closed, so what follows the marker counts as reasoning and
    // no topics are shown yet.
    reply->push(topicChunkBlock(kTopicThinkingOpen + QStringLiteral("先想想读者")));
    ASSERT_TRUE(test::pumpUntil([&] { return controller_->topicRecommendationState().thinkingText.hasValue(); }));
    settle();
    ASSERT_FALSE(progress()->isWaiting());
    EXPECT_TRUE(progress()->basisSection()->isVisibleTo(window_.get()));
    ASSERT_NE(progress()->thinkingPanel(), nullptr);
    EXPECT_TRUE(progress()->thinkingPanel()->isExpanded());
    EXPECT_EQ(progress()->thinkingPanel()->text(), "先想想读者");
    EXPECT_TRUE(shownTexts().contains("推理思考"));
    EXPECT_TRUE(progress()->footer()->isVisibleTo(window_.get()));
    EXPECT_TRUE(shownTexts().contains("正在生成更多话题..."));
    EXPECT_FALSE(progress()->topicsSection()->isVisibleTo(window_.get()));

    // The next piece of reasoning goes to the same panel: shown at once, the fold kept.
    ThinkingPanel* panel = progress()->thinkingPanel();
    // Folded by hand, to prove that the next piece does not open the panel again.
    click(panel->header());
    EXPECT_FALSE(panel->isExpanded());
    reply->push(topicChunkBlock(QStringLiteral("和标题")));
    ASSERT_TRUE(test::pumpUntil([&] {
        return controller_->topicRecommendationState().thinkingText == Nullable<QString>(QStringLiteral("先想想读者和标题"));
    }));
    settle();
    EXPECT_EQ(progress()->thinkingPanel(), panel);
    EXPECT_FALSE(panel->isExpanded());
    // Three more characters, 5 to 8, would be too few for a settled panel; they show at once
    // because this one is streaming, and they do so even while it is folded.
    EXPECT_EQ(panel->body()->text(), "先想想读者和标题");

    // The end of the reasoning and three topics arrive in one block, so the text has to be split
    // at the closing tag.
    reply->push(topicChunkBlock(QStringLiteral("</details>") + topicReplyText(3)));
    ASSERT_TRUE(test::pumpUntil([&] { return controller_->topicRecommendationState().topics.size() == 3; }));
    settle();
    EXPECT_EQ(shownCards().size(), 3);
    // Three topics are in, but the footer stays because the finishing block has not come.
    EXPECT_TRUE(progress()->footer()->isVisibleTo(window_.get()));
    reply->push(topicFinishedBlock());
    reply->close();
    waitForTheEnd();
    ASSERT_NE(result(), nullptr);
    EXPECT_FALSE(progress());
}

TEST_F(TopicAssistantPanelTest, TheResultReloadsThePointsOnceFoldsTheReasoningAndOffersMore)
{
    chooseEverything();
    openAssistant();
    // Opening the assistant may already have asked for a reload, so the counts below are taken
    // relative to this one.
    const int before = points_->refreshes;
    answerWith(kTopicThinkingOpen + QStringLiteral("想了想</details>") + topicReplyText(4));
    // Starts capturing before the request, so the message logged with the reload is not missed.
    test::ConsoleCapture console;
    pressRecommend();
    waitForTheEnd();
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(points_->refreshes, before + 1);
    EXPECT_TRUE(console.texts().contains("刷新用户积分成功"));
    ASSERT_NE(result()->thinkingPanel(), nullptr);
    EXPECT_FALSE(result()->thinkingPanel()->isExpanded()) << "the reasoning starts folded";
    EXPECT_FALSE(result()->thinkingPanel()->body()->isVisibleTo(window_.get()));
    EXPECT_EQ(shownCards().size(), 4);

    // The same view through other changes: no second reload, the fold kept.
    click(result()->thinkingPanel()->header());
    EXPECT_TRUE(result()->thinkingPanel()->isExpanded());
    // Changes the controller's state without a new request: the basis has to show the new chip
    // while the result view stays the same one.
    controller_->addExtraRequirement(QStringLiteral("短一点"));
    settle();
    EXPECT_EQ(points_->refreshes, before + 1);
    EXPECT_TRUE(result()->thinkingPanel()->isExpanded());
    EXPECT_TRUE(result()->basisSection()->basisView()->chipTexts().contains("短一点"));

    // "重新生成话题" asks again with its own speed, without the cache.
    TopicRequestPill* regenerate = result()->regenerateButton();
    EXPECT_EQ(regenerate->label(), "重新生成话题");
    click(regenerate->speedChip());
    // Still 1, the first request: the chip inside this pill flips the speed without asking, as in
    // the configuration.
    EXPECT_EQ(server_.requestCount(test::kTopicWorkflowPath), 1u);
    answerWith(topicReplyText(2));
    click(regenerate, QPoint(regenerate->width() - 12, regenerate->height() / 2));
    waitForTheEnd();
    EXPECT_EQ(server_.requestCount(test::kTopicWorkflowPath), 2u);
    EXPECT_EQ(requestedModel(), "DeepSeek-R1");
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(points_->refreshes, before + 2) << "a new result view reloads again";
    EXPECT_EQ(shownCards().size(), 2);

    // "清除" drops the cached topics: the same choices show the configuration.
    const QString key = *controller_->topicRecommendationState().requestKey;
    click(result()->clearButton());
    ASSERT_NE(config(), nullptr);
    // Asks the service itself with the same five choices, since an empty panel alone would not
    // prove that the cache is empty.
    EXPECT_EQ(service_->cachedTopicRecommendation("vh-1", "d1", QStringLiteral("知乎"), QStringLiteral("s1"),
                                                  QStringLiteral("t1")),
              std::nullopt);
    // Leaves the track and comes back, so the choices are the same as before after a real change.
    controller_->setTrack(QStringLiteral("t2"), QStringLiteral("教程"));
    controller_->setTrack(QStringLiteral("t1"), QStringLiteral("评测"));
    settle();
    EXPECT_NE(config(), nullptr) << key.toStdString();
}

// The header goes by the status and the panel also by the topics: a completed run with none has
// the title of a result above the configuration.
TEST_F(TopicAssistantPanelTest, ACompletedRunWithoutTopicsShowsTheConfigurationAgain)
{
    chooseEverything();
    openAssistant();
    answer({topicStartedBlock(), topicChunkBlock(QStringLiteral("无")), topicFinishedBlock()});
    pressRecommend();
    waitForTheEnd();
    EXPECT_EQ(controller_->topicRecommendationState().status, TopicRecommendationStatus::completed);
    EXPECT_NE(config(), nullptr);
    EXPECT_EQ(header_->title(), "推荐话题");
}

TEST_F(TopicAssistantPanelTest, TheErrorViewShowsTheMessageAsItCameAndGoesBack)
{
    chooseEverything();
    openAssistant();
    // The "Err: " prefix marks the block as a failure and is dropped; the rest is the message
    // shown.
    answer({topicStartedBlock(), "Err: 模型繁忙，请稍后再试\n\n"});
    pressRecommend();
    waitForTheEnd();
    auto* error = view<TopicRecommendationErrorView>();
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(shownTexts().contains("获取推荐话题失败"));
    EXPECT_TRUE(shownTexts().contains("请尝试返回或重新配置参数"));
    EXPECT_EQ(error->messageText()->text(), "模型繁忙，请稍后再试");

    // A reply the server refuses at once fails the request in transport.
    click(error->backButton());
    ASSERT_NE(config(), nullptr);
    // Going back resets the whole state to its default, not just the status.
    EXPECT_EQ(controller_->topicRecommendationState(), TopicRecommendationState{});
    const TopicRecommendationState failed =
        TopicRecommendationState::failed(QStringLiteral("获取话题推荐失败: Connection refused"));
    controller_->setTopicRecommendationState(failed);
    settle();
    EXPECT_EQ(view<TopicRecommendationErrorView>()->messageText()->text(), "获取话题推荐失败: Connection refused");
}

TEST_F(TopicAssistantPanelTest, ChoosingATopicFillsTheTopicFieldAndTheAssistantStaysOpen)
{
    chooseEverything();
    openAssistant();
    // Three shapes of a topic: with a description, without the ":::" mark, and with blanks after
    // it. The last is treated like the second, so no empty line appears under the title.
    answerWith(QStringLiteral("带说明的标题:::一句说明|||只有标题|||空说明:::  "));
    pressRecommend();
    waitForTheEnd();
    const QList<RecommendedTopicCard*> cards = shownCards();
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(cards[0]->titleText()->text(), "带说明的标题");
    ASSERT_NE(cards[0]->descriptionText(), nullptr);
    EXPECT_EQ(cards[0]->descriptionText()->text(), "一句说明");
    // Both cards keep the fixed width even though there is no description to fill it.
    for (int i : {1, 2}) {
        EXPECT_EQ(cards[i]->descriptionText(), nullptr) << "a topic without a description shows its title only";
        EXPECT_EQ(cards[i]->width(), RecommendedTopicCard::kWidth);
    }

    click(cards[1]);
    EXPECT_EQ(topicText_->text(), "只有标题");
    // The title has 4 characters, so the cursor stands at its end, ready for more typing.
    EXPECT_EQ(topicText_->cursorPosition(), 4);
    EXPECT_TRUE(topicFocus_->hasFocus());
    EXPECT_TRUE(controller_->isTopicPanelOpen());
    ASSERT_NE(result(), nullptr);
    // The cards are looked up again in case the first choice rebuilt them. This topic has a
    // description, but the title alone goes into the field.
    click(shownCards()[0]);
    EXPECT_EQ(topicText_->text(), "带说明的标题") << "another choice replaces the text";
}

TEST_F(TopicAssistantPanelTest, LongTitlesAndDescriptionsEndInAnEllipsisAfterTwoLines)
{
    chooseEverything();
    openAssistant();
    const QString longTitle = QString(60, u'长');
    // 60 and 80 wide characters are more than two lines of a card can hold, so both texts have to
    // be cut.
    answerWith(longTitle + QStringLiteral(":::") + QString(80, u'述'));
    pressRecommend();
    waitForTheEnd();
    ASSERT_EQ(shownCards().size(), 1);
    RecommendedTopicCard* card = shownCards().front();
    const QStringList title = card->titleText()->visibleLines(card->titleText()->width());
    ASSERT_EQ(title.size(), 2);
    EXPECT_TRUE(title.back().endsWith(QChar(0x2026)));
    const QStringList description = card->descriptionText()->visibleLines(card->descriptionText()->width());
    ASSERT_EQ(description.size(), 2);
    EXPECT_TRUE(description.back().endsWith(QChar(0x2026)));
    // The card may not be squeezed below what its two cut texts need.
    EXPECT_GE(card->height(), card->sizeHint().height());
}

// The height comes once through the constructor and once through setMaxHeight(), and the lower
// limit wins over the second: 60 asked for gives 120.
TEST_F(TopicAssistantPanelTest, ThePanelTakesItsGivenHeightAtLeast120)
{
    openAssistant(392);
    EXPECT_EQ(panel_->height(), 392);
    panel_->setMaxHeight(60);
    settle();
    EXPECT_EQ(panel_->height(), TopicAssistantPanel::kMinHeight);
}
