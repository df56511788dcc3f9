// A due planned task written by the instant-creation page itself, through
// the real runner, controller and hand-off over the loopback server: the
// page starts from the task, submits its title, streams the article and
// hands it with its finished pictures to the runner, which reports the task
// completed; a run that fails (no call record) reports the task failed with
// the error text and says so.
#include "instant_creation/automatic_creation.h"

#include "scheduled_tasks/views/task_execution_test_env.h"

#include "instant_creation/engine/state/creation_page_state_env.h"
#include "instant_creation/input/state/creation_input_choices.h"
#include "instant_creation/input/state/creation_input_settings.h"
#include "support/console_capture.h"
#include "support/strip_ansi.h"
#include "support/udp_log_listener.h"

#include <gtest/gtest.h>

using namespace mofan;
using namespace mofan::test;

namespace {

const std::string kAutomaticHumansPath = "/api/v1/ai/virtual-humans";

class AutomaticCreationTest : public TaskExecutionTestEnv {
protected:
    void SetUp() override
    {
        TaskExecutionTestEnv::SetUp();
        plugins_.creation = std::make_shared<AutomaticCreationViewMaker>(*registry_);
        const Json persona{{"id", "vh-1"}, {"owner_id", "u-1"}, {"name", "小帆"}, {"title", "科技博主"},
                           {"animation", "assets/images/lottie/ai_virtual_cover.json"}, {"domains", Json::array()}};
        server_.replyJson("GET", kAutomaticHumansPath, ok(Json::array({persona})));
        server_.replyJson("GET", kPagePointsPath, ok(Json{{"power", 100}}));
    }

    void putTask(Json settings)
    {
        Json task = todayTask("t1", "09:00");
        for (auto& [key, value] : settings.items())
            task[key] = value;
        serverTasks_->put(task);
    }

    // Waits, in real time, until the log shows the line.
    bool waitForLog(const QString& part, int timeoutMs = 20000)
    {
        return pumpUntil(
            [&] {
                for (const QString& line : stripAnsi(logs_.lines()))
                    if (line.contains(part))
                        return true;
                return false;
            },
            timeoutMs);
    }
    // Moves the app's clock on in 100 ms steps, the events of each step handled.
    void advanceClock(qint64 ms)
    {
        for (qint64 done = 0; done < ms; done += 100) {
            clock_->advance(std::min<qint64>(100, ms - done));
            for (int i = 0; i < 3; ++i)
                processPendingEvents();
        }
    }
    // Until the page's own submit, 2 s after it chose for the task.
    void runToSubmit()
    {
        ASSERT_TRUE(waitForLog(QStringLiteral(" 延迟2秒后提交")));
        advanceClock(CreationInputChoices::kPlannedSubmitDelayMs);
        ASSERT_TRUE(pumpUntil([&] { return server_.requestCount(kPageCreationPath) == 1; }, 20000));
    }

    // Runs the task up to its creation's request, lets the execution area go
    // (its page closes) and, signed out or not, streams the rest of the article.
    void streamAfterTheAreaWent(bool signsOut)
    {
        putTask(Json{{"virtualHumanId", "vh-1"}, {"shouldPublish", false}});
        reply_ = server_.openStream("POST", kPageCreationPath);
        auto controller = startHost();
        runUntilCreating(controller);
        runToSubmit();
        delete host_;
        if (signsOut)
            signOut();
        const Json creation{{"id", "1201"}, {"original_theme", "标题t1"}, {"output_text", "离开后写完的正文"}};
        reply_->push(pageTextBlock("离开后写完的正文") + "\n\n");
        reply_->push(pageCallRecordBlock() + "\n\n");
        reply_->push("RagCreation:" + creation.dump() + "\n\n");
        reply_->close();
    }

    UdpLogListener logs_;
    std::shared_ptr<ChunkStream> reply_;

    InstantCreationPage* page() const
    {
        return host_ ? host_->findChild<InstantCreationPage*>(QStringLiteral("automaticCreationPage")) : nullptr;
    }
};

} // namespace

TEST_F(AutomaticCreationTest, TheTaskSettingsBecomeThePagesPresets)
{
    ScheduledTask task;
    task.id = QStringLiteral("t9");
    task.title = QStringLiteral("标题");
    task.virtualHumanId = QStringLiteral("vh-2");
    task.creationConfigs = Json{{"model", "DeepSeek-V3"}};
    task.creationCategories = Json{{"style", "分类"}};
    task.webSearchEnabled = true;
    task.imageGenerationSettings = Json{{"image_generation_mode", "main_image"}};
    task.domainId = QStringLiteral("d1");
    task.trackId = QStringLiteral("t2");
    task.memoryPrompt = QStringLiteral("记忆");
    const InstantCreationPageInputs inputs = automaticCreationInputs(task, {});
    EXPECT_EQ(inputs.initialTopic, "标题");
    EXPECT_TRUE(inputs.isAutomaticMode);
    EXPECT_TRUE(inputs.hideSidePanel);
    EXPECT_EQ(inputs.presetVirtualHumanId, "vh-2");
    EXPECT_EQ(inputs.presets.options, Nullable<Json>(Json{{"model", "DeepSeek-V3"}}));
    EXPECT_EQ(inputs.presets.webSearch, Nullable<bool>(true));
    EXPECT_EQ(inputs.presets.imageGeneration, Nullable<bool>(false));
    EXPECT_EQ(inputs.presets.imageSettings, Nullable<Json>(Json{{"image_generation_mode", "main_image"}}));
    EXPECT_EQ(inputs.presets.domainId, "d1");
    EXPECT_EQ(inputs.presets.subDomainId, "");
    EXPECT_EQ(inputs.presets.trackId, "t2");
    EXPECT_EQ(inputs.presets.templateId, "");
}

TEST_F(AutomaticCreationTest, ADueTaskIsWrittenByThePageAndReportedCompletedWithItsPictures)
{
    putTask(Json{{"virtualHumanId", "vh-1"}, {"webSearchEnabled", true}, {"imageGenerationEnabled", true},
                 {"creationConfigs", Json{{"model", "DeepSeek-V3"}}}, {"shouldPublish", false}});
    const std::string article = "开头\n[type:image,id:a1,prompt:猫]\n结尾";
    const Json events = Json::array({pageTextChunkEventJson(article)});
    const Json creation{{"id", "1200"},
                        {"original_theme", "标题t1"},
                        {"output_text", article},
                        {"enable_image_generation", true},
                        {"call_record", pageCallRecordJson(events)},
                        {"generation_images",
                         Json::array({Json{{"id", "g1"}, {"image_id", "a1"}, {"prompt", "猫"}, {"status", "processing"}}})}};
    server_.replyJson("POST", kPageDetailPath, ok(creation));
    server_.replyJson("POST", kPageImageStatusPath,
                      ok(Json{{"status_list", Json::array({Json{{"image_id", "a1"}, {"status", "success"},
                                                                {"image_url", "u1/a1.png"}}})}}));
    std::vector<std::string> chunks;
    for (const std::string& block : {pageTextBlock(article), pageCallRecordBlock(), "RagCreation:" + creation.dump()})
        chunks.push_back(block + "\n\n");
    server_.streamChunks("POST", kPageCreationPath, chunks, "text/event-stream", std::chrono::milliseconds(1));

    auto controller = startHost();
    ConsoleCapture console;
    runUntilCreating(controller);
    runToSubmit();
    // The stored creation, then the picture poll 3 s later. The poll's timer starts once the
    // page has waited for the stored creation, a few turns after the record shows: moving the
    // clock before the poll's line is printed would pass before the timer is there.
    ASSERT_TRUE(pumpUntil([&] { return page() && page()->state()->record().hasValue(); }, 20000));
    ASSERT_TRUE(pumpUntil(
        [&] {
            for (const auto& line : console.lines())
                if (line.text.startsWith(QStringLiteral("检测到有图片正在生成，开始轮询")))
                    return true;
            return false;
        },
        20000));
    advanceClock(3000);
    ASSERT_TRUE(pumpUntil([&] { return server_.requestCount(kPageImageStatusPath) >= 1; }, 20000));
    ASSERT_TRUE(pumpUntil([&] { return serverTasks_->statusOf("t1") == "completed"; }, 20000))
        << serverTasks_->statusOf("t1");

    // The page sent the task's title with the task's settings.
    ASSERT_EQ(server_.requestCount(kPageCreationPath), 1u);
    const Json sent = server_.requestsTo(kPageCreationPath).front().json();
    EXPECT_EQ(sent.value("q", Json()), "标题t1");
    EXPECT_EQ(sent.value("creation_mode", Json()), "pro");
    EXPECT_EQ(sent.value("role_id", Json()), "vh-1");
    EXPECT_EQ(sent.value("model", Json()), "DeepSeek-V3");
    EXPECT_EQ(server_.requestCount(CreationInputSettings::kConfigPath.toStdString()), 0u);

    const Json result = statusBodiesOf("t1").back().at("executionResult");
    EXPECT_EQ(result.value("status", Json()), "success");
    EXPECT_TRUE(QString::fromStdString(result.value("content", "")).startsWith(QStringLiteral("开头")));
    bool handedPictures = false;
    for (const auto& line : console.lines())
        handedPictures = handedPictures || (line.text.startsWith(QStringLiteral("onExecuteSuccess: "))
                                            && line.text.endsWith(QStringLiteral(", [u1/a1.png]")));
    EXPECT_TRUE(handedPictures);
    EXPECT_TRUE(failures_.isEmpty());
}

TEST_F(AutomaticCreationTest, ARunWithoutACallRecordFailsItsTaskWithTheErrorText)
{
    putTask(Json{{"virtualHumanId", "vh-1"}, {"shouldPublish", false}});
    std::vector<std::string> chunks;
    for (const std::string& block : {std::string("Err:服务繁忙"), pageTextBlock("正文")})
        chunks.push_back(block + "\n\n");
    server_.streamChunks("POST", kPageCreationPath, chunks, "text/event-stream", std::chrono::milliseconds(1));

    auto controller = startHost();
    runUntilCreating(controller);
    runToSubmit();
    // No clock moves from here: the message shows for 3 s of it.
    ASSERT_TRUE(pumpUntil(
        [&] {
            return serverTasks_->statusOf("t1") == "failed"
                   && controller->runnerMessage() == std::optional<QString>(QStringLiteral("任务执行失败: 服务繁忙"));
        },
        20000))
        << serverTasks_->statusOf("t1");
    EXPECT_EQ(statusBodiesOf("t1").back(), statusBody("failed", Json{{"错误信息", "服务繁忙"}}));
    EXPECT_EQ(failures_, QStringList{"t1: 服务繁忙"});
}

// The runner's detail area goes (its list came back empty, the frame was
// rebuilt) while the article streams; the stream ends afterwards.
TEST_F(AutomaticCreationTest, ARunWhoseAreaWentStillReportsItsTaskCompleted)
{
    ConsoleCapture console;
    streamAfterTheAreaWent(false);
    ASSERT_TRUE(pumpUntil([&] { return serverTasks_->statusOf("t1") == "completed"; }, 20000))
        << serverTasks_->statusOf("t1");
    const Json result = statusBodiesOf("t1").back().at("executionResult");
    EXPECT_EQ(result.value("status", Json()), "success");
    EXPECT_EQ(result.value("content", Json()), "离开后写完的正文");
    EXPECT_FALSE(reply_->writeFailed()) << "the reply was read to its end";
}

TEST_F(AutomaticCreationTest, ARunWhoseUserSignedOutMeanwhileReportsNothing)
{
    ConsoleCapture console;
    streamAfterTheAreaWent(true);
    ASSERT_TRUE(pumpUntil(
        [&] {
            for (const auto& line : console.lines())
                if (line.text == QStringLiteral("登录已变化，不再上报任务完成: t1"))
                    return true;
            return false;
        },
        20000));
    EXPECT_EQ(statusBodiesOf("t1"), (std::vector<Json>{statusBody("inProgress")}));
    EXPECT_EQ(serverTasks_->statusOf("t1"), "inProgress");
}
