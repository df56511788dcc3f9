/*
 * Mirrors each field into a member as the user types, and confirm() builds the event from those
 * members alone. The year takes a detour: it is stored as normalised text and parsed again on
 * confirm(), where only a whole number passes.
 */
#include "virtual_humans/views/key_event_dialog.h"

#include "virtual_humans/models/role_attribute_rules.h"

#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/toast.h"

namespace mofan {

KeyEventDialog::KeyEventDialog(std::function<void(const ProfileKeyEvent&)> onAdded, QWidget* parent)
    : RoleValueDialog(QStringLiteral("添加关键事件"), parent), onAdded_(std::move(onAdded))
{
    setObjectName(QStringLiteral("keyEventDialog"));
    addField(QStringLiteral("标题"), QString(), [this](const QString& text) { title_ = text; }, true);
    addField(QStringLiteral("描述"), QString(), [this](const QString& text) { description_ = text; });
    addField(QStringLiteral("影响"), QString(), [this](const QString& text) { impact_ = text; });
    addField(
        QStringLiteral("年份"), QString(),
        [this](const QString& text) {
            // Whole numbers are tried first, so they are not printed as decimals. Other numbers
            // are stored too, and confirm() then decides on them. Text that is no number leaves
            // year_ alone.
            if (wholeNumberFromText(text))
                year_ = QString::number(*wholeNumberFromText(text));
            else if (const std::optional<double> number = numberFromText(text))
                year_ = decimalText(*number);
        },
        false, QStringLiteral("0"));
}

void KeyEventDialog::confirm()
{
    const std::optional<std::int64_t> year = wholeNumberFromText(year_);
    // impact_ is not checked, so an event can be handed over with it empty.
    if (title_.isEmpty() || description_.isEmpty() || !year) {
        showWarningToast(this, QStringLiteral("请填写必要的信息(标题、描述和年份)"));
        return;
    }
    const ProfileKeyEvent event{title_, description_, impact_, *year};
    if (onAdded_)
        onAdded_(event);
    closeModalDialog(this);
}

} // namespace mofan
