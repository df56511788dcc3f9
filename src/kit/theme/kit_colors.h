#pragma once
// The control kit's view of the current theme: every colour a control of the
// kit draws with is resolved here from the theme of the widget's window, so no
// control carries colour literals of its own. The material swatches are the
// fixed colours that carry meaning (red for danger, blue for information).
#include <QColor>
#include <QFont>

class QWidget;

namespace mofan::kit {

struct KitColors {
    bool isDark = false;
    QColor primary;             // the theme's primary colour
    QColor schemePrimary;
    QColor schemeOnPrimary;
    QColor schemePrimaryContainer; // invalid when the scheme has none
    QColor schemeSecondary;
    QColor schemeSurface;
    QColor schemeOnSurface;
    QColor schemeShadow;        // invalid when the scheme has none
    QColor schemeOutline;       // neutral outline
    QColor schemeError;
    QColor hint;                // hint text colour
    QColor icon;                // icon colour
    QColor card;                // card colour
    QColor mediumTitleText;     // colour of the medium title text style
    QColor bodyText;            // colour of the body-medium text style
    QColor secondaryText;
    QColor hoverDefault;        // default hover colour of HoverBox
    QColor scrollbarThumb;      // default scroll-bar thumb colour
    double bodyMediumFontSize = 12;
    int bodyMediumFontWeight = 500;
};

KitColors colorsOf(const QWidget* widget);

QColor materialGrey(int shade);
QColor materialRed();
QColor materialBlue();
QColor withOpacity(QColor color, double opacity);

// The body-medium font of the theme with the given pixel size and weight.
QFont bodyFont(const QWidget* widget, double pixelSize, int weight);

} // namespace mofan::kit
