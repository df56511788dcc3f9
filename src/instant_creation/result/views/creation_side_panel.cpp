/*
 * Keeps a scrolling column of media, chart and score cards in step with the page's shared
 * CreationPageState. refresh() does the main work: it picks the kind of panel, builds the cards
 * once per topic, hands them the current items and then shows or hides them. Card actions run
 * against the state, and refresh() has to be called again to bring the column in line with what
 * they changed. The column's layout fixes the order on screen, and shownItems(), item() and card()
 * look the cards up in it by object name.
 */
#include "instant_creation/result/views/creation_side_panel.h"

#include "instant_creation/result/views/ai_detector_page.h"
#include "instant_creation/result/views/cost_action_card.h"

#include "instant_creation/charts/views/chart_panel.h"
#include "instant_creation/engine/state/ai_agent_bloc.h"
#include "instant_creation/engine/state/creation_page_state.h"
#include "instant_creation/media/views/image_picker_card.h"
#include "instant_creation/media/views/image_viewer_dialog.h"
#include "instant_creation/media/views/video_picker_card.h"
#include "instant_creation/media/views/video_viewer_dialog.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kSideCardIconSize = 24;
constexpr int kProbabilityIconSize = 24;

const QString kChartIcon = QStringLiteral("assets/icons/24x/chart-02.svg");
const QString kScoreIcon = QStringLiteral("assets/icons/24x/ai_assistant.svg");
const QString kDetectorIcon = QStringLiteral("assets/icons/40x/gptzero.svg");

std::int64_t sideCount(const Nullable<std::int64_t>& count)
{
    return count.valueOr(std::int64_t{0});
}

} // namespace

CreationSidePanel::CreationSidePanel(Params params, QWidget* parent) : QScrollArea(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("creationSidePanel"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedWidth(kWidth);
    viewport()->setAutoFillBackground(false);
    content_ = new QWidget;
    content_->setAutoFillBackground(false);
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(0, 0, 0, kEndGap);
    column_->setSpacing(kGap);
    column_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    setWidget(content_);
    refresh();
}

CreationSidePanel::~CreationSidePanel() = default;

// Appends the card at the end of the column, so the order of calls decides the order on screen.
// The card's parent is content_, which is how the rebuild in refresh() finds it.
CostActionCard* CreationSidePanel::makeCard(const QString& name, const QString& tag, const QString& title,
                                            const QString& icon, bool showCost, const QString& tip,
                                            std::function<QCoro::Task<>()> action, QColor color)
{
    CostActionCard::Params card;
    card.tag = tag;
    card.title = title;
    card.onTap = std::move(action);
    card.showCost = showCost;
    card.titleColor = color;
    if (!icon.isEmpty())
        card.icon = new SvgIcon(icon, QSize(kSideCardIconSize, kSideCardIconSize), color);
    auto* made = new CostActionCard(std::move(card), content_);
    made->setObjectName(name);
    if (!tip.isEmpty())
        made->setToolTip(tip);
    column_->addWidget(made, 0, Qt::AlignHCenter);
    return made;
}

void CreationSidePanel::place(QWidget* item, bool shown)
{
    if (item)
        item->setVisible(shown);
}

void CreationSidePanel::refresh()
{
    const std::shared_ptr<CreationPageState>& state = params_.state;
    if (!state)
        return;
    const Nullable<TDWIMAiRagCreation>& record = state->record();
    kind_ = chooseSidePanel(record, state->proPending());
    setVisible(kind_ != CreationSidePanelKind::none);
    if (kind_ == CreationSidePanelKind::none)
        return;

    // Another creation's topic: the cards are made again for it (their
    // viewers carry the topic).
    if (topic_ != state->theme() && webImages_) {
        // webImages_ stands for the whole set, since the cards are made together. Direct children
        // are enough, because each takes its own descendants along. They are hidden first since
        // deleteLater() takes effect in the event loop, and until then the old cards still sit in
        // the layout.
        for (QWidget* old : content_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            old->hide();
            old->deleteLater();
        }
        // A null webImages_ makes the block below build a new set. The other pointers must go too,
        // as they would soon point at deleted cards; drawnComplete_ goes back to false so the new
        // set is drawn again if its creation is already finished.
        webImages_ = pixabayImages_ = nullptr;
        searchImages_ = searchVideos_ = createCharts_ = createScoreCharts_ = probability_ = detector_ = nullptr;
        pixabayVideos_ = nullptr;
        charts_ = scoreCharts_ = nullptr;
        drawnComplete_ = false;
    }
    topic_ = state->theme();

    const bool pro = kind_ == CreationSidePanelKind::pro;
    const bool complete = state->isComplete();
    const bool open = record.hasValue();
    // Callbacks in the cards hold the state weakly, so they do not keep it alive; once it is gone,
    // finished() answers false and the search and chart actions do nothing.
    const std::weak_ptr<CreationPageState> weak = state;
    auto finished = [weak] {
        const auto s = weak.lock();
        return s && s->isComplete();
    };

    // Built in display order, with each search or create card right after the panel that takes its
    // place. The whole set is made even for the normal panel; visibility is decided further down.
    if (!webImages_) {
        ImagePickerCard::Params web;
        web.items = state->referenceImages();
        web.title = kWebImagesTitle;
        web.noticeText = kWebImagesNotice;
        web.isFinished = finished;
        web.topic = topic_;
        web.onQuote = params_.onQuote;
        web.services = params_.media;
        webImages_ = new ImagePickerCard(std::move(web), content_);
        webImages_->setObjectName(QStringLiteral("webImages"));
        column_->addWidget(webImages_, 0, Qt::AlignHCenter);

        ImagePickerCard::Params pixabay;
        pixabay.items = state->pixabayImages();
        pixabay.title = kPixabayImagesTitle;
        pixabay.noticeText = kPixabayImagesNotice;
        pixabay.isFinished = finished;
        pixabay.topic = topic_;
        pixabay.onQuote = params_.onQuote;
        pixabay.services = params_.media;
        pixabayImages_ = new ImagePickerCard(std::move(pixabay), content_);
        pixabayImages_->setObjectName(QStringLiteral("pixabayImages"));
        column_->addWidget(pixabayImages_, 0, Qt::AlignHCenter);
        // The locked pointer is a local of the coroutine, so the state lives until the fetch ends
        // even when its other owners let go meanwhile.
        searchImages_ = makeCard(QStringLiteral("searchImages"), kBetaTag, kSearchImagesTitle, {}, false, {},
                                 [weak]() -> QCoro::Task<> {
                                     if (const auto s = weak.lock())
                                         co_await s->fetchPixabayImages();
                                 });

        VideoPickerCard::Params videos;
        videos.items = state->pixabayVideos();
        videos.isFinished = finished;
        videos.topic = topic_;
        videos.services = params_.media;
        pixabayVideos_ = new VideoPickerCard(std::move(videos), content_);
        pixabayVideos_->setObjectName(QStringLiteral("pixabayVideos"));
        column_->addWidget(pixabayVideos_, 0, Qt::AlignHCenter);
        searchVideos_ = makeCard(QStringLiteral("searchVideos"), kBetaTag, kSearchVideosTitle, {}, false, {},
                                 [weak]() -> QCoro::Task<> {
                                     if (const auto s = weak.lock())
                                         co_await s->fetchPixabayVideos();
                                 });

        ChartPanel::Params chartParams;
        chartParams.topic = topic_;
        chartParams.charts = state->charts();
        chartParams.isComplete = finished;
        chartParams.title = QString::fromUtf8(kContentChartsTitle);
        chartParams.services = params_.charts;
        charts_ = new ChartPanel(chartParams, content_);
        charts_->setObjectName(QStringLiteral("charts"));
        column_->addWidget(charts_, 0, Qt::AlignHCenter);
        createCharts_ = makeCard(QStringLiteral("createCharts"), {}, kChartsCardTitle, kChartIcon, true,
                                 kChartsCardTip, [weak]() -> QCoro::Task<> {
                                     if (const auto s = weak.lock())
                                         co_await s->createCharts();
                                 });

        chartParams.charts = state->scoreCharts();
        chartParams.title = QString::fromUtf8(kScoreChartsTitle);
        scoreCharts_ = new ChartPanel(chartParams, content_);
        scoreCharts_->setObjectName(QStringLiteral("scoreCharts"));
        column_->addWidget(scoreCharts_, 0, Qt::AlignHCenter);
        createScoreCharts_ = makeCard(QStringLiteral("createScoreCharts"), {}, kScoreCardTitle, kScoreIcon, true,
                                      kScoreCardTip, [weak]() -> QCoro::Task<> {
                                          if (const auto s = weak.lock())
                                              co_await s->createScoreCharts();
                                      });

        QPointer<CreationSidePanel> self(this);
        detector_ = makeCard(QStringLiteral("aiDetector"), {}, kDetectorCardTitle, kDetectorIcon, false,
                             kDetectorCardTip, [self]() -> QCoro::Task<> {
                                 if (self)
                                     self->openAiDetector();
                                 // Nothing is awaited in this body, so the co_return is what makes
                                 // it a coroutine and gives the card its Task.
                                 co_return;
                             });
    }

    // The cards and panels draw again only when the finished flag changed;
    // new items redraw them by themselves.
    const bool redraw = complete != drawnComplete_;
    // An unfinished creation starts with false against false and is not redrawn. When it finishes,
    // true against false redraws once, and the next refresh() finds them equal again.
    drawnComplete_ = complete;
    webImages_->setItems(state->referenceImages());
    if (redraw)
        webImages_->refresh();
    place(webImages_, pro);

    const std::int64_t imageSearches = open ? sideCount(record->pixabaySearchCount) : 0;
    // Panel and search card exclude each other. Finished with no images and a counter of 0 shows
    // the card; a counter of 1 shows the panel even when it is empty; unfinished with a counter of
    // 0 shows neither.
    const bool imagesShown = (complete && !state->pixabayImages().isEmpty()) || imageSearches > 0;
    pixabayImages_->setItems(state->pixabayImages());
    if (redraw)
        pixabayImages_->refresh();
    place(pixabayImages_, pro && imagesShown);
    place(searchImages_, pro && complete && state->pixabayImages().isEmpty() && open && imageSearches == 0);

    const std::int64_t videoSearches = open ? sideCount(record->pixabaySearchVideoCount) : 0;
    const bool videosShown = (complete && !state->pixabayVideos().isEmpty()) || videoSearches > 0;
    pixabayVideos_->setItems(state->pixabayVideos());
    if (redraw)
        pixabayVideos_->refresh();
    place(pixabayVideos_, pro && videosShown);
    place(searchVideos_, pro && complete && state->pixabayVideos().isEmpty() && open && videoSearches == 0);

    const std::int64_t chartRuns = open ? sideCount(record->chartsCreateCount) : 0;
    charts_->setCharts(state->charts());
    if (redraw)
        charts_->rebuild();
    // There is no test of pro here or for the score charts, as both belong to the normal panel
    // too. A counter above zero shows the panel even while the state is not complete.
    place(charts_, (complete && !state->charts().isEmpty()) || chartRuns > 0);
    place(createCharts_, complete && state->charts().isEmpty() && open && chartRuns == 0);

    const std::int64_t scoreRuns = open ? sideCount(record->scoreChartsCreateCount) : 0;
    scoreCharts_->setCharts(state->scoreCharts());
    if (redraw)
        scoreCharts_->rebuild();
    place(scoreCharts_, (complete && !state->scoreCharts().isEmpty()) || scoreRuns > 0);
    place(createScoreCharts_, complete && state->scoreCharts().isEmpty() && open && scoreRuns == 0);

    // -1 stands for no score. A score of 0 is a real one and shows as 0%. On a finished, open
    // creation exactly one of the probability card and the detector card is shown.
    const int score = open ? shownAiScore(*record) : -1;
    refreshProbability(complete && open && score != -1, score);
    place(detector_, complete && open && score == -1);
}

void CreationSidePanel::refreshProbability(bool shown, int score)
{
    const bool dark = themeOf(this).isDark();
    // Title and colour are given when the card is made, so a new score or a switch between light
    // and dark replaces it: 40 after 55 makes a new card, 40 after 40 keeps the old one.
    if (probability_ && (!shown || score != probabilityScore_ || dark != probabilityDark_)) {
        probability_->hide();
        probability_->deleteLater();
        probability_ = nullptr;
    }
    if (!shown || probability_)
        return;
    probabilityScore_ = score;
    probabilityDark_ = dark;
    const QColor color = aiProbabilityColor(score, themeOf(this));
    probability_ = makeCard(QStringLiteral("aiProbability"), {},
                            kAiProbabilityPrefix + QString::number(score) + QLatin1Char('%'), kDetectorIcon, false,
                            {}, {}, color);
    // Before the detector's card, which is hidden while this one shows.
    column_->removeWidget(probability_);
    // makeCard() added the card at the end, so it is moved to the detector's place, which pushes
    // the detector one further. detector_ is set by now, because refresh() builds the cards before
    // it calls this method.
    column_->insertWidget(column_->indexOf(detector_), probability_, 0, Qt::AlignHCenter);
    probability_->show();
}

void CreationSidePanel::openAiDetector()
{
    const std::shared_ptr<CreationPageState>& state = params_.state;
    if (!state)
        return;
    const Nullable<TDWIMAiRagCreation> open =
        params_.agentBloc ? params_.agentBloc->state().openRagCreation : Nullable<TDWIMAiRagCreation>();
    const std::weak_ptr<CreationPageState> weak = state;
    QWidget* context = params_.context ? params_.context.data() : this;
    buildAiDetectorScript(
        context, open, state->textChunks(), state->detectorWebView(),
        [weak](int score) {
            // The score can arrive after the page's state is gone and is then dropped.
            if (const auto s = weak.lock())
                s->recordAiScore(score);
        },
        params_.clock);
}

QStringList CreationSidePanel::shownItems() const
{
    QStringList names;
    // Hiding the whole panel leaves the cards' own flags as they were, so the kind has to be
    // checked first.
    if (kind_ == CreationSidePanelKind::none)
        return names;
    for (int i = 0; i < column_->count(); ++i) {
        QWidget* widget = column_->itemAt(i)->widget();
        if (widget && !widget->isHidden())
            names << widget->objectName();
    }
    return names;
}

QWidget* CreationSidePanel::item(const QString& name) const
{
    for (int i = 0; i < column_->count(); ++i) {
        QWidget* widget = column_->itemAt(i)->widget();
        // Cards waiting for deletion keep their names and their place in the layout; the hidden
        // test passes over them, so a rebuilt card is found and not its predecessor.
        if (widget && !widget->isHidden() && widget->objectName() == name)
            return widget;
    }
    return nullptr;
}

CostActionCard* CreationSidePanel::card(const QString& name) const
{
    return qobject_cast<CostActionCard*>(item(name));
}

// refresh() compares the dark flag with the one the card was made with, so a palette change that
// keeps light or dark leaves the card in place.
void CreationSidePanel::changeEvent(QEvent* event)
{
    QScrollArea::changeEvent(event);
    // The probability's colour follows the theme.
    if (event->type() == QEvent::PaletteChange && probability_)
        refresh();
}

} // namespace mofan
