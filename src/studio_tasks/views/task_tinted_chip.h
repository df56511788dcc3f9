#pragma once
// A line of text in one colour on a light square tint of it: the chips of a
// task's priority, status, type, complexity and model in the wizard's summary
// and the page's questions.
#include "kit/theme/colour_role.h"

#include <QString>

class QWidget;

namespace mofan {

class TintedChip;

TintedChip* taskTintedChip(const QString& text, ColourRole colour, const QString& name, QWidget* parent);

} // namespace mofan
