#pragma once
// One check box of a PublishCheckboxGroupField.
#include <QString>
#include <functional>

namespace mofan {

struct PublishCheckboxOption {
    QString label;
    bool checked = false;
    std::function<void(bool checked)> onChanged {};
};

} // namespace mofan
