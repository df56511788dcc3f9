// Renders the topic assistant in each status (configuration, waiting,
// streaming with reasoning and topics, result, error) to PNG files in light
// and dark mode for a person to look at (MOFAN_SCREENSHOT_DIR, default
// "screenshots" under the working folder).
#include "instant_creation/topic_assistant/topic_assistant_env.h"

#include "support/mode_screenshot.h"

using namespace mofan;
using namespace mofan::test;

namespace {

// Puts the assistant panel into one fixed status and saves it as an image, with no request sent.
// SetUp makes the choices, adds one requirement and opens the assistant in the brightness of the
// test parameter. After that a test hands a ready-made state to the controller through show() and
// writes the picture through save(). Only the saving is checked; how the picture looks is left to
// the viewer.
class TopicAssistantScreenshots : public TopicAssistantEnv, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        TopicAssistantEnv::SetUp();
        chooseEverything();
        controller_->addExtraRequirement(QStringLiteral("口语化"));
        openAssistant(440, GetParam());
    }

    void show(TopicRecommendationStatus status, QList<RecommendedTopic> topics = {},
              Nullable<QString> thinking = {}, Nullable<QString> error = {})
    {
        TopicRecommendationState state;
        state.status = status;
        state.topics = std::move(topics);
        state.thinkingText = std::move(thinking);
        if (error)
            state.error = TopicRecommendationError{TopicRecommendationError::kUnknownCode, *error};
        // Shaped like a key with all five choices present, joined by colons.
        state.requestKey = QStringLiteral("vh-1:d1:s1:t1:知乎");
        controller_->setTopicRecommendationState(state);
        settle();
    }

    void save(const QString& name)
    {
        // The configuration test saves without calling show(), so the panel has to settle here
        // too.
        settle();
        EXPECT_TRUE(saveModeScreenshot(panel_->parentWidget(), name, GetParam()));
    }

    static QList<RecommendedTopic> someTopics()
    {
        // Titles with and without a description alternate, so both forms appear, even in the first
        // two that the streaming picture uses.
        return {recommendedTopic("上手一周：这台手机的续航让我意外", "从日常通勤到出差的真实续航记录"),
                recommendedTopic("千元机拍照横评，谁才是夜景之王"),
                recommendedTopic("折叠屏值不值得买？用了半年后我的答案",
                                 "铰链、折痕与应用适配，一次说清楚所有顾虑，给犹豫的你一个参考"),
                recommendedTopic("新手选购耳机的五个误区")};
    }
};

} // namespace

TEST_P(TopicAssistantScreenshots, Configuration)
{
    save("topic-assistant-configuration");
}

TEST_P(TopicAssistantScreenshots, Waiting)
{
    show(TopicRecommendationStatus::loading);
    save("topic-assistant-loading");
}

TEST_P(TopicAssistantScreenshots, Streaming)
{
    show(TopicRecommendationStatus::streaming, someTopics().mid(0, 2),
         QStringLiteral("读者多为想换手机的上班族，关心续航、拍照与价格。先从真实体验切入，再给出对比与选购建议。"));
    save("topic-assistant-streaming");
}

TEST_P(TopicAssistantScreenshots, Result)
{
    show(TopicRecommendationStatus::completed, someTopics(), QStringLiteral("读者多为想换手机的上班族。"));
    save("topic-assistant-result");
}

TEST_P(TopicAssistantScreenshots, Error)
{
    show(TopicRecommendationStatus::error, {}, {}, QStringLiteral("获取话题推荐失败: Connection refused"));
    save("topic-assistant-error");
}

// The lambda gives the name ending, as in Modes/TopicAssistantScreenshots.Result/dark; endings
// must differ between parameters.
INSTANTIATE_TEST_SUITE_P(Modes, TopicAssistantScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });
