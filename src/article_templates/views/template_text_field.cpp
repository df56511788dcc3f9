/*
 * Stacks a label, an input and a hidden error line, and ties the input's edits to the caller's
 * validator. validate() is the one place that runs the check; it passes the result to showError
 * and sets the flag that makes later edits check again. Until its first call, typing shows no
 * message.
 */
#include "article_templates/views/template_text_field.h"

#include "kit/inputs/app_text_field.h"
#include "kit/inputs/input_decorator.h"
#include "kit/inputs/text_controller.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr double kTemplateTextFieldLabelSize = typeStep::kBodySmall;
constexpr int kTemplateTextFieldLabelWeight = 500;
constexpr int kTemplateTextFieldLabelGap = spaceStep::kXsSm;
constexpr double kTemplateTextFieldErrorSize = typeStep::kCaption;
constexpr int kTemplateTextFieldErrorGap = spaceStep::kXs;
constexpr int kTemplateTextFieldLineHeight = 32; // a one-line input at the kit's one-line height
} // namespace

std::function<QString(const QString&)> TemplateTextField::required(const QString& message)
{
    // The message is copied into the check, which can outlive the caller's string. An empty result
    // means the text passed, so the message itself must not be empty.
    return [message](const QString& text) { return text.isEmpty() ? message : QString(); };
}

TemplateTextField::TemplateTextField(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("templateField:") + params_.label);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!params_.label.isEmpty()) {
        column->addWidget(new GeneralText({.text = params_.label,
                                           .fontSize = kTemplateTextFieldLabelSize,
                                           .fontWeight = kTemplateTextFieldLabelWeight}));
        column->addSpacing(kTemplateTextFieldLabelGap);
    }
    AppTextField::Params input;
    input.hint = params_.hint;
    input.controller = params_.value;
    input.focusNode = params_.focus;
    input.maxLength = params_.maxLength;
    input.showCounter = false;
    // Equal minimum and maximum keep the line count constant while typing; zero or a negative
    // number counts as one line.
    input.minLines = std::max(1, params_.lines);
    input.maxLines = std::max(1, params_.lines);
    input.onChanged = [this](const QString&) {
        if (checked_)
            validate();
    };
    if (params_.onSubmitted)
        input.onSubmitted = [this](const QString&) { params_.onSubmitted(); };
    input_ = new AppTextField(std::move(input));
    input_->setObjectName(QStringLiteral("input"));
    if (params_.lines <= 1)
        input_->setFixedHeight(kTemplateTextFieldLineHeight);
    column->addWidget(input_);
    error_ = new GeneralText({.text = QString(), .fontSize = kTemplateTextFieldErrorSize});
    error_->setObjectName(QStringLiteral("error"));
    error_->setContentsMargins(0, kTemplateTextFieldErrorGap, 0, 0);
    error_->hide();
    column->addWidget(error_);
}

QString TemplateTextField::text() const
{
    return input_->text();
}

QString TemplateTextField::errorText() const
{
    // isHidden() reflects only the label's own flag, so the message can be read even while the
    // form around it is not on screen.
    return error_->isHidden() ? QString() : error_->text();
}

bool TemplateTextField::validate()
{
    // Set whatever the outcome: after a check that passed, an edit that empties a required field
    // shows the message at once.
    checked_ = true;
    // A field without a validator always passes.
    const QString message = params_.validator ? params_.validator(input_->text()) : QString();
    showError(message);
    return message.isEmpty();
}

void TemplateTextField::showError(const QString& message)
{
    error_->setText(message);
    // The colour is read from the theme on each call, so a changed theme shows from the next check
    // on.
    error_->setColor(themeOf(this).colorScheme().error);
    error_->setVisible(!message.isEmpty());
    input_->decorator()->setErrorText(message);
}

bool validateTemplateFields(QWidget* form)
{
    bool valid = true;
    for (TemplateTextField* field : form->findChildren<TemplateTextField*>())
        valid = field->validate() && valid;
    return valid;
}

} // namespace mofan
