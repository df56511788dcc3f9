#pragma once
// The colours of the file compare screens, a light and a dark value each,
// read from the theme the view is shown in. The left side is marked orange,
// the right side green.
#include <QColor>

class QWidget;

namespace mofan {

struct AppTheme;

struct FileComparePalette {
    // The two sides, each with a pale tint (also the highlight of removed and
    // added text).
    QColor leftAccent;
    QColor leftTint;
    QColor rightAccent;
    QColor rightTint;

    QColor primaryText;
    QColor secondaryText;
    QColor bodyText;      // an original file's text
    QColor unchangedText; // code text of the diff
    QColor addedText;
    QColor removedText;   // also an error's message
    QColor buttonLabel;   // the swap button's label

    QColor cardSurface;       // cards, the page and the diff panes
    QColor statusCardSurface; // the status card while comparing or after
    QColor mutedFill;
    QColor chipFill;
    QColor neutralBorder;
    QColor pageTop;    // the start page's ground, top to bottom
    QColor pageBottom;
    QColor hoverShade; // under a round button at the pointer

    QColor accent;
    QColor paleAccent;
    QColor warmAccent; // identical files, the start tile's glow
    QColor counterComplete; // two files chosen
    QColor counterPending;
    QColor failure;

    // The toggle between the diff and the rendered text: the fill of its
    // diff face, and the fill and ink of its rendered face.
    QColor toggleDiffFill;
    QColor toggleRenderedFill;
    QColor toggleRenderedInk;

    static FileComparePalette of(const AppTheme& theme);
    // By the theme the widget is shown in.
    static FileComparePalette of(const QWidget* widget);

    bool operator==(const FileComparePalette&) const = default;
};

} // namespace mofan
