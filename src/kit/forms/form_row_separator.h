#pragma once
// An invisible line (360 x 1) between two rows of a publish form.
#include <QWidget>

namespace mofan {

class FormRowSeparator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;

    explicit FormRowSeparator(QWidget* parent = nullptr);
};

} // namespace mofan
