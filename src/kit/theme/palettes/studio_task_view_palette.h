#pragma once
// The colours of the studio task page's views beyond the enumerations' own,
// read from the theme the view is shown in: the accent blue, the progress
// steps, the output and model marks, the cards' frames and the action
// buttons' fills.
#include <QColor>

class QWidget;

namespace mofan {

struct AppTheme;

struct StudioTaskViewPalette {
    QColor accent; // #007AFF, #0A84FF in the dark mode
    QColor onAccent;
    // The progress badge by its step: below 30, below 70, below 100, done.
    QColor progressLow;
    QColor progressMiddle;
    QColor progressHigh;
    QColor progressDone;
    QColor output;      // the output count
    QColor modelBadge;  // "高级" on a card
    QColor advancedModel; // the filter's "高级模型"
    QColor standardModel; // the filter's "标准模型"
    QColor faint;       // the dots of the "all" options
    // Cards.
    QColor cardBackground;
    QColor cardHover;
    QColor cardBorder;
    QColor cardShadow;
    QColor title;
    QColor secondaryText;
    QColor sectionTitle;
    QColor rule;
    // Action buttons: the grey fill of pause and delete, their label, the
    // light orange of cancel and its label, the green of resume, the red of a
    // hovered delete.
    QColor neutralFill;
    QColor neutralLabel;
    QColor cancelFill;
    QColor cancelLabel;
    QColor resumeFill;
    QColor danger;
    QColor panelBackground;
    QColor inputBackground;

    static StudioTaskViewPalette of(const AppTheme& theme);
    // By the theme the widget is shown in.
    static StudioTaskViewPalette of(const QWidget* widget);

    bool operator==(const StudioTaskViewPalette&) const = default;
};

} // namespace mofan
