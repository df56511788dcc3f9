#include "studio_tasks/views/task_tinted_chip.h"

#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QWidget>

namespace mofan {

QWidget* taskTintedChip(const QString& text, QColor colour, const QString& name, QWidget* parent)
{
    auto* chip = new QWidget(parent);
    chip->setObjectName(name);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(spaceStep::kSm, 3, spaceStep::kSm, 3);
    row->addWidget(new GeneralText({.text = text, .fontSize = typeStep::kCaption, .fontWeight = int(QFont::DemiBold),
                                    .color = colour},
                                   chip));
    chip->setAutoFillBackground(true);
    QPalette palette = chip->palette();
    QColor fill = colour;
    fill.setAlphaF(0.12);
    palette.setColor(QPalette::Window, fill);
    chip->setPalette(palette);
    return chip;
}

} // namespace mofan
