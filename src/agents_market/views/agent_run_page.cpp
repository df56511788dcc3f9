/*
 * Runs one market card as a conversation: the form's inputs are posted, the reply is streamed into
 * the bloc and the live views, and the records are shown in one scrolling list. AgentRunPageState
 * holds the run logic in a shared_ptr, because its coroutines can outlive the widget; the form and
 * the rows reach it through weak references. Changes go to the bloc as events, and the page's
 * listener answers them with redraw(). Each run replaces run_, and a coroutine that finds another
 * run there knows it has been overtaken. The page's destructor must call dispose(), after which a
 * reply may still be read but shows nothing.
 */
#include "agents_market/views/agent_run_page.h"

#include "agents_market/services/agent_run_api.h"
#include "agents_market/state/ai_market_bloc.h"
#include "agents_market/views/card_input_form.h"
#include "agents_market/views/conversation_parts.h"

#include "instant_creation/output/views/ai_response_view.h"

#include "core/account/check_points_balance.h"
#include "core/api/stream/ai_market_event_handler.h"
#include "core/api/token_api_client.h"
#include "core/clock/clock.h"
#include "core/logging/log_text.h"
#include "core/state/run_detached.h"
#include "core/user/current_user.h"
#include "core/user/run_sign_in.h"
#include "kit/animation/clock_animation.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/feedback/toast.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/scroll/keyed_lazy_list.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "records/iso_date_time.h"
#include "records/json.h"
#include "shell/main_frame/refresh_points.h"

#include <QDebug>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QScrollBar>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace mofan {

namespace {

constexpr int kRunPageSideMargin = spaceStep::k2xl;
constexpr int kRunPageTopMargin = spaceStep::k2xl;
constexpr int kRunPageEntryGap = spaceStep::kMd;
constexpr int kRunPageFormBottom = spaceStep::kLg;
constexpr int kRunPageButtonGap = spaceStep::kSm;
constexpr int kRunPageScrollButton = 36;
constexpr int kRunPageScrollIcon = 22;
constexpr int kRunPageSpinnerSize = 32;
constexpr double kRunPageSpinnerStroke = 3;
constexpr int kRunPageRecordGap = spaceStep::kXs;
// The scroll button fades in from 60 % over a second.
constexpr qint64 kRunPageButtonFadeMs = 1000;
constexpr double kRunPageButtonFadeFrom = 0.6;
// Estimated heights of entries not built yet.
constexpr int kRunPageChipEstimate = 24;
constexpr int kRunPageBubbleEstimate = 48;
constexpr int kRunPagePagingEstimate = 32;
constexpr int kRunPageIntroEstimate = 260;
constexpr int kRunPageGeneratingEstimate = 120;
constexpr int kRunPageAnswerMinEstimate = 120;
constexpr int kRunPageAnswerMaxEstimate = 2000;
// About one line of 20 px per 40 characters of the raw events.
constexpr int kRunPageRawPerPixel = 2;

void printToRunConsole(const QString& line)
{
    qDebug().noquote() << line;
}

// Workflow leaves the switch and shares the final return, so it is also the fallback.
AIMarketRenderMode runRenderMode(AgentRunPage::Variant variant)
{
    switch (variant) {
    case AgentRunPage::Variant::longtext:
        return AIMarketRenderMode::longtext;
    case AgentRunPage::Variant::completion:
        return AIMarketRenderMode::completion;
    case AgentRunPage::Variant::workflow:
        break;
    }
    return AIMarketRenderMode::workflow;
}

// Half the size of the raw reply, held within bounds: 100 characters give 50, raised to 120; 1000
// give 500; 10000 give 5000, cut to 2000.
int answerEstimate(const TDWIMAiCardCallRecord& record)
{
    return std::clamp(int(record.rawResponse.size() / kRunPageRawPerPixel), kRunPageAnswerMinEstimate,
                      kRunPageAnswerMaxEstimate);
}

QWidget* runPageGap(int height)
{
    auto* gap = new QWidget;
    gap->setFixedHeight(height);
    return gap;
}

} // namespace

// One run's handler, the live streams fed from it, and the cancel of its
// request.
struct AgentRunPageState::Run {
    Run(AIMarketRenderMode mode, QString cardId) : handler(mode, std::move(cardId)) {}

    // Nothing of the run reaches a view any more; its reply is still read.
    void close()
    {
        // Closing twice must do no harm: dispose() may close a run that drop() closes again later.
        if (closed)
            return;
        closed = true;
        // The source is shut before the streams it feeds, so no event is added to a stream that is
        // already closed.
        handler.close();
        feed.cancel();
        chunks->close();
        messages->close();
    }
    // A newer run takes its place: its reply is dropped too.
    void drop()
    {
        close();
        cancel->cancel();
    }

    AIMarketEventHandler handler;
    // The streams are shared because the listener made in startRun() keeps its own references to
    // them.
    std::shared_ptr<LiveEventStream<TextChunkEvent>> chunks = std::make_shared<LiveEventStream<TextChunkEvent>>();
    std::shared_ptr<LiveEventStream<MessageEvent>> messages = std::make_shared<LiveEventStream<MessageEvent>>();
    // Shared with the options of the request, so that drop() can end a request that another
    // coroutine is reading.
    std::shared_ptr<StreamCancel> cancel = std::make_shared<StreamCancel>();
    Subscription feed;
    bool closed = false;
    // An "Err:" block came: the run failed although it brought blocks.
    bool errored = false;
};

AgentRunPageState::AgentRunPageState(AgentRunPage* page, AgentRunPageParams params)
    : page_(page), params_(std::move(params)),
      clock_(params_.services.clock ? params_.services.clock : Clock::sharedInstance())
{
}

AgentRunPageState::~AgentRunPageState()
{
    // Each coroutine holds a reference to the state, so this runs only when none of them is still
    // reading a reply.
    if (run_)
        run_->drop();
}

// To be asked again after each co_await, since the page can go while a coroutine waits.
bool AgentRunPageState::isMounted() const
{
    return !disposed_ && page_;
}

bool AgentRunPageState::historyOpenedForCard() const
{
    return params_.historyOpened.value(params_.card.id, false);
}

// Needs a run, so restoreCardRunState() must have been called. The two stream getters below give
// an empty stream instead when there is none.
const AIMarketEventHandler& AgentRunPageState::handler() const
{
    return run_->handler;
}

LiveStream<TextChunkEvent> AgentRunPageState::chunkStream() const
{
    return run_ ? run_->chunks->source() : LiveStream<TextChunkEvent>();
}

LiveStream<MessageEvent> AgentRunPageState::messageStream() const
{
    return run_ ? run_->messages->source() : LiveStream<MessageEvent>();
}

// Makes a run and its wiring but sends no request. The handler's events are sorted by type: text
// chunks and messages go to their live streams, and other kinds are passed over here.
std::shared_ptr<AgentRunPageState::Run> AgentRunPageState::startRun()
{
    const AgentRunPage::Variant variant = AgentRunPage::variantFor(params_.card.renderMode);
    auto run = std::make_shared<Run>(runRenderMode(variant), params_.card.id);
    // Captures the two streams and not the run: the run owns this subscription, so a captured run
    // would keep itself alive.
    run->feed = run->handler.listen([chunks = run->chunks, messages = run->messages](const WorkflowEvent& event) {
        if (const auto* chunk = std::get_if<TextChunkEvent>(&event))
            chunks->add(*chunk);
        else if (const auto* message = std::get_if<MessageEvent>(&event))
            messages->add(*message);
    });
    // The serial is part of the keys of the pending and generating entries, so a new run gets new
    // widgets and not those bound to the last run's streams.
    ++runSerial_;
    run_ = run;
    return run;
}

// Closes without cancelling, so a reply in progress is still read to its end.
void AgentRunPageState::closeRun()
{
    if (run_)
        run_->close();
}

// Called once the page has its widgets, since it may redraw and scroll them. It asks for the
// card's history in any case, and shows it at once if the card is marked as opened in the
// parameters.
void AgentRunPageState::restoreCardRunState()
{
    historyShown_ = false;
    historyShownCardId_.clear();
    // No request belongs to this run; it is there so that handler() and the streams work before
    // the first submit.
    startRun();
    const QString cardId = params_.card.id;
    params_.bloc->add(AIMarketEventFetchHistory{cardId});
    if (historyOpenedForCard()) {
        historyShown_ = true;
        historyShownCardId_ = cardId;
        redraw();
        scrollChatToBottomSoon();
    }
    // Tasks left from an earlier visit put the card back into its loading state, so the generating
    // view shows without a new submit.
    if (!params_.bloc->state().pendingTasks.value(cardId).isEmpty()) {
        setLoading(true);
        std::weak_ptr<AgentRunPageState> weak = weak_from_this();
        // This runs inside the page's constructor, so the toast waits for a timer. The callback
        // checks again that the page is still there.
        scheduled_.push_back(clock_->singleShot(0, [weak] {
            const auto self = weak.lock();
            if (self && self->isMounted())
                showInfoToast(self->page_, kResumingToast);
        }));
    }
}

// The flag is set first, so isMounted() is false for whatever the following steps set off. The
// request is not cancelled: createWorkflowRun() decides whether to read on. Clearing the handles
// drops the scrolls and toasts still waiting.
void AgentRunPageState::dispose()
{
    disposed_ = true;
    closeRun();
    scheduled_.clear();
    page_ = nullptr;
}

// Posts one run and follows its reply to the end. Checks come first (points, user, token), then
// any run in progress is stopped and replaced, then blocks are dispatched as they arrive, and
// finally the outcome is told and the flags are cleared. The inputs are taken by value because
// they must last across the waits and may be put back into the form.
QCoro::Task<> AgentRunPageState::createWorkflowRun(CardFormInputs inputs)
{
    // Keeps the state alive while the coroutine waits, even after the page has let go of it.
    auto self = shared_from_this();
    // Named: a temporary in an awaited call's arguments is freed early under GCC.
    const QPointer<QObject> context(page_.data());
    const bool enoughPoints = co_await checkPointsBalance(context);
    if (!enoughPoints || !isMounted())
        co_return;
    const QString cardId = params_.card.id;
    // Marks who is signed in now; the reading loop compares against it once the page has gone.
    const RunSignIn signIn = co_await RunSignIn::current();
    const Ref<UserInfo> user = co_await readCurrentUser();
    if (!user || user->tokenText().isEmpty() || !isMounted())
        co_return;
    const QString token = user->tokenText();
    const TokenApiClient client = co_await createTokenApiClient(token);
    if (!isMounted())
        co_return;
    // A card generates one answer at a time, so the one in progress is stopped on the server
    // before a new run starts.
    if (params_.bloc->state().isConversationLoading.value(cardId, false)) {
        co_await stopCardGeneration();
        if (!isMounted())
            co_return;
    }

    // Must come before startRun() replaces run_. The old request is cancelled at once, not when
    // its next block arrives.
    if (run_)
        run_->drop();
    const std::shared_ptr<Run> run = startRun();
    // The last run's task is over: until this reply names its own, the card
    // has no task to stop or to hand to the background poll.
    params_.bloc->add(AIMarketEventSetTaskId{cardId, QString()});
    // Stands in for the user's request until a record takes its place, so it is set before the
    // redraw that lists it.
    pendingPrompt_ = agentRunRawText(inputs);
    redraw();
    setLoading(true);
    scrollChatToBottomSoon();

    const Json body = agentRunBody(cardId, inputs, user->uuid.valueOr(QString()));
    StreamedPostOptions options;
    // A run that brings nothing must say why, so failures are raised.
    options.raiseFailures = true;
    options.cancel = run->cancel;
    // Counts only blocks that came while the page was there. Zero at the end, with the page still
    // open, means that the reply brought nothing.
    int blocks = 0;
    bool failed = false;
    bool signedOut = false;
    QString failure;
    try {
        QCoro::AsyncGenerator<QString> reply = postAgentRun(client, body, std::move(options));
        auto it = co_await reply.begin();
        while (it != reply.end()) {
            // A newer run: the rest of this reply reaches nothing.
            if (run_ != run) {
                // This coroutine may have been waiting when the newer run took over, so it also
                // cancels its own request before it leaves.
                run->cancel->cancel();
                break;
            }
            if (isMounted()) {
                ++blocks;
                dispatchBlock(*run, (*it).trimmed());
                // One scroll serves several blocks that arrive close together.
                scheduleFrameScroll();
            } else {
                // The page went: the reply is read on, showing nothing, so the
                // server's run ends and stores its record, but not for a user
                // who signed out (or for another who signed in).
                const bool signedIn = co_await signIn.holds();
                // Asked at each block, because the user may change at any time during a long
                // reply.
                if (!signedIn) {
                    signedOut = true;
                    run->cancel->cancel();
                    break;
                }
            }
            co_await ++it;
        }
    } catch (...) {
        failed = true;
        // The exception can only be fetched inside the handler; its text is kept for the toasts
        // below.
        failure = describeException(std::current_exception());
    }
    if (!isMounted() && run_ == run)
        printToRunConsole((signedOut ? QStringLiteral("登录已变化，不再读取已离开页面的生成: ")
                                     : QStringLiteral("已离开页面的生成已读完: "))
                          + cardId);
    // A newer run owns the card's flags now.
    if (!isMounted() || run_ != run)
        co_return;
    if (failed) {
        setLoading(false);
        printToRunConsole(failure);
    }
    // No blocks at all reports a failed request, with the failure's text or, if nothing was
    // raised, the note that the reply was empty. Blocks followed by a failure report an
    // interruption. A reply that ended normally gets no toast here, as an error block has already
    // shown its own.
    if (blocks == 0)
        showErrorToast(page_, kRunRequestFailed + (failed ? failure : kRunReplyEmpty));
    else if (failed)
        showErrorToast(page_, kRunInterrupted);
    // What the user typed is not lost with the run.
    if ((failed || blocks == 0 || run->errored) && page_ && page_->inputForm())
        page_->inputForm()->restoreInputs(inputs);
    // Reached after success and failure alike, so the loading flag does not stay set when a run
    // goes wrong.
    finishRun();
}

// Hands one block to the run's handler, which passes changes to the bloc. A returned message means
// the block reported an error: the run is marked, so that the inputs are put back at the end, even
// if the stream itself ends normally.
void AgentRunPageState::dispatchBlock(Run& run, const QString& block)
{
    const std::optional<QString> message = run.handler.dispatchBlock(block, *params_.bloc);
    if (message)
        run.errored = true;
    if (message && isMounted())
        showErrorToast(page_, *message);
}

void AgentRunPageState::finishRun()
{
    // Cleared first: the state changes below redraw the page.
    pendingPrompt_.clear();
    // The task id was emptied when the run began, so a value here was named by this reply. Without
    // one, the card's pending tasks are left alone.
    if (!params_.bloc->state().conversationTaskIds.value(params_.card.id).isEmpty())
        removePendingTask();
    setLoading(false);
    refreshPoints(page_);
    scrollChatToBottomSoon();
}

// Asks the server to stop the card's current task, which is known only by the id that the reply
// named. createWorkflowRun() awaits this before a new run, and the form's stop button starts it on
// its own.
QCoro::Task<> AgentRunPageState::stopCardGeneration()
{
    auto self = shared_from_this();
    if (!isMounted())
        co_return;
    const QString cardId = params_.card.id;
    const QString taskId = params_.bloc->state().conversationTaskIds.value(cardId);
    printToRunConsole(QStringLiteral("停止生成内容: ") + taskId);
    if (taskId.isEmpty()) {
        showErrorToast(page_, kNoTaskIdToStop);
        co_return;
    }
    const Ref<UserInfo> user = co_await readCurrentUser();
    const QString token = user ? user->tokenText() : QString();
    if (token.isEmpty()) {
        if (isMounted())
            setLoading(false);
        showErrorToast(page_, kNoUserToStop);
        co_return;
    }
    // The address depends on the card's render mode, as each kind of run is stopped in its own
    // place.
    const QString path = agentStopPath(params_.card.renderMode);
    bool stopped = false;
    try {
        const TokenApiClient client = co_await createTokenApiClient(token);
        const Result<ApiResult> reply = co_await postAgentStop(client, path, cardId, taskId);
        // The right side of the result is the success; a left one counts as not stopped.
        stopped = reply.isRight();
    } catch (...) {
        printToRunConsole(QStringLiteral("停止生成内容失败: ") + describeException(std::current_exception()));
        if (isMounted())
            setLoading(false);
    }
    if (stopped && isMounted())
        finishStop();
    if (isMounted()) {
        // Done whatever the outcome of the request. Clearing the prompt sends no event to the
        // bloc, so the redraw has to be asked for.
        pendingPrompt_.clear();
        redraw();
    }
}

void AgentRunPageState::finishStop()
{
    setLoading(false);
    refreshPoints(page_);
    scrollChatToBottomSoon();
    pendingPrompt_.clear();
}

// The flag lives in the bloc under the card's id, not in this object, so a later page for the same
// card finds it. The page's form and generating view follow it through redraw().
void AgentRunPageState::setLoading(bool loading)
{
    params_.bloc->add(AIMarketEventSetConversationLoading{params_.card.id, loading});
}

void AgentRunPageState::removePendingTask()
{
    params_.bloc->add(AIMarketEventRemovePendingTask{params_.card.id});
}

void AgentRunPageState::redraw()
{
    if (isMounted())
        page_->redraw();
}

void AgentRunPageState::scheduleFrameScroll()
{
    // Blocks can come faster than the event loop turns. While one scroll is waiting, further
    // blocks add none.
    if (frameScrollPending_ || !isMounted())
        return;
    frameScrollPending_ = true;
    std::weak_ptr<AgentRunPageState> weak = weak_from_this();
    // After the page has been drawn with the block's change.
    QTimer::singleShot(0, page_, [weak] {
        if (const auto self = weak.lock()) {
            // Lowered before the scroll, so that a block arriving from then on can ask for the
            // next one.
            self->frameScrollPending_ = false;
            self->scrollToBottom(true);
        }
    });
}

// Queues one scroll on the page's clock. The handle is kept in scheduled_ so that dispose() can
// drop it, and the weak reference keeps the timer from holding the state alive.
void AgentRunPageState::scheduleScroll(qint64 ms, bool jump, bool redrawFirst)
{
    std::weak_ptr<AgentRunPageState> weak = weak_from_this();
    scheduled_.push_back(clock_->singleShot(ms, [weak, jump, redrawFirst] {
        const auto self = weak.lock();
        if (!self || !self->isMounted())
            return;
        if (redrawFirst)
            self->redraw();
        self->scrollToBottom(jump);
    }));
}

// Scrolls several times over a short span, because the end of the list moves as estimated heights
// give way to real ones. The first is a jump after a redraw, then comes a later jump, then the
// animated moves.
void AgentRunPageState::scrollChatToBottomSoon()
{
    if (!isMounted())
        return;
    // Handles of timers that have fired are removed here, so the list does not grow with every
    // run.
    std::erase_if(scheduled_, [](const TimerHandle& timer) { return !timer.isActive(); });
    scheduleScroll(0, true, true);
    scheduleScroll(kScrollJumpLaterMs, true, false);
    for (const qint64 ms : kScrollMoveMs)
        scheduleScroll(ms, false, false);
}

void AgentRunPageState::scrollToBottom(bool jump)
{
    if (!isMounted() || !page_->showsConversationList())
        return;
    try {
        // The target is the end as known at this moment; content added later needs another call.
        const int target = page_->conversationList()->verticalScrollBar()->maximum();
        if (jump)
            page_->jumpConversationTo(target);
        else
            page_->animateConversationTo(target);
    } catch (const std::exception& error) {
        printToRunConsole(QStringLiteral("滚动到底部失败: ") + QString::fromUtf8(error.what()));
    }
}

void AgentRunPageState::updateScrollButton()
{
    if (!isMounted())
        return;
    const QScrollBar* bar = page_->conversationList()->verticalScrollBar();
    // The distance left to the end is compared with a share of the whole window's height, not of
    // the list's.
    const bool shown = (bar->maximum() - bar->value()) > kScrollButtonShare * page_->window()->height();
    // This is called on each step of a scroll, so the page is redrawn only when the answer
    // changes.
    if (shown == showScrollButton_)
        return;
    showScrollButton_ = shown;
    redraw();
}

// Works once per page. The callback tells the page's owner, and a page made with the card marked
// as opened starts with its history shown.
void AgentRunPageState::showCardHistory()
{
    if (historyShown_ || !isMounted())
        return;
    historyShown_ = true;
    historyShownCardId_ = params_.card.id;
    redraw();
    if (params_.onHistoryOpened)
        params_.onHistoryOpened(params_.card.id, true);
    scrollChatToBottomSoon();
}

void AgentRunPageState::loadMoreHistory()
{
    // Older records are not fetched while an answer is being generated.
    if (params_.bloc->state().isConversationLoading.value(params_.card.id, false))
        return;
    params_.bloc->add(AIMarketEventLoadMoreHistory{params_.card.id});
}

void AgentRunPageState::deleteHistoryRecord(const QString& recordId)
{
    params_.bloc->add(AIMarketEventDeleteHistoryRecord{params_.card.id, recordId});
}

// ---- the page ----

AgentRunPage::Variant AgentRunPage::variantFor(const Nullable<QString>& renderMode)
{
    const QString mode = renderMode.valueOr(QString());
    if (mode == u"longtext")
        return Variant::longtext;
    if (mode == u"completion")
        return Variant::completion;
    return Variant::workflow;
}

AgentRunPage::AgentRunPage(AgentRunPageParams params, QWidget* parent)
    : QWidget(parent), variant_(variantFor(params.card.renderMode)),
      scrollButtonAnimation_(std::make_unique<ClockAnimation>(kRunPageButtonFadeMs)),
      scrollAnimation_(std::make_unique<ClockAnimation>(AgentRunPageState::kScrollAnimationMs))
{
    setObjectName(QStringLiteral("agentRunPage"));
    // Card and bloc are copied now because params is moved into the state below. For the same
    // reason variant_ takes its value in the initialiser list.
    const AICard card = params.card;
    const std::shared_ptr<AIMarketBloc> bloc = params.bloc;
    state_ = std::make_shared<AgentRunPageState>(this, std::move(params));
    std::weak_ptr<AgentRunPageState> weak = state_;

    list_ = new KeyedLazyList(
        {.maxColumnWidth = kColumnWidth,
         .sideMargin = kRunPageSideMargin,
         .topMargin = kRunPageTopMargin,
         .spacing = kRunPageEntryGap},
        this);
    list_->setObjectName(QStringLiteral("conversationList"));
    form_ = new CardInputForm({.card = card,
                               .isGenerating = bloc->state().isConversationLoading.value(card.id, false),
                               .onSubmit =
                                   [weak](const CardFormInputs& inputs) {
                                       // The detached coroutine holds its own reference to the
                                       // state, so the one locked here need only last for the
                                       // call.
                                       if (const auto state = weak.lock())
                                           runDetached(state->createWorkflowRun(inputs));
                                   },
                               .onStop =
                                   [weak] {
                                       if (const auto state = weak.lock())
                                           runDetached(state->stopCardGeneration());
                                   }},
                              this);

    scrollButton_ = new GeneralButton({.size = ButtonSize::small,
                                       .type = ButtonType::secondary,
                                       .onPressed = [weak] {
                                           if (const auto state = weak.lock())
                                               state->scrollToBottom(false);
                                       },
                                       .icon = materialIcon(material::kExpandMore, kRunPageScrollIcon),
                                       .width = kRunPageScrollButton,
                                       .height = kRunPageScrollButton,
                                       .shape = ButtonShape{.radius = kRunPageScrollButton / 2.0}},
                                      this);
    scrollButton_->setObjectName(QStringLiteral("scrollToBottomButton"));
    scrollButtonFade_ = new QGraphicsOpacityEffect(scrollButton_);
    scrollButton_->setGraphicsEffect(scrollButtonFade_);
    scrollButton_->hide();
    scrollButtonAnimation_->setOnTick([this] {
        const double eased = ClockAnimation::easeInOut().valueForProgress(scrollButtonAnimation_->value());
        // Opacity runs from 0.6 to 1: an eased value of 0.5 gives 0.6 + 0.4 * 0.5 = 0.8.
        scrollButtonFade_->setOpacity(kRunPageButtonFadeFrom + (1 - kRunPageButtonFadeFrom) * eased);
    });

    spinner_ = new LoadingSpinner(kRunPageSpinnerSize, themeOf(this).colors.primary, kRunPageSpinnerStroke, this);
    spinner_->hide();

    scrollAnimation_->setOnTick([this] {
        const double eased = ClockAnimation::easeOut().valueForProgress(scrollAnimation_->value());
        // Goes the eased share of the way: from 100 to 500, an eased value of 0.5 gives 300.
        list_->verticalScrollBar()->setValue(scrollFrom_ + int(std::lround((scrollTo_ - scrollFrom_) * eased)));
    });
    const auto follow = [weak] {
        if (const auto state = weak.lock())
            state->updateScrollButton();
    };
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, follow);
    // The range matters as much as the value: new entries move the end away although the view has
    // not scrolled.
    connect(list_->verticalScrollBar(), &QScrollBar::rangeChanged, this, follow);

    // Listens before restoreCardRunState() sends its events, so changes they cause are drawn. The
    // widgets must all exist by now, since redraw() uses them.
    marketSubscription_ = bloc->listen([this](const AIMarketState&) { redraw(); });
    state_->restoreCardRunState();
    redraw();
}

AgentRunPage::~AgentRunPage()
{
    // The listener is cut off first, so no redraw can reach a half-destroyed page. The state is
    // disposed and not just released, because a running coroutine may keep it alive.
    marketSubscription_.cancel();
    scrollAnimation_->stop();
    state_->dispose();
}

bool AgentRunPage::showsScrollButton() const
{
    return !scrollButton_->isHidden();
}

bool AgentRunPage::showsLoadingIndicator() const
{
    return !spinner_->isHidden();
}

bool AgentRunPage::showsConversationList() const
{
    return !list_->isHidden();
}

// Starts from wherever the view is now, so a call during an earlier animation carries on from
// there.
void AgentRunPage::animateConversationTo(int offset)
{
    scrollFrom_ = list_->verticalScrollBar()->value();
    scrollTo_ = offset;
    scrollAnimation_->setValue(0);
    scrollAnimation_->forward();
}

void AgentRunPage::jumpConversationTo(int offset)
{
    // Otherwise the next tick of a running animation would overwrite the jump.
    scrollAnimation_->stop();
    list_->verticalScrollBar()->setValue(offset);
}

bool AgentRunPage::isScrollAnimating() const
{
    return scrollAnimation_->isAnimating();
}

void AgentRunPage::redraw()
{
    // Building entries or setting the form can change the state and lead back here. A nested call
    // only leaves a note, and the outer one goes round again with the newer state, so the entries
    // are not replaced in the middle of a rebuild.
    if (redrawing_) {
        redrawAgain_ = true;
        return;
    }
    redrawing_ = true;
    do {
        redrawAgain_ = false;
        // A copy: building entries may change the state.
        const AIMarketState market = state_->bloc()->state();
        const bool generating = market.isConversationLoading.value(state_->card().id, false);
        if (form_->isGenerating() != generating)
            form_->setGenerating(generating);
        rebuildConversation(market);
        showScrollButton(state_->showScrollButton());
    } while (redrawAgain_);
    redrawing_ = false;
    // The form's height may differ between its idle and generating looks.
    placeOverlay();
}

// Lists the whole conversation from the state each time: paging row, intro or history, current
// records, the pending prompt, the answer in progress, and the tail. Keys carry what an entry's
// look depends on, so a changed intro or paging row becomes a new entry.
void AgentRunPage::rebuildConversation(const AIMarketState& market)
{
    const AgentRunPageState& state = *state_;
    const AICard& card = state.card();
    const QString& cardId = card.id;
    const QList<TDWIMAiCardCallRecord> history = market.historyCache.value(cardId);
    const QList<TDWIMAiCardCallRecord> current = market.currentConversation.value(cardId);
    const bool loadingHistory = market.isLoadingHistory;
    const bool hasMoreHistory = market.hasMoreHistory.value(cardId, false);
    const bool generating = market.isConversationLoading.value(cardId, false);
    const bool historyShown = state.historyShown();
    const bool historyListed = historyShown && state.historyShownCardId() == cardId && !history.isEmpty();
    const std::weak_ptr<AgentRunPageState> weak = state_;
    const std::shared_ptr<AIMarketBloc> bloc = state.bloc();

    std::vector<KeyedLazyList::Entry> entries;
    const auto intro = [&] {
        const bool opened = state.historyOpenedForCard();
        const int count = int(history.size());
        // The key holds the opened flag and the record count, because the panel is given both when
        // it is built.
        entries.push_back({QStringLiteral("intro-%1-%2").arg(opened).arg(count),
                           [card, opened, count, weak] {
                               return new AgentIntroPanel({.card = card,
                                                           .historyCount = count,
                                                           .historyOpened = opened,
                                                           .onShowHistory = [weak] {
                                                               if (const auto s = weak.lock())
                                                                   s->showCardHistory();
                                                           }});
                           },
                           kRunPageIntroEstimate});
    };
    // A record's time, its request and its answer. Keys stay unique when the
    // server repeats a record.
    QSet<QString> used;
    const auto addRecord = [&](const QString& section, const TDWIMAiCardCallRecord& record) {
        QString key = section + record.id;
        // A record r repeated in the history gets the keys history-r, then history-r#2. The
        // section prefix keeps the same record apart when it is also in the current conversation.
        for (int n = 2; used.contains(key); ++n)
            key = section + record.id + QStringLiteral("#%1").arg(n);
        used.insert(key);
        entries.push_back({key + QStringLiteral("-date"),
                           [createdAt = record.createdAt] { return new ConversationDateChip({}, createdAt); },
                           kRunPageChipEstimate});
        entries.push_back({key + QStringLiteral("-prompt"),
                           [theme = record.theme] { return new UserPromptBubble(theme); }, kRunPageBubbleEstimate});
        // Builders run later, when this function's locals are gone, so they capture copies and
        // weak references.
        entries.push_back({key + QStringLiteral("-answer"),
                           [record, weak, renderMode = card.renderMode, services = state.services()] {
                               const QString recordId = record.id;
                               return new AIResponseView({.record = record,
                                                          .renderMode = renderMode,
                                                          .onDelete =
                                                              [weak, recordId] {
                                                                  if (const auto s = weak.lock())
                                                                      s->deleteHistoryRecord(recordId);
                                                              },
                                                          .services = services});
                           },
                           answerEstimate(record)});
    };

    if (historyShown && !history.isEmpty() && !loadingHistory)
        entries.push_back({hasMoreHistory ? QStringLiteral("history-more") : QStringLiteral("history-end"),
                           [hasMoreHistory, weak] {
                               return new HistoryPagingRow(hasMoreHistory, [weak] {
                                   if (const auto s = weak.lock())
                                       s->loadMoreHistory();
                               });
                           },
                           kRunPagePagingEstimate});
    if (!historyShown && !history.isEmpty() && !loadingHistory)
        intro();
    // Walks the history backwards: of three records the one at index 2 is listed first and the one
    // at index 0 last, nearest to the current conversation.
    if (historyListed)
        for (qsizetype i = history.size() - 1; i >= 0; --i)
            addRecord(QStringLiteral("history-"), history[i]);
    if (!current.isEmpty() && historyListed)
        entries.push_back({QStringLiteral("current-chip"),
                           [] { return new ConversationDateChip(kCurrentConversationLabel, QString()); },
                           kRunPageChipEstimate});
    for (const TDWIMAiCardCallRecord& record : current) {
        addRecord(QStringLiteral("current-"), record);
        // The last key at this point is that of the record's answer, so the gap's key is unique as
        // well.
        entries.push_back({entries.back().key + QStringLiteral("-gap"), [] { return runPageGap(kRunPageRecordGap); },
                           kRunPageRecordGap});
    }
    const QString serial = QString::number(state.runSerial());
    if (!state.pendingPrompt().isEmpty()) {
        entries.push_back({QStringLiteral("pending-date-") + serial,
                           [now = isoDateTimeText(state.clock().now())] { return new ConversationDateChip({}, now); },
                           kRunPageChipEstimate});
        entries.push_back({QStringLiteral("pending-prompt-") + serial,
                           [prompt = state.pendingPrompt()] { return new UserPromptBubble(prompt); },
                           kRunPageBubbleEstimate});
    }
    if (generating) {
        // The face is part of the key, so a switch of face builds a new view instead of keeping
        // the old one.
        const GeneratingView::Face face = GeneratingView::faceFor(market.pendingTasks.contains(cardId), card.renderMode);
        entries.push_back({QStringLiteral("generating-%1-").arg(int(face)) + serial,
                           [face, hint = card.processingHintText.valueOr(QString()), chunks = state.chunkStream(),
                            messages = state.messageStream(), clock = state.sharedClock()] {
                               return new GeneratingView(
                                   {.face = face, .hintText = hint, .chunks = chunks, .messages = messages, .clock = clock});
                           },
                           kRunPageGeneratingEstimate});
    }
    // Taken before the intro and the tail are added, as those two do not count as conversation.
    const bool nothingListed = entries.empty();
    if (nothingListed && !loadingHistory)
        intro();
    // The list runs the full height of the page under the form, so this space lets the last entry
    // scroll clear of it.
    entries.push_back({QStringLiteral("tail"), [] { return runPageGap(kTailSpace); }, kTailSpace});
    list_->setEntries(std::move(entries));

    // Hidden only when there is nothing to list and the history is still on its way. With current
    // records the list stays, and the spinner does not show over it.
    list_->setVisible(!(nothingListed && loadingHistory));
    spinner_->setVisible(loadingHistory && !historyShown && current.isEmpty());
}

void AgentRunPage::showScrollButton(bool shown)
{
    // Each redraw calls this, and without the test the fade would start over every time.
    if (shown == showsScrollButton())
        return;
    scrollButton_->setVisible(shown);
    if (shown) {
        scrollButtonAnimation_->setValue(0);
        scrollButtonAnimation_->forward();
    } else {
        scrollButtonAnimation_->stop();
    }
}

// Lays the form, button and spinner over a list that fills the page. The form is measured up from
// the bottom edge and the button sits above it, so both move when the form grows. The raise order
// puts the form on top.
void AgentRunPage::placeOverlay()
{
    const int w = width();
    list_->setGeometry(0, 0, w, height());
    const int formHeight = form_->hasHeightForWidth() ? form_->heightForWidth(w) : form_->sizeHint().height();
    const int formTop = height() - kRunPageFormBottom - formHeight;
    form_->setGeometry(0, formTop, w, formHeight);
    scrollButton_->setGeometry((w - kRunPageScrollButton) / 2, formTop - kRunPageButtonGap - kRunPageScrollButton,
                               kRunPageScrollButton, kRunPageScrollButton);
    spinner_->move((w - kRunPageSpinnerSize) / 2, (height() - kRunPageSpinnerSize) / 2);
    spinner_->raise();
    scrollButton_->raise();
    form_->raise();
}

// The page has no layout of its own, so it must answer a child's change of size itself.
bool AgentRunPage::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The form grew or shrank (its panel opened, more lines typed).
    if (event->type() == QEvent::LayoutRequest)
        placeOverlay();
    return handled;
}

void AgentRunPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeOverlay();
    // A resize changes the scroll range and often the window's height, and both decide whether the
    // button shows.
    state_->updateScrollButton();
}

} // namespace mofan
