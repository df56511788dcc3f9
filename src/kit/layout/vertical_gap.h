#pragma once
// An empty box of no width and the given height.
#include <QWidget>

namespace mofan {

class VerticalGap : public QWidget {
    Q_OBJECT
public:
    explicit VerticalGap(int height, QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(0, height); }
};

} // namespace mofan
