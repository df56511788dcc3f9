#include "virtual_humans/views/role_value_dialog.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/dialog_rows.h"
#include "kit/inputs/app_text_field.h"
#include "kit/layout/vertical_gap.h"
#include "kit/text/general_text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kPadding = 24;
constexpr double kTitleFontSize = 18;
constexpr double kLabelFontSize = 13;
constexpr int kGapBelowTitle = 16;
constexpr int kGapBelowLabel = 6;
constexpr int kFieldGap = 12;
constexpr int kGapAboveButtons = 20;
} // namespace

RoleValueDialog::RoleValueDialog(const QString& title, QWidget* parent) : DialogSurface(kDefaultRadius, parent)
{
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(0);
    auto* titleText = new GeneralText({.text = title, .fontSize = kTitleFontSize, .fontWeight = 700});
    titleText->setObjectName(QStringLiteral("dialogTitle"));
    column->addLayout(dialogHead(this, titleText).row);
    column->addWidget(new VerticalGap(kGapBelowTitle));
    fields_ = new QVBoxLayout;
    fields_->setSpacing(kFieldGap);
    column->addLayout(fields_);
    column->addWidget(new VerticalGap(kGapAboveButtons));
    const DialogActions actions = dialogActions(this, QStringLiteral("确定"), [this] { confirm(); });
    confirm_ = actions.confirm;
    confirm_->setObjectName(QStringLiteral("confirm"));
    cancel_ = actions.cancel;
    cancel_->setObjectName(QStringLiteral("cancel"));
    column->addLayout(actions.row);
}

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
    if (!label.isEmpty()) {
        box->addWidget(new GeneralText({.text = label, .fontSize = kLabelFontSize, .fontWeight = 500}));
        box->addWidget(new VerticalGap(kGapBelowLabel));
    }
    AppTextField::Params params;
    params.hint = hint;
    params.autofocus = autofocus;
    params.onChanged = std::move(onChanged);
    params.onSubmitted = [this](const QString&) { confirm(); };
    if (!initialText.isEmpty())
        params.initialText = initialText;
    auto* field = new AppTextField(std::move(params));
    field->setObjectName(QStringLiteral("field:") + (label.isEmpty() ? hint : label));
    box->addWidget(field);
    fields_->addLayout(box);
    return field;
}

} // namespace mofan
