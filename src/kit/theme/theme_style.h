#pragma once
// The application's widget style: Qt's Fusion style with the theme's thin
// scroll bars (3 wide, 4 while hovered, pressed or dragged; thumb colour
// scrollBarThumbColor; round ends; no arrow buttons) and check boxes (an
// outline in the theme's outline colour on the input colour, the mark in the
// text colour), drawn from themeOf(widget) so they follow a theme switch
// without restyling.
#include <QColor>
#include <QProxyStyle>

namespace mofan {

struct AppTheme;

// The thin bars' thumb: at rest shader5 in the light theme and the hint grey
// in the dark one (whose shader5 is all but white), so that it stands back
// from the surface in both; shader7 while active.
QColor scrollBarThumbColor(const AppTheme& theme, bool active);

class ThemeStyle : public QProxyStyle {
    Q_OBJECT
public:
    ThemeStyle();

    // Sets the style on the application once.
    static void install();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& pos,
                                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
};

} // namespace mofan
