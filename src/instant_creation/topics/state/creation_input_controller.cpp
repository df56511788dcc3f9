/*
 * Holds the creation choices and drives the topic assistant from them. Choice setters run through
 * refreshTopicStateForChoices(), which swaps in cached topics while the panel is open and no
 * request is in progress. requestTopicRecommendations() turns the choices into a service request
 * and copies the stream's states into topicRecommendationState_, telling the listeners
 * synchronously each time. A ticket from topicRequests_ guards each followed request, so callbacks
 * of a superseded one change nothing.
 */
#include "instant_creation/topics/state/creation_input_controller.h"

#include "instant_creation/topics/services/topic_recommendation_service.h"
#include "instant_creation/topics/services/topic_recommendation_stream.h"

#include "core/feedback/toast_presenter.h"
#include "core/registry/service_registry.h"
#include "kit/focus/focus_node.h"
#include "kit/inputs/text_controller.h"

#include <exception>

namespace mofan {

namespace {

// Absent and empty ids both count as missing. Callers dereference the id only after this has
// returned false.
bool isMissingChoice(const Nullable<QString>& id)
{
    return !id || id->isEmpty();
}

} // namespace

std::shared_ptr<CreationInputController> CreationInputController::instance()
{
    // The static pointer keeps its own reference, so the controller outlives a registry that lets
    // go of it.
    static const std::shared_ptr<CreationInputController> controller =
        std::make_shared<CreationInputController>(TopicRecommendationService::instance());
    return controller;
}

void registerCreationInputController(ServiceRegistry& registry)
{
    registerTopicRecommendationService(registry);
    if (!registry.isRegistered<CreationInputController>())
        registry.registerSingleton<CreationInputController>(CreationInputController::instance());
}

CreationInputController::CreationInputController(std::shared_ptr<TopicRecommendationService> topicRecommendationService)
    : topicRecommendationService_(std::move(topicRecommendationService))
{
}

CreationInputController::~CreationInputController() = default;

Subscription CreationInputController::listen(std::function<void()> listener)
{
    // The broadcast carries a value, so the listener is wrapped to drop the empty std::monostate.
    return listeners_.listen([listener = std::move(listener)](std::monostate) { listener(); });
}

void CreationInputController::notifyListeners()
{
    listeners_.emit(std::monostate{});
}

TextController* CreationInputController::topicTextController() const
{
    return topicTextController_;
}

FocusNode* CreationInputController::topicFocusNode() const
{
    return topicFocusNode_;
}

void CreationInputController::attachTopicInput(TextController* textController, FocusNode* focusNode)
{
    topicTextController_ = textController;
    topicFocusNode_ = focusNode;
    notifyListeners();
}

void CreationInputController::setVirtualHuman(const Nullable<QString>& id, const Nullable<QString>& name)
{
    if (id == virtualHumanId_)
        return;
    virtualHumanId_ = id;
    virtualHumanName_ = name;
    refreshTopicStateForChoices();
}

void CreationInputController::setDomain(const Nullable<QString>& id, const Nullable<QString>& name)
{
    // Sub-domain and track are left as they are: both still enter the next cache lookup and
    // request unless the caller sets them too.
    if (id == domainId_)
        return;
    domainId_ = id;
    domainName_ = name;
    refreshTopicStateForChoices();
}

void CreationInputController::setSubDomain(const Nullable<QString>& id, const Nullable<QString>& name)
{
    if (id == subDomainId_)
        return;
    subDomainId_ = id;
    subDomainName_ = name;
    refreshTopicStateForChoices();
}

void CreationInputController::setTrack(const Nullable<QString>& id, const Nullable<QString>& name)
{
    if (id == trackId_)
        return;
    trackId_ = id;
    trackName_ = name;
    refreshTopicStateForChoices();
}

void CreationInputController::setPlatform(const Nullable<QString>& platformId)
{
    if (platformId == platformId_)
        return;
    platformId_ = platformId;
    refreshTopicStateForChoices();
}

void CreationInputController::refreshTopicStateForChoices()
{
    // A request in progress keeps its state when a choice changes, because its replies are still
    // being followed and would overwrite anything put here.
    const TopicRecommendationStatus status = topicRecommendationState_.status;
    if (isTopicPanelOpen_ && status != TopicRecommendationStatus::loading
        && status != TopicRecommendationStatus::streaming) {
        if (isMissingChoice(virtualHumanId_) || isMissingChoice(domainId_)) {
            setTopicRecommendationState({});
        } else {
            const std::optional<TopicRecommendationResult> cached =
                topicRecommendationService_->cachedTopicRecommendation(*virtualHumanId_, *domainId_, platformId_,
                                                                       subDomainId_, trackId_);
            if (cached && !cached->topics.isEmpty()) {
                TopicRecommendationState restored;
                restored.status = TopicRecommendationStatus::completed;
                restored.topics = cached->topics;
                // The key takes the platform last, while the cache lookup above takes it third.
                // These parameters share one type, so the compiler would not notice a swap.
                restored.requestKey =
                    topicRecommendationCacheKey(*virtualHumanId_, *domainId_, subDomainId_, trackId_, platformId_);
                restored.isFromCache = true;
                restored.thinkingText = cached->thinkingText;
                setTopicRecommendationState(restored);
            } else {
                setTopicRecommendationState({});
            }
        }
    }
    // setTopicRecommendationState() has already told the listeners in the branches above, so one
    // change can notify twice. This call covers a closed panel or a request in progress.
    notifyListeners();
}

void CreationInputController::setExtraRequirements(const QStringList& requirements)
{
    extraRequirements_ = requirements;
    notifyListeners();
}

void CreationInputController::addExtraRequirement(const QString& requirement)
{
    // The duplicate test is exact and case-sensitive. setExtraRequirements() stores its list
    // without either check.
    if (requirement.isEmpty() || extraRequirements_.contains(requirement))
        return;
    extraRequirements_.append(requirement);
    notifyListeners();
}

void CreationInputController::removeExtraRequirement(qsizetype index)
{
    // QList::removeAt() requires a valid index, so anything out of range is dropped here without a
    // notification.
    if (index < 0 || index >= extraRequirements_.size())
        return;
    extraRequirements_.removeAt(index);
    notifyListeners();
}

qsizetype CreationInputController::extraRequirementsLength() const
{
    // Counts UTF-16 units, so an emoji outside the basic plane counts as two. The ", " put between
    // texts in the request is not included: two texts of 250 give 500 and pass, and are sent as
    // 502.
    qsizetype length = 0;
    for (const QString& requirement : extraRequirements_)
        length += requirement.size();
    return length;
}

bool CreationInputController::isExtraRequirementsLengthValid() const
{
    return extraRequirementsLength() <= kExtraRequirementsMaxLength;
}

void CreationInputController::setTopicRecommendationState(const TopicRecommendationState& state)
{
    topicRecommendationState_ = state;
    notifyListeners();
}

bool CreationInputController::isTopicRecommendationLoading() const
{
    return topicRecommendationState_.status == TopicRecommendationStatus::loading;
}

void CreationInputController::cancelTopicRecommendationStream()
{
    // Both steps are needed. While listen() replays kept states, the new subscription is not yet
    // stored in the member, so cancelling alone could not stop that replay; the outdated ticket
    // does.
    topicRequests_.supersede();
    topicRecommendationSubscription_.cancel();
}

void CreationInputController::toggleTopicPanel()
{
    // Opening or closing touches neither the running request nor the topic state, and opening does
    // not look into the cache.
    isTopicPanelOpen_ = !isTopicPanelOpen_;
    notifyListeners();
}

void CreationInputController::closeTopicPanel()
{
    if (!isTopicPanelOpen_)
        return;
    isTopicPanelOpen_ = false;
    notifyListeners();
}

void CreationInputController::setTopicModel(const QString& model)
{
    if (model == topicModel_)
        return;
    topicModel_ = model;
    // Any model other than kDeepModel counts as fast.
    deepThinking_ = model == kDeepModel;
    notifyListeners();
}

void CreationInputController::requestTopicRecommendations(bool deepThinking)
{
    if (!isExtraRequirementsLengthValid()) {
        presentWarningToast(kExtraRequirementsTooLong);
        return;
    }
    // Set here as well because setTopicModel() returns early for an unchanged model. After
    // setDeepThinking(true) with kFastModel still selected, a call with false would otherwise
    // leave the mode deep.
    deepThinking_ = deepThinking;
    setTopicModel(deepThinking ? kDeepModel : kFastModel);
    if (isMissingChoice(virtualHumanId_) || isMissingChoice(domainId_)) {
        setTopicRecommendationState(TopicRecommendationState::failed(kChoiceMissing));
        return;
    }
    // Comes before the loading state, so a late state of the previous request cannot replace it.
    cancelTopicRecommendationStream();
    TopicRecommendationState loading;
    loading.status = TopicRecommendationStatus::loading;
    setTopicRecommendationState(loading);

    try {
        TopicRecommendationRequest request;
        request.virtualHumanId = *virtualHumanId_;
        request.virtualHumanName = virtualHumanName_;
        request.domainId = *domainId_;
        request.domainName = domainName_;
        request.subDomainId = subDomainId_;
        request.subDomainName = subDomainName_;
        request.trackId = trackId_;
        request.trackName = trackName_;
        request.platformId = platformId_;
        request.model = topicModel_;
        if (!extraRequirements_.isEmpty())
            request.additionalRequirements = extraRequirements_.join(QStringLiteral(", "));

        const std::shared_ptr<TopicRecommendationStream> states =
            topicRecommendationService_->recommendTopics(request);
        // Only the latest request's states count. The subscription is a
        // member, so delivery ends with the controller.
        const RequestOrder::Ticket followed = topicRequests_.take();
        TopicRecommendationStream::Listener listener;
        listener.onState = [this, followed](const TopicRecommendationState& state) {
            if (topicRequests_.isLatest(followed))
                setTopicRecommendationState(state);
        };
        listener.onDone = [this, followed] {
            // An empty subscription makes hasTopicRecommendationSubscription() report that nothing
            // is followed any more. Without the ticket check, an older stream's end could drop the
            // newer request's subscription.
            if (topicRequests_.isLatest(followed))
                topicRecommendationSubscription_ = Subscription();
        };
        // Cached topics can arrive during this call, since the stream hands over its kept states
        // before returning.
        Subscription following = states->listen(std::move(listener));
        // A listener told of a kept state may already have moved on.
        if (topicRequests_.isLatest(followed))
            topicRecommendationSubscription_ = std::move(following);
    } catch (const std::exception& e) {
        // Replaces the loading state set above, which would otherwise stay after an exception.
        setTopicRecommendationState(TopicRecommendationState::failed(kRequestFailedPrefix + QString::fromUtf8(e.what())));
    }
}

void CreationInputController::refreshTopicRecommendations(bool deepThinking)
{
    // Checked here too, before the cache entry is removed, so a refused refresh keeps the cached
    // topics.
    if (!isExtraRequirementsLengthValid()) {
        presentWarningToast(kExtraRequirementsTooLong);
        return;
    }
    deepThinking_ = deepThinking;
    // Has to happen before the new request: that one replaces the state with a loading state
    // without a key, and a remaining cache entry would be answered without asking the server.
    if (topicRecommendationState_.requestKey)
        topicRecommendationService_->removeCachedTopicRecommendation(*topicRecommendationState_.requestKey);
    requestTopicRecommendations(deepThinking);
}

void CreationInputController::clearTopicRecommendation()
{
    // A request still running would otherwise bring its states back.
    cancelTopicRecommendationStream();
    if (topicRecommendationState_.requestKey)
        topicRecommendationService_->removeCachedTopicRecommendation(*topicRecommendationState_.requestKey);
    setTopicRecommendationState({});
}

void CreationInputController::applyRecommendedTopic(const RecommendedTopic& topic)
{
    if (topicTextController_)
        topicTextController_->setText(topic.content);
    // Tested separately from the text controller, as each pointer becomes null on its own when its
    // object is destroyed. A field that already has the focus is left alone.
    if (topicFocusNode_ && !topicFocusNode_->hasFocus())
        topicFocusNode_->requestFocus();
}

} // namespace mofan
