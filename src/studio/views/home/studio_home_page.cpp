/*
 * Builds a start view and a main column once, then lets render() show one of them from the studio
 * holder's loading flag. A change of segment goes through switchSegment(), which restarts the fade
 * and has buildSegment() replace the single view inside body_. The guide runs as a chain: the
 * first show starts a delay, then the store is read, then a second delay ends in showTutorial().
 * Both delays share tutorialTimer_, so at most one is pending. Work that can outlast the page
 * holds a QPointer or the shared holders instead of a bare page pointer.
 */
#include "studio/views/home/studio_home_page.h"

#include "studio/views/home/create_studio_dialog.h"
#include "studio/views/home/studio_home_header.h"
#include "studio/views/home/studio_list_view.h"
#include "studio/views/home/studio_tasks_segment.h"
#include "studio/views/show_studio_errors.h"
#include "kit/theme/palettes/studio_palette.h"
#include "studio/views/studio_tutorial_dialog.h"

#include "studio/state/ai_studio_cubit.h"

#include "notifications/state/notification_cubit.h"

#include "core/clock/clock.h"
#include "core/clock/timer_handle.h"
#include "core/logging/log_text.h"
#include "core/state/run_detached.h"
#include "core/storage/key_value_store.h"
#include "kit/animation/clock_animation.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "shell/router/navigation.h"

#include <QDebug>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kStudioHomeSpinner = 48;
const QString kStudiosSegment = QStringLiteral("studios");
// The name the code tests for: buildSegment() makes the studio list for any other value of
// segment_.
const QString kTasksSegment = QStringLiteral("tasks");

// The store is taken by value, so the coroutine keeps its own share of it across the await even
// when the page is gone.
QCoro::Task<> storeTutorialSeen(std::shared_ptr<KeyValueStore> store)
{
    if (!store)
        co_return;
    try {
        auto write = store->write(StudioHomePage::kTutorialKey, QStringLiteral("true"));
        co_await std::move(write);
    } catch (...) {
        // Not stored: the guide comes back at the next visit.
        qDebug().noquote() << QStringLiteral("❌ 保存引导状态失败: ") + describeException(std::current_exception());
    }
}

// Without a store, or when the read fails or throws, shown stays false and the guide is offered.
// Only the exact text "true" holds it back.
QCoro::Task<> studioTryShowTutorial(QPointer<StudioHomePage> page, std::shared_ptr<KeyValueStore> store)
{
    bool shown = false;
    try {
        if (store) {
            auto read = store->read(StudioHomePage::kTutorialKey);
            const Result<QString> stored = co_await std::move(read);
            shown = stored.isRight() && stored.value() == QStringLiteral("true");
        }
    } catch (...) {
        qDebug().noquote() << QStringLiteral("❌ _tryShowTutorial 失败: ") + describeException(std::current_exception());
    }
    // The page may have been deleted, or the guide opened from the header, while the read was
    // pending, so both are tested again after the await.
    if (shown || !page || page->isTutorialShowing())
        co_return;
    page->showTutorialSoon();
}

// The segment shown while the studio tasks are not part of the run.
class StudioTasksStandIn : public QWidget {
public:
    using QWidget::QWidget;
};

} // namespace

// cubit_ and quickTask_ are copied out of services_, which works because services_ is declared
// before them and so is initialised first.
StudioHomePage::StudioHomePage(Services services, const QVariant& extras, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), cubit_(services_.studio), quickTask_(services_.quickTask),
      segment_(studioHomeSegmentFromExtras(extras)),
      fade_(std::make_unique<ClockAnimation>(kSegmentFadeMs)), tutorialTimer_(std::make_unique<TimerHandle>())
{
    if (!services_.open)
        services_.open = [](const QString& path, const QVariant& extra) { goToPage(path, extra); };
    runDetached(cubit_->initializeHome());
    if (services_.makeNotifications)
        notifications_ = services_.makeNotifications();
    // Set before the header and the segment are built, so both receive a controller that already
    // carries the route's request.
    quickTask_->setValue(quickCreateTaskFromExtras(extras));

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    starting_ = new QWidget(this);
    auto* startColumn = new QVBoxLayout(starting_);
    startColumn->setAlignment(Qt::AlignCenter);
    startColumn->setSpacing(spaceStep::kLg);
    startColumn->addWidget(new LoadingSpinner(kStudioHomeSpinner, StudioPalette::of(starting_).accent, 4, starting_), 0,
                           Qt::AlignHCenter);
    GeneralText::Params starting;
    starting.text = QStringLiteral("正在初始化 AI 工作室...");
    starting.fontSize = typeStep::kSubtitle;
    starting.colorOf = [](const AppTheme& theme) { return StudioPalette::of(theme).secondaryText; };
    startColumn->addWidget(new GeneralText(std::move(starting), starting_), 0, Qt::AlignHCenter);
    stack->addWidget(starting_, 1);

    main_ = new QWidget(this);
    auto* column = new QVBoxLayout(main_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    StudioHomeHeader::Actions actions;
    actions.switchSegment = [this](const QString& segment) { switchSegment(segment); };
    actions.createStudio = [this] { createStudio(); };
    // force gets past the flag test in showTutorial(). The flag is cleared nowhere else, so it
    // stays true after a guide has been closed and stops the automatic one from following.
    actions.showGuide = [this] {
        tutorialShowing_ = false;
        showTutorial(true);
    };
    header_ = new StudioHomeHeader(cubit_, notifications_, quickTask_, std::move(actions), main_);
    header_->setActiveSegment(segment_);
    column->addWidget(header_);
    auto* line = new QWidget(main_);
    // paintEvent() finds the line by this name and fills it; the widget itself only reserves one
    // pixel of height.
    line->setObjectName(QStringLiteral("studioHomeLine"));
    line->setFixedHeight(1);
    column->addWidget(line);
    body_ = new QWidget(main_);
    auto* bodyLayout = new QVBoxLayout(body_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(body_, 1);
    stack->addWidget(main_, 1);

    auto* effect = new QGraphicsOpacityEffect(body_);
    body_->setGraphicsEffect(effect);
    // At full opacity the effect is switched off, so the body is painted directly instead of
    // through an offscreen image. The bare effect pointer holds because fade_, a member, is
    // destroyed before the base class deletes body_ and its effect.
    fade_->setOnTick([this, effect] {
        effect->setOpacity(fade_->value());
        effect->setEnabled(fade_->value() < 1);
    });
    fade_->forward();
    buildSegment();

    errorSubscription_ = listenForStudioErrors(this, cubit_);
    stateSubscription_ = cubit_->listen([this](const AIStudioState&) { render(); });
    // initializeHome() was started before the subscription, so the state reached by now is drawn
    // by hand.
    render();
}

StudioHomePage::~StudioHomePage()
{
    tutorialTimer_.reset();
    quickTask_->dispose();
    // The page's holders go with it.
    stateSubscription_ = {};
    // Both subscriptions are dropped before close(), so what the holder reports while closing does
    // not reach render(). The child views still exist at this point; the base class deletes them
    // after this body.
    errorSubscription_ = {};
    runDetached(cubit_->close());
    if (notifications_)
        runDetached(notifications_->close());
}

bool StudioHomePage::isInitialising() const
{
    return cubit_->state().isLoading;
}

void StudioHomePage::render()
{
    const bool initialising = isInitialising();
    starting_->setVisible(initialising);
    main_->setVisible(!initialising);
}

void StudioHomePage::switchSegment(const QString& segment)
{
    if (segment == segment_)
        return;
    // Zero opacity comes before the new view is built, so it does not flash up in full before
    // fading in.
    fade_->setValue(0);
    // Has to run while segment_ still names the segment being left. Entering the tasks closes
    // nothing, so a request made just before the switch survives it.
    if (segment_ == kTasksSegment)
        quickTask_->close();
    segment_ = segment;
    header_->setActiveSegment(segment_);
    buildSegment();
    fade_->forward();
}

void StudioHomePage::buildSegment()
{
    // deleteLater() keeps the old view alive until the event loop runs again, so a switch started
    // from one of its own handlers can still return into it. The pointer is cleared at once.
    if (list_) {
        list_->deleteLater();
        list_ = nullptr;
    }
    if (tasksView_) {
        tasksView_->deleteLater();
        tasksView_ = nullptr;
    }
    auto* layout = static_cast<QVBoxLayout*>(body_->layout());
    if (segment_ == kTasksSegment) {
        if (services_.tasks) {
            // Held weakly, so a kept copy of the callback does not keep the controller alive, and
            // a late call does nothing.
            const std::weak_ptr<QuickCreateTaskController> weak = quickTask_;
            StudioTasksSegmentContext context{cubit_, quickTask_, [weak] {
                                                  if (auto quick = weak.lock())
                                                      quick->close();
                                              }};
            tasksView_ = services_.tasks->makeTasksView(context, body_);
        }
        // Covers both a missing tasks service and a maker that returned null.
        if (!tasksView_)
            tasksView_ = new StudioTasksStandIn(body_);
        layout->addWidget(tasksView_, 1);
        return;
    }
    list_ = new StudioListView(cubit_, services_.makers, services_.open, [this] { createStudio(); }, body_);
    layout->addWidget(list_, 1);
}

void StudioHomePage::createStudio()
{
    const std::shared_ptr<StudioListCubit> list = cubit_->listCubit();
    // Captures the list holder and not the page, so the refresh works whenever the dialog reports.
    std::function<void(const AIStudio&)> onUpdated = [list](const AIStudio&) {
        runDetached(list->refreshStudioList());
    };
    runDetached(showCreateStudioDialog(this, cubit_->managementCubit(), std::nullopt, onUpdated));
}

void StudioHomePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the page is hidden and shown; the flag limits the check to
    // one per page.
    if (firstShown_)
        return;
    firstShown_ = true;
    const QPointer<StudioHomePage> self(this);
    *tutorialTimer_ = Clock::instance().singleShot(kTutorialCheckMs, [self] {
        if (self)
            self->tryShowTutorial();
    });
}

void StudioHomePage::tryShowTutorial()
{
    if (tutorialShowing_)
        return;
    runDetached(studioTryShowTutorial(QPointer<StudioHomePage>(this), services_.store));
}

void StudioHomePage::showTutorialSoon()
{
    const QPointer<StudioHomePage> self(this);
    *tutorialTimer_ = Clock::instance().singleShot(kTutorialShowMs, [self] {
        if (self)
            self->showTutorial();
    });
}

void StudioHomePage::showTutorial(bool force)
{
    if (!force && tutorialShowing_)
        return;
    // Leaves before the flag is set, so a later call can still show the guide.
    if (!isVisible()) {
        qDebug().noquote() << QStringLiteral("❌ Widget 未 mounted，无法显示弹窗");
        return;
    }
    tutorialShowing_ = true;
    const std::shared_ptr<KeyValueStore> store = services_.store;
    // Holds only the store, and serves as both callbacks: a second write stores the same value
    // again.
    std::function<void()> seen = [store] { runDetached(storeTutorialSeen(store)); };
    runDetached(showStudioTutorial(this, seen, seen));
}

void StudioHomePage::paintEvent(QPaintEvent*)
{
    const StudioPalette colours = StudioPalette::of(this);
    QPainter p(this);
    p.fillRect(rect(), colours.listGround);
    if (auto* line = findChild<QWidget*>(QStringLiteral("studioHomeLine")); line && line->isVisible())
        p.fillRect(QRect(line->mapTo(this, QPoint()), line->size()), colours.border);
}

} // namespace mofan
