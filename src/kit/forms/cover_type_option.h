#pragma once
// One radio button of a CoverTypeRadioGroup.
#include "core/images/cover_type.h"

#include <QString>

namespace mofan {

struct CoverTypeOption {
    CoverType value = CoverType::Single;
    QString label;
};

} // namespace mofan
