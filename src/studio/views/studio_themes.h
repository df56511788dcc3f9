#pragma once
// The light/dark lookups of the studio screens: StudioDialogTheme (the studio
// dialogs, the settings tab, the generation form) and CapabilityTheme (the
// capability dialogs and form, the capability centre, the member screens)
// each hold whether the widget's theme is dark, and hand the colour set of
// that mode; studioPaletteOf gives the set itself (the studio and task
// screens). Read them when painting or on a palette change, not once.
class QWidget;

namespace mofan {

struct StudioPalette;

// Whether the theme the widget is shown in is dark.
bool isDarkTheme(const QWidget* widget);

// One of the two constant sets: the dark one exactly when isDarkTheme.
const StudioPalette& studioPaletteOf(const QWidget* widget);

struct StudioDialogTheme {
    bool isDark = false;

    static StudioDialogTheme of(const QWidget* widget) { return {isDarkTheme(widget)}; }
    const StudioPalette& colours() const;
};

struct CapabilityTheme {
    bool isDark = false;

    static CapabilityTheme of(const QWidget* widget) { return {isDarkTheme(widget)}; }
    const StudioPalette& colours() const;
};

} // namespace mofan
