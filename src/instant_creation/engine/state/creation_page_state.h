#pragma once
// The state of the instant-creation page for its whole life: it runs a
// creation when the input side submits (startCreation), takes the streamed
// blocks through one dispatcher (handleCreationLine), follows the open
// creation of the history holder so that a creation chosen in the history,
// or the one a run has just stored, is shown from its stored record, and
// makes the chart and score requests of the result side. Hosted by the task
// runner (onCreated given) it hands the finished article, or the failure, to
// the runner.
//
// Widget-free: views read the fields, listen for changes and call the
// operations. Every change of fields happens in one step that tells the
// listeners once, and only while the page is shown (not closed). Blocks of a
// run are handled one after another; the page crawl, the chart and score
// requests and the history holder's loads run beside the stream.
//
// A run the user started goes on to its end when the page closes: its reply
// is read to the last block (the server writes the stored creation and its
// call record as the run ends), the crawl the server asked for is still
// posted, and an automatic run still hands its article or its failure to the
// runner; only what the page would show is skipped. Nothing is posted once
// the run's sign-in no longer holds.
#include "instant_creation/engine/models/image_reference.h"
#include "instant_creation/engine/models/pixabay_video.h"
#include "instant_creation/engine/models/search_context.h"
#include "instant_creation/engine/models/tdwim_ai_rag_creation.h"
#include "instant_creation/engine/services/creation_request.h"
#include "instant_creation/engine/services/page_reader.h"

#include "instant_creation/charts/models/chart_item.h"

#include "core/api/stream/tdwim_ai_card_call_record.h"
#include "core/api/stream/workflow_event.h"
#include "core/state/request_order.h"
#include "core/state/state_holder.h"
#include "core/user/run_sign_in.h"
#include "records/broadcast.h"
#include "records/enum.h"
#include "records/live_event_stream.h"
#include "records/maybe.h"
#include "records/ref.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace mofan {

class AIAgentBloc;
class Clock;
class PointsBloc;
class WebView;

// Which side the page shows.
enum class CreationPageSide { input, error, running, creation };
MOFAN_ENUM(CreationPageSide, input, error, running, creation)

// What the page works with, handed in by whoever makes the page.
struct CreationPageServices {
    // The page's history holder; the page follows its open creation.
    std::shared_ptr<AIAgentBloc> agentBloc;
    // Told to reload the balance after every run and chart request.
    std::shared_ptr<PointsBloc> pointsBloc;
    // Asked instead when there is no points holder (the page finds the
    // balance of the window it is shown in).
    std::function<void()> refreshPoints;
    std::shared_ptr<Clock> clock;
    // The page-reading service of the crawl (PAGE_READER_BASE_URL).
    QString pageReaderBaseUrl;
    // Makes the AI-text detector's web view, not yet initialised; none when
    // not given.
    std::function<std::shared_ptr<WebView>()> makeDetectorWebView;
};

// The finished article of an automatic run: {"status": "success",
// "content": text}, and the object keys of its finished pictures when
// pictures were still being generated as the stream ended.
using CreationCreatedCallback = std::function<void(const Json& result, const std::optional<QStringList>& imageKeys)>;
using CreationErrorCallback = std::function<void(const QString& errorText)>;

// Fixed when the page is made. onCreated given means automatic mode.
struct CreationPageInputs {
    QString initialTopic;
    CreationCreatedCallback onCreated;
    CreationErrorCallback onError;
};

class CreationPageState : public StateHolder {
public:
    static constexpr int kDefaultCrawlCount = 5;
    static constexpr qint64 kSourcesWaitMs = 100;
    static constexpr int kSourcesMaxWaits = 30;
    static constexpr qint64 kStoredCreationWaitMs = 5000;
    static inline const QString kIncompleteCreationText = QStringLiteral("无法解析数据，创作数据不完整");
    static inline const QString kNoOpenCreationText = QStringLiteral("没有指定数据");
    static inline const QString kInterruptedText =
        QStringLiteral("创作已中断：与服务器的连接断开了，请返回后重试");
    static inline const QString kChartsFailedText = QStringLiteral("创建失败");
    static inline const QString kChartsUnreadableText = QStringLiteral("图表渲染失败");
    static inline const QString kChartsPath = QStringLiteral("/api/v1/rag/create-charts");
    static inline const QString kScoreChartsPath = QStringLiteral("/api/v1/rag/create-score-charts");
    static inline const QString kPixabayImagesPath = QStringLiteral("/api/v1/rag/get-pixabay");
    static inline const QString kPixabayVideosPath = QStringLiteral("/api/v1/rag/get-pixabay-video");
    static inline const QString kAddAttachmentPath = QStringLiteral("/api/v1/rag/add-creation-attachment");
    static inline const QString kDeleteAttachmentPath = QStringLiteral("/api/v1/rag/delete-creation-attachment");
    static inline const QString kPixabayRefusedText = QStringLiteral("无法获取 Pixabay 数据");
    static inline const QString kAttachmentAddedText = QStringLiteral("添加成功");
    static inline const QString kAttachmentRefusedText = QStringLiteral("添加失败");

    CreationPageState(CreationPageServices services, CreationPageInputs inputs);
    ~CreationPageState() override;

    // Called once after every change of fields.
    [[nodiscard]] Subscription listen(std::function<void()> listener);

    bool hasStarted() const { return hasStarted_; }
    bool proPending() const { return proPending_; }
    const QString& theme() const { return theme_; }
    const QString& prefillTopic() const { return prefillTopic_; }
    const QList<SearchContext>& searchContexts() const { return searchContexts_; }
    bool isComplete() const { return isComplete_; }
    const QList<TextChunkEvent>& textChunks() const { return textChunks_; }
    // The pieces of the current run; a new stream at every start. It ends at
    // the run's "workflow_finished" event or when the next run starts.
    const std::shared_ptr<LiveEventStream<TextChunkEvent>>& textChunkStream() const { return textChunkStream_; }
    const QList<ImageReference>& referenceImages() const { return referenceImages_; }
    const QList<ImageReference>& pixabayImages() const { return pixabayImages_; }
    const QList<PixabayVideo>& pixabayVideos() const { return pixabayVideos_; }
    const QList<Ref<ChartItem>>& charts() const { return charts_; }
    const QList<Ref<ChartItem>>& scoreCharts() const { return scoreCharts_; }
    const Nullable<TDWIMAiRagCreation>& record() const { return record_; }
    const Nullable<TDWIMAiCardCallRecord>& callRecord() const { return callRecord_; }
    const QString& errorText() const { return errorText_; }
    CreationPageSide side() const;
    bool isAutomaticMode() const { return static_cast<bool>(inputs_.onCreated); }
    // The AI-text detector's web view, made with the page; null when the page
    // was given no maker or once the page has closed.
    const std::shared_ptr<WebView>& detectorWebView() const { return detectorWebView_; }

    // Runs one creation: the request with the topic trimmed, every block of
    // the reply through the dispatcher, in automatic mode the completion;
    // then the points are reloaded and proPending cleared, whatever happened.
    // A failure is logged and goes to onError with errorText. A run started
    // while another streams replaces it: the older reply is aborted and its
    // later blocks are dropped.
    QCoro::Task<> startCreation(CreationRequest request);

    void beginCreationView(const QString& theme);
    void clearCreationView();
    // What the error side's "返回创作" does.
    void clearCreationError();

    // Fills the page from a stored creation. A text field it lacks counts as
    // empty; sources, media or charts that do not read are logged and left
    // out; an article text that cannot be rebuilt shows
    // "无法解析数据，创作数据不完整" while the rest still shows.
    void loadSavedCreation(const TDWIMAiRagCreation& creation);

    // The result side's "AI 图表" and "AI 文章评分".
    QCoro::Task<> createCharts();
    QCoro::Task<> createScoreCharts();

    // The dispatcher of one block of the reply, by its prefix: "Err:",
    // "Contexts:", "RequestID:", "data:", "ImageData:", "RagCreation:",
    // "CallRecord:"; a block with none is ignored. Throws where the block
    // ends the run: a payload that does not read. Once the page closed,
    // blocks keep what the run still needs (the sources for the crawl, the
    // text, the call record and the stored creation of an automatic run, an
    // error's text) without showing anything.
    void handleCreationLine(const QString& block);

    // The side panel's Pixabay searches for the open creation: a refused
    // reply or empty data leaves everything as it was (the search can be
    // tried again); a reply taken raises the creation's count, and sets the
    // list when it reads. Like the charts, an answer that comes after
    // another creation was shown (or a newer search of its kind was asked)
    // shows nothing.
    QCoro::Task<> fetchPixabayImages();
    QCoro::Task<> fetchPixabayVideos();
    // Quotes an image into the shown creation; true once the server took it
    // and the creation is being reloaded. An empty address is not sent.
    QCoro::Task<bool> addCreationImageAttachment(ImageReference image);
    // Removes an attachment of the shown creation and reloads it.
    QCoro::Task<> deleteCreationAttachment(QString attachmentId);
    // What the input shows when it opens again (the title line's start-over).
    void setPrefillTopic(const QString& topic);
    // The detector's score of the shown creation.
    void recordAiScore(int score);

    // Reads up to `count` of the run's sources through the page reader and
    // posts their texts back for the request; waits up to 3 s for sources.
    // Also after the page closed, but not once the run's sign-in no longer
    // holds.
    QCoro::Task<> crawlSearchContexts(int count, QString requestId);

protected:
    void onClosed() override;

private:
    struct Run;
    // Ends a run whose stream stopped before its closing blocks: the error side with its way
    // back, one toast; raises into the run's failure path.
    void interruptCreation();

    // Applies the change and tells the listeners, only while shown.
    bool change(const std::function<void()>& apply);
    // Applies a change the run needs also once the page closed; tells the
    // listeners only while shown.
    void keep(const std::function<void()>& apply);
    void notifyListeners();
    void applyOpenCreation(const Nullable<TDWIMAiRagCreation>& open);
    void applySearchContexts(const QString& payload);
    void handleRequestIdLine(const QString& line, const QString& payload);
    void handleTextChunkLine(const QString& payload);
    void handleImageDataLine(const QString& payload);
    void handleRagCreationLine(const QString& payload);
    void handleCallRecordLine(const QString& payload);
    QCoro::Task<> completeAutomatically();
    QCoro::Task<> waitForStoredCreation();
    QCoro::Task<> requestCharts(bool score);
    QCoro::Task<> requestPixabay(bool videos);
    void reloadShownCreation();
    void refreshPoints();
    // Another creation is shown: answers still on their way are about the
    // one before.
    void supersedeResultRequests();

    CreationPageServices services_;
    CreationPageInputs inputs_;
    PageReader pageReader_;
    Broadcast<std::monostate> changes_;
    Subscription agentSubscription_;
    // The history's open creation as the page last loaded it.
    Nullable<TDWIMAiRagCreation> followedOpenCreation_;
    std::shared_ptr<Run> run_;
    std::shared_ptr<WebView> detectorWebView_;
    // The result side's requests, one order each.
    RequestOrder chartsOrder_;
    RequestOrder scoreChartsOrder_;
    RequestOrder pixabayImagesOrder_;
    RequestOrder pixabayVideosOrder_;

    bool hasStarted_ = false;
    bool proPending_ = false;
    QString theme_;
    QString prefillTopic_;
    QList<SearchContext> searchContexts_;
    bool isComplete_ = false;
    QList<TextChunkEvent> textChunks_;
    std::shared_ptr<LiveEventStream<TextChunkEvent>> textChunkStream_;
    QList<ImageReference> referenceImages_;
    QList<ImageReference> pixabayImages_;
    QList<PixabayVideo> pixabayVideos_;
    QList<Ref<ChartItem>> charts_;
    QList<Ref<ChartItem>> scoreCharts_;
    Nullable<TDWIMAiRagCreation> record_;
    Nullable<TDWIMAiCardCallRecord> callRecord_;
    QString errorText_;
};

} // namespace mofan
