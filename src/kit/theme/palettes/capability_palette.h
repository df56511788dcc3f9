#pragma once
// The colours of the soft-capability screens (form, dialogs, cards, the
// member section, the centre): the fixed signal colours the design names and
// the grounds of each mode, with the studio screens' accent, red, inks and
// lines (StudioPalette), read from the theme the view is shown in.
#include <QColor>

class QWidget;

namespace mofan {

struct AppTheme;

struct CapabilityPalette {
    QColor accent;       // the capability blue
    QColor activeStatus; // green: "启用", an active capability
    QColor inactiveStatus; // orange: "禁用", an inactive capability
    QColor danger;       // delete
    QColor disableFill;  // the preview's "禁用" button
    QColor notice;       // the 20-item notice
    QColor onFill;       // white on the filled buttons and squares

    QColor dialogSurface;
    QColor cardSurface;
    QColor fieldFill;
    QColor border;
    QColor strongText;
    QColor secondaryText;
    QColor hintText;
    QColor shadow;

    static CapabilityPalette of(const AppTheme& theme);
    // By the theme the widget is shown in.
    static CapabilityPalette of(const QWidget* widget);

    bool operator==(const CapabilityPalette&) const = default;
};

} // namespace mofan
