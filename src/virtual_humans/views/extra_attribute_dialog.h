#pragma once
// Adds an extra attribute: "属性名称" and "属性值". "确定" closes with the
// pair as typed when neither is empty, otherwise warns "请填写属性名称和值"
// and stays open.
#include "virtual_humans/views/role_value_dialog.h"

namespace mofan {

class ExtraAttributeDialog : public RoleValueDialog {
    Q_OBJECT
public:
    explicit ExtraAttributeDialog(std::function<void(const QString& name, const QString& value)> onAdded,
                                  QWidget* parent = nullptr);

    void confirm() override;

private:
    AppTextField* name_ = nullptr;
    AppTextField* value_ = nullptr;
    std::function<void(const QString&, const QString&)> onAdded_;
};

} // namespace mofan
