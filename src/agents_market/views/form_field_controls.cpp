/*
 * Edits single fields of a card, each control turning what a person does into a text value handed
 * to its onChanged_ callback. The two text controls and the number control keep their text in a
 * TextController passed in from outside, while the slider and the select list show a value given
 * to them. In the other direction, redraw brings a control in line with its current value and
 * never calls onChanged_, so showing a value cannot be mistaken for an edit. A frame around each
 * control adds its label, description and error line. Colours kept in palettes and style sheets
 * are set again on a palette change; painted widgets read the theme at each paint.
 */
#include "agents_market/views/form_field_controls.h"

#include "agents_market/views/number_range_formatter.h"
#include "kit/buttons/general_button.h"
#include "kit/forms/form_slider.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/input_decoration.h"
#include "kit/inputs/text_controller.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace mofan {

namespace {
constexpr int kFieldFrameLabelGap = spaceStep::kXsSm;
constexpr int kFieldFrameBottom = spaceStep::kMd;
constexpr int kFieldFrameIconSize = 14;
constexpr int kTextControlPadding = spaceStep::kMd;
constexpr int kRichTextControlPadding = spaceStep::kMdLg;
constexpr int kFieldBoxRadius = 10;
constexpr int kClearIconSize = 16;
constexpr int kSliderLabelsGap = spaceStep::kLgXl;
constexpr int kNumberButtonSize = 36;
constexpr int kNumberEditHeight = 40;
constexpr int kSelectBoxHeight = 42;
// Fixes the height of a menu row and also enters the menu's height in openMenu, so both must use
// this constant.
constexpr int kSelectRowHeight = 40;
constexpr int kSelectCellRadius = 8;

QLabel* fieldLabel(const QString& text, int size, QWidget* parent = nullptr)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(size);
    label->setFont(font);
    return label;
}

// Changes one role in a copy of the label's palette and leaves the others alone. The palette
// change goes to the label, not to its parent, so calling this from a parent's changeEvent does
// not loop.
void setLabelColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// A control's borderless box: the input colour of the theme, no outline.
InputDecoration controlDecoration(const QString& hint, int padding)
{
    InputDecoration d;
    d.hintText = hint;
    d.hintItalic = true;
    d.filled = true;
    d.contentPadding = QMargins(padding, padding / 2, padding, padding / 2);
    // A transparent outline still carries the corner radius, so the filled box is rounded without
    // a visible line.
    d.border = InputBorder::outline(Qt::transparent, kFieldBoxRadius);
    return d;
}

// The small close icon at a text control's end.
class FieldClearButton : public TapArea {
public:
    using TapArea::TapArea;
    QSize sizeHint() const override { return {kClearIconSize + spaceStep::kSm, kClearIconSize + spaceStep::kSm}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor color = themeOf(this).colors.hint;
        p.setPen(QPen(isHovered() ? themeOf(this).colors.text : color, 1.6, Qt::SolidLine, Qt::RoundCap));
        // At the hinted size of 16 + kSm, the inset of 8 on each side leaves a cross kSm wide and
        // high.
        const QRectF box = QRectF(rect()).adjusted(8, 8, -8, -8);
        p.drawLine(box.topLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomLeft());
    }
};

// One option of a short select list.
class SelectOptionCell : public TapArea {
public:
    SelectOptionCell(QString text, std::function<void()> onTap) : TapArea(std::move(onTap)), text_(std::move(text))
    {
        setObjectName(QStringLiteral("selectCell"));
        // The box's height without the margins above and below, so a cell fills the box exactly.
        setMinimumHeight(kSelectBoxHeight - 2 * spaceStep::kXs);
    }
    void setSelected(bool selected)
    {
        selected_ = selected;
        update();
    }
    bool isSelected() const { return selected_; }
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& colors = themeOf(this).colors;
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (selected_) {
            QColor fill = colors.primary;
            fill.setAlphaF(0.08);
            p.setBrush(fill);
            p.setPen(QPen(colors.primary, 1.2));
            p.drawRoundedRect(box, kSelectCellRadius, kSelectCellRadius);
        } else if (isHovered()) {
            p.setPen(Qt::NoPen);
            p.setBrush(colors.hoverBG3);
            p.drawRoundedRect(box, kSelectCellRadius, kSelectCellRadius);
        }
        QFont font = this->font();
        font.setPixelSize(typeStep::kBodySmall);
        font.setWeight(selected_ ? QFont::Medium : QFont::Normal);
        p.setFont(font);
        // Measured after the weight is set, because the medium weight of a selected option can be
        // wider than the normal one.
        const QFontMetrics metrics(font);
        const int textWidth = metrics.horizontalAdvance(text_);
        const int checkWidth = selected_ ? 14 : 0;
        // Centres the check mark and the text as one group. In a cell 120 wide with a text of 40,
        // a selected option starts at (120 - 40 - 14) / 2 = 33: the mark spans 33 to 43 and the
        // text begins at 47.
        const int left = (width() - textWidth - checkWidth) / 2;
        if (selected_) {
            // A check mark before the text.
            p.setPen(QPen(colors.primary, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const double cy = height() / 2.0;
            QPainterPath check;
            check.moveTo(left, cy);
            check.lineTo(left + 3.5, cy + 3.5);
            check.lineTo(left + 10, cy - 3.5);
            p.setBrush(Qt::NoBrush);
            p.drawPath(check);
        }
        p.setPen(selected_ ? colors.primary : colors.hint);
        // Text is clipped to this rectangle, so it is two pixels wider than measured to spare the
        // last glyph.
        p.drawText(QRect(left + checkWidth, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text_);
    }

private:
    QString text_;
    bool selected_ = false;
};

// The box of a long select list: the chosen option and a down arrow.
class SelectDropdownBox : public TapArea {
public:
    using TapArea::TapArea;
    void setText(const QString& text)
    {
        text_ = text;
        update();
    }
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& colors = themeOf(this).colors;
        p.setPen(QPen(colors.shader4, 1));
        p.setBrush(colors.input);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kFieldBoxRadius, kFieldBoxRadius);
        QFont font = this->font();
        font.setPixelSize(typeStep::kBody);
        p.setFont(font);
        p.setPen(colors.text);
        // The right inset keeps the text clear of the arrow.
        p.drawText(rect().adjusted(spaceStep::kMd, 0, -spaceStep::k3xl, 0), Qt::AlignVCenter | Qt::AlignLeft, text_);
        p.setPen(QPen(colors.hint, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The arrow is 8 wide and 4 high around this point: from cx - 4 down to the tip at cx,
        // then up to cx + 4.
        const double cx = width() - spaceStep::kLg - 4, cy = height() / 2.0;
        p.drawLine(QPointF(cx - 4, cy - 2), QPointF(cx, cy + 2));
        p.drawLine(QPointF(cx, cy + 2), QPointF(cx + 4, cy - 2));
    }

private:
    QString text_;
};

// One row of a long select list's menu.
class SelectMenuRow : public TapArea {
public:
    // The selection is fixed for the row's life. That is enough because openMenu builds new rows
    // each time it opens.
    SelectMenuRow(QString text, bool selected, std::function<void()> onTap)
        : TapArea(std::move(onTap)), text_(std::move(text)), selected_(selected)
    {
        setFixedHeight(kSelectRowHeight);
    }
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& colors = themeOf(this).colors;
        if (selected_ || isHovered()) {
            // A selected row keeps its tinted fill under the mouse too; the hover colour is for
            // the other rows only.
            QColor fill = selected_ ? colors.primary : colors.hoverBG3;
            if (selected_)
                fill.setAlphaF(0.1);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(QRectF(rect()).adjusted(4, 2, -4, -2), 6, 6);
        }
        QFont font = this->font();
        font.setPixelSize(typeStep::kBody);
        p.setFont(font);
        p.setPen(selected_ ? colors.primary : colors.text);
        p.drawText(rect().adjusted(spaceStep::kMd, 0, -spaceStep::k3xl, 0), Qt::AlignVCenter | Qt::AlignLeft, text_);
        if (selected_) {
            p.setPen(QPen(colors.primary, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const double x = width() - spaceStep::k2xl, cy = height() / 2.0;
            QPainterPath check;
            check.moveTo(x, cy);
            check.lineTo(x + 3.5, cy + 3.5);
            check.lineTo(x + 10, cy - 3.5);
            p.setBrush(Qt::NoBrush);
            p.drawPath(check);
        }
    }

private:
    QString text_;
    bool selected_;
};

} // namespace

// ---- FormFieldFrame

FormFieldFrame::FormFieldFrame(const AIConfig& definition, QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, kFieldFrameBottom);
    column->setSpacing(kFieldFrameLabelGap);

    auto* labelRow = new QHBoxLayout;
    labelRow->setSpacing(spaceStep::kXs);
    // A required field has " *" after its name, and labelText() returns it with that mark: "标题"
    // becomes "标题 *".
    label_ = fieldLabel(definition.configName + (definition.required ? QStringLiteral(" *") : QString()),
                        typeStep::kBodySmall);
    QFont font = label_->font();
    font.setWeight(QFont::Medium);
    label_->setFont(font);
    labelRow->addWidget(label_);
    if (!definition.description.isEmpty()) {
        auto* info = materialIcon(material::kInfo, kFieldFrameIconSize);
        info->setObjectName(QStringLiteral("descriptionIcon"));
        labelRow->addWidget(new HoverTooltip(definition.description, info));
    }
    labelRow->addStretch(1);
    column->addLayout(labelRow);
    column->addWidget(child);

    // The error row is built once and hidden. A hidden widget takes no room in the layout, so a
    // field without an error has no gap below it.
    errorRow_ = new QWidget;
    auto* errorLayout = new QHBoxLayout(errorRow_);
    errorLayout->setContentsMargins(0, 0, 0, 0);
    errorLayout->setSpacing(spaceStep::kXs);
    errorLayout->addWidget(materialIcon(material::kInfo, kFieldFrameIconSize - 2));
    errorText_ = fieldLabel(QString(), typeStep::kCaptionSmall);
    errorText_->setObjectName(QStringLiteral("fieldError"));
    errorText_->setWordWrap(true);
    errorLayout->addWidget(errorText_, 1);
    errorRow_->hide();
    column->addWidget(errorRow_);
    // Has to come last, since it colours the label, the error row and the error text.
    applyColors();
}

void FormFieldFrame::applyColors()
{
    // The error icon takes the row's foreground colour.
    QPalette palette = errorRow_->palette();
    palette.setColor(QPalette::WindowText, themeOf(this).colors.red);
    errorRow_->setPalette(palette);
    setLabelColor(errorText_, themeOf(this).colors.red);
    setLabelColor(label_, themeOf(this).colors.text);
}

void FormFieldFrame::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A palette event may arrive before the constructor has made the error row; the test skips it,
    // and the constructor applies the colours itself.
    if (event->type() == QEvent::PaletteChange && errorRow_)
        applyColors();
}

// An empty text clears the error and folds the row away.
void FormFieldFrame::setError(const QString& error)
{
    errorText_->setText(error);
    errorRow_->setVisible(!error.isEmpty());
}

QString FormFieldFrame::error() const
{
    return errorText_->text();
}

QString FormFieldFrame::labelText() const
{
    return label_->text();
}

namespace {

// What both text controls show: the field of a definition (its length limit,
// no counter, the italic hint in a box with `padding`) and the clear button.
// `changed` gets each new text, the empty text when cleared.
struct ControlTextParts {
    AppTextField* field;
    FieldClearButton* clear;
};

ControlTextParts controlTextParts(const AIConfig& definition, TextController* controller, int padding,
                                  AppTextField::Params params, std::function<void(const QString&)> changed)
{
    params.controller = controller;
    // A limit below 1 is raised to 1, so a definition with a maximum of 0 still accepts one
    // character.
    params.maxLength = int(std::max<std::int64_t>(definition.max, 1));
    params.showCounter = false;
    params.decoration = controlDecoration(definition.description, padding);
    // Copied, not moved, because the clear button below needs the same callback.
    params.onChanged = changed;
    auto* field = new AppTextField(std::move(params));
    // The guarded pointer turns null if the controller is destroyed before the button. The order
    // inside matters: `changed` leads to a redraw that reads the controller, so the controller
    // must be empty by then or the clear button would stay visible.
    auto* clear = new FieldClearButton([controller = QPointer<TextController>(controller), changed] {
        if (controller)
            controller->clear();
        changed(QString());
    });
    clear->setObjectName(QStringLiteral("clearButton"));
    return {field, clear};
}

} // namespace

// ---- TextFieldControl

TextFieldControl::TextFieldControl(const AIConfig& definition, TextController* controller,
                                   FormFieldChanged onChanged, QWidget* parent)
    : FormFieldControl(parent), controller_(controller), onChanged_(std::move(onChanged))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const ControlTextParts parts =
        controlTextParts(definition, controller, kTextControlPadding, {}, [this](const QString& text) {
            redraw(text);
            if (onChanged_)
                onChanged_(text);
        });
    // Stored before the first redraw, which uses clear_.
    field_ = parts.field;
    clear_ = parts.clear;
    row->addWidget(field_, 1);
    row->addWidget(clear_);
    redraw(controller ? controller->text() : QString());
}

QWidget* TextFieldControl::clearButton() const
{
    return clear_;
}

// The argument is ignored, as the controller holds the text that counts. Without a controller the
// clear button stays hidden.
void TextFieldControl::redraw(const QString&)
{
    clear_->setVisible(controller_ && !controller_->text().isEmpty());
}

// ---- RichTextFieldControl

RichTextFieldControl::RichTextFieldControl(const AIConfig& definition, TextController* controller,
                                           FormFieldChanged onChanged, QWidget* parent)
    : FormFieldControl(parent), definition_(definition), controller_(controller), onChanged_(std::move(onChanged))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spaceStep::kXs);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    AppTextField::Params params;
    // Here maxLens is the number of lines the field may grow to. Values below 1 count as 1.
    params.maxLines = int(std::max<std::int64_t>(definition.maxLens, 1));
    params.minLines = 1;
    const ControlTextParts parts = controlTextParts(definition, controller, kRichTextControlPadding, std::move(params),
                                                    [this](const QString& text) {
                                                        redraw(text);
                                                        if (onChanged_)
                                                            onChanged_(text);
                                                    });
    field_ = parts.field;
    clear_ = parts.clear;
    row->addWidget(field_, 1);
    // Aligned to the top, so the button stays beside the first line while the field grows.
    row->addWidget(clear_, 0, Qt::AlignTop);
    column->addLayout(row);
    counter_ = fieldLabel(QString(), typeStep::kCaption);
    counter_->setObjectName(QStringLiteral("counter"));
    counter_->setAlignment(Qt::AlignRight);
    column->addWidget(counter_);
    // Runs once the counter and the clear button exist, and sets both from the controller's text.
    redraw(QString());
}

QWidget* RichTextFieldControl::clearButton() const
{
    return clear_;
}

bool RichTextFieldControl::isSingleLine() const
{
    // Asks the editor that was really created, by its class name, instead of inferring it from the
    // line limit.
    return field_->editorWidget()->inherits("QLineEdit");
}

QString RichTextFieldControl::counterText() const
{
    return counter_->text();
}

QColor RichTextFieldControl::counterColor() const
{
    return counterColor_;
}

void RichTextFieldControl::redraw(const QString&)
{
    const QString text = controller_ ? controller_->text() : QString();
    clear_->setVisible(!text.isEmpty());
    const qsizetype n = text.size(); // UTF-16 code units, as the counter shows
    counter_->setText(QStringLiteral("%1/%2").arg(n).arg(definition_.max));
    const auto& colors = themeOf(this).colors;
    // Being too long is tested first, so it is red for optional fields as well. For a required
    // field of 10 to 200, a length of 201 is red, 10 to 200 has the hint colour and 9 is yellow.
    // The same 9 in an optional field keeps the hint colour.
    if (n > definition_.max)
        counterColor_ = colors.red;
    else if (n >= definition_.min || !definition_.required)
        counterColor_ = colors.hint;
    else
        counterColor_ = colors.yellow;
    setLabelColor(counter_, counterColor_);
}

void RichTextFieldControl::changeEvent(QEvent* event)
{
    FormFieldControl::changeEvent(event);
    // The counter's colour is a stored value taken from the old theme, so it has to be chosen
    // again.
    if (event->type() == QEvent::PaletteChange)
        redraw(QString());
}

// ---- SliderFieldControl

namespace {
QLabel* sliderChip(QWidget* parent)
{
    auto* label = fieldLabel(QString(), typeStep::kCaption, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setContentsMargins(spaceStep::kSm, spaceStep::k2xs, spaceStep::kSm, spaceStep::k2xs);
    return label;
}
} // namespace

SliderFieldControl::SliderFieldControl(const AIConfig& definition, const QString& value, FormFieldChanged onChanged,
                                       QWidget* parent)
    : FormFieldControl(parent), definition_(definition), onChanged_(std::move(onChanged))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSliderLabelsGap);
    auto* labels = new QHBoxLayout;
    minLabel_ = sliderChip(this);
    minLabel_->setObjectName(QStringLiteral("sliderMin"));
    valueLabel_ = sliderChip(this);
    valueLabel_->setObjectName(QStringLiteral("sliderValue"));
    maxLabel_ = sliderChip(this);
    maxLabel_->setObjectName(QStringLiteral("sliderMax"));
    minLabel_->setText(QString::number(definition.min));
    maxLabel_->setText(QString::number(definition.max));
    labels->addWidget(minLabel_);
    labels->addStretch(1);
    labels->addWidget(valueLabel_);
    labels->addStretch(1);
    labels->addWidget(maxLabel_);
    column->addLayout(labels);
    slider_ = new FormSlider;
    // The upper bound is at least the lower one: 5 and 3 give the range 5 to 5. Setting the range
    // can move the slider and emit valueChanged, so it is done before the signal is connected.
    slider_->setRange(int(definition.min), int(std::max(definition.min, definition.max)));
    slider_->setSingleStep(1);
    slider_->setPageStep(1);
    connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        // redraw moves the slider too, and that must neither be reported as an edit nor overwrite
        // the label that redraw has just set.
        if (showing_)
            return;
        const QString text = QString::number(position);
        valueLabel_->setText(text);
        if (onChanged_)
            onChanged_(text);
    });
    column->addWidget(slider_);
    applyStyle();
    // Shows the starting value without reporting it.
    redraw(value);
}

QString SliderFieldControl::valueText() const
{
    return valueLabel_->text();
}

// The label shows the rounded number, while the handle is held within the range. With a range of 0
// to 10, "12.6" shows 13 and puts the handle at 10. Halves round away from zero, so "2.5" becomes
// 3.
void SliderFieldControl::redraw(const QString& value)
{
    bool ok = false;
    double v = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        v = double(definition_.min);
    const qint64 rounded = qint64(std::llround(v));
    valueLabel_->setText(QString::number(rounded));
    // setValue emits valueChanged before it returns, so the flag has to enclose just this call.
    showing_ = true;
    slider_->setValue(int(std::clamp<qint64>(rounded, slider_->minimum(), slider_->maximum())));
    showing_ = false;
}

// Style sheets hold colours as fixed text, so all of them are written again for each theme.
void SliderFieldControl::applyStyle()
{
    const auto& colors = themeOf(this).colors;
    const QString chip = QStringLiteral("background: %1; border-radius: 8px; color: %2;");
    QColor tint = colors.primary;
    tint.setAlphaF(0.1);
    // The HexArgb form keeps the alpha of 0.1. The plain name() drops it and would give a solid
    // primary colour.
    const QString tintName = tint.name(QColor::HexArgb);
    minLabel_->setStyleSheet(chip.arg(colors.input.name(QColor::HexArgb), colors.hint.name()));
    maxLabel_->setStyleSheet(chip.arg(colors.input.name(QColor::HexArgb), colors.hint.name()));
    valueLabel_->setStyleSheet(chip.arg(tintName, colors.primary.name()) + QStringLiteral("font-weight: 600;"));
    slider_->setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal { height: 4px; background: %1; border-radius: 2px; }"
                       "QSlider::sub-page:horizontal { background: %2; border-radius: 2px; }"
                       "QSlider::handle:horizontal { background: %2; width: 16px; margin: -6px 0; "
                       "border-radius: 8px; }")
            .arg(colors.divider.name(), colors.primary.name()));
}

void SliderFieldControl::changeEvent(QEvent* event)
{
    FormFieldControl::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && slider_)
        applyStyle();
}

// ---- NumberFieldControl

NumberFieldControl::NumberFieldControl(const AIConfig& definition, TextController* controller,
                                       FormFieldChanged onChanged, QWidget* parent)
    : FormFieldControl(parent), definition_(definition), controller_(controller), onChanged_(std::move(onChanged))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spaceStep::kSm);
    // Makes one of the two step buttons. The inner callback copies `delta`, since it runs long
    // after this helper has returned.
    const auto button = [this](const QString& text, int delta) {
        return new GeneralButton({.size = ButtonSize::small,
                                  .type = ButtonType::outline,
                                  .onPressed = [this, delta] { step(delta); },
                                  .text = text,
                                  .width = kNumberButtonSize,
                                  .height = kNumberButtonSize});
    };
    minus_ = button(QStringLiteral("−"), -1);
    minus_->setObjectName(QStringLiteral("minusButton"));
    plus_ = button(QStringLiteral("+"), 1);
    plus_->setObjectName(QStringLiteral("plusButton"));
    edit_ = new QLineEdit;
    edit_->setFixedHeight(kNumberEditHeight);
    edit_->setAlignment(Qt::AlignCenter);
    edit_->setPlaceholderText(QStringLiteral("输入数值"));
    // This is only a hint to input methods such as on-screen keyboards. Other characters can still
    // be typed or pasted, and onEdited deals with them.
    edit_->setInputMethodHints(Qt::ImhDigitsOnly);
    QFont font = edit_->font();
    font.setPixelSize(typeStep::kBody);
    font.setWeight(QFont::Medium);
    edit_->setFont(font);
    // The hint is in italics, the number upright.
    const auto slantHint = [edit = edit_] {
        QFont slanted = edit->font();
        slanted.setItalic(edit->text().isEmpty());
        edit->setFont(slanted);
    };
    connect(edit_, &QLineEdit::textChanged, edit_, slantHint);
    slantHint();
    // textEdited is emitted for a person's edits but not for setText, so show() can write the
    // field without calling onEdited again.
    connect(edit_, &QLineEdit::textEdited, this, &NumberFieldControl::onEdited);
    row->addWidget(minus_);
    row->addWidget(edit_, 1);
    row->addWidget(plus_);
    // Takes over the controller's text, which also fills an empty controller before anything is
    // typed.
    redraw(QString());
}

void NumberFieldControl::show(const QString& text)
{
    // setText moves the cursor to the end and clears the undo history even for the same text, so
    // it is skipped when nothing differs.
    if (edit_->text() != text)
        edit_->setText(text);
}

// The argument is not used, the value comes from the controller. Without a controller the field
// stays as it is.
void NumberFieldControl::redraw(const QString&)
{
    if (!controller_)
        return;
    // An emptied field shows the lower bound again; that is no edit of the user's.
    if (controller_->text().isEmpty())
        controller_->setText(QString::number(definition_.min));
    show(controller_->text());
}

// The formatter compares the previous text, still held by the controller, with the edited one and
// decides what may stand. The controller must therefore be updated only after format has read it.
void NumberFieldControl::onEdited(const QString& text)
{
    if (!controller_)
        return;
    const NumberRangeFormatter formatter(definition_.min, definition_.max);
    const QString digits = NumberRangeFormatter::digitsOnly(text);
    // Stripping can leave the text shorter than what was typed, so the cursor is held within it:
    // position 5 with 3 digits left becomes 3.
    const int cursor = int(std::min<qsizetype>(edit_->cursorPosition(), digits.size()));
    const auto result = formatter.format({controller_->text(), controller_->cursorPosition()}, {digits, cursor});
    controller_->update(result.text, result.cursor);
    show(result.text);
    // Has to follow show(), since setText puts the cursor at the end and an edit in the middle
    // would lose its place.
    edit_->setCursorPosition(result.cursor);
    // Runs after every edit, even if the formatter returned the text that was there before.
    if (onChanged_)
        onChanged_(result.text);
}

void NumberFieldControl::step(int delta)
{
    if (!controller_)
        return;
    bool ok = false;
    qlonglong v = controller_->text().toLongLong(&ok, 10);
    if (!ok)
        v = 0;
    // Only the bound in the direction of the step is tested, and at that bound nothing changes or
    // is reported. With a range of 1 to 10, plus at 10 and minus at 1 do nothing, while minus at
    // 10 gives 9.
    if (delta < 0 ? v <= definition_.min : v >= definition_.max)
        return;
    const QString text = QString::number(v + delta);
    // The controller, the field and the callback receive the same text, with the controller first,
    // so a callback that reads it finds the new number.
    controller_->setText(text);
    show(text);
    if (onChanged_)
        onChanged_(text);
}

// ---- SingleSelectFieldControl

SingleSelectFieldControl::SingleSelectFieldControl(const AIConfig& definition, const QString& value,
                                                   FormFieldChanged onChanged, QWidget* parent)
    : FormFieldControl(parent), definition_(definition), value_(value), onChanged_(std::move(onChanged))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Up to and including kMaxCells options are laid out side by side; more go into a dropdown.
    // Just one of cellBox_ and dropdown_ is set, and the other methods use that to tell the two
    // forms apart.
    if (definition.aiOptions.size() <= kMaxCells) {
        auto* box = cellBox_ = new QFrame;
        // The style sheet in applyColors selects the box by this name, so the two must match.
        box->setObjectName(QStringLiteral("selectCells"));
        box->setFixedHeight(kSelectBoxHeight);
        auto* cells = new QHBoxLayout(box);
        cells->setContentsMargins(spaceStep::kXs, spaceStep::kXs, spaceStep::kXs, spaceStep::kXs);
        cells->setSpacing(spaceStep::kXs);
        for (const AIConfigOption& option : definition.aiOptions) {
            // Copied so that the callback owns its value and does not depend on the loop's
            // reference.
            const QString optionValue = option.optionValue;
            auto* cell = new SelectOptionCell(option.optionKey, [this, optionValue] { choose(optionValue); });
            cells->addWidget(cell, 1);
            // Kept in the order of the options, because redraw pairs cells and options by index.
            cells_.append(cell);
        }
        layout->addWidget(box);
        applyColors();
    } else {
        dropdown_ = new SelectDropdownBox([this] { openMenu(); });
        dropdown_->setObjectName(QStringLiteral("selectDropdown"));
        dropdown_->setFixedHeight(kSelectBoxHeight);
        layout->addWidget(dropdown_);
    }
    redraw(value);
}

void SingleSelectFieldControl::applyColors()
{
    // The dropdown needs nothing here, as it reads the theme each time it paints.
    if (cellBox_)
        cellBox_->setStyleSheet(QStringLiteral("QFrame#selectCells { border: 1px solid %1; border-radius: 10px; }")
                                    .arg(themeOf(this).colors.shader4.name()));
}

void SingleSelectFieldControl::changeEvent(QEvent* event)
{
    FormFieldControl::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

QString SingleSelectFieldControl::dropdownText() const
{
    // The cast holds because the constructor stores nothing but a SelectDropdownBox in dropdown_.
    return dropdown_ ? static_cast<SelectDropdownBox*>(dropdown_)->text() : QString();
}

void SingleSelectFieldControl::redraw(const QString& value)
{
    value_ = value;
    for (qsizetype i = 0; i < cells_.size(); ++i)
        static_cast<SelectOptionCell*>(cells_[i])->setSelected(definition_.aiOptions[i].optionValue == value);
    if (dropdown_) {
        QString shown;
        for (const AIConfigOption& option : definition_.aiOptions) {
            if (option.optionValue == value) {
                shown = option.optionKey;
                break;
            }
        }
        // An empty value that matches no option shows the first option's name, but value_ stays
        // empty and nothing is reported. A value that is not empty and is unknown leaves the box
        // blank.
        if (shown.isEmpty() && value.isEmpty() && !definition_.aiOptions.isEmpty())
            shown = definition_.aiOptions.first().optionKey;
        static_cast<SelectDropdownBox*>(dropdown_)->setText(shown);
    }
}

// In a menu, optionValue refers to the copy inside the tapped row's callback. Closing the menu
// deletes it with deleteLater, not at once, so the row and the value live until this method is
// done. Deleting the menu directly here would leave the reference dangling.
void SingleSelectFieldControl::choose(const QString& optionValue)
{
    if (menu_)
        menu_->close();
    // Shown before it is reported, so the callback meets a control that already has the new value.
    redraw(optionValue);
    if (onChanged_)
        onChanged_(optionValue);
}

void SingleSelectFieldControl::openMenu()
{
    if (!dropdown_)
        return;
    if (menu_)
        menu_->deleteLater();
    // The old pointers belong to the previous menu and must not be mixed with the new rows.
    menuRows_.clear();
    // A popup window closes by itself on a click outside. As a child of this control it also goes
    // when the control does.
    auto* menu = new QFrame(this, Qt::Popup | Qt::FramelessWindowHint);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("selectMenu"));
    const auto& colors = themeOf(this).colors;
    // Read at opening time. Each opening builds a new menu, so it starts in the current theme.
    menu->setStyleSheet(QStringLiteral("QFrame#selectMenu { background: %1; border: 1px solid %2; border-radius: 10px; }")
                            .arg(colors.surface.name(), colors.shader4.name()));
    auto* outer = new QVBoxLayout(menu);
    outer->setContentsMargins(spaceStep::kXs, spaceStep::kXs, spaceStep::kXs, spaceStep::kXs);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const AIConfigOption& option : definition_.aiOptions) {
        const QString optionValue = option.optionValue;
        // Marked by comparing with the stored value, so an empty value that matches no option
        // marks no row, even while the box shows the first option.
        auto* row = new SelectMenuRow(option.optionKey, option.optionValue == value_,
                                      [this, optionValue] { choose(optionValue); });
        rows->addWidget(row);
        menuRows_.append(row);
    }
    scroll->setWidget(list);
    outer->addWidget(scroll);
    // The height of all rows and the outer margins: 5 options need 5 * 40 = 200 plus twice kXs.
    // Beyond kMenuMaxHeight the menu stops growing and the list scrolls.
    const int content = int(definition_.aiOptions.size()) * kSelectRowHeight + 2 * spaceStep::kXs;
    menu->resize(dropdown_->width(), std::min(content, kMenuMaxHeight));
    // A popup is placed in screen coordinates, so the point just below the box is mapped from the
    // box to the screen.
    menu->move(dropdown_->mapToGlobal(QPoint(0, dropdown_->height() + spaceStep::kXs)));
    menu_ = menu;
    menu->show();
}

} // namespace mofan
