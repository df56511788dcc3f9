#pragma once
// The plain card of the virtual-human forms: the theme's surface with
// rounded corners, a thin border and a soft shadow, its content inside.
#include <QWidget>

namespace mofan {

class FormCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShadowRoom = 4;

    // `padding` lies inside the card's border.
    FormCard(QWidget* content, QMargins padding, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace mofan
