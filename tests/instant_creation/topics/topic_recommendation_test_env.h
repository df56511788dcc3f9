/*
 * Writes the server-sent events of one fixed workflow run and collects what a recommendation
 * stream makes of them. The started, chunk and finished builders go through topicDataBlock and
 * carry the same task and run ids, so a test can join them, in that order, into a single reply
 * body. The fixture signs a user in and swaps in a recording toast presenter before the test body
 * runs. RecordedTopicStates then listens to a stream and keeps its states for comparison at the
 * end.
 */
#pragma once
// What the topic recommendation tests share: the loopback server as the API
// with a signed-in user, the reply blocks of a topic workflow, and a
// recorder of the states a request gives.
#include "instant_creation/topics/services/topic_recommendation_service.h"
#include "instant_creation/topics/services/topic_recommendation_stream.h"

#include "records/json.h"
#include "support/api_env.h"
#include "support/recording_toast_presenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mofan::test {

inline const std::string kTopicWorkflowPath = TopicRecommendationService::kWorkflowPath.toStdString();
// Only the opening: the details element stays unclosed, so a test that wants finished thinking
// adds the text and the closing tag itself.
inline const QString kTopicThinkingOpen = QStringLiteral("<details><summary>Thinking...</summary>");

inline std::string topicDataBlock(const Json& event)
{
    // The empty line ends the event; with a single newline the next block would still belong to
    // this one.
    return "data: " + event.dump() + "\n\n";
}

inline std::string topicStartedBlock()
{
    return topicDataBlock(Json{{"event", "workflow_started"},
                               {"task_id", "t1"},
                               {"workflow_run_id", "r1"},
                               {"data", {{"id", "r1"}, {"workflow_id", "w1"}, {"sequence_number", 1},
                                         {"created_at", 1700000000}}}});
}

inline std::string topicChunkBlock(const QString& text)
{
    // toStdString gives UTF-8, which is what JSON text needs for Chinese topics.
    return topicDataBlock(Json{{"event", "text_chunk"},
                               {"task_id", "t1"},
                               {"workflow_run_id", "r1"},
                               {"data", {{"text", text.toStdString()}}}});
}

inline std::string topicFinishedBlock()
{
    // The run ends five seconds after the created_at that the started block also gives.
    return topicDataBlock(Json{{"event", "workflow_finished"},
                               {"task_id", "t1"},
                               {"workflow_run_id", "r1"},
                               {"data", {{"id", "r1"}, {"workflow_id", "w1"}, {"status", "succeeded"},
                                         {"created_at", 1700000000}, {"finished_at", 1700000005}}}});
}

inline RecommendedTopic recommendedTopic(const QString& content, const QString& description = {})
{
    // An empty description leaves the field as it was initialised instead of assigning an empty
    // string to it.
    RecommendedTopic topic{content, {}};
    if (!description.isEmpty())
        topic.description = description;
    return topic;
}

// Every state a stream delivers, and whether it ended.
struct RecordedTopicStates {
    std::vector<TopicRecommendationState> states;
    bool done = false;
    // Declared last, so it is destroyed first, while the states and the flag its callbacks write
    // to still exist.
    Subscription subscription;

    // The callbacks hold this recorder's address, so it must not be copied or moved once it
    // follows a stream. Following a second stream adds to the states already kept and does not
    // reset done.
    void follow(const std::shared_ptr<TopicRecommendationStream>& stream)
    {
        TopicRecommendationStream::Listener listener;
        listener.onState = [this](const TopicRecommendationState& state) { states.push_back(state); };
        listener.onDone = [this] { done = true; };
        subscription = stream->listen(std::move(listener));
    }

    // Keeps the order of arrival and any repeats, so one comparison checks the whole sequence.
    std::vector<TopicRecommendationStatus> statuses() const
    {
        std::vector<TopicRecommendationStatus> out;
        for (const auto& state : states)
            out.push_back(state.status);
        return out;
    }
};

class TopicRecommendationTestEnv : public ::testing::Test, protected ApiEnv {
protected:
    static constexpr char kTopicToken[] = "topic-token";

    void SetUp() override
    {
        signIn(Json{{"uuid", "u-1"}, {"username", "作者"}, {"token", kTopicToken}});
        (*registry_).registerSingleton<ToastPresenter>(toasts_);
    }

    // The registry gets this same object, so a test reads here the toasts that the code under test
    // has shown.
    std::shared_ptr<RecordingToastPresenter> toasts_ = std::make_shared<RecordingToastPresenter>();
};

} // namespace mofan::test
