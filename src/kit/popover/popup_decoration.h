#pragma once
// The box of the app's popups: the background with corners of radius 6 and
// one soft shadow all around (blur 20, no offset, no spread). The anchored
// popovers' cards and the editor's own popups draw it, so they look alike.
#include <QColor>
#include <QPointF>
#include <QWidget>

class QGraphicsDropShadowEffect;

namespace mofan {

struct PopupDecoration {
    static constexpr qreal kRadius = 6;
    static constexpr qreal kShadowBlur = 20;

    QColor background;
    qreal radius = kRadius;
    QColor shadowColor;
    qreal shadowBlur = kShadowBlur;
    QPointF shadowOffset;

    bool operator==(const PopupDecoration&) const = default;
};

PopupDecoration popupShadowDecoration(QColor background, QColor shadow);

// In the theme of `widget`: its popup background (the surface) and the
// colour scheme's shadow colour, opaque black where the scheme has none.
PopupDecoration themePopupDecoration(const QWidget* widget);

// A widget that draws a popup decoration behind its children; the theme's
// unless given one, following theme changes.
class PopupDecorationBox : public QWidget {
    Q_OBJECT
public:
    explicit PopupDecorationBox(QWidget* parent = nullptr);

    const PopupDecoration& decoration() const { return decoration_; }
    void setDecoration(PopupDecoration decoration);
    QGraphicsDropShadowEffect* shadow() const { return shadow_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void apply();

    PopupDecoration decoration_;
    bool themed_ = true;
    QGraphicsDropShadowEffect* shadow_ = nullptr;
};

} // namespace mofan
