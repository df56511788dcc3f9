// Renders the creation input card to PNG files in light and dark mode for a
// person to look at (MOFAN_SCREENSHOT_DIR, default "screenshots" under the
// working folder): its badges and estimate with the hint bubble, the image
// settings popup over it, and the topic assistant open beneath it.
#include "instant_creation/input/views/creation_input_panel_env.h"

#include "instant_creation/topics/topic_recommendation_test_env.h"

#include "core/state/run_detached.h"
#include "support/mode_screenshot.h"

using namespace mofan;
using namespace mofan::test;

namespace {

class CreationInputPanelScreenshots : public CreationInputPanelEnv, public testing::WithParamInterface<Brightness> {
protected:
    // Memory on with five segments, web search on, three pictures, an estimate.
    void openBusyCard()
    {
        CreationInputPanelInputs in = inputs();
        in.webSearchEnabled = true;
        in.estimatedPoints = 3;
        in.hasTopicText = true;
        in.imageSettings = ImageSettingsValues{true, QStringLiteral("custom_count"), 3, false, ImageEngine::volcEngine,
                                               QStringLiteral("volc_4_3")};
        topicText_->setText(QStringLiteral("秋天的第一杯奶茶：一座城市的温柔仪式"));
        openPanel(in, 860, GetParam());
        settle();
        runDetached(panel_->openMemorySelection());
        chooseMemory(memoryDialog(), {QStringLiteral("d1"), QStringLiteral("d2")});
        settle();
    }

    void save(const QString& name)
    {
        settle();
        EXPECT_TRUE(saveModeScreenshot(window_.get(), name, GetParam()));
    }
};

} // namespace

TEST_P(CreationInputPanelScreenshots, CardWithBadgesAndTheHint)
{
    openBusyCard();
    ASSERT_NE(panel_->hintBubble(), nullptr);
    EXPECT_EQ(panel_->memoryChip()->badge(), "5段");
    save("creation-input-card");
}

TEST_P(CreationInputPanelScreenshots, EmptyCardWithoutMemory)
{
    openPanel(inputs(inputPanelHuman("vh-2", false)), 860, GetParam());
    clock_->advance(CreationInputPanel::kHintShownMs);
    settle();
    save("creation-input-card-empty");
}

TEST_P(CreationInputPanelScreenshots, ImageSettingsPopup)
{
    openBusyCard();
    click(panel_->imageChip());
    clock_->advance(ImageGenerationSettingsDialog::kOpeningMs);
    save("creation-input-image-popup");
}

TEST_P(CreationInputPanelScreenshots, AssistantOpen)
{
    controller_->setVirtualHuman(QStringLiteral("vh-1"), QStringLiteral("小帆"));
    controller_->setDomain(QStringLiteral("d1"), QStringLiteral("科技"));
    controller_->setPlatform(QStringLiteral("知乎"));
    openBusyCard();
    clock_->advance(CreationInputPanel::kHintShownMs);
    click(panel_->avatar());
    TopicRecommendationState state;
    state.status = TopicRecommendationStatus::completed;
    state.topics = {recommendedTopic("秋日露营装备清单", "从帐篷到炉具，一次备齐"),
                    recommendedTopic("城市周边露营地推荐"), recommendedTopic("第一次露营要注意的十件事")};
    state.requestKey = QStringLiteral("vh-1:d1::知乎");
    controller_->setTopicRecommendationState(state);
    save("creation-input-assistant");
}

INSTANTIATE_TEST_SUITE_P(Modes, CreationInputPanelScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });
