/*
 * Assembles the running interface: an overlay host fills the view, a router view is its content,
 * and the router decides which page that shows. Appearance flows one way, from the settings
 * cubit's state through applyAppearance() to the theme and layout direction. The constructor's
 * order matters, because holders and the frame factory must be in place before the router starts.
 * Callbacks that may run later hold a guarded pointer to the view and check it first.
 */
#include "shell/root/root_view.h"

#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QVBoxLayout>

#include "core/clock/clock.h"
#include "core/storage/key_value_store.h"
#include "kit/i18n/localization.h"
#include "shell/appearance/appearance_settings_cubit.h"
#include "shell/appearance/appearance_settings_store.h"
#include "shell/appearance/document_appearance_cubit.h"
#include "shell/root/overlay_host.h"
#include "shell/router/route_history.h"

namespace mofan {

namespace {

#ifdef Q_OS_WIN
constexpr qint64 kRelayoutDelayMs = 100;
#endif

// A guarded pointer, so of() gives null and not a dangling address once the view is destroyed.
QPointer<RootView>& appRoot()
{
    static QPointer<RootView> root;
    return root;
}
} // namespace

RootView::RootView(const BuiltInTheme& theme, AppearanceSettings settings, RootViewOptions options, QWidget* parent)
    : ThemedFrame(parent),
      theme_(theme),
      settings_(std::move(settings)),
      options_(std::move(options)),
      localization_(options_.localization ? options_.localization : &Localization::instance())
{
    // Set before anything else is built, so code run from this constructor already finds this view
    // through of(). A later root view takes the place over.
    appRoot() = this;
    setApplicationHost(true);
    localization_->setStore(options_.store);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    overlay_ = new OverlayHost(this);
    overlay_->makeGlobal();
    layout->addWidget(overlay_);
    // Before any page is built: pages may read them at once.
    if (options_.provideHolders)
        options_.provideHolders(*this);

    // The route table is made once and lives as long as this view.
    router_ = createAppRouter(routerOptions(), this);
    // Back and forward (and every page opened through the history) act on
    // this run's routes.
    RouteHistory::instance().attach(router_);
    routerView_ = new RouterView(router_, overlay_);
    if (options_.shellFactory) {
        // The factory is copied and the view is guarded; should the view be gone, the content is
        // returned without a frame.
        QPointer<RootView> self(this);
        auto build = options_.shellFactory;
        routerView_->setShellFactory([self, build](QWidget* content) -> QWidget* {
            return self ? build(*self, content) : content;
        });
    }
    overlay_->setContent(routerView_);

    QPointer<RootView> self(this);
    appearanceSubscription_ = appearanceSettings()->listen([self](const AppearanceSettingsState&) {
        if (self)
            self->applyAppearance();
    });
    // Sets theme, direction and themeMode_ from the starting state, before the first page is asked
    // for.
    applyAppearance();
    // Comes last because a start location without a redirect emits locationChanged inside this
    // call, when the router view, the frame factory and the theme must be ready.
    router_->start();
}

AppRouterOptions RootView::routerOptions()
{
    AppRouterOptions router;
    router.profileAvailable = options_.profileAvailable;
    // The router lives inside this view, so each page is built while it exists.
    QPointer<RootView> self(this);
    for (auto it = options_.pages.cbegin(); it != options_.pages.cend(); ++it) {
        // Copied out of the table, so the page function does not depend on the iterator or on
        // options_. An empty builder yields no widget.
        RootPageBuilder build = it.value();
        router.pages.insert(it.key(), [self, build](const RouteExtra& extra) -> QWidget* {
            if (!self || !build)
                return nullptr;
            // The context only refers to the extra and the view, so a builder that needs the extra
            // after it returns must copy it.
            return build(PageContext{extra, *self});
        });
    }
    return router;
}

RootView::~RootView()
{
    // Cancelled first, so that closing the cubits cannot call back into applyAppearance(). The
    // contributed holders are closed before the two appearance cubits, which they can reach
    // through this view. Child widgets are deleted after this body, by the base class, and so meet
    // holders that are already closed.
    appearanceSubscription_.cancel();
    holders_.closeAll();
    if (appearance_)
        appearance_->close();
    if (documentAppearance_)
        documentAppearance_->close();
}

QCoro::Task<RootView*> RootView::create(RootViewOptions options)
{
    auto store = options.store;
    AppearanceSettings settings = co_await loadAppearanceSettings(store);
    co_await store->read(QStringLiteral("settings.appearance.dateTime")); // reserved; nothing is taken from it
    // The theme is resolved from the settings before they are moved into the constructor. The view
    // is made without a parent, so the caller has to take ownership of it.
    const BuiltInTheme theme = loadTheme(settings.theme);
    co_return new RootView(theme, std::move(settings), std::move(options));
}

RootView* RootView::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* root = qobject_cast<RootView*>(const_cast<QWidget*>(w)))
            return root;
    // Null when no root view exists, so callers must allow for that.
    return appRoot().data();
}

std::shared_ptr<AppearanceSettingsCubit> RootView::appearanceSettings()
{
    // theme_ and settings_ are only the starting values for this cubit; later changes live in its
    // state. The constructor's listen() makes the cubit, and later calls share it.
    if (!appearance_)
        appearance_ = AppearanceSettingsCubit::create(theme_, settings_, options_.store, *localization_);
    return appearance_;
}

std::shared_ptr<DocumentAppearanceCubit> RootView::documentAppearance()
{
    if (!documentAppearance_)
        documentAppearance_ = DocumentAppearanceCubit::create(options_.store);
    return documentAppearance_;
}

Brightness RootView::systemBrightness()
{
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // Lightness runs from 0 to 255 and is split in the middle: a window colour of #202020 has 32
    // and counts as dark, #f0f0f0 has 240 and counts as light.
    return window.lightness() < 128 ? Brightness::dark : Brightness::light;
}

void RootView::applyAppearance()
{
    const auto& state = appearanceSettings()->state();
    // Remembered so that event() can tell whether a platform change matters without asking the
    // cubit.
    themeMode_ = state.themeMode;
    const Brightness brightness = state.themeMode == ThemeMode::light  ? Brightness::light
                                  : state.themeMode == ThemeMode::dark ? Brightness::dark
                                                                       : systemBrightness();
    setAppTheme(AppTheme::build(state.appTheme, brightness));
    setLayoutDirection(state.layoutDirection == LayoutDirection::rtlLayout ? Qt::RightToLeft : Qt::LeftToRight);
}

// themeMode_ starts as system, so the test of appearance_ keeps an early event from creating the
// cubit. The base class receives the event in either case.
bool RootView::event(QEvent* event)
{
    // The platform switched between light and dark: follow it in system mode.
    if ((event->type() == QEvent::ThemeChange || event->type() == QEvent::ApplicationPaletteChange)
        && themeMode_ == ThemeMode::system && appearance_)
        applyAppearance();
    return ThemedFrame::event(event);
}

void RootView::showEvent(QShowEvent* event)
{
    ThemedFrame::showEvent(event);
    if (firstShown_)
        return;
    firstShown_ = true;
#ifdef Q_OS_WIN
    // One size change and back makes the native frame lay itself out again.
    QPointer<RootView> self(this);
    // A 1280 by 800 window goes to 1281 by 801 and straight back. The timer may fire after the
    // view is gone, hence the guard, and it resizes the top-level window, which need not be this
    // view.
    relayout_ = Clock::instance().singleShot(kRelayoutDelayMs, [self] {
        if (!self)
            return;
        QWidget* w = self->window();
        const QSize size = w->size();
        w->resize(size + QSize(1, 1));
        w->resize(size);
    });
#endif
}

} // namespace mofan
