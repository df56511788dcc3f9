/*
 * Prepares a long text for display and keeps its pictures and reasoning panel up to date. The
 * constructor gathers the content and puts up a spinner, then start() waits for the image cache
 * and, in this order, builds the card, fills statuses_ and begins polling. The later steps rely on
 * the parts list that buildCard() makes. From then on the status map flows from the poller into
 * statuses_ and the parts list, while the action bar and the reasoning panel call back into the
 * flip methods to change the view.
 */
#include "instant_creation/output/views/long_text_output.h"

#include "instant_creation/output/views/output_pieces.h"
#include "instant_creation/output/views/result_action_bar.h"

#include "instant_creation/actions/views/long_text_height_reporter.h"
#include "instant_creation/engine/services/image_status_poller.h"
#include "instant_creation/engine/state/ai_agent_bloc.h"

#include "core/account/points_bloc.h"
#include "core/clock/clock.h"
#include "core/cloud/app_cache_manager.h"
#include "core/state/run_detached.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "records/json.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kLongTextSpinnerSize = 24;
constexpr double kLongTextCardRadius = 12;
constexpr int kLongTextCardPadding = spaceStep::kLg;
constexpr int kLongTextBeforeBar = spaceStep::kLg;

Json longTextPartsJson(const QList<CreationOutputPart>& parts)
{
    Json list = Json::array();
    for (const CreationOutputPart& part : parts)
        list.push_back(creationOutputPartToJson(part));
    return list;
}

} // namespace

// Members are initialised in the order the class declares them, so params_ is ready for clock_,
// and clock_ for poller_. The argument has been moved from by then, which is why everything here
// reads params_.
LongTextOutput::LongTextOutput(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)),
      clock_(params_.services.clock ? params_.services.clock : Clock::sharedInstance()),
      poller_(std::make_unique<ImageStatusPoller>(clock_))
{
    setObjectName(QStringLiteral("longTextOutput"));
    content_ = buildCreationOutput(params_.textChunks, params_.creation, params_.record);
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(params_.margin);
    auto* spinner = new LoadingSpinner(kLongTextSpinnerSize, themeOf(this).colors.primary, 2.5);
    spinner->setObjectName(QStringLiteral("longTextSpinner"));
    outer_->addWidget(spinner, 0, Qt::AlignCenter);
    spinner_ = spinner;
    height_ = new LongTextHeightReporter(this, *clock_, params_.services.longTextHeightListener);
    // Started last: if the wait for the cache ends without suspending, buildCard() can run inside
    // this call, and it needs outer_ and spinner_ in place.
    runDetached(start());
}

LongTextOutput::~LongTextOutput()
{
    // The QPointer held by the polling callbacks is cleared only in the base class destructor,
    // after the members are gone. Polling is therefore stopped here, while statuses_ and params_
    // still exist.
    stopImageStatusPolling(*poller_);
}

QCoro::Task<> LongTextOutput::start()
{
    QPointer<LongTextOutput> self(this);
    // A local copy, so that the callable outlives the widget if that is deleted during the await.
    // For the same reason self is checked afterwards, before a member is touched.
    auto ready = params_.services.imageCacheReady;
    std::shared_ptr<AppCacheManager> manager; // an await inside ?: is miscompiled by GCC
    if (ready)
        manager = co_await ready();
    else
        manager = co_await awaitImageCacheReady();
    if (!self)
        co_return;
    cacheManager_ = std::move(manager);
    ready_ = true;
    buildCard();
    loadImageStatuses();
    startPolling();
}

void LongTextOutput::buildCard()
{
    delete spinner_;
    spinner_ = nullptr;
    card_ = new QWidget;
    card_->setObjectName(QStringLiteral("longTextCard"));
    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(kLongTextCardPadding, kLongTextCardPadding, kLongTextCardPadding, kLongTextCardPadding);
    column->setSpacing(0);
    if (content_.isReasoningModel && content_.reasoning) {
        thinking_ = new OutputThinkingPanel({.thinkingText = *content_.reasoning,
                                             .expanded = thinkingExpanded_,
                                             .markdown = markdown_,
                                             .onToggle = [this] { flipThinking(); },
                                             .padded = true});
        column->addWidget(thinking_);
    }
    // statuses_ is still empty at this point; start() calls loadImageStatuses() next, which hands
    // the list the real map.
    parts_ = new OutputPartsList(longTextPartsJson(content_.parts), markdown_, statuses_, cacheManager_);
    column->addWidget(parts_);
    column->addSpacing(kLongTextBeforeBar);
    bar_ = new ResultActionBar({.record = params_.record,
                                .content = content_.text,
                                .onToggleView = [this] { flipMarkdown(); },
                                .creation = params_.creation,
                                .services = params_.services.actions});
    column->addWidget(bar_);
    outer_->addWidget(card_);
    // The card's face is painted by this widget, underneath card_, so it is this widget that must
    // repaint.
    update();
}

void LongTextOutput::loadImageStatuses()
{
    if (params_.creation && params_.creation->images && !params_.creation->images->isEmpty()) {
        statuses_ = buildImageInfoMap(*params_.creation);
        parts_->setStatuses(statuses_);
    }
}

void LongTextOutput::startPolling()
{
    // One picture still to come is enough to poll: with two done and one pending toCome is true;
    // with all three done, or with an empty map, the method returns.
    bool toCome = false;
    for (const auto& [id, info] : statuses_)
        toCome = toCome || imageStillToCome(info.status);
    if (!toCome || !params_.creation)
        return;
    QPointer<LongTextOutput> self(this);
    const QString creationId = params_.creation->id;
    startImageStatusPolling(
        *poller_, statuses_, creationId,
        [self](const ImageInfoMap& map) {
            if (!self)
                return;
            self->statuses_ = map;
            self->parts_->setStatuses(map);
        },
        [self, creationId] {
            if (!self)
                return;
            if (self->params_.services.points)
                self->params_.services.points->add(UserEventRefresh{});
            if (self->params_.services.actions.agentBloc)
                self->params_.services.actions.agentBloc->add(AIAgentEventFetchAndUpdateOpenRagCreation{creationId});
        });
}

void LongTextOutput::flipMarkdown()
{
    markdown_ = !markdown_;
    if (thinking_)
        thinking_->setMarkdown(markdown_);
    parts_->setMarkdown(markdown_);
}

// Reached only through the panel's own onToggle, so thinking_ is set here, unlike in
// flipMarkdown(), which also runs for outputs without a panel.
void LongTextOutput::flipThinking()
{
    thinkingExpanded_ = !thinkingExpanded_;
    thinking_->setExpanded(thinkingExpanded_);
    // The height changes once the panel is laid out again.
    QPointer<LongTextOutput> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->height_->measureLongTextOutput();
        },
        Qt::QueuedConnection);
}

void LongTextOutput::paintEvent(QPaintEvent*)
{
    if (!card_)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Moved in by half a pixel so that the 1 wide pen fills whole pixels: a card from 0 to 400
    // gets a path from 0.5 to 399.5.
    path.addRoundedRect(QRectF(card_->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), kLongTextCardRadius,
                        kLongTextCardRadius);
    const AppTheme& theme = themeOf(this);
    p.fillPath(path, theme.colorScheme().surface);
    p.setPen(QPen(theme.colors.divider, 1));
    p.drawPath(path);
}

void LongTextOutput::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}

} // namespace mofan
