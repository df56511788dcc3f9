#pragma once
// What the analytics tests share: a signed-in user whose API is a loopback
// server that also stands in for every outside platform, a UDP listener as the
// log server, a FakeClock as the app clock, Shanghai as the local zone, and
// the cookie store of the signed-in user.
#include "accounts/services/cookie_store.h"
#include "analytics/runners/task_runner.h"
#include "core/api/network_access.h"
#include "core/clock/fake_clock.h"
#include "core/storage/key_value_store.h"
#include "support/api_env.h"
#include "support/platform_sites_on_loopback.h"
#include "support/scoped_time_zone.h"
#include "support/strip_ansi.h"
#include "support/udp_log_listener.h"

#include <QDateTime>
#include <QNetworkReply>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mofan::test {

// Seconds since the epoch of a recent work (2025-03-06 12:00) and of one of
// seven days before the env's now (2025-02-28 12:00).
inline constexpr std::int64_t kRecentWorkSecs = 1741233600;
inline constexpr std::int64_t kOldWorkSecs = 1740715200;

class AnalyticsEnv : protected ApiEnv {
protected:
    // Friday 2025-03-07 12:00 in Shanghai.
    static constexpr qint64 kAnalyticsNowMs = 1741320000000;


    AnalyticsEnv()
    {
        Clock::setInstance(clock_);
        signIn(Json {{"uuid", "u-analytics"}, {"token", "tok-analytics"}, {"username", "u"}});
    }
    ~AnalyticsEnv() { Clock::setInstance(nullptr); }

    AnalyticsRunnerContext runnerContext() const
    {
        AnalyticsRunnerContext context;
        context.cookies = cookies_;
        context.clock = clock_.get();
        context.stop = stop_;
        return context;
    }

    // The stored cookie text of name=value cookies.
    QString storedCookies(const QList<std::pair<QString, QString>>& cookies)
    {
        Json list = Json::array();
        for (const auto& [name, value] : cookies)
            list.push_back(Json {{"name", jsonText(name)}, {"value", jsonText(value)}, {"domain", ".baidu.com"}, {"path", "/"}});
        const auto sealed = runTask(cookies_->encryptCookies(jsonToText(list)));
        return sealed.isRight() ? sealed.value() : QString();
    }

    // Runs the task to its end, moving the fake clock on whenever the task
    // waits for one of its timers.
    void runWithFakeTime(QCoro::Task<> task)
    {
        auto done = std::make_shared<bool>(false);
        auto driver = [](QCoro::Task<> inner, std::shared_ptr<bool> flag) -> QCoro::Task<> {
            co_await inner;
            *flag = true;
        };
        auto running = driver(std::move(task), done);
        for (int round = 0; round < 200 && !*done; ++round) {
            (void)pumpUntil([&] { return *done || clock_->activeTimerCount() > 0; }, 5000);
            if (!*done && clock_->msUntilNextTimer())
                clock_->advance(*clock_->msUntilNextTimer());
        }
        ASSERT_TRUE(*done);
    }

    // The lines the log server received, without colours.
    QStringList logLines(int atLeast = 0) { return stripAnsi(log_.lines(atLeast)); }

    // The body of the last request to the path, read as JSON.
    std::optional<Json> lastJsonTo(const std::string& path) const
    {
        const auto requests = server_.requestsTo(path);
        return requests.empty() ? std::nullopt : std::optional<Json>(requests.back().json());
    }
    std::optional<Json> homeReport() const { return lastJsonTo("/api/v1/data-analytics/platform/report"); }
    std::optional<Json> contentReport() const { return lastJsonTo("/api/v1/data-analytics/contents/report"); }

    // The last home report's text; "<none>" without one.
    std::string homeReportText() const
    {
        const auto report = homeReport();
        return report ? report->dump() : std::string("<none>");
    }
    // Whether the last content report names these scopes (a JSON list's
    // text) and no work.
    ::testing::AssertionResult reportsNoWorks(const std::string& scopes) const
    {
        const auto report = contentReport();
        if (!report)
            return ::testing::AssertionFailure() << "no content report";
        const std::string expected = R"({"platform_id":7,"scopes":)" + scopes + R"(,"contents":[]})";
        if (report->dump() != expected)
            return ::testing::AssertionFailure() << "the report was " << report->dump();
        return ::testing::AssertionSuccess();
    }
    // How long the work took on the fake clock.
    qint64 msTakenBy(const std::function<void()>& work)
    {
        const qint64 start = clock_->nowMs();
        work();
        return clock_->nowMs() - start;
    }

    // The works of the last content report, each as reportedWorkOf gives
    // it; none without a report.
    std::vector<std::map<std::string, std::string>> reportedWorks() const
    {
        std::vector<std::map<std::string, std::string>> works;
        if (const auto report = contentReport()) {
            for (std::size_t i = 0; i < report->at("contents").size(); ++i)
                works.push_back(reportedWorkOf(*report, i));
        }
        return works;
    }
    // The doc_ids of the last content report, in order.
    std::vector<std::string> reportedIds() const
    {
        std::vector<std::string> ids;
        for (const auto& work : reportedWorks())
            ids.push_back(work.at("doc_id"));
        return ids;
    }

    // The report and invalidation calls of the API answer with success.
    void answerAnalyticsCalls()
    {
        for (const char* path : {"/api/v1/update-cookie", "/api/v1/data-analytics/contents/report",
                                 "/api/v1/data-analytics/platform/report"})
            server_.replyJson("POST", path, ok(nullptr));
    }

    // The invalidation's answer held back until release(), so a test sees
    // whether the run waited for it.
    struct HeldInvalidation {
        std::shared_ptr<std::promise<void>> released = std::make_shared<std::promise<void>>();
        std::shared_ptr<std::atomic<bool>> answered = std::make_shared<std::atomic<bool>>(false);
        void release() const { released->set_value(); }
    };
    HeldInvalidation holdCookieInvalidation()
    {
        HeldInvalidation held;
        std::shared_future<void> released = held.released->get_future().share();
        server_.handle("POST", "/api/v1/update-cookie", [released, answered = held.answered](const RecordedRequest&) {
            released.wait_for(std::chrono::seconds(5));
            answered->store(true);
            return Reply::json(Json {{"code", 0}, {"data", nullptr}, {"msg", ""}});
        });
        return held;
    }

    // Whether account 7's cookies were marked invalid exactly once, in the
    // batch form.
    ::testing::AssertionResult invalidatedOnce() const
    {
        const auto requests = server_.requestsTo("/api/v1/update-cookie");
        if (requests.size() != 1)
            return ::testing::AssertionFailure() << requests.size() << " invalidations";
        const std::string expected = R"({"user_cookie_update_batch":[{"id":"7","is_invalid":true}]})";
        if (requests[0].body != expected)
            return ::testing::AssertionFailure() << "the invalidation sent " << requests[0].body;
        return ::testing::AssertionSuccess();
    }
    // Runs `runTasks` with the invalidation's answer held back until it is
    // over, then lets the invalidation end: whether the run ended without
    // waiting for it, having sent it once.
    ::testing::AssertionResult invalidatesWithoutWaiting(const std::function<void()>& runTasks)
    {
        const HeldInvalidation held = holdCookieInvalidation();
        runTasks();
        const bool waited = held.answered->load();
        held.release();
        (void)server_.waitForRequestsTo("/api/v1/update-cookie", 1);
        waitForUnawaitedRequests();
        if (waited)
            return ::testing::AssertionFailure() << "the run waited for the invalidation";
        if (!held.answered->load())
            return ::testing::AssertionFailure() << "the invalidation never ended";
        return invalidatedOnce();
    }

    // One reported work's values by scope, with its "doc_id".
    static std::map<std::string, std::string> reportedWorkOf(const Json& report, std::size_t index = 0)
    {
        std::map<std::string, std::string> values;
        const Json& work = report.at("contents").at(index);
        for (std::size_t i = 0; i < report.at("scopes").size(); ++i)
            values[report["scopes"][i].get<std::string>()] = work.at("values").at(i).get<std::string>();
        values["doc_id"] = work.at("doc_id").get<std::string>();
        return values;
    }

    // The names of the headers a request carried, in order, without the ones
    // the network layer adds by itself (a body's length, and Qt's stand-in
    // "User-Agent: Mozilla/5.0", which goes out when a request names no user
    // agent).
    static std::vector<std::string> ownHeaderNames(const RecordedRequest& request)
    {
        std::vector<std::string> names;
        for (const auto& [name, value] : request.headers) {
            const QByteArray lower = QByteArray::fromStdString(name).toLower();
            if (lower == "host" || lower == "connection" || lower == "accept-encoding" || lower == "accept-language"
                || lower == "content-length" || (lower == "user-agent" && value == "Mozilla/5.0"))
                continue;
            names.push_back(name);
        }
        return names;
    }

    // Lets requests nobody awaits come to their end before the test goes.
    static void waitForUnawaitedRequests()
    {
        (void)pumpUntil([] { return NetworkAccess::manager().findChildren<QNetworkReply*>().isEmpty(); });
    }

    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>(kAnalyticsNowMs);
    ScopedTimeZone zone_ {"Asia/Shanghai"};
    UdpLogListener log_;
    PlatformSitesOnLoopback sites_ {server_};
    std::shared_ptr<CookieStore> cookies_ =
        std::make_shared<CookieStore>(registry_->get<KeyValueStore>(), QByteArray("0123456789abc"));
    std::shared_ptr<AnalyticsSyncStop> stop_ = std::make_shared<AnalyticsSyncStop>();
};

} // namespace mofan::test
