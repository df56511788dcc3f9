#pragma once
// The face of a modal dialog: the theme's surface with rounded corners, the
// dark mode's lift tint over it. Dialogs derive from it and lay out their
// content inside.
#include <QFrame>

namespace mofan {

class DialogSurface : public QFrame {
    Q_OBJECT
public:
    static constexpr double kDefaultRadius = 12;

    explicit DialogSurface(double radius = kDefaultRadius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double radius_;
};

} // namespace mofan
