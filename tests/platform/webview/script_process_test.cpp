// The child process that runs a script: the plumbing with the shell standing
// in for the helper program, and once the real helper with the web engine.
#include "platform/webview/script_process.h"

#include "core/clock/fake_clock.h"
#include "support/async.h"

#include <gtest/gtest.h>

#include <stdexcept>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace mofan {
namespace {

using test::runTask;

// Runs the task and returns the message of its runtime_error. Other kinds of exception pass
// through and fail the test. "no failure" contains none of the expected fragments, so a run that
// unexpectedly succeeds is reported too.
std::string failureOf(QCoro::Task<Json> task)
{
    try {
        runTask(std::move(task));
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no failure";
}

TEST(ScriptProcess, TheScriptGoesInOnStandardInputAndItsJsonComesBack)
{
    ScriptProcessOptions cat;
    cat.program = QStringLiteral("cat");
    // cat sends the script back unchanged, and the script is itself a JSON string. The answer
    // therefore shows that the text survives the way in and out, non-ASCII characters included.
    EXPECT_EQ(runTask(runScriptInChildProcess(QStringLiteral("\"墨fan\""), cat)), Json("墨fan"));

    ScriptProcessOptions shell;
    shell.program = QStringLiteral("sh");
    // Without arguments sh reads its commands from standard input, which is where the script goes.
    const Json answer = runTask(runScriptInChildProcess(QStringLiteral(R"(printf '{"b":[1,2.0],"a":null}')"), shell));
    EXPECT_EQ(answer.dump(), R"({"b":[1,2.0],"a":null})") << "member order and number kinds kept";
}

TEST(ScriptProcess, AFailingMissingOrSilentHelperIsAnError)
{
    struct Case {
        const char* program;
        const char* script;
        const char* error;
    };
    // With several lines on standard error, only the last one follows the exit code: "no page" and
    // not "starting". A helper killed by a signal counts as failed. One that exits with 0 but
    // prints nothing, or something that is not JSON, is an error as well.
    const Case cases[] = {
        {"sh", "echo starting >&2; echo 'no page' >&2; exit 3", "failed (exit code 3): no page"},
        {"sh", "kill -9 $$", "failed"},
        {"sh", "echo not json", "gave no JSON"},
        {"sh", "true", "gave no JSON"},
        {"/nonexistent/mofan_webview_script", "1", "could not be started"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptProcessOptions options;
        options.program = QString::fromLatin1(c.program);
        const std::string error = failureOf(runScriptInChildProcess(QString::fromLatin1(c.script), options));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(ScriptProcess, AHelperPastTheTimeLimitIsEndedAndReported)
{
    FakeClock clock;
    ScriptProcessOptions options;
    options.program = QStringLiteral("sh");
    // The time limit runs on this clock, so the test can pass 5000 ms without waiting for them.
    options.clock = &clock;
    options.timeLimitMs = 5000;
    std::string error;
    bool done = false;
    // The lambda captures nothing and takes everything as parameters, because a coroutine keeps
    // its parameters in its own frame but reaches captures through the lambda object.
    auto run = [](ScriptProcessOptions o, std::string* failure, bool* finished) -> QCoro::Task<> {
        try {
            // exec replaces the shell with sleep, so ending the child ends the sleep itself and
            // leaves no grandchild running for 600 seconds.
            co_await runScriptInChildProcess(QStringLiteral("exec sleep 600"), o);
        } catch (const std::runtime_error& e) {
            *failure = e.what();
        }
        *finished = true;
    };
    // A QCoro task starts running when it is called, so the child's start and its time limit are
    // already under way before the clock moves.
    auto running = run(options, &error, &done);
    clock.advance(4999);
    test::processPendingEvents();
    EXPECT_FALSE(done);
    // 4999 + 1 reaches exactly 5000 ms, the first moment at which the limit may strike.
    clock.advance(1);
    ASSERT_TRUE(test::pumpUntil([&] { return done; }));
    EXPECT_NE(error.find("no answer within 5000 ms"), std::string::npos) << error;
}

#ifdef Q_OS_UNIX
TEST(ScriptProcess, TheChildRunsAtALowerPriorityThanTheApp)
{
    ScriptProcessOptions shell;
    shell.program = QStringLiteral("sh");
    // Without arguments nice prints the niceness it runs at, and a bare integer is valid JSON.
    const Json niceness = runTask(runScriptInChildProcess(QStringLiteral("nice"), shell));
    ASSERT_TRUE(niceness.is_number_integer()) << niceness.dump();
    // A suite run at the lowest priority already (nice 19) leaves the child no lower one.
    constexpr int kLowestPriority = 19;
    const int app = getpriority(PRIO_PROCESS, 0);
    if (app >= kLowestPriority) {
        EXPECT_EQ(niceness.get<int>(), kLowestPriority);
    } else {
        // A higher nice value means a lower priority, so the child's number has to be the greater
        // one.
        EXPECT_GT(niceness.get<int>(), app);
    }
}
#endif

TEST(ScriptProcess, TheWebEngineHelperRunsTheScriptInAPage)
{
    Json answer;
    try {
        // No options are given, so the default helper program is used.
        answer = runTask(runScriptInChildProcess(QStringLiteral("JSON.stringify({sum: 6 * 7, text: '墨' + 'fan'})")), 60000);
    } catch (const std::runtime_error& e) {
        const std::string error = e.what();
        // Only these two messages mean that the engine is absent and lead to a skip; any other
        // error fails the test.
        if (error.find("is missing") != std::string::npos || error.find("no embedded web view") != std::string::npos)
            GTEST_SKIP() << "no web engine in this build: " << error;
        FAIL() << error;
    }
    // The script's value is a string that happens to contain JSON, and it is returned as that
    // string. The expected Json is built from text, not parsed into an object.
    EXPECT_EQ(answer, Json(R"({"sum":42,"text":"墨fan"})"));
}

} // namespace
} // namespace mofan
