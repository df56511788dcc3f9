// Memory over time of the app idle on its main frame: the app as bootstrap
// composes it (every launch step, the window offscreen), a user signed in
// against a stand-in of the server API, then 30 minutes of its pollings
// (the points every minute, the notifications every 30 s, the article sync,
// the header's clocks) on a fake clock, one second at a time, each poll
// answered over loopback HTTP. The
// first two minutes fill what is made once; the growth over the 30 minutes
// after them is what counts (target: under 2 MiB). Resident memory of the
// process and everything below it, and the heap in use once the allocator
// has returned what it can. The browser identity is taken from a fixed
// answer instead of a web engine child, which runs once per engine version
// and is not part of idling.
#include "accounts/fetch_browser_info_task.h"
#include "api_stand_in.h"
#include "bootstrap/app_launch_plan.h"
#include "core/api/network_access.h"
#include "core/clock/fake_clock.h"
#include "core/config/app_settings.h"
#include "core/config/environment_file.h"
#include "core/launch/first_frame_watch.h"
#include "core/launch/launch_app.h"
#include "core/state/run_detached.h"
#include "core/storage/preferences_key_value_store.h"
#include "core/user/current_user.h"
#include "kit/images/cached_network_image.h"
#include "kit/images/network_image.h"
#include "records/json.h"
#include "shell/composition/app_composition.h"
#include "shell/launch/interface_scale.h"
#include "shell/window/main_window.h"
#include "support/process_memory.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

using namespace mofan;

namespace {

constexpr qint64 kIdleStepMs = 1000;
constexpr qint64 kIdleWarmUpMs = 2 * 60 * 1000;
constexpr qint64 kIdleMeasuredMs = 30 * 60 * 1000;
constexpr int kIdleLongestWaitMs = 20000;
constexpr std::size_t kIdleStandInWorkers = 4;
// The stand-in's user (benchmarks/startup/api_stand_in.cpp answers its token).
constexpr const char* kIdleBenchUser =
    R"({"uuid":"u-bench","username":"测速作者","email":"bench@example.invalid","token":"tok-bench",)"
    R"("user_workspaces":[{"id":"ws-1","name":"我的空间","uuid":"ws-uuid","opened":true}]})";

std::string idleBenchHome;

bool idleRequestRunning()
{
    const auto replies = NetworkAccess::manager().findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
    return std::any_of(replies.begin(), replies.end(), [](QNetworkReply* reply) { return !reply->isFinished(); });
}

// Runs the event loop (and what falls due now on the fake clock) until
// `done` holds; false after the longest wait.
bool pumpUntil(FakeClock& clock, const std::function<bool()>& done, int timeoutMs = kIdleLongestWaitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clock.runDue();
    }
    return true;
}

// Several quiet turns in a row: an answer may lead to the next request only
// a turn later.
void settle(FakeClock& clock)
{
    int quietTurns = 0;
    pumpUntil(clock, [&] {
        quietTurns = idleRequestRunning() ? 0 : quietTurns + 1;
        return quietTurns >= 5;
    });
}

QCoro::Task<> markDone(QCoro::Task<> task, std::shared_ptr<bool> done)
{
    co_await std::move(task);
    *done = true;
}

void runToEnd(FakeClock& clock, QCoro::Task<> task)
{
    auto done = std::make_shared<bool>(false);
    runDetached(markDone(std::move(task), done));
    if (!pumpUntil(clock, [&] { return *done; }))
        throw std::runtime_error("a task of the set-up did not finish");
}

QCoro::Task<Json> idleBenchNavigator(QString)
{
    co_return Json(R"js({"userAgent":"Mozilla/5.0 AppleWebKit/605.1.15 (KHTML, like Gecko)","platform":"Win32"})js");
}

struct IdleMemory {
    double residentMiB = 0; // the process and every process below it
    double heapMiB = 0;     // the allocator's heap in use
    int helpers = 0;
};

IdleMemory idleMemoryNow()
{
    IdleMemory memory;
    memory.heapMiB = bench::heapInUseMiB();
    double kib = static_cast<double>(bench::memoryOf(::getpid()).first);
    const auto below = bench::descendantsOf(::getpid());
    for (int pid : below)
        kib += static_cast<double>(bench::memoryOf(pid).first);
    memory.residentMiB = kib / 1024.0;
    memory.helpers = static_cast<int>(below.size());
    return memory;
}

// Moves the fake clock on by `ms`, a second at a time, letting every poll's
// request reach the stand-in and its answer come back.
void idleFor(FakeClock& clock, qint64 ms)
{
    for (qint64 passed = 0; passed < ms; passed += kIdleStepMs) {
        clock.advance(kIdleStepMs);
        settle(clock);
    }
}

void BM_IdleMainFrameThirtyMinutes(benchmark::State& state)
{
    for (auto _ : state) {
        // A few workers whatever the machine: this process's memory counts the
        // stand-in too, and httplib's default pool (a worker per processor) woke
        // another thread with its own stack and heap arena now and then over
        // the 30 minutes: up to 3.5 MiB of "growth" on 15 processors.
        ApiStandIn api(kIdleStandInWorkers);
        EnvironmentFile::instance().setValues(
            {{QStringLiteral("BASE_URL"), QString::fromStdString(api.baseUrl())},
             {QStringLiteral("WEBSITE_URL"), QStringLiteral("https://www.example.invalid")},
             {QStringLiteral("HELP_URL"), QStringLiteral("https://help.example.invalid")},
             {QStringLiteral("DATABASE_KEY_SUFFIX"), QStringLiteral("0000000000000000000000000000000000000000")},
             {QStringLiteral("COOKIE_KEY_SUFFIX"), QStringLiteral("mofan-dev-key")},
             {QStringLiteral("DOWNLOAD_BASE_URL"), QString::fromStdString(api.baseUrl())}});
        AppSettings::instance().setBaseUrl(QString::fromStdString(api.baseUrl()));
        AppSettings::instance().setSupportFolder(QString::fromStdString(idleBenchHome + "/support"));

        auto clock = std::make_shared<FakeClock>(QDateTime::currentDateTimeUtc());
        Clock::setInstance(clock);
        {
            PreferencesKeyValueStore store;
            runToEnd(*clock, store.write(QString::fromLatin1(kStoredUserKey),
                                         protectStoredUserText(QString::fromUtf8(kIdleBenchUser))));
        }

        auto* firstFrame = new FirstFrameWatch(QCoreApplication::instance());
        LaunchComposition::Options options;
        options.clock = clock.get();
        options.firstFrame = firstFrame->painted();
        setLaunchPlan(makeAppLaunchPlan(std::move(options), [](AppComposition& app) {
            LaunchComposition* at = &app;
            app.setLaunchTask(LaunchStep::browserIdentity, [at](const LaunchTaskInputs&) {
                FetchBrowserInfoTask::Options browser;
                browser.probe = &idleBenchNavigator;
                browser.clock = &at->clock();
                return std::make_shared<FetchBrowserInfoTask>(std::move(browser));
            });
        }));
        runToEnd(*clock, launchApp());
        // The main frame loads the balance as it opens.
        if (!pumpUntil(*clock, [&] { return firstFrame->hasPainted() && api.requestCount("/api/v1/llm/ai-check-power") > 0; })) {
            state.SkipWithError("the main frame did not open");
            break;
        }
        settle(*clock);

        idleFor(*clock, kIdleWarmUpMs);
        const IdleMemory before = idleMemoryNow();
        const std::size_t notificationPolls = api.requestCount("/api/v1/notifications/unread-count");
        const std::size_t pointsPolls = api.requestCount("/api/v1/llm/ai-check-power");
        idleFor(*clock, kIdleMeasuredMs);
        const IdleMemory after = idleMemoryNow();

        state.counters["resident_before_mib"] = before.residentMiB;
        state.counters["resident_growth_mib"] = after.residentMiB - before.residentMiB;
        state.counters["heap_growth_mib"] = after.heapMiB - before.heapMiB;
        state.counters["processes_below"] = after.helpers;
        // That the pollings ran: requests during the 30 minutes.
        state.counters["notification_polls"] =
            static_cast<double>(api.requestCount("/api/v1/notifications/unread-count") - notificationPolls);
        state.counters["points_polls"] =
            static_cast<double>(api.requestCount("/api/v1/llm/ai-check-power") - pointsPolls);

        delete MainWindow::instance();
        settle(*clock);
    }
}
BENCHMARK(BM_IdleMainFrameThirtyMinutes)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // A home folder of its own: the preferences, the data folder and the
    // database of this run go there.
    std::string home = (std::filesystem::temp_directory_path() / "mofan-idle-bench-XXXXXX").string();
    if (!::mkdtemp(home.data())) {
        std::fprintf(stderr, "cannot make a home folder\n");
        return 1;
    }
    idleBenchHome = home;
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CACHE_HOME");
    ::unsetenv("MOFAN_UNIT_TEST");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the app's main sets them up.
    InterfaceScale::instance().install([] { return 1.0; });
    setImageLoader(loadCachedNetworkImage);
    benchmark::Initialize(&argc, argv);
    int code = 1;
    if (!benchmark::ReportUnrecognizedArguments(argc, argv)) {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        code = 0;
    }
    std::filesystem::remove_all(home);
    // The app's own teardown is not what is measured; it ends as the app does.
    std::fflush(nullptr);
    std::_Exit(code);
}
