/*
 * Builds the frame of a value dialog: a title row, a stack of labelled inputs and a row with
 * confirm and cancel. The constructor leaves the stack empty, and addField() fills it from top to
 * bottom in the order of the calls. The confirm button and a submit in a field both end in
 * confirm().
 */
#include "virtual_humans/views/role_value_dialog.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/dialog_rows.h"
#include "kit/inputs/app_text_field.h"
#include "kit/layout/vertical_gap.h"
#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kRoleValueDialogPadding = spaceStep::k2xl;
constexpr double kRoleValueDialogTitleFontSize = typeStep::kTitle;
constexpr double kRoleValueDialogLabelFontSize = typeStep::kBodySmall;
constexpr int kRoleValueDialogGapBelowTitle = spaceStep::kLg;
constexpr int kRoleValueDialogGapBelowLabel = spaceStep::kXsSm;
constexpr int kRoleValueDialogFieldGap = spaceStep::kMd;
constexpr int kRoleValueDialogGapAboveButtons = spaceStep::kXl;
} // namespace

RoleValueDialog::RoleValueDialog(const QString& title, QWidget* parent) : DialogSurface(kDefaultRadius, parent)
{
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kRoleValueDialogPadding, kRoleValueDialogPadding, kRoleValueDialogPadding, kRoleValueDialogPadding);
    column->setSpacing(0);
    auto* titleText = new GeneralText({.text = title, .fontSize = kRoleValueDialogTitleFontSize, .fontWeight = 700});
    titleText->setObjectName(QStringLiteral("dialogTitle"));
    column->addLayout(dialogHead(this, titleText).row);
    column->addWidget(new VerticalGap(kRoleValueDialogGapBelowTitle));
    // Kept as a member so that fields added later still land between the title and the buttons.
    fields_ = new QVBoxLayout;
    fields_->setSpacing(kRoleValueDialogFieldGap);
    column->addLayout(fields_);
    column->addWidget(new VerticalGap(kRoleValueDialogGapAboveButtons));
    const DialogActions actions = dialogActions(this, QStringLiteral("确定"), [this] { confirm(); });
    confirm_ = actions.confirm;
    confirm_->setObjectName(QStringLiteral("confirm"));
    cancel_ = actions.cancel;
    cancel_->setObjectName(QStringLiteral("cancel"));
    column->addLayout(actions.row);
}

// Looks the field up by the object name that addField() gave it, and returns null when there is no
// match.
AppTextField* RoleValueDialog::field(const QString& name) const
{
    return findChild<AppTextField*>(QStringLiteral("field:") + name);
}

AppTextField* RoleValueDialog::addField(const QString& label, const QString& hint,
                                        std::function<void(const QString&)> onChanged, bool autofocus,
                                        const QString& initialText)
{
    auto* box = new QVBoxLayout;
    box->setSpacing(0);
    // An empty label gets neither a text nor a gap, and the hint then names the field: label ""
    // with hint "x" is found by field("x"). Names should differ within one dialog, or the lookup
    // returns just one of the fields.
    if (!label.isEmpty()) {
        box->addWidget(new GeneralText({.text = label, .fontSize = kRoleValueDialogLabelFontSize, .fontWeight = 500}));
        box->addWidget(new VerticalGap(kRoleValueDialogGapBelowLabel));
    }
    AppTextField::Params params;
    params.hint = hint;
    params.autofocus = autofocus;
    params.onChanged = std::move(onChanged);
    params.onSubmitted = [this](const QString&) { confirm(); };
    // An empty text leaves the parameter at its default.
    if (!initialText.isEmpty())
        params.initialText = initialText;
    auto* field = new AppTextField(std::move(params));
    field->setObjectName(QStringLiteral("field:") + (label.isEmpty() ? hint : label));
    box->addWidget(field);
    // fields_ already belongs to the dialog's layout, so this step makes the new widgets children
    // of the dialog, which field() needs to find them.
    fields_->addLayout(box);
    return field;
}

} // namespace mofan
