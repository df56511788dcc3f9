#pragma once
// Colour scheme of a GeneralButton. The screens use primary, outline, danger,
// info and none.
#include "records/enum.h"

namespace mofan {

enum class ButtonType { primary, secondary, outline, text, success, warning, danger, info, none };
MOFAN_ENUM(ButtonType, primary, secondary, outline, text, success, warning, danger, info, none)

} // namespace mofan
