#pragma once
// A list of colour choices, one 32 px row each, 4 apart: a swatch, the name
// and a check mark on the row whose colour equals the selected colour.
#include "kit/menu/color_option.h"
#include "kit/theme/spacing_steps.h"

#include <QList>
#include <QWidget>
#include <functional>

namespace mofan {

class IconTextButton;

class ColorOptionGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 32;
    static constexpr int kRowSpacing = spaceStep::kXs;
    static inline const QString kCheckIcon = QStringLiteral("grid/checkmark");

    ColorOptionGrid(QList<ColorOption> options, QColor selectedColor,
                    std::function<void(const ColorOption&, int)> onSelected, QWidget* parent = nullptr);

    QList<IconTextButton*> rows() const { return rows_; }
    // Index of the row that shows the check mark, or -1.
    int checkedRow() const;

private:
    QList<ColorOption> options_;
    QList<IconTextButton*> rows_;
};

} // namespace mofan
