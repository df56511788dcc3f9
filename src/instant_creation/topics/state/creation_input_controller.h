#pragma once
// What the user has chosen on the instant-creation input: the virtual human,
// the domain, sub-domain and track of the creation taxonomy and the target
// platform, the extra requirements of a topic request, the topic field, and
// the topic assistant's state. The input page and its card write the
// choices; the topic assistant reads them, listens, and writes its state.
//
// One controller for the whole process: the choices and the assistant's
// state survive closing the page, sign-outs and every rebuild of the service
// registry. Listeners are told synchronously after every change.
#include "instant_creation/topics/models/topic_recommendation_state.h"

#include "core/state/request_order.h"
#include "records/broadcast.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <variant>

namespace mofan {

class FocusNode;
class ServiceRegistry;
class TextController;
class TopicRecommendationService;

class CreationInputController {
public:
    static inline const QString kFastModel = QStringLiteral("DeepSeek-V3");
    static inline const QString kDeepModel = QStringLiteral("DeepSeek-R1");
    static constexpr qsizetype kExtraRequirementsMaxLength = 500;
    static inline const QString kExtraRequirementsTooLong =
        QStringLiteral("更多要求总长度不能超过500字符，请删减后再试");
    static inline const QString kChoiceMissing = QStringLiteral("请至少选择一个创作领域");
    static inline const QString kRequestFailedPrefix = QStringLiteral("获取推荐话题失败: ");

    // The process-wide controller, made on first use with the process-wide
    // topic service.
    static std::shared_ptr<CreationInputController> instance();

    explicit CreationInputController(std::shared_ptr<TopicRecommendationService> topicRecommendationService);
    ~CreationInputController();
    CreationInputController(const CreationInputController&) = delete;
    CreationInputController& operator=(const CreationInputController&) = delete;

    [[nodiscard]] Subscription listen(std::function<void()> listener);

    const std::shared_ptr<TopicRecommendationService>& topicRecommendationService() const
    {
        return topicRecommendationService_;
    }

    // The topic field of the open input page. Held weakly: once the page has
    // gone both read as null.
    void attachTopicInput(TextController* textController, FocusNode* focusNode);
    // Out of line: reading a QPointer needs the full type.
    TextController* topicTextController() const;
    FocusNode* topicFocusNode() const;

    // Each stores the id and name when the id differs from the stored one
    // and then refreshes the topic state for the new choices; an equal id
    // changes nothing (not even the name) and tells nobody. Absent clears.
    void setVirtualHuman(const Nullable<QString>& id, const Nullable<QString>& name);
    void setDomain(const Nullable<QString>& id, const Nullable<QString>& name);
    void setSubDomain(const Nullable<QString>& id, const Nullable<QString>& name);
    void setTrack(const Nullable<QString>& id, const Nullable<QString>& name);
    void setPlatform(const Nullable<QString>& platformId);

    const Nullable<QString>& virtualHumanId() const { return virtualHumanId_; }
    const Nullable<QString>& virtualHumanName() const { return virtualHumanName_; }
    const Nullable<QString>& domainId() const { return domainId_; }
    const Nullable<QString>& domainName() const { return domainName_; }
    const Nullable<QString>& subDomainId() const { return subDomainId_; }
    const Nullable<QString>& subDomainName() const { return subDomainName_; }
    const Nullable<QString>& trackId() const { return trackId_; }
    const Nullable<QString>& trackName() const { return trackName_; }
    const Nullable<QString>& platformId() const { return platformId_; }

    const QStringList& extraRequirements() const { return extraRequirements_; }
    void setExtraRequirements(const QStringList& requirements);
    // Appends a text that is not empty and not listed yet; tells nobody
    // otherwise.
    void addExtraRequirement(const QString& requirement);
    void removeExtraRequirement(qsizetype index);
    // The characters of all extra requirements together.
    qsizetype extraRequirementsLength() const;
    // At most 500 characters together.
    bool isExtraRequirementsLengthValid() const;

    const TopicRecommendationState& topicRecommendationState() const { return topicRecommendationState_; }
    void setTopicRecommendationState(const TopicRecommendationState& state);
    // While the request waits for its reply; not while the reply streams.
    bool isTopicRecommendationLoading() const;
    // Whether a request's states are being followed.
    bool hasTopicRecommendationSubscription() const { return topicRecommendationSubscription_.active(); }
    // Stops following the running request; the request itself goes on and
    // still fills its cache entry.
    void cancelTopicRecommendationStream();

    bool isTopicPanelOpen() const { return isTopicPanelOpen_; }
    void toggleTopicPanel();
    void closeTopicPanel();

    const QString& topicModel() const { return topicModel_; }
    // A new model also sets the speed mode (deep for "DeepSeek-R1").
    void setTopicModel(const QString& model);

    // The speed mode the assistant's request buttons start with, off (fast)
    // at start; a tap on a speed chip sets it, and no listener is told.
    bool isDeepThinking() const { return deepThinking_; }
    void setDeepThinking(bool deep) { deepThinking_ = deep; }

    // Asks for topics for the current choices. Too long extra requirements
    // are refused with a warning and change nothing; without a virtual human
    // or a domain the state is an error. Otherwise the state follows the
    // request: from the cache at once, or loading and then the reply.
    void requestTopicRecommendations(bool deepThinking);
    // The same after dropping the cache entry of the current request.
    void refreshTopicRecommendations(bool deepThinking);
    // Drops the cache entry of the current request and returns to the
    // initial state; a request still running is no longer followed.
    void clearTopicRecommendation();

    // Puts the topic's title into the topic field, the caret at its end, and
    // gives the field the focus. Nothing once the page has gone.
    void applyRecommendedTopic(const RecommendedTopic& topic);

private:
    // With the assistant open and idle: the cached topics of the new choices,
    // or the initial state; then tells the listeners in any case.
    void refreshTopicStateForChoices();
    void notifyListeners();

    std::shared_ptr<TopicRecommendationService> topicRecommendationService_;
    QPointer<TextController> topicTextController_;
    QPointer<FocusNode> topicFocusNode_;
    Nullable<QString> virtualHumanId_;
    Nullable<QString> virtualHumanName_;
    Nullable<QString> domainId_;
    Nullable<QString> domainName_;
    Nullable<QString> subDomainId_;
    Nullable<QString> subDomainName_;
    Nullable<QString> trackId_;
    Nullable<QString> trackName_;
    Nullable<QString> platformId_;
    QStringList extraRequirements_;
    Subscription topicRecommendationSubscription_;
    RequestOrder topicRequests_; // only the latest request's states count
    bool isTopicPanelOpen_ = false;
    TopicRecommendationState topicRecommendationState_;
    QString topicModel_ = kFastModel;
    bool deepThinking_ = false;
    Broadcast<std::monostate> listeners_;
};

// Puts the process-wide controller (and the topic service it uses) into the
// registry when it holds none yet; the page wiring calls it before taking
// the controller, so a rebuilt registry gets the same controller back.
void registerCreationInputController(ServiceRegistry& registry);

} // namespace mofan
