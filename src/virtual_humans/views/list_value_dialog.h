#pragma once
// Adds one text to a list field of the role-attribute editor: "添加" and the
// field's label as the title, one field ("请输入" and the label) focused at
// once. "确定" closes with the text as typed once it is not empty, and does
// nothing while it is.
#include "virtual_humans/views/role_value_dialog.h"

namespace mofan {

class ListValueDialog : public RoleValueDialog {
    Q_OBJECT
public:
    ListValueDialog(const QString& label, std::function<void(const QString&)> onAdded, QWidget* parent = nullptr);

    void confirm() override;

private:
    AppTextField* field_ = nullptr;
    std::function<void(const QString&)> onAdded_;
};

} // namespace mofan
