/*
 * Lays an editor, an optional leading and trailing view and a suffix label in one row, and paints
 * the fill and border behind them. The current InputDecoration is kept in decoration_;
 * applyDecoration pushes its margins, heights, hint text and colours into the child widgets, while
 * currentBorder works out the border afresh at each paint. A filter on the editor repaints the box
 * on focus changes and keeps the hint's slant. A palette change runs applyDecoration again, so
 * colours taken from the theme follow it.
 */
#include "kit/inputs/input_decorator.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>

namespace mofan {

InputDecorator::InputDecorator(QWidget* parent) : QWidget(parent)
{
    row_ = new QHBoxLayout(this);
    row_->setSpacing(0);
    suffix_ = new QLabel(this);
    suffix_->setObjectName(QStringLiteral("suffix"));
    suffix_->hide();
    row_->addWidget(suffix_);
    // Needs row_ and suffix_, so it comes after both are made.
    applyDecoration();
}

void InputDecorator::setEditor(QWidget* editor)
{
    // The former editor leaves the filter and the row but is not deleted, unlike a view replaced
    // in setLeading or setTrailing.
    if (editor_) {
        editor_->removeEventFilter(this);
        row_->removeWidget(editor_);
    }
    editor_ = editor;
    if (!editor_)
        return;
    editor_->setParent(this);
    // The editor goes behind a leading view if there is one; its stretch of 1 gives it the width
    // the other views leave.
    int index = leading_ ? 1 : 0;
    row_->insertWidget(index, editor_, 1);
    editor_->installEventFilter(this);
    if (auto* line = qobject_cast<QLineEdit*>(editor_))
        connect(line, &QLineEdit::textChanged, this, &InputDecorator::applyHintSlant);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(editor_))
        connect(text, &QPlainTextEdit::textChanged, this, &InputDecorator::applyHintSlant);
    editor_->show();
    applyDecoration();
}

void InputDecorator::applyHintSlant()
{
    if (!editor_)
        return;
    // Stays false for an editor of any other type, which is therefore kept upright.
    bool empty = false;
    if (auto* line = qobject_cast<QLineEdit*>(editor_))
        empty = line->text().isEmpty();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(editor_))
        empty = text->document()->isEmpty();
    const bool italic = decoration_.hintItalic && empty;
    // Only the slant is touched: size and weight stay whatever the field set.
    if (editor_->font().italic() == italic)
        return;
    QFont font = editor_->font();
    font.setItalic(italic);
    // This raises FontChange, so eventFilter calls the method again; the comparison above then
    // finds the slant right and ends the round.
    editor_->setFont(font);
}

void InputDecorator::setDecoration(const InputDecoration& decoration)
{
    decoration_ = decoration;
    applyDecoration();
}

void InputDecorator::setSuffixText(const QString& text)
{
    // Stored as well as shown, because applyDecoration sets the label again from decoration_.
    decoration_.suffixText = text;
    suffix_->setText(text);
    suffix_->setVisible(!text.isEmpty());
}

QString InputDecorator::suffixText() const
{
    return decoration_.suffixText;
}

void InputDecorator::setErrorText(const QString& text)
{
    // The message is not drawn here. Whether it is empty decides the border in currentBorder, so a
    // repaint is enough.
    decoration_.errorText = text;
    update();
}

void InputDecorator::setLeading(QWidget* view)
{
    // The replaced view is deleted once control is back in the event loop, so it must not be used
    // again.
    if (leading_)
        leading_->deleteLater();
    leading_ = view;
    if (view)
        row_->insertWidget(0, view);
}

void InputDecorator::setTrailing(QWidget* view)
{
    if (trailing_)
        trailing_->deleteLater();
    // The new view goes to the end of the row; applyDecoration relies on that when it places the
    // suffix.
    trailing_ = view;
    if (view)
        row_->addWidget(view);
}

bool InputDecorator::isFocused() const
{
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

// Disabled wins over error, error over focus. A state without its own border takes the general
// one, then none. With only errorBorder and border set, a focused field in error gets errorBorder,
// not border.
InputBorder InputDecorator::currentBorder() const
{
    const auto& d = decoration_;
    const auto pick = [&](const std::optional<InputBorder>& specific) {
        if (specific)
            return *specific;
        if (d.border)
            return *d.border;
        return InputBorder::none();
    };
    if (!isEnabled())
        return pick(d.disabledBorder);
    const bool error = !d.errorText.isEmpty();
    const bool focused = isFocused();
    if (error && focused)
        return pick(d.focusedErrorBorder ? d.focusedErrorBorder : d.errorBorder);
    if (error)
        return pick(d.errorBorder);
    if (focused)
        return pick(d.focusedBorder);
    return pick(d.enabledBorder);
}

void InputDecorator::applyDecoration()
{
    const auto& d = decoration_;
    row_->setContentsMargins(d.contentPadding);
    // An unset limit goes back to the widget's default, so one from an earlier decoration does not
    // linger.
    setMinimumHeight(d.minHeight.value_or(0));
    setMaximumHeight(d.maxHeight.value_or(QWIDGETSIZE_MAX));
    suffix_->setText(d.suffixText);
    suffix_->setVisible(!d.suffixText.isEmpty());
    row_->removeWidget(suffix_);
    // Just before the trailing view, or last without one. With leading, editor and trailing left
    // in the row the count is 3, so the suffix lands at index 2.
    row_->insertWidget(row_->count() - (trailing_ ? 1 : 0), suffix_);

    const AppTheme& theme = themeOf(this);
    const QColor hint = d.hintColor.isValid() ? d.hintColor : theme.colors.hint;
    QPalette pal = suffix_->palette();
    pal.setColor(QPalette::WindowText, hint);
    suffix_->setPalette(pal);
    if (editor_) {
        QPalette ep = editor_->palette();
        ep.setColor(QPalette::PlaceholderText, hint);
        ep.setColor(QPalette::Base, theme.fixedColors.clear);
        editor_->setPalette(ep);
        if (auto* line = qobject_cast<QLineEdit*>(editor_)) {
            line->setFrame(false);
            line->setPlaceholderText(d.hintText);
            line->setTextMargins(0, 0, 0, 0);
        } else if (auto* text = qobject_cast<QPlainTextEdit*>(editor_)) {
            text->setFrameShape(QFrame::NoFrame);
            text->setPlaceholderText(d.hintText);
            text->document()->setDocumentMargin(0);
        }
        applyHintSlant();
        // The editor's font may have just been slanted for the hint; the suffix takes its size and
        // weight but stays upright.
        QFont suffixFont = editor_->font();
        suffixFont.setItalic(false);
        suffix_->setFont(suffixFont);
    }
    update();
}

void InputDecorator::paintEvent(QPaintEvent*)
{
    const auto& d = decoration_;
    if (!d.filled && currentBorder().kind == InputBorder::Kind::none)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const InputBorder border = currentBorder();
    const QRectF box = QRectF(rect());
    if (d.filled && !d.collapsed) {
        const QColor fill = d.fillColor.isValid() ? d.fillColor : themeOf(this).colors.input;
        QPainterPath path;
        const double r = border.kind == InputBorder::Kind::outline ? border.radius : 0;
        path.addRoundedRect(box, r, r);
        p.fillPath(path, fill);
    }
    if (border.kind == InputBorder::Kind::none || border.width <= 0)
        return;
    const QColor color = border.color.isValid() ? border.color : themeOf(this).colorScheme().outline;
    if (border.kind == InputBorder::Kind::outline) {
        // The side is drawn inside the box.
        const double half = border.width / 2;
        // A pen is centred on its path, so the path moves in by half the width: a border of 2
        // moves each side in by 1.
        p.setPen(QPen(color, border.width));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(half, half, -half, -half), border.radius, border.radius);
    } else {
        // The bottom of a QRectF is its top plus its height, so in a box 40 high a line of width 2
        // covers 38 to 40.
        p.fillRect(QRectF(box.left(), box.bottom() - border.width, box.width(), border.width), color);
    }
}

bool InputDecorator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    // A field that sets its font again keeps the hint's slant.
    if (watched == editor_ && event->type() == QEvent::FontChange)
        applyHintSlant();
    // The filter only watches; the event still goes on to the editor.
    return QWidget::eventFilter(watched, event);
}

void InputDecorator::changeEvent(QEvent* event)
{
    // Being enabled changes only which border is picked, so a repaint will do; a new palette needs
    // the child widgets' colours set again.
    if (event->type() == QEvent::EnabledChange)
        update();
    else if (event->type() == QEvent::PaletteChange)
        applyDecoration();
    QWidget::changeEvent(event);
}

} // namespace mofan
