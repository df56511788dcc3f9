// Renders, for a person to look at in light and dark mode (MOFAN_SCREENSHOT_DIR,
// default "screenshots" under the working folder), the runner panel while a
// planned task's article streams into the instant-creation page it embeds:
// first the input the task filled in, then the article being written.
#include "instant_creation/automatic_creation.h"

#include "scheduled_tasks/views/runner_views_test_env.h"

#include "article_templates/templates_test_env.h"
#include "instant_creation/engine/state/creation_page_state_env.h"
#include "instant_creation/input/views/creation_input_page.h"
#include "scheduled_tasks/views/task_runner_panel.h"
#include "support/screenshots.h"

#include <QDir>

using namespace mofan;
using namespace mofan::test;

namespace {

// Takes two pictures per brightness of a planned task running inside the runner panel. SetUp gives
// the server one persona with its domain tree, empty template lists and an open creation stream.
// The test then starts the task, waits until the embedded page has filled in its input, saves a
// picture, pushes article text into the stream and saves another. Two kinds of time are kept
// apart: server replies are waited for in real time, while animations and planned delays move only
// with the fake clock.
class AutomaticCreationScreenshots : public RunnerViewsTestEnv, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        RunnerViewsTestEnv::SetUp();
        frame_->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        frame_->resize(1280, 860);
        // Built from the inside out: track "t1" sits in sub-domain "s1", that in domain "d1", and
        // that in persona "vh1". The test's task names these same four ids, so the page can find
        // its choices.
        const Json track{{"id", "t1"}, {"sub_domain_id", "s1"}, {"name", "城市漫步"}, {"description", ""}};
        const Json subDomain{{"id", "s1"}, {"domain_id", "d1"}, {"name", "旅行"}, {"description", ""},
                             {"tracks", Json::array({track})}};
        const Json domain{{"id", "d1"}, {"name", "生活"}, {"description", ""}, {"sub_domains", Json::array({subDomain})}};
        const Json persona{{"id", "vh1"}, {"owner_id", "u-1"}, {"name", "小墨"}, {"title", "生活博主"},
                           {"hint_text", "和小墨聊聊想写什么"},
                           {"animation", "assets/images/lottie/ai_virtual_cover.json"},
                           {"domains", Json::array({domain})}};
        server_.replyJson("GET", "/api/v1/ai/virtual-humans", ok(Json::array({persona})));
        server_.replyJson("GET", kPagePointsPath, ok(Json{{"power", 100}}));
        const auto emptyPage = [](const RecordedRequest&) {
            return Reply::json(ok(Json{{"total", 0}, {"templates", Json::array()}}));
        };
        server_.handle("GET", kSystemTemplatesPath, emptyPage);
        server_.handle("GET", kUserTemplatesPath, emptyPage);
        stream_ = server_.openStream("POST", kPageCreationPath);
    }
    void TearDown() override
    {
        // Ends the open reply before the base class takes down the environment it belongs to.
        stream_->close();
        RunnerViewsTestEnv::TearDown();
    }
    QString mode() const { return GetParam() == Brightness::dark ? "dark" : "light"; }
    void save(const QString& name)
    {
        // Handles posted layout and update events first, so the picture shows the current state.
        // The mode in the file name keeps the light and dark runs from overwriting each other.
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(frame_->grab().toImage().save(QDir(screenshotDir()).filePath(name + "-" + mode() + ".png")));
    }
    // The app's clock on in frames until `done`.
    bool runClockUntil(const std::function<bool()>& done, qint64 ms = 20000)
    {
        // Checks before each step of 50 ms, and both ends count: with `ms` = 1000 there are 21
        // rounds, so the clock moves 1050 ms if `done` never holds.
        for (qint64 spent = 0; spent <= ms; spent += 50) {
            // Several rounds, because handling one event can post others that `done` depends on.
            for (int i = 0; i < 4; ++i)
                processPendingEvents();
            if (done())
                return true;
            clock_->advance(50);
        }
        // The last step comes after the last check in the loop, so the condition is looked at once
        // more.
        return done();
    }

    std::shared_ptr<ChunkStream> stream_;
};

TEST_P(AutomaticCreationScreenshots, ThePageInsideTheRunnerPanel)
{
    Json task = todayTask("t1", "09:00");
    task["title"] = "春日里的城市慢生活：十个适合周末散步的地方";
    task["virtualHumanId"] = "vh1";
    task["webSearchEnabled"] = true;
    task["domainId"] = "d1";
    task["subDomainId"] = "s1";
    task["trackId"] = "t1";
    serverTasks_->put(task);
    auto controller = startController();

    TaskRunnerPanelSources sources;
    sources.virtualHumans = [](auto loaded) {
        // The list is handed over at once, inside the call, so the panel needs no waiting for it.
        loaded({{"vh1", "小墨", "生活博主", ""}});
        return Subscription();
    };
    sources.accounts = [](auto loaded) {
        loaded({});
        return Subscription();
    };
    sources.execution.creation = std::make_shared<AutomaticCreationViewMaker>(*registry_);
    auto* stack = place(new QWidget);
    auto* root = new TaskRunnerRoot(controller, std::move(sources), stack);
    // Settles the layout first. The root takes its size from `stack`, whose rectangle would
    // otherwise not be final yet.
    layout_->activate();
    QCoreApplication::sendPostedEvents();
    root->setGeometry(stack->rect());
    root->show();
    // Moves the clock past the entrance animation, so it is over before the panel is shown.
    clock_->advance(TaskRunnerRoot::kEntranceMs);
    controller->showPanel();

    runDueTask(controller);
    CreationInputPage* input = nullptr;
    // In real time: the page chooses once the server's lists came, and a clock
    // run on meanwhile would pass the page's 5 s wait for them first.
    ASSERT_TRUE(pumpUntil([&] {
        // Looked up again on each round, since the page appears only after the task has started.
        // `findChild` gives null until then.
        input = root->findChild<CreationInputPage*>();
        return input && input->choices()->state().selectedTrack.hasValue() && input->content();
    }, 20000));
    (void)runClockUntil([] { return false; }, 1000);
    save("automatic-creation-input");

    // The page submits 2 s after it chose; the request and the stream then come in real time.
    (void)runClockUntil([] { return false; }, CreationInputChoices::kPlannedSubmitDelayMs);
    // Text is pushed only after the page has sent its creation request.
    ASSERT_TRUE(pumpUntil([&] { return server_.requestCount(kPageCreationPath) == 1; }, 20000));
    stream_->push(pageTextBlock("# 春日里的城市慢生活\n\n春天的城市，适合放慢脚步。") + "\n\n");
    stream_->push(pageTextBlock("清晨的老街、午后的河岸、傍晚的公园，每一处都值得走一走。\n\n## 一、老城区的石板路\n\n")
                  + "\n\n");
    auto* page = root->findChild<InstantCreationPage*>();
    ASSERT_NE(page, nullptr);
    // Two blocks were pushed, so the page must have received both before the clock goes on.
    ASSERT_TRUE(pumpUntil([&] { return page->state()->textChunks().size() >= 2; }, 20000));
    // The condition never holds, so this simply runs the clock for about 3 s to let the received
    // text appear before the picture.
    runClockUntil([] { return false; }, 3000);
    save("automatic-creation-streaming");
}

// Runs the whole test once per brightness, which gives four pictures in all.
INSTANTIATE_TEST_SUITE_P(Modes, AutomaticCreationScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
