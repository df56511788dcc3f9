#pragma once
// The top of the interface for one launcher run. It keeps the route table for
// its lifetime, provides the application-wide state holders to everything
// below it (each made on first use), and applies the appearance state: the
// light or dark theme built from the state's theme, the layout direction and
// the interface language. A theme switch repaints the running interface in
// place.
#include <QCoro/QCoroTask>
#include <functional>
#include <memory>

#include "core/clock/timer_handle.h"
#include "core/state/holder_scope.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "records/broadcast.h"
#include "shell/appearance/appearance_enums.h"
#include "shell/appearance/appearance_settings.h"
#include "shell/root/page_context.h"
#include "shell/router/app_routes.h"
#include "shell/router/router_view.h"

namespace mofan {

class AppearanceSettingsCubit;
class DocumentAppearanceCubit;
class KeyValueStore;
class Localization;
class OverlayHost;
class RootView;

struct RootViewOptions {
    // Where settings are read and saved.
    std::shared_ptr<KeyValueStore> store;
    // The interface language; the application's when not given.
    Localization* localization = nullptr;
    // Whether the signed-in user's profile can be fetched; "/" goes on to
    // "/my" when it can. Absent: no redirect.
    std::function<QCoro::Task<bool>()> profileAvailable;
    // The route table's pages; a location without one shows a placeholder.
    RootPageTable pages;
    // Builds the frame around the area that hosts the shell's pages.
    std::function<QWidget*(RootView& root, QWidget* content)> shellFactory;
    // Registers the application-wide holders of other parts with `provide`.
    std::function<void(RootView&)> provideHolders;
};

class RootView : public ThemedFrame {
    Q_OBJECT
public:
    RootView(const BuiltInTheme& theme, AppearanceSettings settings, RootViewOptions options,
             QWidget* parent = nullptr);
    ~RootView() override;

    // The start of the interface: reads the appearance settings (and the
    // reserved date-time record, which nothing uses), resolves the theme they
    // name and builds the root view, which from then on is the application's.
    static QCoro::Task<RootView*> create(RootViewOptions options);

    // The nearest root view above the widget, else the application's.
    static RootView* of(const QWidget* widget);

    std::shared_ptr<AppearanceSettingsCubit> appearanceSettings();
    std::shared_ptr<DocumentAppearanceCubit> documentAppearance();

    // Application-wide holders of later parts (the notification settings
    // cubit, the hot-topics bloc): registered with a maker, made on first read
    // and closed with the root view.
    template <class T>
    void provide(std::function<std::shared_ptr<T>()> make)
    {
        holders_.provide<T>(std::move(make));
    }
    template <class T>
    std::shared_ptr<T> read()
    {
        return holders_.read<T>();
    }

    AppRouter* router() const { return router_; }
    RouterView* routerView() const { return routerView_; }
    OverlayHost* overlayHost() const { return overlay_; }
    // The mode the theme follows, and the brightness it resolved to.
    ThemeMode themeMode() const { return themeMode_; }
    Brightness brightness() const { return appTheme().brightness; }

    // Light or dark for the "system" mode, from the platform's palette.
    static Brightness systemBrightness();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    AppRouterOptions routerOptions();
    void applyAppearance();

    BuiltInTheme theme_;
    AppearanceSettings settings_;
    RootViewOptions options_;
    Localization* localization_;
    std::shared_ptr<AppearanceSettingsCubit> appearance_;
    std::shared_ptr<DocumentAppearanceCubit> documentAppearance_;
    HolderScope holders_;
    Subscription appearanceSubscription_;
    ThemeMode themeMode_ = ThemeMode::system;
    AppRouter* router_ = nullptr;
    RouterView* routerView_ = nullptr;
    OverlayHost* overlay_ = nullptr;
    bool firstShown_ = false;
    TimerHandle relayout_;
};

} // namespace mofan
