/*
 * Collects a name and a value in two fields of the base dialog and reads them only on confirm(). A
 * pair with an empty half keeps the dialog open; otherwise the callback gets the pair first and
 * the dialog closes after it.
 */
#include "virtual_humans/views/extra_attribute_dialog.h"

#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/toast.h"
#include "kit/inputs/app_text_field.h"

namespace mofan {

ExtraAttributeDialog::ExtraAttributeDialog(std::function<void(const QString&, const QString&)> onAdded,
                                           QWidget* parent)
    : RoleValueDialog(QStringLiteral("添加新属性"), parent), onAdded_(std::move(onAdded))
{
    setObjectName(QStringLiteral("extraAttributeDialog"));
    name_ = addField(QStringLiteral("属性名称"), QString(), nullptr, true);
    value_ = addField(QStringLiteral("属性值"), QString(), nullptr);
}

void ExtraAttributeDialog::confirm()
{
    const QString name = name_->text();
    const QString value = value_->text();
    // The texts are not trimmed, so a single space counts as filled in.
    if (name.isEmpty() || value.isEmpty()) {
        showWarningToast(this, QStringLiteral("请填写属性名称和值"));
        return;
    }
    if (onAdded_)
        onAdded_(name, value);
    closeModalDialog(this);
}

} // namespace mofan
