#pragma once
// One row of the colour menu: a round swatch (crossed out for the reset
// entry), the label, and a check mark on the current colour.
#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

namespace mofan {

class ColorMenuRow : public QWidget {
    Q_OBJECT

public:
    // No colour: the reset entry.
    ColorMenuRow(std::optional<QColor> color, QString label, bool selected, QWidget* parent);

    QString label() const { return label_; }
    bool isSelected() const { return selected_; }
    std::function<void()> onChoose;

    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> color_;
    QString label_;
    bool selected_;
    bool hovered_ = false;
};

} // namespace mofan
