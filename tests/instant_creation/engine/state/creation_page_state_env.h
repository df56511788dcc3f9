/*
 * Builds the replies and the fixture that the creation page is tested with. The block functions
 * each return one block as text without its closing blank line: streamReply adds that line and
 * sets the blocks as the server's reply, or a test hands a block straight to the page. The fixture
 * signs in a user and registers the toasts before it makes its first page, and all pages from
 * makePage share one clock and the same holders. A test sets the server's replies, starts a run
 * and then reads the page, the toasts or the recorded requests.
 */
#pragma once
// What the tests of the creation page's state share: a signed-in user on the
// loopback server (which also plays the page reader under "/reader/"), a
// fake clock, the page's history and points holders, the toasts shown, and
// the blocks of a streamed reply.
#include "instant_creation/engine/state/ai_agent_bloc.h"
#include "instant_creation/engine/state/creation_page_state.h"

#include "core/account/points_bloc.h"
#include "core/clock/fake_clock.h"
#include "platform/webview/web_view.h"
#include "records/json_read.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/console_capture.h"
#include "support/recording_toast_presenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mofan::test {

inline const std::string kPageCreationPath = "/api/v1/rag/creation-with-virtual-human-v202";
inline const std::string kPageCrawlPath = "/api/v1/rag/receive-crawling-results";
inline const std::string kPagePointsPath = "/api/v1/llm/ai-check-power";
inline const std::string kPageDetailPath = "/api/v1/rag/get-history-detail";
inline const std::string kPageImageStatusPath = "/api/v1/ai/check-image-status";

inline std::string pageDataBlock(const Json& event)
{
    return "data: " + event.dump();
}

inline std::string pageTextBlock(const std::string& text)
{
    return pageDataBlock(Json{{"event", "text_chunk"},
                              {"workflow_run_id", "run-1"},
                              {"task_id", "task-1"},
                              {"data", Json{{"text", text}}}});
}

// This block ends the stream of text pieces, while the page goes on reading the blocks after it.
// It carries the same run and task ids as the text blocks.
inline std::string pageFinishedBlock()
{
    return pageDataBlock(Json{{"event", "workflow_finished"},
                              {"task_id", "task-1"},
                              {"workflow_run_id", "run-1"},
                              {"data", Json{{"id", "run-1"},
                                            {"workflow_id", "wf"},
                                            {"status", "succeeded"},
                                            {"outputs", Json::object()},
                                            {"error", ""},
                                            {"elapsed_time", 1.5},
                                            {"total_tokens", 10},
                                            {"total_steps", 3},
                                            {"created_at", 1700000000},
                                            {"finished_at", 1700000010}}}});
}

inline std::string pagePingBlock()
{
    return pageDataBlock(Json{{"event", "ping"}, {"timestamp", 1700000000}});
}

// raw_request and raw_response are JSON texts inside the record, so they are parsed separately
// from it. Without an argument the response is the text "[]", a list that reads well and holds no
// pieces.
inline Json pageCallRecordJson(const Json& events = Json::array())
{
    return Json{{"id", "cr-1"},
                {"user_id", "u1"},
                {"card_id", "c1"},
                {"status", "success"},
                {"theme", "主题"},
                {"like", 0},
                {"valid_generate_chars", 12},
                {"final_deduction_power", 2.5},
                {"raw_request", R"({"card_id":"c1","raw_text":"写","inputs":{"model":"DeepSeek-V3"},"response_mode":"streaming","user":"u1"})"},
                {"raw_response", events.dump()},
                {"created_at", "2024-05-01T08:00:00Z"}};
}

// This prefix is followed by a space and that of the Contexts block is not, so the tests cover
// both spellings.
inline std::string pageCallRecordBlock()
{
    return "CallRecord: " + pageCallRecordJson().dump();
}

// A source with the given pictures.
inline Json pageSource(int index, const std::string& url, const std::vector<std::string>& images = {})
{
    Json source{{"name", "来源" + std::to_string(index)}, {"url", url}, {"snippet", "摘要"}, {"index", index}};
    // A source without pictures lacks the key altogether instead of carrying an empty list, so the
    // page has to cope with its absence.
    if (!images.empty())
        source["images"] = images;
    return source;
}

inline std::string pageContextsBlock(const Json& sources)
{
    return "Contexts:" + sources.dump();
}

// This is the event of a text block as a value, without the "data: " in front, for the event list
// stored in a call record.
inline Json pageTextChunkEventJson(const std::string& text)
{
    return Json{{"event", "text_chunk"}, {"workflow_run_id", "run-1"}, {"task_id", "task-1"}, {"data", {{"text", text}}}};
}

// A detector web view that needs no browser: it counts its releases.
class PageDetectorWebView : public WebView {
public:
    int releases = 0;

protected:
    // The engine calls finish at once, so initialize() can complete in a test and the release that
    // follows a page's closing can be counted.
    QCoro::Task<> engineInitialize() override { co_return; }
    void engineLoad(const QUrl&) override {}
    void engineReload() override {}
    QCoro::Task<Json> engineRunScript(QString) override { co_return Json(); }
    QCoro::Task<QList<QNetworkCookie>> engineCookies() override { co_return QList<QNetworkCookie>(); }
    QCoro::Task<> engineSetCookies(QList<QNetworkCookie>) override { co_return; }
    QCoro::Task<> engineClearCookies() override { co_return; }
    void engineSetBackgroundColor(const QColor&) override {}
    void engineSetPopupPolicy(WebViewPopupPolicy) override {}
    QWidget* engineCreateWidget() override { return nullptr; }
    void engineRelease() override { ++releases; }
};

class CreationPageEnv : public ::testing::Test, protected ApiEnv {
protected:
    CreationPageEnv()
    {
        // The token is what makes this user count as signed in; tests for the other case sign in a
        // user with a uuid alone. The aliyun_domain becomes the front part of the picture
        // addresses in finished articles.
        signIn(Json{{"uuid", "u1"}, {"token", "tok-1"}, {"configs", Json{{"aliyun_domain", "https://cdn.example"}}}});
        registry_->registerSingleton<ToastPresenter>(toasts_);
        // The end of a run asks for the points, so a reply stands ready in every test, including
        // those that do not look at it.
        server_.replyJson("GET", kPagePointsPath, ok(Json{{"power", 100}}));
        page_ = makePage();
    }
    ~CreationPageEnv() override
    {
        // The pages go first, while the holders they were given are still open. A page that a test
        // has closed itself is closed again here, so close() has to bear a second call.
        for (const auto& page : pages_)
            page->close();
        agentBloc_->close();
        pointsBloc_->close();
    }

    // The page is also kept in pages_, which is how the destructor finds it. A test that
    // constructs a page directly has to close it itself.
    std::shared_ptr<CreationPageState> makePage(CreationPageInputs inputs = {})
    {
        CreationPageServices services;
        services.agentBloc = agentBloc_;
        services.pointsBloc = pointsBloc_;
        services.clock = clock_;
        // The page reader's address points at the same loopback server, so a test can see in the
        // recorded requests whether a source's page was read.
        services.pageReaderBaseUrl = server_.baseUrl() + QStringLiteral("/reader/");
        auto page = std::make_shared<CreationPageState>(std::move(services), std::move(inputs));
        pages_.push_back(page);
        return page;
    }

    // Streams the blocks, each followed by a blank line.
    void streamReply(const std::vector<std::string>& blocks)
    {
        std::vector<std::string> chunks;
        for (const std::string& block : blocks)
            chunks.push_back(block + "\n\n");
        server_.streamChunks("POST", kPageCreationPath, chunks, "text/event-stream", std::chrono::milliseconds(1));
    }

    static CreationRequest request(const QString& topic, const QString& mode = QStringLiteral("normal"))
    {
        CreationRequest r;
        r.topic = topic;
        r.creationMode = mode;
        return r;
    }

    // This returns when the run has ended, so it does not suit a run that waits on the fake clock:
    // nothing could move the clock in the meantime. Such a test starts the run as a task and
    // advances the clock itself.
    void run(std::shared_ptr<CreationPageState> page, CreationRequest r)
    {
        runTask(page->startCreation(std::move(r)));
    }

    // Whether any console line holds the text.
    static bool printed(const ConsoleCapture& console, const QString& text)
    {
        for (const auto& line : console.lines())
            if (line.text.contains(text))
                return true;
        return false;
    }

    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
    std::shared_ptr<AIAgentBloc> agentBloc_ = std::make_shared<AIAgentBloc>();
    std::shared_ptr<PointsBloc> pointsBloc_ = std::make_shared<PointsBloc>();
    std::shared_ptr<RecordingToastPresenter> toasts_ = std::make_shared<RecordingToastPresenter>();
    std::vector<std::shared_ptr<CreationPageState>> pages_;
    // Most tests work on this page. A test may put its own page here, since pages_ keeps the first
    // one alive until it is closed.
    std::shared_ptr<CreationPageState> page_;
};

} // namespace mofan::test
