#pragma once
// One node of a publish form's option tree (a category, a content domain):
// its value, the label the user sees and the options of the next level
// (empty for a leaf).
#include "records/record.h"

#include <QList>
#include <QString>

namespace mofan {

struct SelectOption {
    QString value;
    QString label;
    QList<SelectOption> children {};
};
MOFAN_RECORD(SelectOption, value, label, children)

} // namespace mofan
