// The browser-identity launch task with the browser probe substituted, and
// once with the real engine in its child process.
#include "accounts/browser_identity.h"
#include "accounts/fetch_browser_info_task.h"
#include "core/clock/fake_clock.h"
#include "core/launch/launch_context.h"
#include "core/registry/service_registry.h"
#include "core/storage/preferences_key_value_store.h"
#include "platform/webview/web_engine_module.h"
#include "records/json_read.h"
#include "support/async.h"
#include "support/strip_ansi.h"
#include "support/udp_log_listener.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace mofan;
using mofan::test::pumpUntil;
using mofan::test::runTask;
using mofan::test::stripAnsi;
using mofan::test::UdpLogListener;

namespace {

// Runs FetchBrowserInfoTask against scripted browser answers and checks what a run leaves behind:
// the process-wide BrowserIdentity, the entry kept in the key-value store and the log line.
// ScriptedProbe stands in for the browser, and the fixture hands the task a preferences file in a
// temporary directory and a fake clock. Identity and store both outlive a single run, so loops
// that need a fresh question must reset the one and clear or overwrite the other. The last tests
// call BrowserIdentity::fromMap directly, then let a default-built task use the real engine.
constexpr const char* kEngine = "Qt 6.4.2, Qt WebEngine 6.4.2";

// A probe that answers with a given value, or fails; counts its runs.
struct ScriptedProbe {
    Json answer;
    bool fails = false;
    // Shared rather than copied: function() copies the probe's members into the callable, and the
    // test still reads the runs through its own ScriptedProbe.
    std::shared_ptr<QStringList> scripts = std::make_shared<QStringList>();

    FetchBrowserInfoTask::BrowserProbe function() const
    {
        // Captures copies, so the callable does not depend on the ScriptedProbe it was made from.
        return [answer = answer, fails = fails, scripts = scripts](QString script) {
            return run(answer, fails, scripts, std::move(script));
        };
    }

private:
    // A static coroutine with by-value parameters keeps all it needs in its own frame, even if the
    // lambda that started it is gone.
    static QCoro::Task<Json> run(Json answer, bool fails, std::shared_ptr<QStringList> scripts, QString script)
    {
        // Recorded before the failure check, so a run that throws is counted too.
        scripts->append(script);
        if (fails)
            throw std::runtime_error("the engine crashed");
        // This co_return makes the function a coroutine, so the throw above reaches whoever awaits
        // the task and not the caller that starts it.
        co_return answer;
    }
};

Json navigator(const std::string& userAgent)
{
    return Json{{"userAgent", userAgent},
                {"platform", "Win32"},
                {"language", "zh-CN"},
                {"appVersion", "5.0"},
                {"vendor", "Apple Computer, Inc."}};
}

class FetchBrowserInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The identity is static state, so values left by an earlier test in the same process
        // would show up here.
        BrowserIdentity::reset();
        store_ = std::make_shared<PreferencesKeyValueStore>(dir_.filePath(QStringLiteral("prefs.json")));
        // The factory hands out the one store_, so kept() reads the same object that the task gets
        // through the context.
        registry_.registerFactory<KeyValueStore>([this] { return store_; });
        // The context holds a pointer to registry_, which is declared before it and therefore
        // destroyed after it.
        context_ = LaunchContext{&registry_, Environment::unitTest};
    }
    void TearDown() override { BrowserIdentity::reset(); }

    // The task receives a pointer to clock_ and must not outlive the fixture. startAfter keeps its
    // default here; only the first-frame test sets it, with options of its own.
    std::unique_ptr<FetchBrowserInfoTask> task(const ScriptedProbe& probe, const char* engine = kEngine)
    {
        FetchBrowserInfoTask::Options options;
        options.probe = probe.function();
        options.engineVersion = QString::fromLatin1(engine);
        options.clock = &clock_;
        return std::make_unique<FetchBrowserInfoTask>(std::move(options));
    }

    std::optional<QString> kept()
    {
        const auto stored = runTask(store_->read(QString::fromLatin1(FetchBrowserInfoTask::kStoreKey)));
        // A failed read becomes nullopt, so a test can check for "nothing kept" with a plain
        // EXPECT_FALSE.
        return stored.isRight() ? std::optional<QString>(stored.value()) : std::nullopt;
    }

    QTemporaryDir dir_;
    FakeClock clock_;
    std::shared_ptr<KeyValueStore> store_;
    ServiceRegistry registry_;
    LaunchContext context_;
};

} // namespace

TEST_F(FetchBrowserInfoTest, UserAgentWithoutSafariGetsItsWebKitVersionAppended)
{
    struct Case {
        std::string userAgent;
        std::string expected;
    };
    // The rows cover the outcomes in turn: a three-part version is copied (605.1.15), 537.36 is
    // passed over in favour of 1.2.3, a text without AppleWebKit gets 605.1.15, and a text that
    // already names Safari stays as it is.
    const Case cases[] = {
        {"Mozilla/5.0 (Windows NT 10.0) AppleWebKit/605.1.15 (KHTML, like Gecko)",
         "Mozilla/5.0 (Windows NT 10.0) AppleWebKit/605.1.15 (KHTML, like Gecko) Safari/605.1.15"},
        // Two-part versions do not count; the first three-part one does.
        {"Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko) AppleWebKit/1.2.3 AppleWebKit/4.5.6",
         "Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko) AppleWebKit/1.2.3 AppleWebKit/4.5.6 Safari/1.2.3"},
        {"Mozilla/5.0 (X11) Gecko", "Mozilla/5.0 (X11) Gecko Safari/605.1.15"},
        {"Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko) Chrome/102.0 Safari/537.36",
         "Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko) Chrome/102.0 Safari/537.36"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userAgent);
        BrowserIdentity::reset();
        // The store lasts for the whole test and the engine version never changes, so without this
        // the second case would be served from the first case's entry and its probe would not run.
        runTask(store_->remove(QString::fromLatin1(FetchBrowserInfoTask::kStoreKey)));
        UdpLogListener logs;
        // The answer is a JSON string whose content is itself JSON text, not an object.
        ScriptedProbe probe{Json(navigator(c.userAgent).dump())};
        auto fetch = task(probe);
        runTask(fetch->run(context_));

        EXPECT_EQ(BrowserIdentity::userAgent().toStdString(), c.expected);
        EXPECT_EQ(BrowserIdentity::vendor(), QStringLiteral("Apple Computer, Inc."));
        EXPECT_EQ(*probe.scripts, QStringList{QString::fromLatin1(FetchBrowserInfoTask::kProbeScript)});
        // The log shows the identity after the Safari part was added, with the other four members
        // as the probe gave them.
        Json expected = navigator(c.expected);
        EXPECT_EQ(stripAnsi(logs.lines(1).value(0)),
                  QStringLiteral("【初始化客户端浏览器环境】: ") + QString::fromStdString(expected.dump()));

        // Drops the identity line, so that value(0) below is the line written by dispose().
        logs.clear();
        runTask(fetch->dispose());
        EXPECT_EQ(stripAnsi(logs.lines(1).value(0)), QStringLiteral("FetchBrowserInfoTask cleanup complete."));
    }
}

TEST_F(FetchBrowserInfoTest, TheIdentityIsAskedOncePerEngineVersionAndKept)
{
    const std::string userAgent = "Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko) QtWebEngine/6.4.2 Safari/537.36";
    ScriptedProbe first{Json(navigator(userAgent).dump())};
    // The temporary task lives until the end of the full expression, so it is still there while
    // runTask drives its coroutine.
    runTask(task(first)->run(context_));
    ASSERT_EQ(first.scripts->size(), 1);

    // A later launch of the same engine sets the same identity, and logs it
    // alike, without asking a browser.
    BrowserIdentity::reset();
    UdpLogListener logs;
    // Gives a different answer on purpose: if this probe were asked, the identity check would fail
    // as well as the count.
    ScriptedProbe later{Json(navigator("another engine").dump())};
    runTask(task(later)->run(context_));
    EXPECT_TRUE(later.scripts->isEmpty());
    EXPECT_EQ(BrowserIdentity::toJson(), navigator(userAgent));
    EXPECT_EQ(stripAnsi(logs.lines(1).value(0)),
              QStringLiteral("【初始化客户端浏览器环境】: ") + QString::fromStdString(navigator(userAgent).dump()));

    // Another engine version asks again and keeps the new answer.
    BrowserIdentity::reset();
    ScriptedProbe upgraded{Json(navigator("Mozilla/5.0 Chrome/108 Safari/537.36").dump())};
    runTask(task(upgraded, "Qt 6.5.0, Qt WebEngine 6.5.0")->run(context_));
    EXPECT_EQ(upgraded.scripts->size(), 1);
    EXPECT_EQ(BrowserIdentity::userAgent(), QStringLiteral("Mozilla/5.0 Chrome/108 Safari/537.36"));
    // A missing entry turns into an empty text, which is not JSON, so the assertion stops the test
    // before entry is dereferenced.
    const auto entry = parseJson(kept().value_or(QString()).toUtf8());
    ASSERT_TRUE(entry);
    // The entry under the single store key now names 6.5.0, so the answer for 6.4.2 has been
    // replaced and not kept beside it.
    EXPECT_EQ(entry->value("engineVersion", ""), "Qt 6.5.0, Qt WebEngine 6.5.0");
}

TEST_F(FetchBrowserInfoTest, AKeptEntryThatCannotServeIsAskedAgain)
{
    const std::string userAgent = "Mozilla/5.0 AppleWebKit/537.36 Safari/537.36";
    // The engine versions written as text equal kEngine, so those entries are refused for their
    // own defect and not for a version mismatch; change them together. The defects are: no JSON,
    // an array, no identity, no userAgent, a vendor that is a number, and a version that is a
    // number.
    const char* entries[] = {
        "not json",
        R"(["Qt 6.4.2, Qt WebEngine 6.4.2"])",
        R"({"engineVersion":"Qt 6.4.2, Qt WebEngine 6.4.2"})",
        R"({"engineVersion":"Qt 6.4.2, Qt WebEngine 6.4.2","identity":{"platform":"Win32"}})",
        R"({"engineVersion":"Qt 6.4.2, Qt WebEngine 6.4.2","identity":{"userAgent":"UA","vendor":7}})",
        R"({"engineVersion":7,"identity":{"userAgent":"UA"}})",
    };
    for (const char* stored : entries) {
        SCOPED_TRACE(stored);
        BrowserIdentity::reset();
        // Overwrites the good entry that the previous pass left behind.
        runTask(store_->write(QString::fromLatin1(FetchBrowserInfoTask::kStoreKey), QString::fromUtf8(stored)));
        ScriptedProbe probe{Json(navigator(userAgent).dump())};
        runTask(task(probe)->run(context_));
        EXPECT_EQ(probe.scripts->size(), 1);
        EXPECT_EQ(BrowserIdentity::userAgent().toStdString(), userAgent);
        // The fresh answer must have replaced the unusable entry, or the next launch would have to
        // ask again.
        EXPECT_TRUE(FetchBrowserInfoTask::keptIdentity(kept(), QString::fromLatin1(kEngine))) << "kept anew";
    }
}

TEST_F(FetchBrowserInfoTest, AFailingProbeIsLoggedKeepsNothingAndTheLaunchGoesOnWithTheIdentityItHad)
{
    struct Case {
        const char* name;
        Json answer;
        bool fails;
    };
    // In the first row only the failure matters, as the probe throws before it returns its answer.
    // The others get further step by step: a number, text that parses to an array, an object with
    // a wrong userAgent, and one where only vendor is wrong.
    const Case cases[] = {
        {"probe fails", Json("{}"), true},
        {"answer is no JSON text", Json(42), false},
        {"answer is no object", Json("[1,2]"), false},
        {"user agent is no text", Json(R"({"userAgent":7})"), false},
        {"another member is no text", Json(R"({"userAgent":"UA","vendor":1})"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrowserIdentity::reset();
        const Json before = BrowserIdentity::toJson();
        UdpLogListener logs;
        ScriptedProbe probe{c.answer, c.fails};
        EXPECT_NO_THROW(runTask(task(probe)->run(context_)));
        // Rules out a half-applied answer. Passing the last row straight to fromMap would set
        // userAgent to "UA" before vendor is refused, so run() must not leave that behind.
        EXPECT_EQ(BrowserIdentity::toJson(), before);
        // No case stores anything, which is why this loop needs no remove() between its passes.
        EXPECT_FALSE(kept());
        const QStringList lines = logs.lines(1);
        // Stops here on an empty list, because first() needs at least one element.
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(stripAnsi(lines.first()).startsWith(QStringLiteral("【初始化客户端浏览器环境失败】")));
    }
}

TEST_F(FetchBrowserInfoTest, TheProbeWaitsForTheFirstFrameOrItsWaitLimit)
{
    const Json answer(navigator("Mozilla/5.0 Safari/1").dump());
    for (const bool framePainted : {true, false}) {
        SCOPED_TRACE(framePainted ? "the frame comes" : "no frame comes");
        BrowserIdentity::reset();
        // The first pass keeps its answer, and the second would then find it and never ask its
        // probe.
        runTask(store_->remove(QString::fromLatin1(FetchBrowserInfoTask::kStoreKey)));
        ScriptedProbe probe{answer};
        OneShot<> firstFrame;
        FetchBrowserInfoTask::Options options;
        options.probe = probe.function();
        options.engineVersion = QString::fromLatin1(kEngine);
        options.clock = &clock_;
        // The task gets a copy of firstFrame, yet completing the local one below has to release
        // it.
        options.startAfter = firstFrame;
        FetchBrowserInfoTask fetch(std::move(options));
        bool done = false;
        // The pointers are parameters, not captures, because parameters are copied into the
        // coroutine frame while captures stay in the lambda object.
        auto run = [](FetchBrowserInfoTask* t, LaunchContext* context, bool* finished) -> QCoro::Task<> {
            co_await t->run(*context);
            *finished = true;
        };
        // Declared after fetch and done, so it is destroyed before the objects its coroutine
        // points to.
        auto running = run(&fetch, &context_, &done);
        // Gives a probe that starts too early the chance to run, so the emptiness check below
        // means something.
        mofan::test::processPendingEvents();
        EXPECT_TRUE(probe.scripts->isEmpty()) << "no browser before the first frame";
        // The second pass never completes firstFrame; moving the fake clock by exactly the limit
        // must be enough to start the probe.
        if (framePainted)
            firstFrame.complete();
        else
            clock_.advance(FetchBrowserInfoTask::kFirstFrameWaitLimitMs);
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        EXPECT_EQ(probe.scripts->size(), 1);
        EXPECT_EQ(BrowserIdentity::userAgent(), QStringLiteral("Mozilla/5.0 Safari/1"));
    }
}

TEST_F(FetchBrowserInfoTest, BrowserIdentityKeepsWhatAMapLeavesOutOrLeavesNull)
{
    BrowserIdentity::reset();
    EXPECT_EQ(BrowserIdentity::userAgent(),
              QStringLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                             "Chrome/123.0.0.0 Safari/537.36 Edg/123.0.0.0"));
    EXPECT_EQ(BrowserIdentity::platform(), QStringLiteral("Win32"));
    EXPECT_EQ(BrowserIdentity::vendor(), QStringLiteral("Google Inc."));
    const Json defaults = BrowserIdentity::toJson();
    BrowserIdentity::fromMap(Json::object());
    EXPECT_EQ(BrowserIdentity::toJson(), defaults) << "an empty map changes nothing";

    BrowserIdentity::fromMap(Json{{"userAgent", "UA 1"}, {"language", "en"}});
    // Null counts as left out: userAgent stays "UA 1" from the call before, and vendor stays at
    // its default because no call ever gave it a text.
    BrowserIdentity::fromMap(Json{{"platform", "MacIntel"}, {"userAgent", nullptr}, {"vendor", nullptr}});
    EXPECT_EQ(BrowserIdentity::userAgent(), QStringLiteral("UA 1"));
    EXPECT_EQ(BrowserIdentity::language(), QStringLiteral("en"));
    EXPECT_EQ(BrowserIdentity::platform(), QStringLiteral("MacIntel"));
    EXPECT_EQ(BrowserIdentity::vendor(), QStringLiteral("Google Inc."));
}

// fromMap does not roll back, so a caller that needs all or nothing has to check the map before
// passing it on.
TEST_F(FetchBrowserInfoTest, AValueThatIsNoTextFailsAfterTheFieldsBeforeItWereReplaced)
{
    BrowserIdentity::reset();
    const Json defaults = BrowserIdentity::toJson();
    // Taken in the order userAgent, platform, language, appVersion, vendor,
    // whatever the map's own order.
    EXPECT_THROW(BrowserIdentity::fromMap(
                     Json{{"vendor", "V"}, {"language", 7}, {"userAgent", "UA 2"}, {"platform", "Linux"}}),
                 std::invalid_argument);
    // userAgent and platform come before the 7 given for language and are replaced; language
    // itself and the vendor "V" after it are not.
    EXPECT_EQ(BrowserIdentity::userAgent(), QStringLiteral("UA 2"));
    EXPECT_EQ(BrowserIdentity::platform(), QStringLiteral("Linux"));
    EXPECT_EQ(BrowserIdentity::language(), QString::fromStdString(defaults.value("language", "")));
    EXPECT_EQ(BrowserIdentity::vendor(), QStringLiteral("Google Inc.")) << "after the refused entry";
}

TEST_F(FetchBrowserInfoTest, TheRealEngineReportsItsNavigatorFromAChildProcess)
{
    UdpLogListener logs;
    FetchBrowserInfoTask fetch; // the web engine's helper program
    runTask(fetch.run(context_), 60000);
    const QString line = stripAnsi(logs.lines(1).value(0));
    // The skip depends on the wording of the logged failure. With any other text, or no line at
    // all, the assertion below fails instead.
    if (line.contains(QStringLiteral("no embedded web view")) || line.contains(QStringLiteral("is missing")))
        GTEST_SKIP() << "built without Qt WebEngine";
    ASSERT_TRUE(line.startsWith(QStringLiteral("【初始化客户端浏览器环境】: "))) << line.toStdString();
    EXPECT_TRUE(BrowserIdentity::userAgent().contains(QStringLiteral("Safari/")));
    // This check tells a real answer from the built-in identity, which also contains "Safari/" but
    // not "QtWebEngine".
    EXPECT_TRUE(BrowserIdentity::userAgent().contains(QStringLiteral("QtWebEngine")));
    EXPECT_TRUE(FetchBrowserInfoTask::keptIdentity(kept(), WebEngineModule::engineVersion()));

    // The engine ran in the child process only.
    EXPECT_FALSE(WebEngineModule::isLoaded());
    // On Linux this lists the files mapped into the process, so a loaded engine library would
    // appear by name. Where the file cannot be opened, the check is left out.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(maps.readAll().contains("libQt6WebEngineCore"));
    }
}
