// Renders the AI assistant block's views for a person to look at, light and
// dark: a run streaming with its reasoning, a result with reasoning and cost,
// and a failed run; the block waiting for input in its three scenarios, with
// a tag, and with the style submenu open.
#include "ai_editing/assistant/ai_assistant_block_view.h"
#include "ai_editing/assistant/ai_node_service_registry.h"
#include "ai_editing/assistant/ai_processing_view.h"
#include "ai_editing/assistant/ai_result_view.h"
#include "ai_editing/assistant/ai_views_fixture.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/kit_test_util.h"
#include "support/screenshots.h"

#include <QDir>
#include <QTest>
#include <QVBoxLayout>

using namespace mofan;

namespace {

// Only the opening of the reasoning section. The texts appended to it must bring the closing
// </details> themselves, and what follows that is the answer proper.
const std::string kShotThinking = R"(<details><summary>Thinking...</summary>)";

// Each test runs once per Brightness, and the mode ends up in the file name, so the light and dark
// pictures do not overwrite each other.
class AiViewScreenshots : public test::AiBlockViewTest, public testing::WithParamInterface<Brightness> {
public:
    QString mode() const { return GetParam() == Brightness::dark ? "dark" : "light"; }
    // Takes a member function, not a finished view, because the view is built with the themed
    // frame as its parent. That function also calls open(), so the document exists before the view
    // reads its block. The view and the layout belong to the frame and go with it on return.
    void shoot(const QString& name, QWidget* (AiViewScreenshots::*make)(QWidget*), QSize size)
    {
        ThemedFrame frame;
        frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        frame.resize(size);
        auto* layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addWidget((this->*make)(&frame));
        // Takes up the spare height, so the view above it is not stretched to fill the frame.
        layout->addStretch(1);
        test::showActive(&frame);
        settle();
        // The fake clock stands still unless moved, so whatever the view times with it would be
        // caught halfway. The event pass after it lets the last repaint happen before the grab.
        clock->advance(400);
        QApplication::processEvents();
        // save() returns false when the file cannot be written, which fails the test. A name looks
        // like "ai-result-failed-dark.png".
        EXPECT_TRUE(frame.grab().toImage().save(QDir(test::screenshotDir()).filePath(name + "-" + mode() + ".png")));
    }

    // The block waiting for input, after "Hello world" unless the document
    // is empty; `style` opens the style submenu.
    void shootBlock(const QString& name, const std::string& attributes, const std::string& scenario, bool style = false)
    {
        // The comma is added only when there are attributes; otherwise the data object would end
        // in a stray comma and not parse.
        const std::string block = R"({"type":"ai_assistant","data":{"nodeScenario":")" + scenario + "\""
            + (attributes.empty() ? "" : "," + attributes) + "}}";
        editor = std::make_shared<EditorState>(test::documentWith(
            scenario == "emptyDocument" ? block : test::paragraphJson("Hello world") + "," + block));
        ThemedFrame frame;
        frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        frame.resize(680, 620);
        auto* layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(24, 24, 24, 24);
        // this-> is needed: the local string named block hides the method of that name.
        auto* view = new AiAssistantBlockView(this->block(), *editor, registry, &frame);
        layout->addWidget(view);
        layout->addStretch(1);
        test::showActive(&frame);
        settle();
        // The anchor can be clicked only once the view is shown and laid out, hence after
        // settle(). The second settle() lets the submenu open before the picture is taken.
        if (style) {
            QTest::mouseClick(view->anchorOf(AIOperationType::switchStyle), Qt::LeftButton);
            settle();
        }
        clock->advance(400);
        QApplication::processEvents();
        EXPECT_TRUE(frame.grab().toImage().save(QDir(test::screenshotDir()).filePath(name + "-" + mode() + ".png")));
    }

    // The factory hands out the fixture's own service. The base class is constructed first, so
    // that service exists by the time the registry can ask for it.
    std::shared_ptr<AiNodeServiceRegistry> registry =
        std::make_shared<AiNodeServiceRegistry>([this] { return service; });

    QWidget* streamingView(QWidget* parent)
    {
        // Inside raw strings \n stays a backslash and an n, which the JSON parser then turns into
        // a line break. A real line break there would make the JSON invalid.
        open(R"("title":"AI改文","operationType":"contentPolish","inputText":"让语气更正式","isProcessing":true,)"
                  R"("resultText":")"
                  + kShotThinking
                  + R"(先看原文的语气：口语化，句子短。\n需要换成书面表达，保留原意。</details>\n\n尊敬的各位读者：\n\n本次更新带来了三项改进，)"
                    R"(分别涉及发布流程、数据统计与编辑体验。")");
        return new AiProcessingView(block(), {editor, service, [] {}}, parent);
    }

    QWidget* resultView(QWidget* parent)
    {
        open(R"("title":"AI改文","operationType":"summarize","isProcessing":false,"isCompleted":true,"hasError":false,)"
                  R"("validGenerateChars":286,"finalDeductionPower":2.5,"resultText":")"
                  + kShotThinking
                  + R"(文章讲了三件事，先列要点再合成一段。</details>\n\n本文介绍了新版本在发布流程、数据统计和编辑体验上的改进，)"
                    R"(并说明了升级方式与注意事项。")");
        return new AiResultView(block(), {editor, service, {}, {}, {}}, parent);
    }

    QWidget* failedView(QWidget* parent)
    {
        // The scenario is passed as open()'s second argument, because open() writes nodeScenario
        // itself and would otherwise use "selectedText".
        open(R"("title":"AI改文","operationType":"translate","inputText":"","isProcessing":false,"isCompleted":true,)"
                  R"("hasError":true,"errorMessage":"处理请求失败: 网络连接超时","resultText":"")",
                  "documentWithoutSelection");
        return new AiResultView(block(), {editor, service, {}, {}, {}}, parent);
    }
};

} // namespace

TEST_P(AiViewScreenshots, StreamingWithReasoning)
{
    shoot("ai-processing-reasoning", &AiViewScreenshots::streamingView, {680, 360});
}

TEST_P(AiViewScreenshots, ResultWithReasoningAndCost)
{
    shoot("ai-result-reasoning-cost", &AiViewScreenshots::resultView, {680, 420});
}

TEST_P(AiViewScreenshots, FailedRun)
{
    shoot("ai-result-failed", &AiViewScreenshots::failedView, {680, 300});
}

TEST_P(AiViewScreenshots, InputInAnEmptyDocument)
{
    shootBlock("ai-input-empty-document", "", "emptyDocument");
}

TEST_P(AiViewScreenshots, InputInAPage)
{
    shootBlock("ai-input-page", "", "documentWithoutSelection");
}

TEST_P(AiViewScreenshots, InputForASelection)
{
    shootBlock("ai-input-selection", R"("selectedText":"原来的句子")", "selectedText");
}

TEST_P(AiViewScreenshots, InputWithATag)
{
    shootBlock("ai-input-tag", R"("title":"写文章","operationType":"writeArticle","promptPrefix":"写文章")",
               "emptyDocument");
}

TEST_P(AiViewScreenshots, InputWithTheStyleSubmenuOpen)
{
    shootBlock("ai-input-style-submenu", R"("selectedText":"原来的句子")", "selectedText", true);
}

// The instances are numbered in this order: a name ending in /0 is the light run, one ending in /1
// the dark run.
INSTANTIATE_TEST_SUITE_P(Modes, AiViewScreenshots, testing::Values(Brightness::light, Brightness::dark));
