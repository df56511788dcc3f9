#pragma once
// One choice of a GeneralInputDropdown: the value handed to its change
// callback, the key that identifies it (the selection is kept as this key),
// and the label shown in the list and, once chosen, in the field.
#include <QString>

namespace mofan {

template <class T>
struct DropdownOption {
    T value;
    QString key;
    QString label;
};

} // namespace mofan
