/*
 * Drives the creation page: it streams a run, shows stored creations, crawls sources for the
 * server and requests charts. startCreation hands each streamed block to handleCreationLine, which
 * fills the text, sources, images and call record. A stored creation goes to the agent bloc while
 * the page is open and returns through applyOpenCreation and loadSavedCreation. An update made
 * with change applies only while the page is open, one made with keep also afterwards, which lets
 * an automatic run finish. Order tickets drop late chart and Pixabay answers, and run_ tells the
 * current run from replaced ones.
 */
#include "instant_creation/engine/state/creation_page_state.h"

#include "instant_creation/engine/models/image_info.h"
#include "instant_creation/engine/services/creation_output.h"
#include "instant_creation/engine/services/image_status_poller.h"
#include "instant_creation/engine/state/ai_agent_bloc.h"
#include "instant_creation/engine/state/creation_page_requests.h"

#include "core/account/points_bloc.h"
#include "core/api/token_api_client.h"
#include "core/clock/clock.h"
#include "core/feedback/toast_presenter.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "platform/webview/web_view.h"
#include "records/json_parse.h"
#include "records/json_read.h"
#include "records/one_shot.h"
#include "records/value.h"

#include <QDebug>

#include <exception>
#include <utility>
#include <vector>

namespace mofan {

namespace {

// What the console shows of the automatic completion.
void printCreationPageLine(const QString& line)
{
    qDebug().noquote() << line;
}

QString creationPageErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// A stored text that is missing counts as empty.
QString storedCreationText(const Nullable<QString>& text)
{
    return text.valueOr(QString());
}

Json parseCreationPayload(const QString& payload)
{
    return parseJsonText(payload.toUtf8());
}

// The chart elements of a chart reply's data or of a stored creation: the
// JSON text of an array, or (from the server) the array itself.
QList<Ref<ChartItem>> chartItemsOf(const Json& data)
{
    // A text is parsed first, an array is taken as it is; both then go through the same check. If
    // one element throws, no partial list is returned.
    const Json array = data.is_string() ? parseJsonText(data.get_ref<const std::string&>()) : data;
    if (!array.is_array())
        throw JsonReadError("charts", "not a list of chart elements");
    QList<Ref<ChartItem>> items;
    items.reserve(qsizetype(array.size()));
    for (const Json& element : array)
        items.append(ChartItem::fromJson(element));
    return items;
}

// Whether a chart reply's data holds nothing to read.
bool chartDataEmpty(const Nullable<Json>& data)
{
    // Missing data, JSON null, an empty text and an empty array or object count as empty. The text
    // "[]" does not, since only the length of a text is looked at.
    if (!data || data->is_null())
        return true;
    if (data->is_string())
        return data->get_ref<const std::string&>().empty();
    return data->empty();
}

} // namespace

// One run of startCreation: its cancel handle and whether a newer run took
// its place.
struct CreationPageState::Run {
    // The post's options hold the same handle, so a newer startCreation can stop this run's
    // request.
    std::shared_ptr<StreamCancel> cancel = std::make_shared<StreamCancel>();
    // Looked at before and after each block is handled, because the cancel alone does not tell the
    // loop that its block is no longer wanted.
    bool superseded = false;
    // The run's closing blocks came: its call record or its stored creation.
    bool stored = false;
    // The sign-in the run was started under.
    RunSignIn signIn;
};

CreationPageState::CreationPageState(CreationPageServices services, CreationPageInputs inputs)
    : services_(std::move(services)),
      inputs_(std::move(inputs)),
      pageReader_(services_.pageReaderBaseUrl, services_.clock ? services_.clock : Clock::sharedInstance())
{
    // pageReader_ was built in the initializer list, before this default is set, and so makes the
    // same choice of clock for itself.
    if (!services_.clock)
        services_.clock = Clock::sharedInstance();
    if (services_.makeDetectorWebView)
        detectorWebView_ = services_.makeDetectorWebView();
    textChunkStream_ = std::make_shared<LiveEventStream<TextChunkEvent>>();
    prefillTopic_ = inputs_.initialTopic;
    // The callback holds a plain pointer to this page, which is why onClosed cancels the
    // subscription.
    if (services_.agentBloc)
        agentSubscription_ = services_.agentBloc->listen(
            [this](const AIAgentState& state) { applyOpenCreation(state.openRagCreation); });
}

CreationPageState::~CreationPageState()
{
    if (textChunkStream_)
        textChunkStream_->close();
}

// A closed page gives back an empty subscription and does not keep the listener.
Subscription CreationPageState::listen(std::function<void()> listener)
{
    if (isClosed())
        return {};
    return changes_.listen([listener = std::move(listener)](const std::monostate&) { listener(); });
}

// The order of the checks matters: an unstarted page is at its input even with an error text left,
// and an error outranks a finished creation.
CreationPageSide CreationPageState::side() const
{
    if (!hasStarted_)
        return CreationPageSide::input;
    if (!errorText_.isEmpty())
        return CreationPageSide::error;
    return isComplete_ ? CreationPageSide::creation : CreationPageSide::running;
}

// Gives false without running the update once the page closed. Listeners are told before it
// returns, so callers should look again at fields a listener may have changed.
bool CreationPageState::change(const std::function<void()>& apply)
{
    if (isClosed())
        return false;
    apply();
    notifyListeners();
    return true;
}

// The counterpart of change for what a run still needs after the page closed: the update is made
// in any case, and only the notice to listeners depends on the page being open.
void CreationPageState::keep(const std::function<void()>& apply)
{
    apply();
    if (!isClosed())
        notifyListeners();
}

void CreationPageState::notifyListeners()
{
    changes_.emit(std::monostate{});
}

// The detector view is taken out of its member before it is disposed of, so later code finds none.
// Closing does not wait for the disposal, and a view that was not initialized is just released.
void CreationPageState::onClosed()
{
    agentSubscription_.cancel();
    if (textChunkStream_)
        textChunkStream_->close();
    // A run still streaming reads on without changing anything.
    if (std::shared_ptr<WebView> view = std::exchange(detectorWebView_, nullptr); view && view->isInitialized())
        runDetached(view->dispose());
}

// Called when a run starts or another creation opens, so that chart and Pixabay answers about the
// creation shown before find their tickets outdated.
void CreationPageState::supersedeResultRequests()
{
    chartsOrder_.supersede();
    scoreChartsOrder_.supersede();
    pixabayImagesOrder_.supersede();
    pixabayVideosOrder_.supersede();
}

// The bloc goes first and the callback is the fallback; with neither, nothing happens.
void CreationPageState::refreshPoints()
{
    if (services_.pointsBloc)
        services_.pointsBloc->add(UserEventRefresh{});
    else if (services_.refreshPoints)
        services_.refreshPoints();
}

// ---- resets ----

void CreationPageState::beginCreationView(const QString& theme)
{
    // record_ is left alone here, because loadSavedCreation calls this while its record is already
    // shown; startCreation resets it itself.
    change([&] {
        hasStarted_ = true;
        theme_ = theme;
        isComplete_ = false;
        textChunks_.clear();
        searchContexts_.clear();
        callRecord_.reset();
        referenceImages_ = {};
        pixabayImages_ = {};
        pixabayVideos_ = {};
        charts_ = {};
        scoreCharts_ = {};
        prefillTopic_.clear();
        // The old stream is closed before it is replaced, since whoever listens to it gets nothing
        // from the new one.
        if (textChunkStream_)
            textChunkStream_->close();
        textChunkStream_ = std::make_shared<LiveEventStream<TextChunkEvent>>();
    });
}

void CreationPageState::clearCreationView()
{
    // With hasStarted_ false the page is back at its input. Charts and images are not cleared
    // here; the next beginCreationView does that.
    change([&] {
        record_.reset();
        textChunks_.clear();
        searchContexts_.clear();
        theme_.clear();
        hasStarted_ = false;
    });
}

void CreationPageState::clearCreationError()
{
    // Clearing the text alone would make side() report a running or finished creation, so
    // hasStarted_ falls with it.
    change([&] {
        errorText_.clear();
        hasStarted_ = false;
    });
}

// ---- a run ----

QCoro::Task<> CreationPageState::startCreation(CreationRequest request)
{
    auto self = keepAlive();
    // The older run is marked before it is cancelled, so that it already sees the mark if the
    // cancel wakes it.
    if (run_) {
        run_->superseded = true;
        run_->cancel->cancel();
    }
    // The local handle stays this run's own, while run_ may point to a newer one after any await;
    // the two are compared before run_ is released.
    const auto run = std::make_shared<Run>();
    run_ = run;
    supersedeResultRequests();
    request.topic = request.topic.trimmed();
    const bool pro = request.creationMode == u"pro";
    beginCreationView(request.topic);
    // waitForStoredCreation takes a set record_ as this run's creation, so the record of an
    // earlier one has to go first.
    change([&] {
        record_.reset();
        if (pro)
            proPending_ = true;
    });

    StreamedPostOptions options;
    options.cancel = run->cancel;
    bool failed = false;
    QString failure;
    try {
        // Noted before the request is made; a crawl the server asks for later checks it with
        // holds() before it sends.
        run->signIn = co_await RunSignIn::current();
        const TokenApiClient client = co_await createSignedInTokenClient();
        QCoro::AsyncGenerator<QString> blocks = postCreationRequest(client, request, std::move(options));
        auto it = co_await blocks.begin();
        while (it != blocks.end() && !run->superseded) {
            const QString line = (*it).trimmed();
            // Goes by the prefix alone and before the block is read, so a RagCreation block that
            // cannot be parsed still counts as a closing block.
            run->stored = run->stored || line.startsWith(u"RagCreation:") || line.startsWith(u"CallRecord:");
            handleCreationLine(*it);
            // Handling a block tells listeners, and one of them may have started another run; then
            // no further block is asked for.
            if (run->superseded)
                break;
            co_await ++it;
        }
        // A stream that ends before its closing blocks (the connection went, an
        // error status, a time-out) is an interrupted run, not a finished one.
        if (!run->superseded && !run->stored && errorText_.isEmpty())
            interruptCreation();
        // Also once the page closed: the runner is told how its task ended.
        if (isAutomaticMode() && !run->superseded)
            co_await completeAutomatically();
    } catch (const std::exception& e) {
        failed = true;
        failure = creationPageErrorText(e);
    }

    // An exception from onError is held back until the points are refreshed, proPending_ is
    // lowered and run_ is released, and is thrown again at the end.
    std::exception_ptr callbackError;
    if (failed && !run->superseded) {
        logError(QStringLiteral("[CreationPageState] 创作失败: ") + failure);
        // The runner hears of a failure also after its page closed.
        if (inputs_.onError) {
            try {
                // The runner gets the text the page shows as its error; the exception's own reason
                // goes to the log above.
                inputs_.onError(errorText_);
            } catch (...) {
                callbackError = std::current_exception();
            }
        }
    }
    // Points are refreshed after success and failure, and for a replaced run too.
    if (!isClosed()) {
        refreshPoints();
        // A newer run owns proPending now.
        if (!run->superseded)
            change([&] { proPending_ = false; });
    }
    if (run_ == run)
        run_.reset();
    if (callbackError)
        std::rethrow_exception(callbackError);
}

// Ends a run whose stream stopped early. The throw leads into the failure path of startCreation,
// which logs and calls onError; errorText_ must be set before it, as onError is given that text.
// An error the server sent is not overwritten, because this is called only while errorText_ is
// empty.
void CreationPageState::interruptCreation()
{
    if (textChunkStream_)
        textChunkStream_->close();
    if (!isClosed())
        presentErrorToast(kInterruptedText);
    keep([&] { errorText_ = kInterruptedText; });
    throw std::runtime_error("the stream ended before the run's call record");
}

// Builds the result of an automatic run and hands it to onCreated. Whatever throws here reaches
// the catch in startCreation and is reported as a failed run.
QCoro::Task<> CreationPageState::completeAutomatically()
{
    auto self = keepAlive();
    // A stored creation alone lets the stream count as finished, but the output is built from the
    // call record, so it is required here.
    if (!callRecord_)
        throw std::runtime_error("the run sent no call record");
    // Built before the wait, during which an arriving stored creation can make loadSavedCreation
    // replace textChunks_ and callRecord_.
    const CreationOutput output = buildCreationOutput(textChunks_, record_, callRecord_);
    co_await waitForStoredCreation();

    // Copied because the awaits below give the page time to show another record.
    const Nullable<TDWIMAiRagCreation> record = record_;
    QString content;
    std::optional<QStringList> imageKeys;
    bool polled = false;
    if (record && record->enableImageGeneration.valueOr(false)) {
        ImageInfoMap imageInfoMap = buildImageInfoMap(*record);
        bool stillToCome = false;
        // One image still to come is enough to poll; if all are settled, the polling is skipped.
        for (const auto& [id, info] : imageInfoMap)
            stillToCome = stillToCome || imageStillToCome(info.status);
        if (stillToCome) {
            printCreationPageLine(QStringLiteral("检测到有图片正在生成，开始轮询 imageInfoMap: ")
                                  + toString(imageInfoMap));
            const QString creationId = record->id;
            imageInfoMap = co_await pollCreationImages(imageInfoMap, creationId, services_.clock);
            const QString polledPrefix = QStringLiteral("检测到有图片正在生成，轮询完成 imageInfoMap: ");
            printCreationPageLine(polledPrefix + toString(imageInfoMap));
            QStringList keys;
            for (const auto& [id, info] : imageInfoMap) {
                printCreationPageLine(polledPrefix + toString(info));
                // Only images that succeeded and have an address are passed on: of three images
                // with one failed, two keys remain.
                if (info.status == ImageStatus::success && info.url)
                    keys.append(*info.url);
            }
            printCreationPageLine(QStringLiteral("检测到有图片正在生成，轮询完成 imageInfos: ") + toString(keys));
            const std::optional<ImageInfoMap> finished = imageInfoMap;
            content = co_await buildFinalCreationText(record, output.text, finished);
            // Without polling this stays unset, so onCreated can tell "nothing was polled" from an
            // empty list, which means no polled image succeeded.
            imageKeys = keys;
            polled = true;
        }
    }
    if (!polled) {
        const std::optional<ImageInfoMap> noImageInfoMap;
        content = co_await buildFinalCreationText(record, output.text, noImageInfoMap);
    }

    // An empty article is no success: the runner hears of it as a failure.
    if (content.trimmed().isEmpty())
        throw std::runtime_error("the run's article is empty");
    // The trimming above serves only the check; the content is passed on with its spaces.
    Json result = Json::object();
    result["status"] = "success";
    result["content"] = jsonText(content);
    inputs_.onCreated(result, imageKeys);
}

QCoro::Task<> CreationPageState::waitForStoredCreation()
{
    auto self = keepAlive();
    // The run's stored creation is shown already (the page follows the open
    // creation, and every run starts without one).
    if (record_ || !services_.agentBloc || services_.agentBloc->isClosed())
        co_return;
    // Completed by the listener or the deadline, whichever comes first; both look at isCompleted,
    // so the later one does nothing.
    OneShot<> settled = OneShot<>::resumingFromEventLoop();
    auto timedOut = std::make_shared<bool>(false);
    Subscription openCreation = services_.agentBloc->listen([this, settled](const AIAgentState& state) mutable {
        if (!state.openRagCreation || settled.isCompleted())
            return;
        const TDWIMAiRagCreation open = *state.openRagCreation;
        // change does nothing on a closed page, yet the wait is settled either way and the run
        // goes on.
        change([&] { record_ = open; });
        settled.complete();
    });
    TimerHandle deadline = services_.clock->singleShot(kStoredCreationWaitMs, [settled, timedOut]() mutable {
        if (settled.isCompleted())
            return;
        *timedOut = true;
        settled.complete();
    });
    co_await settled;
    // Both are cancelled once the wait is over; otherwise the listener would go on following the
    // bloc.
    openCreation.cancel();
    deadline.cancel();
    // Running out of time is no error: completeAutomatically goes on with record_ as it is, and
    // without a record it polls no images.
    if (*timedOut)
        printCreationPageLine(QStringLiteral("等待 openRagCreation 超时: ")
                              + QStringLiteral("%1 ms 内没有打开的创作").arg(kStoredCreationWaitMs));
}

// ---- the dispatcher ----

void CreationPageState::handleCreationLine(const QString& block)
{
    // The prefix picks the handler, and the number given to mid is that prefix's length, such as 4
    // for "Err:" and 12 for "RagCreation:". A block with another prefix is ignored.
    const QString line = block.trimmed();
    // An error block does not stop the reading. If the stream then ends without a call record, an
    // automatic run throws in completeAutomatically, and onError gets this message.
    if (line.startsWith(u"Err:")) {
        const QString message = line.mid(4);
        if (!isClosed())
            presentErrorToast(message);
        // Kept once closed too: an automatic run fails with it.
        keep([&] { errorText_ = message; });
    } else if (line.startsWith(u"Contexts:")) {
        // Kept once closed too: the crawl the server asks for reads them.
        applySearchContexts(line.mid(9));
    } else if (line.startsWith(u"RequestID:")) {
        handleRequestIdLine(line, line.mid(10));
    } else if (line.startsWith(u"data:")) {
        handleTextChunkLine(line.mid(5));
    } else if (line.startsWith(u"ImageData:")) {
        handleImageDataLine(line.mid(10));
    } else if (line.startsWith(u"RagCreation:")) {
        handleRagCreationLine(line.mid(12));
    } else if (line.startsWith(u"CallRecord:")) {
        handleCallRecordLine(line.mid(11).trimmed());
    }
}

void CreationPageState::applySearchContexts(const QString& payload)
{
    // Without sources in the payload, the ones already held stay.
    if (payload.isEmpty() || payload == u"null")
        return;
    // Parsed in full before anything is stored, so a payload that throws leaves sources and
    // pictures as they were.
    const QList<SearchContext> contexts = searchContextsFromJson(parseCreationPayload(payload));
    QList<ImageReference> pictures;
    for (const SearchContext& context : contexts)
        pictures.append(imageReferencesOfSearchContext(context));
    keep([&] {
        searchContexts_ = contexts;
        // Replaces the pictures, whereas an ImageData block adds to them; pictures added before a
        // Contexts block are therefore gone after it.
        referenceImages_ = pictures;
    });
}

void CreationPageState::handleRequestIdLine(const QString& line, const QString& payload)
{
    const QString text = jsonTextForm(parseCreationPayload(payload));
    const QStringList parts = text.split(u':');
    // The text must be a count and an id: "5:abc" asks for 5 pages under the id abc, "x:abc" falls
    // back to kDefaultCrawlCount, and "5:a:b" has three parts and is dropped.
    if (parts.size() != 2) {
        logError(QStringLiteral("无效的后端数据格式: ") + line);
        return;
    }
    bool isNumber = false;
    const int parsed = parts.at(0).toInt(&isNumber, 10);
    const int count = isNumber ? parsed : kDefaultCrawlCount;
    // Runs beside the stream, because the block with the sources may come after this one and the
    // crawl waits for it.
    runDetached(crawlSearchContexts(count, parts.at(1)));
}

void CreationPageState::handleTextChunkLine(const QString& payload)
{
    // Once closed only an automatic run needs the text, for its article.
    if (isClosed() && !isAutomaticMode())
        return;
    const ParsedWorkflowEvent parsed = parseWorkflowEventText(payload);
    const WorkflowEvent* event = std::get_if<WorkflowEvent>(&parsed);
    if (!event)
        return;
    if (const auto* chunk = std::get_if<TextChunkEvent>(event)) {
        // Added to the list before the live stream, so a stream listener that reads the whole text
        // finds this piece in it.
        keep([&] { textChunks_.append(*chunk); });
        // A listener may have closed the page or started another run.
        if (textChunkStream_)
            textChunkStream_->add(*chunk);
    } else if (std::holds_alternative<WorkflowFinishedEvent>(*event)) {
        // Only the live text ends here; the run reads on to its closing blocks.
        if (textChunkStream_)
            textChunkStream_->close();
    }
}

void CreationPageState::handleImageDataLine(const QString& payload)
{
    // Not needed after closing: completeAutomatically does not read referenceImages_.
    if (isClosed())
        return;
    const QList<ImageReference> pictures = imageReferencesFromImageData(parseCreationPayload(payload));
    change([&] { referenceImages_.append(pictures); });
}

void CreationPageState::handleRagCreationLine(const QString& payload)
{
    if (isClosed() && !isAutomaticMode())
        return;
    std::optional<TDWIMAiRagCreation> creation;
    // A creation that cannot be read is logged and the run goes on, whereas an unreadable call
    // record throws and fails the run.
    try {
        creation = ragCreationFromJson(parseCreationPayload(payload));
    } catch (const std::exception& e) {
        logError(QStringLiteral("[CreationPageState] 解析创作记录失败: ") + creationPageErrorText(e));
        return;
    }
    // The history is the page's: once it closed, an automatic run completes
    // from the creation as the stream brought it.
    if (isClosed()) {
        // Set directly, since change would refuse it on a closed page.
        record_ = *creation;
        return;
    }
    if (!services_.agentBloc)
        return;
    const QString id = creation->id;
    // Inserting puts the streamed creation in the history at once; opening then loads its detail,
    // which comes back through applyOpenCreation.
    services_.agentBloc->add(AIAgentEventInsertRagCreationAtStart{*creation});
    services_.agentBloc->add(AIAgentEventOpenRagCreation{id});
}

void CreationPageState::handleCallRecordLine(const QString& payload)
{
    const TDWIMAiCardCallRecord record = callRecordFromJson(parseCreationPayload(payload));
    // Kept after closing too, because completeAutomatically cannot do without it.
    keep([&] { callRecord_ = record; });
}

// ---- the page crawl ----

QCoro::Task<> CreationPageState::crawlSearchContexts(int count, QString requestId)
{
    auto self = keepAlive();
    // The server's run waits for these pages, also once the page closed.
    RunSignIn signIn;
    // Takes the sign-in the run began under instead of the present one, so a change made since the
    // start is noticed as well.
    if (run_)
        signIn = run_->signIn;
    else
        signIn = co_await RunSignIn::current();
    // The sources may arrive after the request for them, so this looks again up to
    // kSourcesMaxWaits times, kSourcesWaitMs apart, and then gives up.
    for (int waits = 0; searchContexts_.isEmpty() && waits < kSourcesMaxWaits; ++waits)
        co_await services_.clock->delay(kSourcesWaitMs);
    if (searchContexts_.isEmpty()) {
        logError(QStringLiteral("searchContexts 为空，无法执行爬虫任务"));
        co_return;
    }
    // A negative length would make mid return the whole list, so it is raised to 0. A count of 5
    // with 3 sources gives those 3.
    const QList<SearchContext> sources = searchContexts_.mid(0, std::max(count, 0));
    const PageReader reader = pageReader_;
    try {
        const TokenApiClient client = co_await createSignedInTokenClient();
        // QCoro tasks start when they are created, so the pages load side by side; awaiting them
        // in order below costs about as long as the slowest one.
        std::vector<QCoro::Task<std::optional<QString>>> reads;
        reads.reserve(std::size_t(sources.size()));
        for (const SearchContext& source : sources)
            reads.push_back(reader.readPageText(source.url));
        Json texts = Json::object();
        for (qsizetype i = 0; i < sources.size(); ++i) {
            const std::optional<QString> text = co_await reads[std::size_t(i)];
            // The key is the source's own index, not its place in this loop. A page that gave no
            // text is left out, and the results are sent even if none did.
            if (text)
                texts[std::to_string(sources.at(i).index)] = jsonText(*text);
        }
        const Json body = crawlResultsBody(requestId, texts);
        // Checked after the slow reads and right before sending, so that results of one sign-in do
        // not go out under another.
        const bool signedIn = co_await signIn.holds();
        if (!signedIn) {
            logError(QStringLiteral("登录已变化，不再发送爬虫结果"));
            co_return;
        }
        const Result<ApiResult> sent = co_await client.postJson(kCrawlResultsPath, body);
        (void)sent; // the reply is not examined
    } catch (const std::exception& e) {
        logError(QStringLiteral("发送爬虫结果失败：") + creationPageErrorText(e));
    }
}

// ---- the open creation ----

void CreationPageState::applyOpenCreation(const Nullable<TDWIMAiRagCreation>& open)
{
    // Compared with the open creation as last loaded, not with record: the
    // shown record counts its charts one higher, and every other change of
    // the history (a page of it loading) would load it again and again.
    const bool otherCreation = open ? !(followedOpenCreation_ && followedOpenCreation_->id == open->id)
                                    : followedOpenCreation_.hasValue();
    // The same creation coming back refreshed keeps its waiting requests, whose answers still
    // belong to it.
    if (otherCreation)
        supersedeResultRequests();
    // The whole record is compared: a history page arriving repeats the same open creation and
    // does nothing here, while a refresh with a changed field loads it anew.
    if (open && !(followedOpenCreation_ && *followedOpenCreation_ == *open)) {
        const TDWIMAiRagCreation shown = *open;
        // Set before listeners are told, so a state that repeats this creation during the update
        // is not loaded a second time.
        followedOpenCreation_ = shown;
        change([&] { record_ = shown; });
        loadSavedCreation(shown);
    }
    if (!open) {
        followedOpenCreation_.reset();
        // A run whose creation has not come yet has no record, and its view must survive the
        // closing of the creation opened before.
        if (record_)
            clearCreationView();
    }
}

void CreationPageState::loadSavedCreation(const TDWIMAiRagCreation& creation)
{
    const TDWIMAiRagCreation r = creation;
    // Must come before beginCreationView: it lowers hasStarted_, which the next call raises again.
    // The other way round the page would stay at its input.
    clearCreationError();
    beginCreationView(storedCreationText(r.originalTheme));

    const QString contexts = storedCreationText(r.optimizeContexts);
    if (!contexts.isEmpty() && contexts != u"null") {
        // Each stored part is read under its own catch, so an unreadable one costs only itself and
        // the rest of the creation still shows.
        try {
            applySearchContexts(contexts);
        } catch (const std::exception& e) {
            logError(QStringLiteral("[CreationPageState] 解析来源失败: ") + creationPageErrorText(e));
        }
    }

    const QString pixabayImages = storedCreationText(r.pixabayImages);
    if (!pixabayImages.isEmpty()) {
        try {
            const QList<ImageReference> images = imageReferencesFromPixabayHits(parseCreationPayload(pixabayImages));
            change([&] { pixabayImages_ = images; });
        } catch (const std::exception& e) {
            logError(QStringLiteral("[CreationPageState] 解析 Pixabay 图片失败: ") + creationPageErrorText(e));
        }
    }

    const QString pixabayVideos = storedCreationText(r.pixabayVideos);
    if (!pixabayVideos.isEmpty()) {
        try {
            const QList<PixabayVideo> videos = pixabayVideosFromJson(parseCreationPayload(pixabayVideos));
            change([&] { pixabayVideos_ = videos; });
        } catch (const std::exception& e) {
            logError(QStringLiteral("[CreationPageState] 解析 Pixabay 视频失败: ") + creationPageErrorText(e));
        }
    }

    // Showing a creation's charts counts as one more chart request.
    for (const bool score : {false, true}) {
        const QString stored = storedCreationText(score ? r.scoreCharts : r.charts);
        if (stored.isEmpty())
            continue;
        std::optional<QList<Ref<ChartItem>>> items;
        try {
            // The stored text is wrapped as a JSON string, the form in which chartItemsOf parses
            // it.
            items = chartItemsOf(jsonText(stored));
        } catch (const std::exception& e) {
            logError(QStringLiteral("[CreationPageState] 解析图表失败: ") + creationPageErrorText(e));
        }
        // The count rises even if the charts could not be read; then only the lists stay empty.
        change([&] {
            if (items)
                (score ? scoreCharts_ : charts_) = *items;
            // Starts from record_, not from r, so the second pass keeps what the first one raised:
            // with both kinds stored and counts of 1 and 0, the record ends with 2 and 1.
            TDWIMAiRagCreation raised = record_ ? *record_ : r;
            if (score)
                raised.scoreChartsCreateCount = raisedCount(raised.scoreChartsCreateCount);
            else
                raised.chartsCreateCount = raisedCount(raised.chartsCreateCount);
            record_ = raised;
        });
    }

    // Declared outside the try, so the pieces read before a broken event are still shown.
    QList<TextChunkEvent> pieces;
    try {
        if (!r.callRecord)
            throw std::runtime_error("the creation has no call record");
        const Json events = parseJsonText(r.callRecord->rawResponse.toUtf8());
        if (!events.is_array())
            throw std::runtime_error("the call record's raw_response is no list of events");
        for (const Json& element : events) {
            // Other events are skipped by name before parsing, because std::get below throws on an
            // event that is no text chunk.
            const Json* name = findMember(element, "event");
            if (!name || !name->is_string() || name->get_ref<const std::string&>() != "text_chunk")
                continue;
            const ParsedWorkflowEvent parsed = parseWorkflowEvent(element);
            pieces.append(std::get<TextChunkEvent>(std::get<WorkflowEvent>(parsed)));
        }
    } catch (const std::exception& e) {
        presentErrorToast(kIncompleteCreationText);
        logError(QStringLiteral("[CreationPageState] 解析创作正文失败: ") + creationPageErrorText(e));
    }
    // Marked complete even if the text failed to load; otherwise side() would report a run that is
    // not there.
    change([&] {
        textChunks_ = pieces;
        isComplete_ = true;
        callRecord_ = r.callRecord;
    });
}

// ---- charts and scores ----

QCoro::Task<> CreationPageState::createCharts()
{
    return requestCharts(false);
}

QCoro::Task<> CreationPageState::createScoreCharts()
{
    return requestCharts(true);
}

// Asks for one kind of chart for the open creation and shows the result. Charts, accepted but
// unreadable ones included, raise the count and refresh the points; a refusal or empty data only
// gives a toast.
QCoro::Task<> CreationPageState::requestCharts(bool score)
{
    auto self = keepAlive();
    const Nullable<TDWIMAiRagCreation> open =
        services_.agentBloc ? services_.agentBloc->state().openRagCreation : Nullable<TDWIMAiRagCreation>();
    // Each kind has its own order, so a request for score charts does not outdate one for plain
    // charts.
    RequestOrder& order = score ? scoreChartsOrder_ : chartsOrder_;
    const RequestOrder::Ticket ticket = order.take();
    // Named before the await: GCC 12 frees a temporary of an awaited call early.
    const QString path = score ? kScoreChartsPath : kChartsPath;
    const std::optional<Result<ApiResult>> reply =
        co_await postForOpenCreation(open, path, QStringLiteral("[CreationPageState] 图表请求失败: "));
    if (!reply)
        co_return;
    const bool accepted = reply->isRight() && reply->value().success;
    const bool made = accepted && !chartDataEmpty(reply->value().data);
    // Another creation shown since, or a newer request of this kind: nothing
    // shows, but charts made cost points all the same.
    if (!order.isLatest(ticket)) {
        if (made && !isClosed())
            refreshPoints();
        co_return;
    }
    const QString message = reply->isRight() ? reply->value().msg : reply->failure().msg;
    if (!made) {
        presentErrorToast(message.isEmpty() ? kChartsFailedText : message);
        co_return;
    }
    std::optional<QList<Ref<ChartItem>>> items;
    try {
        // The data is known to be there, since made is false for missing data.
        items = chartItemsOf(*reply->value().data);
    } catch (const std::exception& e) {
        logError(QStringLiteral("[CreationPageState] 解析图表失败: ") + creationPageErrorText(e));
    }
    // Charts that cannot be read leave the old ones on show, but the server made them, so the
    // count still rises, from 1 to 2 for example.
    change([&] {
        if (items)
            (score ? scoreCharts_ : charts_) = *items;
        if (!record_)
            return;
        TDWIMAiRagCreation raised = *record_;
        if (score)
            raised.scoreChartsCreateCount = raisedCount(raised.scoreChartsCreateCount);
        else
            raised.chartsCreateCount = raisedCount(raised.chartsCreateCount);
        record_ = raised;
    });
    // Uses the server's own message if it sent one, and the fixed text otherwise.
    if (!items)
        presentErrorToast(message.isEmpty() ? kChartsUnreadableText : message);
    refreshPoints();
}

QCoro::Task<std::optional<Result<ApiResult>>> postForOpenCreation(Nullable<TDWIMAiRagCreation> open, QString path,
                                                                  QString failureLog)
{
    // The creation was copied in by the caller when it asked, so opening another one during the
    // awaits does not change which id is posted.
    if (!open) {
        presentErrorToast(CreationPageState::kNoOpenCreationText);
        co_return std::nullopt;
    }
    Json body = Json::object();
    body["id"] = jsonText(open->id);
    std::optional<Result<ApiResult>> reply;
    try {
        const TokenApiClient client = co_await createSignedInTokenClient();
        reply = co_await client.postJson(path, body);
    } catch (const std::exception& e) {
        logError(failureLog + creationPageErrorText(e));
        // Gives no toast, and callers end quietly on an empty value. A refusal by the server is
        // different: it is returned as a result for the caller to judge.
        co_return std::nullopt;
    }
    co_return std::move(reply);
}

// Used for both the chart and the Pixabay counts: a missing count gives 1, a count of 4 gives 5.
std::int64_t raisedCount(const Nullable<std::int64_t>& count)
{
    return count.valueOr(std::int64_t{0}) + 1;
}

} // namespace mofan
