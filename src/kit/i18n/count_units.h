#pragma once
// The unit texts of formatCount in the current interface language
// ("numberUnit.tenThousand", "numberUnit.hundredMillion").
#include "core/format/format_count.h"

namespace mofan {

CountUnits translatedCountUnits();

} // namespace mofan
