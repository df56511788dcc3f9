#pragma once
// The one way a widget reads the current theme. The nearest ThemeHost above the
// widget (through parent widgets, also across dialogs and popups that have a
// parent) provides it; a widget outside any host gets the application's main
// host, and with no host at all the light theme.
//
// The reference stays valid until the next theme switch; read it when painting
// or when the widget receives QEvent::PaletteChange (sent down the tree on
// every switch), not once at construction.
class QWidget;

namespace mofan {

struct AppTheme;
struct AppThemeColors;

const AppTheme& themeOf(const QWidget* widget);
const AppThemeColors& themeColorsOf(const QWidget* widget);

} // namespace mofan
