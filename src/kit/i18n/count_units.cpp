/*
 * Looks the unit texts up on each call, so a result fetched after a language switch is in the new
 * language.
 */
#include "kit/i18n/count_units.h"

#include "kit/i18n/localization.h"

namespace mofan {

CountUnits translatedCountUnits()
{
    return {i18n("numberUnit.tenThousand"), i18n("numberUnit.hundredMillion")};
}

} // namespace mofan
