/*
 * Stands up a whole market page in a window against a scripted loopback server and gives tests
 * short helpers to drive it. SetUp scripts default replies, builds the bloc and the points balance
 * and waits for the frame to load. Then open() places one page in the frame's host, run() starts a
 * run on the page's state, and settle() pumps events until a condition holds. The static builders
 * produce the text a test pushes into the reply stream; the finders read the widgets and toasts
 * that result. open() must come before runState(), list() or scroll(), which all go through page_.
 */
#pragma once
// What the run page tests share: the market's environment (the loopback
// server as the API, a signed-in user, the app clock a FakeClock), a market
// bloc, a window whose main frame holds the page and a points balance that
// counts its reloads, the insufficient-points dialog, the server's streamed
// replies, and what a user sees on the page.
#include "agents_market/views/agent_run_page.h"

#include "agents_market/agents_market_test_env.h"
#include "agents_market/services/agent_run_api.h"
#include "agents_market/state/ai_market_bloc.h"
#include "agents_market/views/card_form_test_util.h"
#include "agents_market/views/conversation_parts.h"

#include "instant_creation/output/views/ai_response_view.h"

#include "core/account/points_bloc.h"
#include "core/cloud/app_cache_manager.h"
#include "core/state/run_detached.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/dialogs/dialog_insufficient_points_presenter.h"
#include "kit/feedback/toast.h"
#include "kit/scroll/keyed_lazy_list.h"
#include "shell/main_frame/main_frame.h"
#include "support/console_capture.h"
#include "support/kit_test_util.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>
#include <string>

namespace mofan::test {

inline const std::string kAgentPowerPath = "/api/v1/llm/ai-check-power";
// Held as std::string so tests can compare them with a recorded request's path and collect them in
// vectors.
inline const std::string kAgentRunPathText = kAgentRunPath;
inline const std::string kAgentStopCompletionPathText = kAgentStopCompletionPath;
inline const std::string kAgentStopWorkflowPathText = kAgentStopWorkflowPath;

// Counts each refresh event it handles; tests read the counter before and after a run or a stop
// and compare the difference.
class RunPageCountingPoints : public PointsBloc {
public:
    RunPageCountingPoints()
    {
        on<UserEventRefresh>([this](const UserEventRefresh&) { ++refreshes; });
    }
    int refreshes = 0;
};

// Answers the frame's profile load without a request: the body awaits nothing, so the frame is
// never held up by the server.
inline QCoro::Task<Result<Ref<UserInfo>>> runPageFrameProfile()
{
    const Json json{{"uuid", "u-1"},
                    {"username", "作者"},
                    {"user_workspaces", Json::array({Json{{"id", "1"}, {"name", "默认"}, {"uuid", "w-1"}}})}};
    co_return Result<Ref<UserInfo>>::right(makeRef<UserInfo>(UserInfo::fromJson(json)));
}

class AgentRunPageEnv : public AgentsMarketTestEnv {
protected:
    void SetUp() override
    {
        // The base comes first because registry_, server_ and clock_, used below, belong to it.
        AgentsMarketTestEnv::SetUp();
        registry_->registerSingleton<InsufficientPointsPresenter>(
            std::make_shared<DialogInsufficientPointsPresenter>());
        // Ten points let a run pass its check by default; a test that wants a refusal scripts the
        // path again before it starts the run. The empty history leaves the list to what the run
        // itself adds.
        server_.replyJson("GET", kAgentPowerPath, ok(Json{{"power", 10}}));
        server_.replyJson("POST", kAgentHistoryPath, ok(Json::array()));
        bloc_ = std::make_shared<AIMarketBloc>(clock_);
        points_ = std::make_shared<RunPageCountingPoints>();

        window_ = std::make_unique<QWidget>();
        window_->resize(1000, 800);
        host_ = new QWidget;
        hostLayout_ = new QVBoxLayout(host_);
        hostLayout_->setContentsMargins(0, 0, 0, 0);
        MainFrameOptions options;
        options.loadProfile = [] { return runPageFrameProfile(); };
        options.extensions.holders.push_back([points = points_](MainFrame& frame, const Ref<UserInfo>&) {
            // Converted to the base type because the holder is provided, and looked up, as
            // PointsBloc.
            std::shared_ptr<PointsBloc> held = points;
            frame.holders().provide<PointsBloc>([held] { return held; });
        });
        frame_ = new MainFrame(host_, std::move(options));
        auto* layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(frame_);
        showActive(window_.get());
        // Pages are opened only once the frame has its profile and shows its content.
        ASSERT_TRUE(pumpUntil([this] { return !frame_->isLoading(); }));
        processPendingEvents();
    }

    void TearDown() override
    {
        // The page goes first, then the window, and the blocs close last, so no widget is left
        // listening when its bloc closes. If the test already deleted the page, page_ is null and
        // this does nothing.
        delete page_;
        window_.reset();
        processPendingEvents();
        runTask(bloc_->close());
        runTask(points_->close());
    }

    // The render mode decides how a run reads its stream and which path its stop uses. The one
    // required field, topic, is what the form tests fill in.
    static AICard card(const QString& renderMode, const QString& id = QStringLiteral("card-1"))
    {
        AICard card = AICard::fromJson(agentCardJson(id.toStdString(), "写作助手"));
        card.renderMode = renderMode;
        card.greeting = QStringLiteral("你好，我可以帮你写一篇文章。");
        card.aiConfigs.append(cardField({.kind = "input", .key = "topic", .name = "主题", .required = true}));
        return card;
    }

    OutputViewServices services()
    {
        OutputViewServices services;
        // Resolves at once to a null cache manager, so no image cache is set up for these pages.
        services.imageCacheReady = []() -> QCoro::Task<std::shared_ptr<AppCacheManager>> {
            co_return std::shared_ptr<AppCacheManager>();
        };
        // Sharing the fake clock makes timed output move only when a test advances it.
        services.clock = clock_;
        return services;
    }

    // A page for the card in the frame, shown and laid out.
    AgentRunPage* open(const AICard& shownCard, QHash<QString, bool> historyOpened = {})
    {
        // One page at a time: the old one is destroyed before its successor exists, so later
        // searches of the window cannot find its widgets.
        delete page_;
        page_ = new AgentRunPage({.card = shownCard,
                                  .bloc = bloc_,
                                  .historyOpened = std::move(historyOpened),
                                  .onHistoryOpened =
                                      [this](const QString& cardId, bool opened) {
                                          // Recorded as id and flag, for example "card-1:true".
                                          openedReports_ << cardId + (opened ? ":true" : ":false");
                                      },
                                  .services = services()});
        hostLayout_->addWidget(page_);
        processPendingEvents();
        return page_;
    }

    AgentRunPageState& runState() { return page_->state(); }
    const AIMarketState& market() const { return bloc_->state(); }
    KeyedLazyList* list() const { return page_->conversationList(); }
    QScrollBar* scroll() const { return list()->verticalScrollBar(); }

    // A run started as the form starts it.
    void run(CardFormInputs inputs) { runDetached(runState().createWorkflowRun(std::move(inputs))); }
    void runAndWaitForRequest(CardFormInputs inputs)
    {
        // Counting from the current total makes this work for a second run too: with one request
        // already recorded it waits for two.
        const std::size_t before = server_.requestCount(kAgentRunPathText);
        run(std::move(inputs));
        ASSERT_TRUE(server_.waitForRequestsTo(kAgentRunPathText, before + 1));
    }
    // Lets the page read what reached it and settle.
    void settle(const std::function<bool()>& done)
    {
        // A fatal assertion leaves only this helper; after a timeout the failure is recorded but
        // the test body carries on.
        ASSERT_TRUE(pumpUntil(done));
        processPendingEvents();
    }

    // The blank line ends the block, so several results can be joined and pushed in one write.
    static std::string block(const Json& event) { return "data: " + event.dump() + "\n\n"; }
    static Json message(const std::string& answer, const std::string& taskId = "t1")
    {
        return Json{{"event", "message"}, {"message_id", "m1"}, {"created_at", 1}, {"task_id", taskId},
                    {"id", "i1"},         {"answer", answer}};
    }
    // The text sits under data here, while message() carries its answer at the top level.
    static Json textChunk(const std::string& text, const std::string& taskId = "t1")
    {
        return Json{{"event", "text_chunk"}, {"task_id", taskId}, {"workflow_run_id", "w1"}, {"data", {{"text", text}}}};
    }
    static Json workflowStarted(const std::string& taskId)
    {
        return Json{{"event", "workflow_started"}, {"task_id", taskId}, {"workflow_run_id", "w1"},
                    {"data", {{"id", "w1"}, {"workflow_id", "wf"}, {"created_at", 1}}}};
    }
    // A finished call record whose raw_response holds the given events.
    static Json finishedRecord(const std::string& id, const Json& events, const std::string& theme = "春天")
    {
        Json record = callRecordJson(id);
        record["theme"] = theme;
        // The events are dumped to a string inside the record, so they are encoded twice once the
        // record itself is dumped.
        record["raw_response"] = events.dump();
        return record;
    }

    QStringList toastTexts() const
    {
        QStringList texts;
        // Finds toasts that still exist, including those of earlier steps; a test that needs an
        // exact count deletes old ones first.
        for (Toast* toast : window_->findChildren<Toast*>())
            texts << toast->message();
        return texts;
    }
    DecisionDialog* dialog() const
    {
        const auto dialogs = window_->findChildren<DecisionDialog*>();
        return dialogs.isEmpty() ? nullptr : dialogs.front();
    }
    template <typename View>
    View* entry(const QString& key) const
    {
        // Null when the key's widget is of another type, so callers assert before using it.
        return qobject_cast<View*>(list()->entryWidget(key));
    }
    // The keys listed before the empty space at the end.
    QStringList listedKeys() const
    {
        QStringList keys = list()->keys();
        keys.removeAll(QStringLiteral("tail"));
        return keys;
    }

    // A test waits for this pointer's use count to fall to one, so the fixture must keep no second
    // copy.
    std::shared_ptr<AIMarketBloc> bloc_;
    std::shared_ptr<RunPageCountingPoints> points_;
    std::unique_ptr<QWidget> window_;
    QWidget* host_ = nullptr;
    QVBoxLayout* hostLayout_ = nullptr;
    // Owned by window_ through its layout and destroyed with it.
    MainFrame* frame_ = nullptr;
    // Turns null when the page is destroyed, which lets tests delete the page themselves.
    QPointer<AgentRunPage> page_;
    QStringList openedReports_;
};

} // namespace mofan::test
