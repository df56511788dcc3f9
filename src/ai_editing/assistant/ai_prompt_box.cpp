/*
 * Lays out and runs the one-line row in which a prompt is typed. Each change of the field's text
 * goes through edited(), which cuts it to the limit, keeps the result in accepted_ and length_ and
 * refreshes the counter. Return in the field, caught by the event filter, and a tap on the send
 * button both end in submit(), which hands the text to the owner's callback. Text colours are
 * pushed into the children by applyTheme(), while the frame, the tag and the send circle look up
 * their colours when they paint.
 */
#include "ai_editing/assistant/ai_prompt_box.h"

#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/ai_block_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace mofan {

namespace {

constexpr int kAiPromptPadding = spaceStep::kSm;
constexpr int kAiPromptGap = spaceStep::kSm;
constexpr double kAiPromptRadius = 8;
constexpr int kAiPromptTagPaddingX = spaceStep::kSm;
constexpr int kAiPromptTagHeight = 24;
constexpr double kAiPromptTagRadius = 6;
constexpr int kAiPromptSendSize = 28;
constexpr int kAiPromptSendIconSize = 16;

// The gradient runs from the top left to the bottom right corner in the coordinates of `box`, so
// `box` must be the rectangle that is painted. The colours are looked up on each call, so a
// repaint is enough to follow a theme change.
QLinearGradient aiOperationGradientIn(const QRectF& box, OperationGradientGroup group, const QWidget* widget)
{
    const OperationGradient colours = operationGradient(group, themeOf(widget));
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, colours.start);
    gradient.setColorAt(1, colours.end);
    return gradient;
}

// The longest start of `text` made of whole characters that takes at most
// `room` UTF-16 units.
QString aiPromptFitting(const QString& text, qsizetype room)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    // The finder gives -1 past the last boundary. With two emoji of 2 units each and a room of 3
    // the boundaries are 2 and 4; 4 is too far, so `end` stays 2 and the second emoji is dropped
    // whole instead of being cut in half.
    for (qsizetype next = finder.toNextBoundary(); next != -1 && next <= room; next = finder.toNextBoundary())
        end = next;
    return text.left(end);
}

} // namespace

// The scenario tag: white text on the operation's gradient; a tap gives the
// field the focus.
class AiPromptTag : public TapArea {
public:
    explicit AiPromptTag(std::function<void()> onTap, QWidget* parent) : TapArea(std::move(onTap), parent)
    {
        // Drops a cursor set on this widget, so the parent's cursor shows over the tag.
        unsetCursor();
        setFixedHeight(kAiPromptTagHeight);
    }
    void set(const QString& text, OperationGradientGroup group)
    {
        text_ = text;
        group_ = group;
        // A hidden widget takes no room in the row's layout, so with an empty text the field
        // starts at the left edge.
        setVisible(!text.isEmpty());
        // The size hint depends on the text; without this the layout would keep the width of the
        // former tag.
        updateGeometry();
        update();
    }
    QString text() const { return text_; }
    OperationGradientGroup group() const { return group_; }
    QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(text_) + 2 * kAiPromptTagPaddingX, kAiPromptTagHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF box(rect());
        painter.setBrush(aiOperationGradientIn(box, group_, this));
        painter.drawRoundedRect(box, kAiPromptTagRadius, kAiPromptTagRadius);
        painter.setPen(themeOf(this).fixedColors.onFill);
        painter.drawText(box, Qt::AlignCenter, text_);
    }

private:
    QString text_;
    OperationGradientGroup group_ = OperationGradientGroup::default_;
};

// A small circle on the default gradient with a white arrow.
class AiSendButton : public TapArea {
public:
    explicit AiSendButton(std::function<void()> onTap, QWidget* parent) : TapArea(std::move(onTap), parent)
    {
        setObjectName(QStringLiteral("aiPromptSend"));
        setFixedSize(kAiPromptSendSize, kAiPromptSendSize);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The arrow takes its colour once, here, unlike the circle, which looks it up at each
        // paint.
        layout->addWidget(
            materialIcon(material::kArrowForward, kAiPromptSendIconSize, themeOf(this).fixedColors.onFill, this), 0,
            Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF box(rect());
        painter.setBrush(aiOperationGradientIn(box, OperationGradientGroup::default_, this));
        // The opacity must be set before the circle is drawn. The arrow is a child widget with its
        // own painting, so it keeps its full strength while pressed.
        if (isPressed())
            painter.setOpacity(0.8);
        painter.drawEllipse(box);
    }
};

QString aiPromptHint(const QString& operationType, AINodeScenario scenario)
{
    const AIOperationType operation = aiOperationTypeNamed(operationType).value_or(AIOperationType::continueWriting);
    if (!isImmediateOperation(operation))
        return AiPromptBox::kWriteHint;
    switch (scenario) {
    case AINodeScenario::documentWithoutSelection:
        return AiPromptBox::kDocumentHint;
    case AINodeScenario::selectedText:
        return AiPromptBox::kSelectionHint;
    // Leaves the switch for the shared return below. As there is no default label, a compiler can
    // warn when a scenario is added without a case.
    case AINodeScenario::emptyDocument:
        break;
    }
    return AiPromptBox::kWriteHint;
}

AiPromptBox::AiPromptBox(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kAiPromptPadding, kAiPromptPadding, kAiPromptPadding, kAiPromptPadding);
    row->setSpacing(kAiPromptGap);
    // The callbacks given to the children hold this guarded pointer, which turns null once the box
    // is destroyed, so a late tap does nothing.
    QPointer<AiPromptBox> self(this);
    tag_ = new AiPromptTag(
        [self] {
            if (self)
                self->focusField();
        },
        this);
    tag_->setObjectName(QStringLiteral("aiPromptTag"));
    tag_->set(QString(), OperationGradientGroup::default_);
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("aiPromptField"));
    field_->setFrame(false);
    // Turns off the system's focus ring on macOS; paintEvent() shows the focus with the colour of
    // the box's border instead.
    field_->setAttribute(Qt::WA_MacShowFocusRect, false);
    QFont font = field_->font();
    font.setPixelSize(typeStep::kBody);
    field_->setFont(font);
    // The filter sees the field's keys before the line edit does, and tells the box of focus
    // changes that would otherwise reach the field alone.
    field_->installEventFilter(this);
    counter_ = new GeneralText({.text = QStringLiteral("0/%1").arg(kMaxLength), .fontSize = typeStep::kCaption}, this);
    counter_->setObjectName(QStringLiteral("aiPromptCounter"));
    send_ = new AiSendButton(
        [self] {
            if (self)
                self->submit();
        },
        this);
    row->addWidget(tag_, 0, Qt::AlignVCenter);
    row->addWidget(field_, 1);
    row->addWidget(counter_, 0, Qt::AlignVCenter);
    row->addWidget(send_, 0, Qt::AlignVCenter);
    // textChanged also fires for setText() and clear(), not just for typing, so the counter
    // follows changes made by code as well.
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) { edited(text); });
    applyTheme();
}

void AiPromptBox::edited(const QString& text)
{
    // The counter and the limit count the prompt's UTF-16 units, so an emoji
    // beyond the basic plane counts 2 and the counter never passes the limit.
    // What does not fit of an insertion is refused (whole characters), the
    // rest of the text stays.
    if (text.size() > kMaxLength) {
        // The insertion is found by comparing with accepted_, the last text that fitted. Pasting
        // "abcde" at position 10 into 998 units, with other letters around it, gives 1003 units, a
        // prefix of 10 and a suffix of 988. The room is then 2, "ab" goes in, and the cursor lands
        // at 12.
        qsizetype prefix = 0;
        while (prefix < text.size() && prefix < accepted_.size() && text[prefix] == accepted_[prefix])
            ++prefix;
        qsizetype suffix = 0;
        // The suffix must not reach into the prefix in either text, or repeated letters would be
        // counted twice: from "aaa" to "aaaa" the prefix takes 3, the suffix stays 0 and one "a"
        // counts as inserted.
        while (suffix < text.size() - prefix && suffix < accepted_.size() - prefix
               && text[text.size() - 1 - suffix] == accepted_[accepted_.size() - 1 - suffix])
            ++suffix;
        const QString inserted = text.mid(prefix, text.size() - prefix - suffix);
        // What the insertion replaced goes; only the text around it stays.
        const qsizetype room = std::max<qsizetype>(0, kMaxLength - prefix - suffix);
        const QString fitting = aiPromptFitting(inserted, room);
        const QString kept = accepted_.left(prefix) + fitting + accepted_.right(suffix);
        // Without the blocker setText() would emit textChanged and enter edited() again from
        // within itself.
        const QSignalBlocker blocker(field_);
        field_->setText(kept);
        // setText() moves the cursor to the end of the line, so it is put back behind the part
        // that was let in.
        field_->setCursorPosition(static_cast<int>(prefix + fitting.size()));
        accepted_ = kept;
    } else {
        accepted_ = text;
    }
    // Counted from accepted_, since `text` may still be the version that was too long.
    length_ = static_cast<int>(accepted_.size());
    counter_->setText(counterText());
}

void AiPromptBox::setTag(const QString& text, OperationGradientGroup group)
{
    tag_->set(text, group);
}

QString AiPromptBox::tagText() const
{
    return tag_->text();
}

bool AiPromptBox::isTagShown() const
{
    // Asks whether the tag would show once the box does, so the answer also holds while the box
    // itself is hidden.
    return tag_->isVisibleTo(this);
}

OperationGradientGroup AiPromptBox::tagGroup() const
{
    return tag_->group();
}

void AiPromptBox::setHint(const QString& hint)
{
    field_->setPlaceholderText(hint);
}

QString AiPromptBox::hint() const
{
    return field_->placeholderText();
}

QString AiPromptBox::text() const
{
    return field_->text();
}

void AiPromptBox::clear()
{
    field_->clear();
}

void AiPromptBox::focusField()
{
    field_->setFocus(Qt::OtherFocusReason);
}

QString AiPromptBox::counterText() const
{
    return QStringLiteral("%1/%2").arg(length_).arg(kMaxLength);
}

QWidget* AiPromptBox::sendButton() const
{
    return send_;
}

QWidget* AiPromptBox::tag() const
{
    return tag_;
}

void AiPromptBox::submit()
{
    // A copy, so the callback may call clear() while it still reads the prompt. The field is not
    // emptied here; that is left to the owner.
    const QString prompt = text();
    if (prompt.isEmpty() || !params_.onSubmit)
        return;
    params_.onSubmit(prompt);
}

bool AiPromptBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                submit();
                // Consumed, so the line edit does not handle Return as well.
                return true;
            }
            // With text in the field the key goes on to the line edit and deletes as usual. In an
            // empty field it is consumed even when no callback is set.
            if ((key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) && field_->text().isEmpty()) {
                if (params_.onRemoveTag)
                    params_.onRemoveTag();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // The border depends on the field's focus, and the box gets no repaint of its own when
            // a child gains or loses it.
            update();
            if (params_.onFocused)
                params_.onFocused();
        } else if (event->type() == QEvent::FocusOut) {
            update();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AiPromptBox::applyTheme()
{
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    QPalette colours = field_->palette();
    colours.setColor(QPalette::Text, palette.bodyText);
    colours.setColor(QPalette::PlaceholderText, palette.hint);
    // A transparent base lets the rounded background painted by the box show through the field.
    colours.setColor(QPalette::Base, Qt::transparent);
    field_->setPalette(colours);
    counter_->setColor(palette.secondaryText);
    update();
}

void AiPromptBox::showEvent(QShowEvent* event)
{
    // Made before its block is in the window, it takes its colours then.
    QWidget::showEvent(event);
    applyTheme();
}

void AiPromptBox::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A palette change may arrive while the constructor is still at work. The field is made before
    // the counter, so a counter that exists means applyTheme() can use both.
    if (event->type() == QEvent::PaletteChange && counter_)
        applyTheme();
}

void AiPromptBox::paintEvent(QPaintEvent*)
{
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(field_->hasFocus() ? palette.accent : palette.border, 1));
    painter.setBrush(palette.background);
    // Moving the edges in by half a pixel centres the 1 pixel pen on whole pixels and keeps the
    // line inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kAiPromptRadius, kAiPromptRadius);
}

} // namespace mofan
