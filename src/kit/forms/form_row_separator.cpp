/*
 * Takes up a fixed space in a layout and paints nothing itself.
 */
#include "kit/forms/form_row_separator.h"

namespace mofan {

FormRowSeparator::FormRowSeparator(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kWidth, 1);
}

} // namespace mofan
