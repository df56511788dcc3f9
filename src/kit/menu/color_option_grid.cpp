/*
 * Builds a column with one IconTextButton per colour option and marks the rows whose colour equals
 * the selected one. The rows are built once, in the constructor: a click reports the option and
 * its index to the caller but does not move the check mark. No selection is stored, so checkedRow
 * reads it back from the rows' right icons.
 */
#include "kit/menu/color_option_grid.h"

#include "kit/icons/svg_icon.h"
#include "kit/menu/icon_text_button.h"
#include "kit/text/general_text.h"

#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kSwatchSize = 16;
constexpr QSize kCheckSize(16, 16);
constexpr int kNameWeight = 500;

class Swatch : public QWidget {
public:
    explicit Swatch(QColor color) : color_(color) { setFixedSize(kSwatchSize, kSwatchSize); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color_);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor color_;
};

} // namespace

ColorOptionGrid::ColorOptionGrid(QList<ColorOption> options, QColor selectedColor,
                                 std::function<void(const ColorOption&, int)> onSelected, QWidget* parent)
    : QWidget(parent), options_(std::move(options))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kRowSpacing);
    for (int i = 0; i < options_.size(); ++i) {
        // Copied because the row's callback keeps the option and its index by value and runs long
        // after this loop.
        const ColorOption option = options_[i];
        // QColor equality also compares the colour spec, so an HSV colour does not match its RGB
        // twin.
        QWidget* check = option.color == selectedColor ? new SvgIcon(kCheckIcon, kCheckSize) : nullptr;
        auto* row = new IconTextButton({.text = new GeneralText({.text = option.name, .fontWeight = kNameWeight, .maxLines = 1}),
                                        .onTap = [onSelected, option, i] {
                                            if (onSelected)
                                                onSelected(option, i);
                                        },
                                        .leftIcon = new Swatch(option.color),
                                        .rightIcon = check});
        row->setFixedHeight(kRowHeight);
        rows_ << row;
        column->addWidget(row);
    }
}

int ColorOptionGrid::checkedRow() const
{
    // Options that share the selected colour are all marked; the first of them is returned.
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i]->rightIcon())
            return i;
    return -1;
}

} // namespace mofan
