#pragma once
// The box in front of a to-do item: drawn checked or not, and a click on it
// toggles the item's "checked" in one transaction (never in a read-only editor).
#include <QWidget>

namespace mofan {

class BlockComponent;

class TodoCheckbox : public QWidget {
    Q_OBJECT

public:
    explicit TodoCheckbox(BlockComponent* block);

    void setChecked(bool checked);
    bool isChecked() const { return checked_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    BlockComponent* block_;
    bool checked_ = false;
};

} // namespace mofan
