#pragma once
// The 200-pixel panel of works at the left of the creation page. Its list
// comes with publishing; for now it is empty.
#include <QWidget>

namespace mofan {

class WorksPanel : public QWidget {
    Q_OBJECT
public:
    explicit WorksPanel(QWidget* parent = nullptr) : QWidget(parent) {}
};

} // namespace mofan
