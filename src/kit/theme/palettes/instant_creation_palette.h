#pragma once
// The colours of instant creation beyond the status roles, read from the
// theme the view is shown in: the history row's badge and the AI-probability
// card's shades.
#include <QColor>

#include <array>

class QWidget;

namespace mofan {

struct AppTheme;

struct InstantCreationPalette {
    // The badge of a history row the user did not edit, and its text.
    QColor historyBadge;
    QColor historyBadgeText;
    // Material amber and green, shades 400 to 800.
    std::array<QColor, 5> scoreAmber;
    std::array<QColor, 5> scoreGreen;

    static InstantCreationPalette of(const AppTheme& theme);
    // By the theme the widget is shown in.
    static InstantCreationPalette of(const QWidget* widget);

    bool operator==(const InstantCreationPalette&) const = default;
};

} // namespace mofan
