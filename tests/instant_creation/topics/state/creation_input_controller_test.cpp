// The shared creation choices and the topic assistant's state: what a change
// of choice does to the state, the topic request with its checks, the cache,
// and handing a topic to the topic field.
#include "instant_creation/topics/state/creation_input_controller.h"

#include "instant_creation/topics/topic_recommendation_test_env.h"

#include "kit/focus/focus_node.h"
#include "kit/inputs/text_controller.h"

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::kTopicWorkflowPath;
using mofan::test::pumpUntil;
using mofan::test::recommendedTopic;
using mofan::test::topicChunkBlock;
using mofan::test::topicFinishedBlock;
using mofan::test::topicStartedBlock;

namespace {

// Runs the controller with a real service against scripted replies. Setters change the choices and
// notify listeners; a request goes through the service, whose states the controller takes over
// while it is subscribed. The listener set up here counts the notifications and keeps the state
// seen at each. Results are cached in the service under the choices, which is why tests look at
// both objects. A test usually makes its choices, scripts the server, requests, and pumps until
// the subscription has ended.
class CreationInputControllerTest : public test::TopicRecommendationTestEnv {
protected:
    void SetUp() override
    {
        TopicRecommendationTestEnv::SetUp();
        notifications_ = controller_->listen([this] {
            ++notified_;
            // Adds an entry per notification, even if only a choice changed, so the same state can
            // appear several times in a row.
            seenStates_.push_back(controller_->topicRecommendationState());
        });
    }

    // Names are the id plus a suffix, so "d1" is called "d1名". Both setters may notify, which is
    // why tests set the counter back to zero afterwards.
    void choose(const QString& virtualHuman, const QString& domain)
    {
        controller_->setVirtualHuman(virtualHuman, virtualHuman + "名");
        controller_->setDomain(domain, domain + "名");
    }

    // Runs a request answered with these blocks and waits for its end.
    void requestAndFinish(std::vector<std::string> blocks)
    {
        server_.streamChunks("POST", kTopicWorkflowPath, std::move(blocks));
        controller_->requestTopicRecommendations(false);
        // The subscription ends with the reply. It is also absent after a cached answer or a
        // refused request, so the wait then returns at once. A failed ASSERT leaves only this
        // helper, not the test that called it.
        ASSERT_TRUE(pumpUntil([&] { return !controller_->hasTopicRecommendationSubscription(); }));
    }

    TopicRecommendationStatus status() const { return controller_->topicRecommendationState().status; }

    std::shared_ptr<TopicRecommendationService> service_ = std::make_shared<TopicRecommendationService>();
    // Built on the service declared just above, so the order of these two members matters. Sharing
    // it lets tests read the cache directly.
    std::shared_ptr<CreationInputController> controller_ = std::make_shared<CreationInputController>(service_);
    Subscription notifications_;
    int notified_ = 0;
    std::vector<TopicRecommendationState> seenStates_;
};

const QList<RecommendedTopic> kTwoControllerTopics{recommendedTopic("标题A", "说明A"), recommendedTopic("标题B")};

} // namespace

TEST_F(CreationInputControllerTest, SameIdWithANewNameChangesNothing)
{
    choose("vh1", "d1");
    notified_ = 0;
    // Choices are compared by id alone, so the new name is dropped and the old one stays.
    controller_->setDomain(QString("d1"), QString("别的名字"));
    EXPECT_EQ(notified_, 0);
    EXPECT_EQ(controller_->domainName(), Nullable<QString>(QString("d1名")));
    controller_->setPlatform(QString("zhihu"));
    controller_->setPlatform(QString("zhihu"));
    // One for the first platform; setting the same one again is silent.
    EXPECT_EQ(notified_, 1);
}

TEST_F(CreationInputControllerTest, OpenIdleAssistantShowsTheCachedTopicsOfNewChoices)
{
    choose("vh1", "d1");
    controller_->setTrack(QString("t1"), QString("赛道一"));
    requestAndFinish({topicChunkBlock("标题A:::说明A|||标题B"), topicFinishedBlock()});
    // The topics are now cached under "vh1:d1::t1". Moving to another track while the panel is
    // closed makes the return to t1 below a real change.
    controller_->setTrack(QString("t2"), QString("赛道二"));
    controller_->toggleTopicPanel();
    ASSERT_TRUE(controller_->isTopicPanelOpen());

    // Back to a track with cached topics.
    notified_ = 0;
    // With the panel open and no request loading, a changed choice looks up the cache for the new
    // key.
    controller_->setTrack(QString("t1"), QString("赛道一"));
    const TopicRecommendationState& restored = controller_->topicRecommendationState();
    EXPECT_EQ(restored.status, TopicRecommendationStatus::completed);
    EXPECT_TRUE(restored.isFromCache);
    EXPECT_EQ(restored.topics, kTwoControllerTopics);
    EXPECT_EQ(restored.requestKey, Nullable<QString>(QString("vh1:d1::t1")));
    EXPECT_EQ(notified_, 2); // the new state, then once more

    // To one without.
    controller_->setTrack(QString("t3"), QString("赛道三"));
    // Without cached topics the old ones must not stay on show under other choices, so the state
    // goes back to its default.
    EXPECT_EQ(controller_->topicRecommendationState(), TopicRecommendationState{});

    // A virtual human without a domain.
    controller_->setDomain({}, {});
    controller_->setTrack(QString("t1"), QString("赛道一"));
    EXPECT_EQ(status(), TopicRecommendationStatus::initial);
    // No block is ever sent: the domain is missing, so the request fails its check and leaves an
    // error state.
    requestAndFinish({});
    ASSERT_EQ(status(), TopicRecommendationStatus::error);
    // A new virtual human clears that error, even though there is still no domain.
    controller_->setVirtualHuman(QString("vh2"), QString("vh2名"));
    EXPECT_EQ(status(), TopicRecommendationStatus::initial);
}

TEST_F(CreationInputControllerTest, ChoicesLeaveTheStateWhileLoadingOrClosedButStillNotify)
{
    // The reply is held open so that the state stays at loading while the domain changes.
    auto reply = server_.openStream("POST", kTopicWorkflowPath);
    choose("vh1", "d1");
    controller_->toggleTopicPanel();
    controller_->requestTopicRecommendations(false);
    ASSERT_EQ(status(), TopicRecommendationStatus::loading);
    notified_ = 0;
    controller_->setDomain(QString("d2"), QString("d2名"));
    EXPECT_EQ(status(), TopicRecommendationStatus::loading);
    // The running request keeps its state, but listeners still hear of the new choice.
    EXPECT_EQ(notified_, 1);

    reply->push(topicChunkBlock("标题A:::说明A|||标题B"));
    reply->close();
    ASSERT_TRUE(pumpUntil([&] { return status() == TopicRecommendationStatus::completed; }));
    controller_->closeTopicPanel();
    // A copy, since a reference would follow later changes and the comparison would prove nothing.
    const TopicRecommendationState before = controller_->topicRecommendationState();
    notified_ = 0;
    controller_->setVirtualHuman(QString("vh9"), QString("vh9名"));
    controller_->setPlatform(QString("toutiao"));
    EXPECT_EQ(controller_->topicRecommendationState(), before);
    // One for each setter; the closed panel only keeps the state from changing.
    EXPECT_EQ(notified_, 2);
}

TEST_F(CreationInputControllerTest, ExtraRequirementsOverFiveHundredCharactersAreRefused)
{
    choose("vh1", "d1");
    server_.streamChunks("POST", kTopicWorkflowPath, {topicChunkBlock("标题A:::说明A"), topicFinishedBlock()});
    // The length is 300 + 201 = 501, one over the limit. The ", " that later joins the entries is
    // not counted.
    controller_->setExtraRequirements({QString(300, u'长'), QString(201, u'长')});
    EXPECT_EQ(controller_->extraRequirementsLength(), 501);
    notified_ = 0;
    controller_->requestTopicRecommendations(true);
    controller_->refreshTopicRecommendations(true);
    // One warning from the request and one from the refresh. The refusal comes before anything is
    // changed, so the deep thinking asked for is not switched on either.
    EXPECT_EQ(toasts_->warnings, QStringList(2, "更多要求总长度不能超过500字符，请删减后再试"));
    EXPECT_EQ(notified_, 0);
    EXPECT_EQ(controller_->topicRecommendationState(), TopicRecommendationState{});
    EXPECT_FALSE(controller_->isDeepThinking());
    EXPECT_EQ(controller_->topicModel(), "DeepSeek-V3");

    controller_->removeExtraRequirement(1);
    // Now 300 + 200 = 500, which is just allowed, although the joined text sent to the server has
    // 502 characters.
    controller_->addExtraRequirement(QString(200, u'短'));
    controller_->requestTopicRecommendations(true);
    ASSERT_TRUE(pumpUntil([&] { return status() == TopicRecommendationStatus::completed; }));
    EXPECT_EQ(server_.lastRequest().json()["additional_requirements"].get<std::string>(),
              (QString(300, u'长') + ", " + QString(200, u'短')).toStdString());
}

TEST_F(CreationInputControllerTest, AnEmptyOrListedRequirementIsNotAddedAgain)
{
    controller_->addExtraRequirement("口语化");
    notified_ = 0;
    controller_->addExtraRequirement("口语化");
    // Duplicates and empty texts are dropped without a notification.
    controller_->addExtraRequirement("");
    EXPECT_EQ(controller_->extraRequirements(), QStringList{"口语化"});
    EXPECT_EQ(notified_, 0);
    controller_->addExtraRequirement("面向新手");
    EXPECT_EQ(controller_->extraRequirements(), (QStringList{"口语化", "面向新手"}));
    EXPECT_EQ(notified_, 1);
}

TEST_F(CreationInputControllerTest, RequestNeedsAVirtualHumanAndADomain)
{
    controller_->setVirtualHuman(QString("vh1"), QString("小帆"));
    controller_->requestTopicRecommendations(false);
    const TopicRecommendationState& state = controller_->topicRecommendationState();
    // The failure carries no request key, and the check comes before any contact with the server.
    EXPECT_EQ(state, TopicRecommendationState::failed("请至少选择一个创作领域"));
    EXPECT_FALSE(state.requestKey);
    EXPECT_EQ(server_.requestCount(kTopicWorkflowPath), 0u);
}

TEST_F(CreationInputControllerTest, RequestSendsTheChoicesAndFollowsTheReply)
{
    controller_->setVirtualHuman(QString("vh1"), QString("小帆"));
    controller_->setDomain(QString("d1"), QString("科技"));
    controller_->setTrack(QString("t1"), QString("大模型"));
    controller_->setPlatform(QString("zhihu"));
    controller_->setExtraRequirements({"口语化", "面向新手"});
    requestAndFinish({topicStartedBlock(), topicChunkBlock("标题A:::说明A|||标题B"), topicFinishedBlock()});

    // The absent sub-domain leaves no member behind, and the entries of the requirements list are
    // joined with ", ".
    EXPECT_EQ(server_.lastRequest().body,
              R"({"virtual_human_id":"vh1","domain_id":"d1","count":10,"model":"DeepSeek-V3","track_id":"t1",)"
              R"("platform_id":"zhihu","virtual_human_name":"小帆","domain_name":"科技","track_name":"大模型",)"
              R"("additional_requirements":"口语化, 面向新手"})");
    // Runs of equal states are folded into one. The leading initial entry comes from the setters,
    // which notified before the request was made.
    std::vector<TopicRecommendationStatus> statuses;
    for (const auto& state : seenStates_)
        if (statuses.empty() || statuses.back() != state.status)
            statuses.push_back(state.status);
    EXPECT_EQ(statuses, (std::vector{TopicRecommendationStatus::initial, TopicRecommendationStatus::loading,
                                     TopicRecommendationStatus::streaming, TopicRecommendationStatus::completed}));
    EXPECT_EQ(controller_->topicRecommendationState().topics, kTwoControllerTopics);
    EXPECT_EQ(controller_->topicRecommendationState().requestKey, Nullable<QString>(QString("vh1:d1::t1:zhihu")));

    // Deep thinking asks the other model.
    controller_->refreshTopicRecommendations(true);
    ASSERT_TRUE(pumpUntil([&] { return !controller_->hasTopicRecommendationSubscription(); }));
    EXPECT_EQ(server_.lastRequest().json()["model"], "DeepSeek-R1");
    EXPECT_EQ(controller_->topicModel(), "DeepSeek-R1");
    EXPECT_TRUE(controller_->isDeepThinking());
}

TEST_F(CreationInputControllerTest, CacheRefreshAndClear)
{
    choose("vh1", "d1");
    requestAndFinish({topicChunkBlock("标题A:::说明A|||标题B"), topicFinishedBlock()});
    ASSERT_EQ(server_.requestCount(kTopicWorkflowPath), 1u);

    // The same choices again: one completed state from the cache.
    controller_->setExtraRequirements({"另外的要求"});
    // Emptied after the requirements were set, so that only notifications of the request itself
    // are counted.
    seenStates_.clear();
    controller_->requestTopicRecommendations(true);
    EXPECT_EQ(server_.requestCount(kTopicWorkflowPath), 1u);
    EXPECT_TRUE(controller_->topicRecommendationState().isFromCache);
    EXPECT_EQ(controller_->topicRecommendationState().topics, kTwoControllerTopics);
    // A cached answer is complete within the call, so nothing has to be pumped and no subscription
    // remains.
    EXPECT_FALSE(controller_->hasTopicRecommendationSubscription());
    int fromCache = 0;
    for (const auto& state : seenStates_)
        fromCache += state.isFromCache ? 1 : 0;
    // The cached state is announced once and not repeated.
    EXPECT_EQ(fromCache, 1);

    // Refreshing drops the entry and asks again.
    controller_->refreshTopicRecommendations(false);
    ASSERT_TRUE(pumpUntil([&] { return !controller_->hasTopicRecommendationSubscription(); }));
    EXPECT_EQ(server_.requestCount(kTopicWorkflowPath), 2u);
    EXPECT_FALSE(controller_->topicRecommendationState().isFromCache);

    // Clearing drops it and returns to the start.
    controller_->clearTopicRecommendation();
    EXPECT_EQ(controller_->topicRecommendationState(), TopicRecommendationState{});
    // The entry is gone from the service as well, not just from the controller.
    EXPECT_FALSE(service_->cachedTopicRecommendation("vh1", "d1", {}, {}, {}));
}

TEST_F(CreationInputControllerTest, AnOlderReplyStillFillsItsOwnEntry)
{
    auto olderReply = server_.openStream("POST", kTopicWorkflowPath);
    choose("vh1", "d1");
    controller_->requestTopicRecommendations(false);
    // The first request must have reached the server before the new script is set, or it could be
    // answered by that script instead of the open stream.
    ASSERT_TRUE(server_.waitForRequestsTo(kTopicWorkflowPath, 1));

    // A newer request for other choices, answered from a new script.
    controller_->setDomain(QString("d2"), QString("d2名"));
    server_.streamChunks("POST", kTopicWorkflowPath, {topicChunkBlock("新标题:::新说明"), topicFinishedBlock()});
    controller_->requestTopicRecommendations(false);
    // By now the subscription is that of the newer request; the older reply is still open and does
    // not hold up this wait.
    ASSERT_TRUE(pumpUntil([&] { return !controller_->hasTopicRecommendationSubscription(); }));
    EXPECT_EQ(controller_->topicRecommendationState().topics, QList{recommendedTopic("新标题", "新说明")});

    olderReply->push(topicChunkBlock("标题A:::说明A|||标题B"));
    olderReply->close();
    // The controller no longer follows the older request, so its end can only be seen in the
    // service's count.
    ASSERT_TRUE(pumpUntil([&] { return service_->runningRequestCount() == 0; }));
    // Its states no longer reach the controller, but its cache entry is there.
    EXPECT_EQ(controller_->topicRecommendationState().topics, QList{recommendedTopic("新标题", "新说明")});
    // Stored under d1, the domain it was asked for, although d2 is the current choice.
    const auto older = service_->cachedTopicRecommendation("vh1", "d1", {}, {}, {});
    ASSERT_TRUE(older);
    EXPECT_EQ(older->topics, kTwoControllerTopics);
}

TEST_F(CreationInputControllerTest, ClearingWhileStreamingStaysCleared)
{
    auto reply = server_.openStream("POST", kTopicWorkflowPath);
    choose("vh1", "d1");
    controller_->requestTopicRecommendations(false);
    reply->push(topicChunkBlock("标题A:::说明A"));
    // Clearing must happen in the middle of the stream, so wait until the first topic has arrived.
    ASSERT_TRUE(pumpUntil([&] { return status() == TopicRecommendationStatus::streaming; }));
    controller_->clearTopicRecommendation();
    reply->push(topicChunkBlock("|||标题B"));
    reply->close();
    // The request runs on after the clearing. Waiting for its end gives the late block its chance
    // to change the state before the check.
    ASSERT_TRUE(pumpUntil([&] { return service_->runningRequestCount() == 0; }));
    EXPECT_EQ(controller_->topicRecommendationState(), TopicRecommendationState{});
}

TEST_F(CreationInputControllerTest, ModelAndPanel)
{
    notified_ = 0;
    // This is already the model at the start, so nothing changes and nobody is told.
    controller_->setTopicModel("DeepSeek-V3");
    EXPECT_EQ(notified_, 0);
    controller_->setTopicModel("DeepSeek-R1");
    // Deep thinking follows from the model and needs no separate call.
    EXPECT_TRUE(controller_->isDeepThinking());
    EXPECT_EQ(notified_, 1);

    // Closing a closed panel is silent.
    controller_->closeTopicPanel();
    EXPECT_EQ(notified_, 1);
    controller_->toggleTopicPanel();
    EXPECT_TRUE(controller_->isTopicPanelOpen());
    controller_->closeTopicPanel();
    EXPECT_FALSE(controller_->isTopicPanelOpen());
    // One for the model, one for opening and one for closing.
    EXPECT_EQ(notified_, 3);
}

TEST_F(CreationInputControllerTest, AppliedTopicGoesIntoTheFieldWithTheFocus)
{
    // The field, the text controller and the focus node are children of the page, so deleting the
    // page deletes them too.
    auto page = std::make_unique<QWidget>();
    auto* field = new QLineEdit(page.get());
    auto* text = new TextController(QStringLiteral("旧主题"), page.get());
    auto* focus = new FocusNode(page.get());
    focus->attach(field);
    page->show();
    // A widget can only take the focus in an active window that is shown.
    QApplication::setActiveWindow(page.get());
    controller_->attachTopicInput(text, focus);

    controller_->applyRecommendedTopic(recommendedTopic("新标题", "不放进去的说明"));
    EXPECT_EQ(text->text(), "新标题");
    // The cursor stands behind the three characters of the new title; the description is not
    // inserted.
    EXPECT_EQ(text->cursorPosition(), 3);
    // Focus may arrive only after events have been handled, so it is waited for.
    EXPECT_TRUE(pumpUntil([&] { return focus->hasFocus(); }));

    // The page gone: nothing happens.
    page.reset();
    // Both objects died with the page, and the controller must answer null instead of handing out
    // dead pointers.
    EXPECT_EQ(controller_->topicTextController(), nullptr);
    EXPECT_EQ(controller_->topicFocusNode(), nullptr);
    controller_->applyRecommendedTopic(recommendedTopic("再一个"));
}

TEST(CreationInputControllerRegistry, SameControllerAndServiceAfterARegistryReset)
{
    test::ScopedRegistry registry;
    registerCreationInputController(*registry);
    const auto controller = (*registry).get<CreationInputController>();
    // Registered by the same call as the controller; this test never registers the service itself.
    const auto service = (*registry).get<TopicRecommendationService>();
    EXPECT_EQ(controller, CreationInputController::instance());
    EXPECT_EQ(controller->topicRecommendationService(), service);
    // A repeated call while both are registered must be harmless.
    registerCreationInputController(*registry);

    test::runTask((*registry).reset());
    registerCreationInputController(*registry);
    // Both objects outlive the registry's reset, so the choices and the cache held in them are
    // kept.
    EXPECT_EQ((*registry).get<CreationInputController>(), controller);
    EXPECT_EQ((*registry).get<TopicRecommendationService>(), service);
}
