/*
 * Asks for a single text and reads it straight from the field on confirm(). Empty input returns
 * without a message; otherwise the callback runs before the dialog closes.
 */
#include "virtual_humans/views/list_value_dialog.h"

#include "kit/dialogs/show_modal_dialog.h"
#include "kit/inputs/app_text_field.h"

namespace mofan {

ListValueDialog::ListValueDialog(const QString& label, std::function<void(const QString&)> onAdded, QWidget* parent)
    : RoleValueDialog(QStringLiteral("添加") + label, parent), onAdded_(std::move(onAdded))
{
    setObjectName(QStringLiteral("listValueDialog"));
    field_ = addField(QString(), QStringLiteral("请输入") + label, nullptr, true);
}

void ListValueDialog::confirm()
{
    const QString text = field_->text();
    // Only a truly empty text is held back; blanks pass, as nothing is trimmed.
    if (text.isEmpty())
        return;
    if (onAdded_)
        onAdded_(text);
    closeModalDialog(this);
}

} // namespace mofan
