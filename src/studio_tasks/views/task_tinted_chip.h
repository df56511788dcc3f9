#pragma once
// A line of text in one colour on a light tint of it: the chips of a task's
// priority, status, type, complexity and model in the wizard's summary and
// the page's questions.
#include <QColor>
#include <QString>

class QWidget;

namespace mofan {

QWidget* taskTintedChip(const QString& text, QColor colour, const QString& name, QWidget* parent);

} // namespace mofan
