#pragma once
// One row of the colour menu: a round swatch (crossed out for the reset
// entry), the label, and a check mark on the current colour.
#include "platform/editor/view/overlays/overlay_row.h"

#include <QColor>

#include <optional>

namespace mofan {

class ColorMenuRow : public OverlayRow {
    Q_OBJECT

public:
    // No colour: the reset entry.
    ColorMenuRow(std::optional<QColor> color, QString label, bool selected, QWidget* parent);

    QString label() const { return label_; }
    bool isSelected() const { return selected_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> color_;
    QString label_;
    bool selected_;
};

} // namespace mofan
