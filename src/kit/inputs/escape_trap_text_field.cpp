/*
 * Builds a padded line edit inside an input decorator and gives it a focus node that claims
 * Escape. Edits by the user go straight to onChanged, and the finished focus node is handed to
 * onFocusNode at the end of the constructor. The key handler is set by a static function, so the
 * find field uses the same one.
 */
#include "kit/inputs/escape_trap_text_field.h"

#include "kit/focus/focus_node.h"
#include "kit/inputs/input_decorator.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kVerticalPadding = spaceStep::kXsSm;
} // namespace

void EscapeTrapTextField::trapEscape(FocusNode* node)
{
    node->setKeyHandler([](const QKeyEvent& event) {
        // Qt sends ShortcutOverride before it looks for a shortcut; claiming only KeyPress would
        // still let an Escape shortcut fire first.
        const bool escapeDown = event.key() == Qt::Key_Escape
                                && (event.type() == QEvent::KeyPress || event.type() == QEvent::ShortcutOverride);
        return escapeDown ? FocusNode::KeyResult::handled : FocusNode::KeyResult::ignored;
    });
}

EscapeTrapTextField::EscapeTrapTextField(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kVerticalPadding, 0, kVerticalPadding);
    decorator_ = new InputDecorator(this);
    column->addWidget(decorator_);
    field_ = new QLineEdit;
    field_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    decorator_->setEditor(field_);
    if (params_.decoration)
        decorator_->setDecoration(*params_.decoration);
    const TextStyle style = params_.style.value_or(themeOf(this).textTheme.bodyMedium);
    field_->setFont(style.font(field_->font()));
    QPalette pal = field_->palette();
    pal.setColor(QPalette::Text, style.color);
    field_->setPalette(pal);
    // setText does not emit textEdited, so the initial text is not reported through onChanged.
    field_->setText(params_.initialText);
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (params_.onChanged)
            params_.onChanged(text);
    });

    focusNode_ = new FocusNode(this);
    trapEscape(focusNode_);
    focusNode_->attach(field_);
    if (params_.onFocusNode)
        params_.onFocusNode(focusNode_);
}

QString EscapeTrapTextField::text() const
{
    return field_->text();
}

} // namespace mofan
