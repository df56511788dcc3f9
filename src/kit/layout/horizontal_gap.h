#pragma once
// An empty box of the given width and no height.
#include <QWidget>

namespace mofan {

class HorizontalGap : public QWidget {
    Q_OBJECT
public:
    explicit HorizontalGap(int width, QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(width, 0); }
};

} // namespace mofan
