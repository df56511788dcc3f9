#pragma once
// A box filled with the theme's surface colour, its corners rounded: the
// ground of the collections panel and of the flat hand-off menu. Outlined,
// it keeps apart from a ground of the same colour without a shadow.
#include <QWidget>

namespace mofan {

class HotSurfaceBox : public QWidget {
    Q_OBJECT
public:
    explicit HotSurfaceBox(double cornerRadius, bool outlined = false, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double cornerRadius_;
    bool outlined_;
};

} // namespace mofan
