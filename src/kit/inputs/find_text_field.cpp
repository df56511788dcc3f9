/*
 * Joins a line edit with a text controller, so that either can change the text and the other
 * follows. Typing goes to the controller first and then to onChanged; changes made through the
 * controller are written to the line edit and not reported through onChanged. Colours and font
 * come from the theme and are set again when the palette changes.
 */
#include "kit/inputs/find_text_field.h"

#include "kit/focus/focus_node.h"
#include "kit/inputs/escape_trap_text_field.h"
#include "kit/inputs/input_decorator.h"
#include "kit/inputs/text_controller.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr double kHintOpacity = 0.7;
constexpr QMargins kFindTextFieldPadding(0, spaceStep::kXs, 0, spaceStep::kXsSm);
constexpr double kUnderlineWidth = 5;
constexpr double kUnderlineRadius = 4;
} // namespace

FindTextField::FindTextField(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    controller_ = params_.controller ? params_.controller : new TextController(this);
    // Becoming the parent ties the controller's life to this field, so the caller must not delete
    // it or use it after the field is gone.
    controller_->setParent(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    decorator_ = new InputDecorator(this);
    layout->addWidget(decorator_);
    field_ = new QLineEdit;
    field_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    decorator_->setEditor(field_);
    field_->setText(controller_->text());

    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // While this flag is set the changed handler returns at once, so a signal raised by update
        // does not write back into the line edit being typed in.
        syncing_ = true;
        controller_->update(text, field_->cursorPosition());
        syncing_ = false;
        if (params_.onChanged)
            params_.onChanged(text);
    });
    connect(field_, &QLineEdit::returnPressed, this, [this] {
        if (params_.onSubmitted)
            params_.onSubmitted(field_->text());
    });
    connect(controller_, &TextController::changed, this, [this] {
        if (syncing_)
            return;
        // Only a real difference is written, because setText drops the undo history and the
        // selection. It also moves the cursor to the end, so the cursor is set afterwards.
        if (field_->text() != controller_->text())
            field_->setText(controller_->text());
        field_->setCursorPosition(controller_->cursorPosition());
    });

    focusNode_ = new FocusNode(this);
    EscapeTrapTextField::trapEscape(focusNode_);
    focusNode_->attach(field_);
    applyTheme();
    if (params_.onFocusNode)
        params_.onFocusNode(focusNode_);
}

void FindTextField::applyTheme()
{
    const AppTheme& theme = themeOf(this);
    const TextStyle style = theme.textTheme.bodyMedium;
    field_->setFont(style.font(field_->font()));
    QPalette pal = field_->palette();
    pal.setColor(QPalette::Text, style.color);
    field_->setPalette(pal);

    InputDecoration d;
    d.hintText = params_.hint;
    d.hintColor = withOpacity(theme.colors.hint, kHintOpacity);
    d.collapsed = true;
    d.contentPadding = kFindTextFieldPadding;
    d.border = InputBorder::underline(theme.fixedColors.findUnderline, kUnderlineWidth, kUnderlineRadius);
    decorator_->setDecoration(d);
    decorator_->setContentsMargins(0, 0, 0, 0);
}

void FindTextField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

} // namespace mofan
