// The browser-identity launch task with web views substituted behind their
// interface, and once with the real engine.
#include "accounts/browser_identity.h"
#include "accounts/fetch_browser_info_task.h"
#include "core/launch/launch_context.h"
#include "support/async.h"
#include "support/strip_ansi.h"
#include "support/udp_log_listener.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace mofan;
using mofan::test::runTask;
using mofan::test::stripAnsi;
using mofan::test::UdpLogListener;

namespace {

// A web view that answers the probe with a given value (or fails at a step).
class ScriptedWebView : public WebView {
public:
    enum class FailAt { nothing, initialize, script };
    ScriptedWebView(Json answer, FailAt failAt) : answer_(std::move(answer)), failAt_(failAt) {}

    QCoro::Task<> initialize() override
    {
        if (failAt_ == FailAt::initialize)
            throw std::runtime_error("no GPU process");
        co_return;
    }
    QCoro::Task<Json> runJavaScript(QString script) override
    {
        scripts.append(script);
        if (failAt_ == FailAt::script)
            throw std::runtime_error("script crashed");
        co_return answer_;
    }
    QCoro::Task<> release() override
    {
        ++releases;
        co_return;
    }

    QStringList scripts;
    int releases = 0;

private:
    Json answer_;
    FailAt failAt_;
};

Json navigator(const std::string& userAgent)
{
    return Json{{"userAgent", userAgent},
                {"platform", "Win32"},
                {"language", "zh-CN"},
                {"appVersion", "5.0"},
                {"vendor", "Apple Computer, Inc."}};
}

} // namespace

TEST(FetchBrowserInfoTest, UserAgentWithoutSafariGetsItsWebKitVersionAppended)
{
    struct Case {
        std::string userAgent;
        std::string expected;
    };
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
    LaunchContext context;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userAgent);
        BrowserIdentity::reset();
        UdpLogListener logs;
        auto view = std::make_shared<ScriptedWebView>(Json(navigator(c.userAgent).dump()),
                                                      ScriptedWebView::FailAt::nothing);
        FetchBrowserInfoTask task([view] { return view; });
        runTask(task.run(context));

        EXPECT_EQ(BrowserIdentity::userAgent().toStdString(), c.expected);
        EXPECT_EQ(BrowserIdentity::vendor(), QStringLiteral("Apple Computer, Inc."));
        EXPECT_EQ(view->scripts, QStringList{QString::fromLatin1(FetchBrowserInfoTask::kProbeScript)});
        EXPECT_EQ(view->releases, 1);
        Json expected = navigator(c.expected);
        EXPECT_EQ(stripAnsi(logs.lines(1).value(0)),
                  QStringLiteral("【初始化客户端浏览器环境】: ") + QString::fromStdString(expected.dump()));

        logs.clear();
        runTask(task.dispose());
        EXPECT_EQ(stripAnsi(logs.lines(1).value(0)), QStringLiteral("FetchBrowserInfoTask cleanup complete."));
    }
}

TEST(FetchBrowserInfoTest, AFailingProbeIsLoggedAndTheLaunchGoesOnWithTheIdentityItHad)
{
    struct Case {
        const char* name;
        Json answer;
        ScriptedWebView::FailAt failAt;
        int releases;
    };
    const Case cases[] = {
        {"view cannot be created", Json("{}"), ScriptedWebView::FailAt::initialize, 0},
        {"script fails", Json("{}"), ScriptedWebView::FailAt::script, 1},
        {"answer is no JSON text", Json(42), ScriptedWebView::FailAt::nothing, 1},
        {"answer is no object", Json("[1,2]"), ScriptedWebView::FailAt::nothing, 1},
        {"user agent is no text", Json(R"({"userAgent":7})"), ScriptedWebView::FailAt::nothing, 1},
        {"another member is no text", Json(R"({"userAgent":"UA","vendor":1})"), ScriptedWebView::FailAt::nothing, 1},
    };
    LaunchContext context;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrowserIdentity::reset();
        const Json before = BrowserIdentity::toJson();
        UdpLogListener logs;
        auto view = std::make_shared<ScriptedWebView>(c.answer, c.failAt);
        FetchBrowserInfoTask task([view] { return view; });
        EXPECT_NO_THROW(runTask(task.run(context)));
        EXPECT_EQ(BrowserIdentity::toJson(), before);
        EXPECT_EQ(view->releases, c.releases);
        const QStringList lines = logs.lines(1);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(stripAnsi(lines.first()).startsWith(QStringLiteral("【初始化客户端浏览器环境失败】")));
    }
}

TEST(FetchBrowserInfoTest, BrowserIdentityKeepsWhatAMapLeavesOut)
{
    BrowserIdentity::reset();
    BrowserIdentity::fromMap(Json{{"userAgent", "UA 1"}, {"language", "en"}});
    BrowserIdentity::fromMap(Json{{"platform", "MacIntel"}});
    EXPECT_EQ(BrowserIdentity::userAgent(), QStringLiteral("UA 1"));
    EXPECT_EQ(BrowserIdentity::language(), QStringLiteral("en"));
    EXPECT_EQ(BrowserIdentity::platform(), QStringLiteral("MacIntel"));
    EXPECT_THROW(BrowserIdentity::fromMap(Json{{"userAgent", "UA 2"}, {"vendor", nullptr}}), std::invalid_argument);
    EXPECT_EQ(BrowserIdentity::userAgent(), QStringLiteral("UA 1")) << "a refused map stores nothing";
}

TEST(FetchBrowserInfoTest, TheRealEngineReportsItsNavigator)
{
    BrowserIdentity::reset();
    UdpLogListener logs;
    LaunchContext context;
    FetchBrowserInfoTask task; // the Qt WebEngine view
    runTask(task.run(context), 60000);
    const QString line = stripAnsi(logs.lines(1).value(0));
    if (line.contains(QStringLiteral("no embedded web view")))
        GTEST_SKIP() << "built without Qt WebEngine";
    ASSERT_TRUE(line.startsWith(QStringLiteral("【初始化客户端浏览器环境】: "))) << line.toStdString();
    EXPECT_TRUE(BrowserIdentity::userAgent().contains(QStringLiteral("Safari/")));
    EXPECT_TRUE(BrowserIdentity::userAgent().contains(QStringLiteral("QtWebEngine")));
}
