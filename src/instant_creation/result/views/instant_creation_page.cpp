/*
 * Builds a page that switches one body area between an input, an error and a result side,
 * following a shared CreationPageState. The constructor makes the lasting views once; later
 * changes of the state or of the appearance settings queue a single refresh, which picks the side
 * and compares the state with the remembered shown values, so that title, chips and attachments
 * are replaced just when theirs differ. Text pieces take a second path: they reach the article
 * panel through the stream, while the page only scrolls after them. Callbacks that may run late
 * hold guarded or weak pointers, since coroutines and queued calls can outlast the page.
 */
#include "instant_creation/result/views/instant_creation_page.h"

#include "instant_creation/result/models/creation_parameters.h"
#include "instant_creation/result/services/ai_detector_web_view.h"
#include "instant_creation/result/views/creation_history_slot.h"
#include "instant_creation/result/views/creation_parameter_chips.h"
#include "instant_creation/result/views/creation_result_parts.h"
#include "instant_creation/result/views/creation_side_panel.h"
#include "instant_creation/result/views/creation_title_line.h"
#include "instant_creation/result/views/source_card_list.h"

#include "article_templates/state/ai_article_template_bloc.h"
#include "core/clock/clock.h"
#include "core/cloud/image_cache_service.h"
#include "core/state/run_detached.h"
#include "instant_creation/engine/state/ai_agent_bloc.h"
#include "instant_creation/input/views/creation_input_page.h"
#include "instant_creation/media/views/creation_content_panel.h"
#include "instant_creation/output/views/streaming_output_views.h"
#include "kit/animation/clock_animation.h"
#include "kit/inputs/text_controller.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/webview/web_view.h"
#include "shell/appearance/appearance_settings_cubit.h"
#include "shell/main_frame/refresh_points.h"
#include "virtual_humans/state/virtual_human_list_bloc.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace mofan {

namespace {

// The line between the history and the page, in the theme's divider colour.
class HistoryDivider : public QWidget {
public:
    HistoryDivider()
    {
        setObjectName(QStringLiteral("creationHistoryDivider"));
        setFixedWidth(1);
    }

protected:
    // The colour is looked up at each paint rather than stored, so a repaint after a theme change
    // uses the new one.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), themeOf(this).colors.divider);
    }
};

bool leftPanelOpen(const std::shared_ptr<AppearanceSettingsCubit>& appearance)
{
    return !appearance || appearance->state().isRagLeftPanelExpanded;
}

bool rightPanelOpen(const std::shared_ptr<AppearanceSettingsCubit>& appearance)
{
    return !appearance || appearance->state().isRagRightPanelExpanded;
}

} // namespace

// The initialisers run in the order the members are declared: services_ has to stand before
// virtualHumans_, which reads the factory from the member because the parameter has been moved
// from by then.
InstantCreationPage::InstantCreationPage(InstantCreationPageServices services, InstantCreationPageInputs inputs,
                                         QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      inputs_(std::move(inputs)),
      agentBloc_(std::make_shared<AIAgentBloc>()),
      virtualHumans_(services_.makeVirtualHumans ? services_.makeVirtualHumans() : createVirtualHumanListBloc()),
      templates_(std::make_shared<AIArticleTemplateBloc>()),
      scrollToEnd_(std::make_unique<ClockAnimation>(kScrollToEndMs))
{
    setObjectName(QStringLiteral("instantCreationPage"));
    // Must come before services_.output is copied into the content panel's parameters below, or
    // the panel would get actions without this page's bloc.
    services_.output.actions.agentBloc = agentBloc_;
    // The quoted images' thumbnails are fetched into the image cache.
    if (!services_.attachmentImages.cache)
        services_.attachmentImages.cache = std::make_shared<ImageCacheService>();

    CreationPageServices engine;
    engine.agentBloc = agentBloc_;
    engine.pointsBloc = services_.points;
    // The state is shared and can outlive the page during a running coroutine, so this callback
    // checks a guarded pointer instead of holding a bare this.
    QPointer<InstantCreationPage> page(this);
    engine.refreshPoints = [page] {
        if (page)
            refreshPoints(page);
    };
    engine.clock = services_.clock;
    engine.pageReaderBaseUrl = services_.pageReaderBaseUrl;
    engine.makeDetectorWebView = services_.makeDetectorWebView;
    state_ = std::make_shared<CreationPageState>(
        std::move(engine), CreationPageInputs{inputs_.initialTopic, inputs_.onCreated, inputs_.onError});

    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    // When the side panel is hidden, history_, divider_ and later side_ stay null for the page's
    // whole life; code that uses them has to test for that.
    if (!inputs_.hideSidePanel) {
        history_ = new CreationHistorySlot(agentBloc_, services_.appearance);
        row_->addWidget(history_);
        divider_ = new HistoryDivider;
        row_->addWidget(divider_);
    }
    // The input, the error holder and the result all go into this layout with the same stretch.
    // showSide leaves at most one of them visible, and that one gets the full height.
    body_ = new QVBoxLayout();
    body_->setContentsMargins(0, 0, 0, 0);
    row_->addLayout(body_, 1);

    CreationInputPage::Params input;
    input.initialTopic = inputs_.initialTopic;
    input.presetVirtualHumanId = inputs_.presetVirtualHumanId;
    input.isAutomaticMode = inputs_.isAutomaticMode;
    input.presets = inputs_.presets;
    // Weak, so that the input's callback does not keep the state alive after the page; a submit
    // that comes later than that does nothing.
    const std::weak_ptr<CreationPageState> weakState = state_;
    input.onSubmit = [weakState](const CreationRequest& request) {
        if (const auto state = weakState.lock())
            runDetached(state->startCreation(request));
    };
    input.virtualHumans = virtualHumans_;
    input.templates = templates_;
    input.controller = services_.controller;
    input.store = services_.store;
    input.points = services_.points;
    input_ = new CreationInputPage(std::move(input));
    body_->addWidget(input_, 1);

    // The holder carries the padding and the stretch around the error view, so it is the holder
    // that is shown and hidden, and errorView() asks the holder.
    errorHolder_ = new QWidget;
    errorHolder_->setObjectName(QStringLiteral("creationErrorSide"));
    auto* errorColumn = new QVBoxLayout(errorHolder_);
    errorColumn->setContentsMargins(kResultPadding, kResultPadding, kResultPadding, kResultPadding);
    QPointer<InstantCreationPage> self(this);
    error_ = new CreationErrorView([self] {
        if (self)
            self->returnToCreation();
    });
    errorColumn->addWidget(error_, 0, Qt::AlignHCenter | Qt::AlignTop);
    errorColumn->addStretch(1);
    body_->addWidget(errorHolder_, 1);

    result_ = new QWidget;
    result_->setObjectName(QStringLiteral("creationResultSide"));
    auto* resultRow = new QHBoxLayout(result_);
    resultRow->setContentsMargins(0, 0, 0, 0);
    resultRow->setSpacing(0);
    auto* columnWidget = new QWidget;
    column_ = new QVBoxLayout(columnWidget);
    column_->setContentsMargins(kResultPadding, kResultPadding, kResultPadding, kResultPadding);
    column_->setSpacing(kResultGap);
    column_->setAlignment(Qt::AlignTop);
    // Starts empty; refreshResult fills it. The column's final order is title, sources, chips,
    // attachments, article, stretch: the title goes in at 0 and the others are placed relative to
    // sources_ and content_.
    sources_ = new SourceCardList({}, [self] {
        if (self)
            self->openSourcesDrawer();
    });
    column_->addWidget(sources_);
    // Only the services matter here. The refresh at the constructor's end hands over the real
    // output, stream and flag through setParams.
    content_ = new CreationContentPanel({.output = {},
                                         .finished = {},
                                         .outputStream = {},
                                         .callRecord = {},
                                         .creation = {},
                                         .services = services_.output,
                                         .editorOptions = services_.editorOptions});
    column_->addWidget(content_);
    column_->addStretch(1);
    resultScroll_ = plainScrollArea(columnWidget);
    resultScroll_->setObjectName(QStringLiteral("creationResultScroll"));
    resultScroll_->setWidgetResizable(true);
    resultRow->addWidget(resultScroll_, 1);
    if (!inputs_.hideSidePanel) {
        CreationSidePanel::Params side;
        side.state = state_;
        side.agentBloc = agentBloc_;
        side.media = services_.media;
        side.charts = services_.charts;
        side.clock = services_.clock;
        side.onQuote = [self](ImageReference image) -> QCoro::Task<> {
            if (self)
                co_await self->quoteImage(std::move(image));
        };
        side.context = this;
        side_ = new CreationSidePanel(std::move(side));
        resultRow->addWidget(side_);
    }
    body_->addWidget(result_, 1);

    // A child of the page but in none of its layouts, so resizeEvent has to place it again after
    // each change of size.
    drawer_ = new SourcesDrawer(this);

    scrollToEnd_->setOnTick([this] {
        QScrollBar* bar = resultScroll_->verticalScrollBar();
        // The maximum is read anew on every tick, so a column that grows during the move is still
        // followed to its end. From 200 with a maximum of 1000, an eased value of 0.5 gives 200 +
        // 800 * 0.5 = 600.
        const double eased = ClockAnimation::easeOut().valueForProgress(scrollToEnd_->value());
        // setValue emits valueChanged before it returns; the flag lets the handler below tell this
        // move from one of the user's, which could otherwise stop the animation.
        scrollingToEnd_ = true;
        bar->setValue(scrollFrom_ + int((bar->maximum() - scrollFrom_) * eased));
        scrollingToEnd_ = false;
    });
    // A move of the user's (wheel, bar, keys) decides whether the column
    // follows the stream: away from the end it stops, at the end it follows.
    connect(resultScroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (scrollingToEnd_)
            return;
        // With a maximum of 1000 and a slack of 24, a value of 980 is 20 away and keeps following,
        // while 970 is 30 away and stops both the following and a move under way.
        followingResult_ = resultScroll_->verticalScrollBar()->maximum() - value <= kFollowEndSlack;
        if (!followingResult_)
            scrollToEnd_->stop();
    });
    // The live view types a piece out after it came, so the column grows
    // well after the piece: while a run streams it follows that growth too.
    connect(resultScroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        // Growth after completion, or without a stream, leaves the scroll position alone, so a
        // stored creation that is opened does not run to its end.
        if (followingResult_ && followedStream_ && !state_->isComplete())
            followResultSoon();
    });

    auto* clear = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this);
    // Fires only while the focus is in the page or in a widget inside it, so the keys stay free
    // for other parts of the window.
    clear->setContext(Qt::WidgetWithChildrenShortcut);
    connect(clear, &QShortcut::activated, this, [this] { clearOpenCreation(); });

    stateChanges_ = state_->listen([self] {
        if (self)
            self->scheduleRefresh();
    });
    if (services_.appearance)
        appearanceChanges_ = services_.appearance->listen([self](const AppearanceSettingsState&) {
            if (self)
                self->scheduleRefresh();
        });
    // The detector's page loads while the user writes.
    if (const std::shared_ptr<WebView>& detector = state_->detectorWebView(); detector && !detector->isInitialized())
        runDetached([](std::shared_ptr<WebView> view) -> QCoro::Task<> {
            // The view comes in as a parameter because a coroutine keeps its parameters in its own
            // frame; a capture would live in the temporary lambda, which is gone once this
            // statement ends.
            co_await initAiDetectorWebView(std::move(view));
        }(detector));
    // Called directly, not queued, so the right side is showing and title_ and chips_ exist when
    // the constructor returns.
    refresh();
}

InstantCreationPage::~InstantCreationPage()
{
    // The subscriptions go first: the guarded pointers are still set while this body runs, so a
    // change sent out by the closing below could otherwise call back into a page being destroyed.
    chunkFollow_.cancel();
    stateChanges_.cancel();
    appearanceChanges_.cancel();
    state_->close();
    agentBloc_->close();
    templates_->close();
    virtualHumans_->close();
}

// ---- what shows ----

CreationHistorySlot* InstantCreationPage::historySlot() const
{
    // The page hides only the divider itself; the slot was given the appearance cubit, so the flag
    // is asked here and not the widget's visibility.
    return history_ && leftPanelOpen(services_.appearance) ? history_ : nullptr;
}

QWidget* InstantCreationPage::historyDivider() const
{
    return divider_ && !divider_->isHidden() ? divider_ : nullptr;
}

CreationErrorView* InstantCreationPage::errorView() const
{
    // isHidden() tells whether the holder itself was hidden, not whether it is on screen, so the
    // answer also holds before the page's window is shown.
    return errorHolder_->isHidden() ? nullptr : error_;
}

QWidget* InstantCreationPage::resultSide() const
{
    return result_->isHidden() ? nullptr : result_;
}

CreationTitleLine* InstantCreationPage::titleLine() const
{
    return title_;
}

SourceCardList* InstantCreationPage::sourcesStrip() const
{
    return sources_->isHidden() ? nullptr : sources_;
}

CreationParameterChips* InstantCreationPage::parameterChips() const
{
    return chips_ && !chips_->isHidden() ? chips_.data() : nullptr;
}

CreationAttachmentsSection* InstantCreationPage::attachmentsSection() const
{
    // Needs no visibility test: refreshResult removes the section and sets the pointer to null
    // when there are no attachments.
    return attachments_;
}

CreationSidePanel* InstantCreationPage::sidePanel() const
{
    return side_ && !side_->isHidden() ? side_ : nullptr;
}

// ---- actions ----

void InstantCreationPage::startOverWithTopic()
{
    // clearCreationView keeps prefillTopic: the input shows the old topic.
    const QString topic = state_->theme();
    // The topic is copied out before anything is cleared. At the next refresh showSide finds it as
    // the prefill and writes it into the input's field.
    state_->setPrefillTopic(topic);
    state_->clearCreationError();
    state_->clearCreationView();
    // The history no longer holds it open, so any row, this one too, opens.
    agentBloc_->add(AIAgentEventClearOpenRagCreation{});
}

void InstantCreationPage::returnToCreation()
{
    // Set before the error is cleared, because the refresh that follows reads it in showSide;
    // without it the field would be emptied on the way back. A non-empty prefill topic still wins
    // over it.
    keepInputOnReturn_ = true;
    state_->clearCreationError();
}

void InstantCreationPage::clearOpenCreation()
{
    // No view is touched here; what shows changes at the refresh that follows a change of the
    // state.
    agentBloc_->add(AIAgentEventClearOpenRagCreation{});
}

void InstantCreationPage::openSourcesDrawer()
{
    drawer_->open(state_->searchContexts());
}

void InstantCreationPage::scrollResultToEnd()
{
    if (state_->textChunks().isEmpty() || !resultScroll_->isVisible())
        return;
    // The start is taken from where the bar stands now and the animation is set back to 0, so a
    // piece that comes during a move continues from that place instead of jumping back to the old
    // start.
    scrollFrom_ = resultScroll_->verticalScrollBar()->value();
    scrollToEnd_->setValue(0);
    scrollToEnd_->forward();
}

void InstantCreationPage::followResultSoon()
{
    // Several pieces within one turn of the event loop share a single queued scroll.
    if (followPending_ || !followingResult_)
        return;
    followPending_ = true;
    // After the piece has been laid out, so the end is where it now stands.
    QPointer<InstantCreationPage> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            self->followPending_ = false;
            // Asked again, since the user may have scrolled away between the queuing and this
            // call.
            if (self->followingResult_)
                self->scrollResultToEnd();
        },
        Qt::QueuedConnection);
}

QCoro::Task<> InstantCreationPage::quoteImage(ImageReference image)
{
    QPointer<InstantCreationPage> self(this);
    // A local copy keeps the state alive across the wait even if the page is deleted meanwhile;
    // the page itself is checked again before it scrolls.
    const std::shared_ptr<CreationPageState> state = state_;
    const bool added = co_await state->addCreationImageAttachment(std::move(image));
    if (added && self)
        self->scrollResultToEnd();
}

// ---- drawing ----

void InstantCreationPage::scheduleRefresh()
{
    if (refreshPending_)
        return;
    refreshPending_ = true;
    QPointer<InstantCreationPage> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            // A direct refresh() in between clears the flag, and the queued call then has nothing
            // left to do.
            if (self && self->refreshPending_)
                self->refresh();
        },
        Qt::QueuedConnection);
}

void InstantCreationPage::refresh()
{
    refreshPending_ = false;
    if (divider_)
        divider_->setVisible(leftPanelOpen(services_.appearance));
    showSide(state_->side());
    if (state_->side() == CreationPageSide::error)
        error_->setErrorText(state_->errorText());
    // The result keeps its views also behind the error and the input, so a
    // run that comes back finds its editable output.
    refreshResult();
}

void InstantCreationPage::showSide(CreationPageSide side)
{
    // shownSide_ starts as input, so the constructor's refresh does not count as a return to the
    // input and leaves the initial topic in the field.
    const CreationPageSide before = shownSide_;
    shownSide_ = side;
    const bool input = side == CreationPageSide::input;
    if (input && before != CreationPageSide::input) {
        // Back to the input: the old topic when one was handed over, else an
        // empty field, unless the error view's way back keeps it as it was.
        const QString prefill = state_->prefillTopic();
        if (!prefill.isEmpty())
            input_->topicTextController()->setText(prefill);
        else if (!keepInputOnReturn_)
            input_->topicTextController()->clear();
    }
    // The permission to keep the text covers one return: it ends as soon as another side shows.
    if (!input)
        keepInputOnReturn_ = false;
    input_->setVisible(input);
    errorHolder_->setVisible(side == CreationPageSide::error);
    // Running and finished creations share one widget, so the end of a run does not swap the views
    // or lose the scroll position through a change of side.
    result_->setVisible(side == CreationPageSide::running || side == CreationPageSide::creation);
    if (!input && drawer_->isOpen() && state_->searchContexts().isEmpty())
        drawer_->close();
}

void InstantCreationPage::refreshResult()
{
    const QString theme = state_->theme();
    // The title line has no setter for its text, so a new topic means a new widget. The old one
    // lives until the event loop deletes it, and hiding it first keeps it from taking room beside
    // its successor.
    if (!title_ || shownTitle_ != theme) {
        if (title_) {
            title_->hide();
            title_->deleteLater();
        }
        QPointer<InstantCreationPage> self(this);
        title_ = new CreationTitleLine(theme, [self] {
            if (self)
                self->startOverWithTopic();
        });
        column_->insertWidget(0, title_);
        shownTitle_ = theme;
    }

    const QList<SearchContext>& contexts = state_->searchContexts();
    if (!(contexts == sources_->sources()))
        sources_->setSources(contexts);
    sources_->setVisible(!contexts.isEmpty());

    const Nullable<TDWIMAiCardCallRecord>& call = state_->callRecord();
    const bool showParameters = state_->isComplete() && call.hasValue();
    // Empty while a run is going on, so the chips are rebuilt when the finished call record brings
    // its text and again when a new run clears it. Chips made from an empty text exist but stay
    // hidden.
    const QString parameters = showParameters ? creationParametersTextOf(call->rawRequest) : QString();
    if (!chips_ || parameters != shownParameters_) {
        if (chips_) {
            chips_->hide();
            chips_->deleteLater();
        }
        chips_ = new CreationParameterChips(parameters);
        column_->insertWidget(column_->indexOf(sources_) + 1, chips_);
        shownParameters_ = parameters;
    }
    chips_->setVisible(showParameters && !chips_->chipTexts().isEmpty());

    const Nullable<TDWIMAiRagCreation>& record = state_->record();
    // No value stands for a missing record, a missing list and an empty list alike. The record's
    // id is part of the comparison, so another creation with an equal list still gets its own
    // section.
    std::optional<std::pair<QString, QList<TDWIMAiRagCreationAttachment>>> attachments;
    if (record && record->attachments && !record->attachments->isEmpty())
        attachments = std::make_pair(record->id, *record->attachments);
    if (attachments != shownAttachments_) {
        if (attachments_) {
            attachments_->hide();
            attachments_->deleteLater();
            attachments_ = nullptr;
        }
        if (attachments) {
            const std::weak_ptr<CreationPageState> weak = state_;
            attachments_ = new CreationAttachmentsSection(attachments->second, services_.attachmentImages,
                                                          [weak](QString id) {
                                                              // The image is not taken out of the view here; the
                                                              // section is rebuilt when a later refresh finds the
                                                              // record's list changed.
                                                              if (const auto state = weak.lock())
                                                                  runDetached(state->deleteCreationAttachment(id));
                                                          });
            column_->insertWidget(column_->indexOf(content_), attachments_);
        }
        shownAttachments_ = attachments;
    }

    refreshContentPanel();
    refreshPanels();
}

void InstantCreationPage::followStream()
{
    const std::shared_ptr<LiveEventStream<TextChunkEvent>>& stream = state_->textChunkStream();
    // finished_ is still null on the first call, which therefore goes on and makes the flag even
    // when the state has no stream yet.
    if (stream == followedStream_ && finished_)
        return;
    if (stream != followedStream_) {
        chunkFollow_.cancel();
        // A new stream is followed from its start, even if the user had scrolled away during the
        // one before.
        followingResult_ = true;
        QPointer<InstantCreationPage> self(this);
        if (stream)
            chunkFollow_ = stream->listen({[self](const TextChunkEvent&) {
                                               if (self)
                                                   self->followResultSoon();
                                           },
                                           {},
                                           {}});
    }
    followedStream_ = stream;
    // Each stream gets its own flag, so a view still holding the earlier one cannot mark the new
    // run as finished.
    finished_ = std::make_shared<CompletedFlag>();
    flagComplete_ = state_->isComplete();
    finished_->set(flagComplete_);
}

void InstantCreationPage::refreshContentPanel()
{
    // Has to run first: it makes finished_ and brings followedStream_ up to date, and both are
    // used below.
    followStream();
    // The live view raises the flag once it has typed everything; the state
    // sets it when the stored creation has been loaded, or clears it.
    if (state_->isComplete() != flagComplete_) {
        // Compared with the value the page last wrote, not with the flag itself. If the live view
        // has raised the flag while the state is still incomplete, both sides here are false and
        // the raised flag is left alone.
        flagComplete_ = state_->isComplete();
        finished_->set(flagComplete_);
    }
    // While a run streams, the live view hears its pieces from the stream:
    // handing the growing list on for every piece would make the state copy
    // it at its next piece, so the panel is told again only when something
    // else changed (or the first piece came).
    const bool unchanged = panelInputs_ && !state_->isComplete() && panelInputs_->stream == followedStream_.get()
        && !panelInputs_->complete && panelInputs_->noPieces == state_->textChunks().isEmpty()
        && panelInputs_->callRecord == state_->callRecord() && panelInputs_->creation == state_->record();
    // At the first piece noPieces is true but the list is no longer empty, so the panel is told;
    // at the second both are false and the call ends here. Once the state is complete, every
    // refresh passes the parameters on.
    if (unchanged)
        return;
    // The stream's address is kept for comparison only and is not followed; followedStream_ is
    // what holds the stream alive.
    panelInputs_ = PanelInputs{followedStream_.get(), state_->isComplete(), state_->textChunks().isEmpty(),
                               state_->callRecord(), state_->record()};
    CreationContentPanel::Params params;
    params.output = state_->textChunks();
    params.finished = finished_;
    params.outputStream = followedStream_;
    params.callRecord = state_->callRecord();
    params.creation = state_->record();
    params.services = services_.output;
    params.editorOptions = services_.editorOptions;
    content_->setParams(std::move(params));
}

void InstantCreationPage::refreshPanels()
{
    if (!side_)
        return;
    // Refreshed even while hidden, and before its kind is asked, so the visibility rests on the
    // kind after the refresh.
    side_->refresh();
    side_->setVisible(rightPanelOpen(services_.appearance) && side_->kind() != CreationSidePanelKind::none);
}

void InstantCreationPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    drawer_->place();
    // The limit is a share of the whole window, not of this page: a window 1200 wide allows 1080.
    // The lower bound of 1 covers a window so narrow that the product is cut to 0.
    if (window())
        content_->setMaximumWidth(std::max(1, int(window()->width() * kOutputWidthShare)));
}

} // namespace mofan
