/*
 * Shows a controller's text in a read-only line edit and acts as a button: a left click on the
 * field or the box around it calls onTap. Text flows one way, from the controller's changed signal
 * through syncText to the field. The decoration is built anew from the stored parameters and the
 * theme on construction, on a new error text and on a palette change.
 */
#include "kit/inputs/general_input.h"

#include "kit/inputs/input_decorator.h"
#include "kit/inputs/text_controller.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kFontSize = typeStep::kBody;
// 13 above and below is off the spacing scale: it centres a 14 px line in the 40 px field.
constexpr QMargins kGeneralInputPadding(spaceStep::kMd, 13, spaceStep::kMd, 13);
// 13 + 14 + 13 gives this height, so a change to the padding or the font size needs a matching
// change here.
constexpr int kMinHeight = 40;
constexpr double kGeneralInputCornerRadius = 4;
constexpr double kBorderWidth = 1;
} // namespace

GeneralInput::GeneralInput(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    decorator_ = new InputDecorator(this);
    column->addWidget(decorator_);
    field_ = new QLineEdit;
    field_->setReadOnly(true);
    field_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    field_->setCursor(Qt::PointingHandCursor);
    decorator_->setEditor(field_);
    if (params_.leading)
        decorator_->setLeading(params_.leading);
    if (params_.trailing)
        decorator_->setTrailing(params_.trailing);
    // The field covers part of the decorator and takes the mouse events there, so both are
    // watched.
    field_->installEventFilter(this);
    decorator_->installEventFilter(this);
    if (params_.controller)
        connect(params_.controller, &TextController::changed, this, &GeneralInput::syncText);
    applyDecoration();
    syncText();
}

QString GeneralInput::text() const
{
    return field_->text();
}

void GeneralInput::setErrorText(const QString& text)
{
    params_.errorText = text;
    applyDecoration();
}

void GeneralInput::syncText()
{
    // Without a controller the field is left empty.
    field_->setText(params_.controller ? params_.controller->text() : QString());
}

void GeneralInput::applyDecoration()
{
    QFont font = field_->font();
    font.setPixelSize(kFontSize);
    field_->setFont(font);
    const AppTheme& theme = themeOf(this);
    const TextStyle textStyle = theme.textTheme.bodyLarge;
    QPalette pal = field_->palette();
    // Only the colour comes from the theme's style; the size is the fixed one set above.
    pal.setColor(QPalette::Text, textStyle.color);
    field_->setPalette(pal);

    InputDecoration d;
    d.hintText = params_.hint;
    if (params_.hintStyle)
        d.hintColor = params_.hintStyle->color;
    d.contentPadding = kGeneralInputPadding;
    d.minHeight = kMinHeight;
    // One border serves both error states, so gaining the focus does not change the border of a
    // field in error.
    const InputBorder redLine = InputBorder::outline(theme.fixedColors.inputErrorBorder, kGeneralInputCornerRadius, kBorderWidth);
    d.disabledBorder = InputBorder::outline(theme.fixedColors.inputDisabledBorder, kGeneralInputCornerRadius, kBorderWidth);
    d.errorBorder = redLine;
    d.focusedErrorBorder = redLine;
    d.enabledBorder = params_.enabledBorder;
    d.focusedBorder = params_.focusedBorder;
    d.errorText = params_.errorText;
    decorator_->setDecoration(d);
}

bool GeneralInput::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == field_ || watched == decorator_) && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && isEnabled() && params_.onTap)
            params_.onTap();
    }
    // The event is not consumed, so the field and the decorator still handle it as usual.
    return QWidget::eventFilter(watched, event);
}

void GeneralInput::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyDecoration();
}

} // namespace mofan
