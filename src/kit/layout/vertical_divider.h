#pragma once
// A vertical line 1 px thick and the given height, in the theme's divider
// grey (shader4, visible on both light and dark surfaces).
#include <QWidget>

namespace mofan {

class VerticalDivider : public QWidget {
    Q_OBJECT
public:
    explicit VerticalDivider(int height, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace mofan
