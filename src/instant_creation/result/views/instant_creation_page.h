#pragma once
// The instant-creation page ("/ai_agent"). At its left, while the
// appearance's left panel is open (and not inside the task runner), the
// history of creations beside a divider; then the input side until a
// creation starts, the error view of a failed run, or the result: a column
// with the title line, the sources, the creation's parameters, the quoted
// images and the article panel, beside the side panel of media, charts,
// scores and the AI check while the right panel is open. Ctrl+K leaves the
// shown creation; the sources' "查看更多" opens the drawer of all sources.
//
// The page owns its state (CreationPageState), its history holder, the
// input side's virtual humans and templates, and closes them when it goes.
// It draws again after every change of the state, once per turn of the event
// loop, and keeps its views from one drawing to the next: the article's
// editable output survives as long as the creation and its call record stay.
#include "instant_creation/engine/state/creation_page_state.h"
#include "instant_creation/input/state/planned_task_presets.h"

#include "instant_creation/charts/views/chart_view.h"
#include "instant_creation/media/views/media_viewer_services.h"
#include "instant_creation/output/views/output_view_services.h"
#include "kit/forms/publish_image_sources.h"
#include "records/broadcast.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace mofan {

class AIAgentBloc;
class AIArticleTemplateBloc;
class AppearanceSettingsCubit;
class ClockAnimation;
class CompletedFlag;
class CreationAttachmentsSection;
class CreationContentPanel;
class CreationErrorView;
class CreationHistorySlot;
class CreationInputController;
class CreationInputPage;
class CreationParameterChips;
class CreationSidePanel;
class CreationTitleLine;
class KeyValueStore;
class SourceCardList;
class SourcesDrawer;
class VirtualHumanListBloc;
struct DocumentEditorPageOptions;

struct InstantCreationPageServices {
    // The panels' open flags; none: both open.
    std::shared_ptr<AppearanceSettingsCubit> appearance;
    std::shared_ptr<PointsBloc> points;
    // Empty: the app's clock.
    std::shared_ptr<Clock> clock;
    QString pageReaderBaseUrl;
    std::function<std::shared_ptr<WebView>()> makeDetectorWebView;
    // The input side's virtual humans; empty: createVirtualHumanListBloc.
    std::function<std::shared_ptr<VirtualHumanListBloc>()> makeVirtualHumans;
    std::shared_ptr<CreationInputController> controller;
    std::shared_ptr<KeyValueStore> store;
    OutputViewServices output;
    std::shared_ptr<const DocumentEditorPageOptions> editorOptions;
    MediaViewerServices media;
    ChartExportServices charts;
    // The quoted images' thumbnails come through its image cache.
    PublishImageSources attachmentImages;
};

struct InstantCreationPageInputs {
    QString initialTopic {};
    // Inside the task runner: no history and no side panel.
    bool hideSidePanel = false;
    // Given by the task runner (automatic mode).
    CreationCreatedCallback onCreated {};
    CreationErrorCallback onError {};
    QString presetVirtualHumanId {};
    // A planned task's run: the input starts from the task's presets and
    // submits by itself.
    bool isAutomaticMode = false;
    PlannedTaskPresets presets {};
};

class InstantCreationPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kResultPadding = 24;
    static constexpr int kResultGap = 24;
    static constexpr double kOutputWidthShare = 0.9;
    static constexpr qint64 kScrollToEndMs = 200;
    // How near the end the column counts as at it (a wheel step is larger).
    static constexpr int kFollowEndSlack = 24;

    InstantCreationPage(InstantCreationPageServices services, InstantCreationPageInputs inputs,
                        QWidget* parent = nullptr);
    ~InstantCreationPage() override;

    const std::shared_ptr<CreationPageState>& state() const { return state_; }
    const std::shared_ptr<AIAgentBloc>& agentBloc() const { return agentBloc_; }
    CreationInputPage* inputPage() const { return input_; }
    // The balance its paid calls reload (none outside a main frame).
    const std::shared_ptr<PointsBloc>& pointsBloc() const { return services_.points; }

    // What shows now; nullptr while not.
    CreationHistorySlot* historySlot() const;
    QWidget* historyDivider() const;
    CreationErrorView* errorView() const;
    QWidget* resultSide() const;
    QScrollArea* resultScroll() const { return resultScroll_; }
    CreationTitleLine* titleLine() const;
    SourceCardList* sourcesStrip() const;
    CreationParameterChips* parameterChips() const;
    CreationAttachmentsSection* attachmentsSection() const;
    CreationContentPanel* contentPanel() const { return content_; }
    CreationSidePanel* sidePanel() const;
    SourcesDrawer* sourcesDrawer() const { return drawer_; }

    // The title line's "再次创作": back to the input with the shown topic.
    void startOverWithTopic();
    // The error view's "返回创作": back to the input as it was left.
    void returnToCreation();
    // Ctrl+K: the shown creation is left for an empty input.
    void clearOpenCreation();
    void openSourcesDrawer();
    // Animates the result column to its end (nothing without text).
    void scrollResultToEnd();
    // The media cards' quote: the image into the creation, then the result
    // to its end.
    QCoro::Task<> quoteImage(ImageReference image);
    // Draws the page from the state now (it also does after every change).
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleRefresh();
    void showSide(CreationPageSide side);
    void refreshResult();
    void refreshContentPanel();
    void refreshPanels();
    void followStream();
    void followResultSoon();

    InstantCreationPageServices services_;
    InstantCreationPageInputs inputs_;
    std::shared_ptr<AIAgentBloc> agentBloc_;
    std::shared_ptr<VirtualHumanListBloc> virtualHumans_;
    std::shared_ptr<AIArticleTemplateBloc> templates_;
    std::shared_ptr<CreationPageState> state_;
    Subscription stateChanges_;
    Subscription appearanceChanges_;
    bool refreshPending_ = false;
    CreationPageSide shownSide_ = CreationPageSide::input;
    bool keepInputOnReturn_ = false;

    // The state's text stream the article panel listens to, and the
    // finished flag that goes with it.
    std::shared_ptr<LiveEventStream<TextChunkEvent>> followedStream_;
    std::shared_ptr<CompletedFlag> finished_;
    bool flagComplete_ = false;

    // What the article panel was last told, but the pieces themselves.
    struct PanelInputs {
        const LiveEventStream<TextChunkEvent>* stream = nullptr;
        bool complete = false;
        bool noPieces = true;
        Nullable<TDWIMAiCardCallRecord> callRecord;
        Nullable<TDWIMAiRagCreation> creation;
    };
    std::optional<PanelInputs> panelInputs_;

    // Each text piece brings the result column to its end, unless the user
    // has scrolled away from it; back at the end it follows again.
    Subscription chunkFollow_;
    bool followingResult_ = true;
    bool followPending_ = false;
    bool scrollingToEnd_ = false;
    std::unique_ptr<ClockAnimation> scrollToEnd_;
    int scrollFrom_ = 0;

    QHBoxLayout* row_ = nullptr;
    CreationHistorySlot* history_ = nullptr;
    QWidget* divider_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    CreationInputPage* input_ = nullptr;
    QWidget* errorHolder_ = nullptr;
    CreationErrorView* error_ = nullptr;
    QWidget* result_ = nullptr;
    QScrollArea* resultScroll_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QPointer<CreationTitleLine> title_;
    QString shownTitle_;
    SourceCardList* sources_ = nullptr;
    QPointer<CreationParameterChips> chips_;
    QString shownParameters_;
    QPointer<CreationAttachmentsSection> attachments_;
    std::optional<std::pair<QString, QList<TDWIMAiRagCreationAttachment>>> shownAttachments_;
    CreationContentPanel* content_ = nullptr;
    CreationSidePanel* side_ = nullptr;
    SourcesDrawer* drawer_ = nullptr;
};

} // namespace mofan
