/*
 * Builds a square-cornered chip around one demi-bold caption text, passing the same colour to the
 * text and to both entries of the chip's role, so a caller picks a single colour for the whole
 * chip.
 */
#include "studio_tasks/views/task_tinted_chip.h"

#include "kit/text/general_text.h"
#include "kit/text/tinted_chip.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/type_steps.h"

namespace mofan {

TintedChip* taskTintedChip(const QString& text, ColourRole colour, const QString& name, QWidget* parent)
{
    auto* chip = new TintedChip(
        {.padding = QMargins(spaceStep::kSm, spaceStep::kXsMinus, spaceStep::kSm, spaceStep::kXsMinus),
         .radius = 0,
         .role = {colour, colour}},
        {new GeneralText({.text = text}, TextFormat{colour, typeStep::kCaption, QFont::DemiBold})}, parent);
    chip->setObjectName(name);
    return chip;
}

} // namespace mofan
