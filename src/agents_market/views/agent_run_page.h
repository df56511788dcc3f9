#pragma once
// The run page of one agent card: its conversation (the card's introduction,
// its stored history once opened, the records made since the market opened,
// the request in flight and what stands in for its answer while the card
// generates) over the card's input form, which starts and stops runs.
// Everything it shows comes from the market's AIMarketBloc, keyed by the
// card's id; the page keeps only its scrolling and the text of the request
// in flight. The card page makes a new page for every card it selects.
//
// AgentRunPageState is the page's state: one run at a time (the points check,
// the streamed request, each reply block through the run's handler, the end
// steps), the stop of a run, and the scrolling that follows the output, with
// every delayed step on the page's clock. It may outlive its page while a
// request is awaited; from then on it shows and sends nothing, but a run's
// reply is read to its end, so the server finishes the run and stores its
// record (the card page's background poll brings it), unless the run's
// sign-in no longer holds.
#include "agents_market/models/ai_card.h"
#include "agents_market/models/card_form_inputs.h"
#include "instant_creation/output/views/output_view_services.h"
#include "instant_creation/output/views/streaming_output_views.h"

#include "core/api/stream/workflow_event.h"
#include "core/clock/timer_handle.h"
#include "records/broadcast.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <vector>

class QGraphicsOpacityEffect;

namespace mofan {

class AIMarketBloc;
class AIMarketEventHandler;
class AgentRunPage;
class CardInputForm;
class ClockAnimation;
class GeneralButton;
class KeyedLazyList;
class LoadingSpinner;
struct AIMarketState;

inline const QString kResumingToast = QStringLiteral("正在恢复上次未完成的会话...");
inline const QString kNoTaskIdToStop = QStringLiteral("无法停止任务，未发现任务 ID");
inline const QString kNoUserToStop = QStringLiteral("无法停止任务，用户信息丢失");
inline const QString kRunRequestFailed = QStringLiteral("网络请求失败: ");
// A reply broken off after it had begun.
inline const QString kRunInterrupted = QStringLiteral("生成已中断：与服务器的连接断开了，请重试");
// The reason shown for a reply that brought nothing at all.
inline const QString kRunReplyEmpty = QStringLiteral("服务器没有返回内容");

struct AgentRunPageParams {
    AICard card {};
    // The market's state holder; the page neither makes nor closes it.
    std::shared_ptr<AIMarketBloc> bloc {};
    // Cards whose history the user opened, as the card page remembers them
    // (copied when the page is made).
    QHash<QString, bool> historyOpened {};
    // The card page remembers (card id, opened).
    std::function<void(const QString& cardId, bool opened)> onHistoryOpened {};
    // For the answers; its clock (the app's when empty) paces the page too.
    OutputViewServices services {};
};

class AgentRunPageState : public std::enable_shared_from_this<AgentRunPageState> {
public:
    // Times of the scroll schedule after a change, in ms: two jumps, then
    // three animated moves.
    static constexpr qint64 kScrollJumpLaterMs = 100;
    static constexpr qint64 kScrollMoveMs[] = {300, 600, 1000};
    static constexpr qint64 kScrollAnimationMs = 300;
    // The scroll button shows once the end lies this share of the window's
    // height below the view.
    static constexpr double kScrollButtonShare = 0.2;

    AgentRunPageState(AgentRunPage* page, AgentRunPageParams params);
    ~AgentRunPageState();

    // The set-up when the page is made: a handler for the card, the card's
    // history asked for, the history listed when the card page remembers it
    // opened, and a generation polled in the background resumed.
    void restoreCardRunState();
    // The page goes: the handler is closed and nothing scheduled runs.
    void dispose();

    // Called by the form with its values. One run at a time: a running one
    // is stopped first, and its reply is dropped.
    QCoro::Task<> createWorkflowRun(CardFormInputs inputs);
    QCoro::Task<> stopCardGeneration();
    // Brings the conversation to its end: at once, or in 300 ms easing out.
    void scrollToBottom(bool jump = false);
    void scrollChatToBottomSoon();

    void showCardHistory();
    // Ignored while the card generates.
    void loadMoreHistory();
    void deleteHistoryRecord(const QString& recordId);
    void updateScrollButton();

    bool isMounted() const;
    AgentRunPage* page() const { return page_; }
    const AICard& card() const { return params_.card; }
    const std::shared_ptr<AIMarketBloc>& bloc() const { return params_.bloc; }
    const OutputViewServices& services() const { return params_.services; }
    Clock& clock() const { return *clock_; }
    std::shared_ptr<Clock> sharedClock() const { return clock_; }
    bool historyOpenedForCard() const;
    bool historyShown() const { return historyShown_; }
    const QString& historyShownCardId() const { return historyShownCardId_; }
    const QString& pendingPrompt() const { return pendingPrompt_; }
    bool showScrollButton() const { return showScrollButton_; }
    // The current run's handler and the streams of its events that the live
    // views listen to; a new one for every run.
    const AIMarketEventHandler& handler() const;
    LiveStream<TextChunkEvent> chunkStream() const;
    LiveStream<MessageEvent> messageStream() const;
    // Counts the handlers made; part of the keys of a run's entries.
    int runSerial() const { return runSerial_; }

private:
    struct Run;

    std::shared_ptr<Run> startRun();
    void closeRun();
    void dispatchBlock(Run& run, const QString& block);
    void scheduleFrameScroll();
    void scheduleScroll(qint64 ms, bool jump, bool redrawFirst);
    void setLoading(bool loading);
    void removePendingTask();
    void finishRun();
    void finishStop();
    void failRun(const QString& reason, bool showReason);
    void redraw();

    QPointer<AgentRunPage> page_;
    AgentRunPageParams params_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<Run> run_;
    int runSerial_ = 0;
    bool disposed_ = false;
    bool historyShown_ = false;
    QString historyShownCardId_;
    QString pendingPrompt_;
    bool showScrollButton_ = false;
    bool frameScrollPending_ = false;
    std::vector<TimerHandle> scheduled_;
};

class AgentRunPage : public QWidget {
    Q_OBJECT
public:
    enum class Variant { workflow, longtext, completion };

    // The column the conversation and the form share.
    static constexpr int kColumnWidth = 800;
    // Empty room after the last entry, so it can be scrolled above the form.
    static constexpr int kTailSpace = 180;

    // "longtext" and "completion" have their own variants; every other
    // render mode runs as a workflow.
    static Variant variantFor(const Nullable<QString>& renderMode);

    explicit AgentRunPage(AgentRunPageParams params, QWidget* parent = nullptr);
    ~AgentRunPage() override;

    Variant variant() const { return variant_; }
    AgentRunPageState& state() const { return *state_; }

    // Rebuilds what shows from the market's state (entries already built
    // stay as they are).
    void redraw();

    // What a person sees.
    KeyedLazyList* conversationList() const { return list_; }
    CardInputForm* inputForm() const { return form_; }
    GeneralButton* scrollButton() const { return scrollButton_; }
    bool showsScrollButton() const;
    bool showsLoadingIndicator() const;
    bool showsConversationList() const;
    // Moves the conversation to an offset in 300 ms, easing out, or at once.
    void animateConversationTo(int offset);
    void jumpConversationTo(int offset);
    bool isScrollAnimating() const;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildConversation(const AIMarketState& market);
    void placeOverlay();
    void showScrollButton(bool shown);

    Variant variant_;
    std::shared_ptr<AgentRunPageState> state_;
    KeyedLazyList* list_ = nullptr;
    CardInputForm* form_ = nullptr;
    GeneralButton* scrollButton_ = nullptr;
    QGraphicsOpacityEffect* scrollButtonFade_ = nullptr;
    std::unique_ptr<ClockAnimation> scrollButtonAnimation_;
    LoadingSpinner* spinner_ = nullptr;
    std::unique_ptr<ClockAnimation> scrollAnimation_;
    int scrollFrom_ = 0;
    int scrollTo_ = 0;
    bool redrawing_ = false;
    bool redrawAgain_ = false;
    Subscription marketSubscription_;
};

} // namespace mofan
