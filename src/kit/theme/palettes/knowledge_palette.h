#pragma once
// The colours of a studio task's knowledge views (its cards, detail dialogs
// and versions viewer), a light and a dark value each where they differ, and
// the accents the same in both.
#include <QColor>

class QWidget;

namespace mofan {

struct AppTheme;

struct KnowledgePalette {
    bool dark = false;

    QColor primaryText;
    QColor secondaryText;
    QColor cardSurface;      // the artifact cards
    QColor pageGround;       // the page behind the sections (the theme's surface)
    QColor neutralFill;      // a neutral block's ground, drawn at 30 %
    QColor neutralOutline;   // its outline, drawn at 20 %
    QColor dialogSurface;    // a detail dialog and its header's base
    QColor panel;            // the meta row, the close button, source tiles, drawn at 50 %
    QColor outline;          // the dialog's border and shadow at 30 %, other borders at 20 %
    QColor synthesisSurface; // the rendered markdown's ground
    QColor inlineCode;
    QColor quoteBorder;      // a block quote's border, drawn at 30 %
    QColor console;          // the task log's box, in both modes
    QColor consoleText;
    QColor onAccent;         // text and icons on a filled accent
    QColor briefPanel;       // a content brief's inner panels
    QColor briefTopicPanel;  // the brief's topic and keywords panel

    QColor violet;
    QColor purple;
    QColor green;
    QColor emerald;
    QColor blue;
    QColor indigo;
    QColor pink;
    QColor amber;
    QColor orange;
    QColor red;
    QColor crimson;
    QColor cyan;
    QColor sky;
    QColor grey;

    static KnowledgePalette of(const AppTheme& theme);
    // By the theme the widget is shown in.
    static KnowledgePalette of(const QWidget* widget);
};

// The colour at a share of its opacity.
QColor withAlpha(QColor colour, double alpha);

} // namespace mofan
