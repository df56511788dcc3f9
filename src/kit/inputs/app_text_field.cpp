/*
 * Wraps a single-line or a multi-line editor in a decorator and keeps it in step with a text
 * controller, which holds the text and cursor that count. Typing goes from the editor to
 * onEdited(), which applies the length limit and updates the controller; changes of the controller
 * come back through syncFromController(). The flag syncing_ keeps these two directions from
 * setting each other off. applyStyle() puts font, colour and line limits in place and then
 * refreshes the counter and the fitted height.
 */
#include "kit/inputs/app_text_field.h"

#include "core/clock/clock.h"
#include "kit/focus/focus_node.h"
#include "kit/inputs/input_decorator.h"
#include "kit/inputs/text_controller.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {
constexpr int kAppTextFieldHorizontalPadding = spaceStep::kMd;
constexpr int kMultiLineVerticalPadding = spaceStep::kMd;
constexpr int kMaxHeight = 32;
constexpr double kAppTextFieldCornerRadius = 8;
constexpr int kExtraHeight = 4; // of a multi-line field, beyond its lines and padding
} // namespace

int AppTextField::characterCount(const QString& text)
{
    // Counts what a reader sees as one character: a letter followed by a combining accent is 1,
    // and an empty text is 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QString AppTextField::firstCharacters(const QString& text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int end = 0;
    for (int i = 0; i < count; ++i) {
        const auto next = finder.toNextBoundary();
        // A text with fewer characters than asked for comes back whole, since end already stands
        // at its last boundary.
        if (next == -1)
            break;
        end = int(next);
    }
    return text.left(end);
}

int AppTextField::codePointCount(const QString& text)
{
    int count = 0;
    // A surrogate pair is stepped over as one, so "a" plus an emoji of two units counts 2; a lone
    // surrogate counts as one.
    for (qsizetype i = 0; i < text.size(); ++i, ++count)
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    return count;
}

QString AppTextField::firstCodePoints(const QString& text, int count)
{
    qsizetype end = 0;
    // Pairs surrogates by the same rule as codePointCount(), so the cut text measures at most
    // count there and no pair is split.
    for (int n = 0; n < count && end < text.size(); ++n)
        end += text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate() ? 2 : 1;
    return text.left(end);
}

// The unit in which maxLength is measured. onEdited() has to cut in the same unit, or a cut text
// could still be over the limit.
int AppTextField::lengthOf(const QString& text) const
{
    return params_.countsCodePoints ? codePointCount(text) : characterCount(text);
}

AppTextField::AppTextField(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    // What the caller does not supply is created here as a child of the field. The flags remember
    // which is which for the destructor and for the autofocus caret.
    ownsFocusNode_ = params_.focusNode == nullptr;
    focusNode_ = ownsFocusNode_ ? new FocusNode(this) : params_.focusNode;
    ownsController_ = params_.controller == nullptr;
    controller_ = ownsController_ ? new TextController(this) : params_.controller;
    // Replaces whatever text a caller's controller already holds.
    if (params_.initialText)
        controller_->setText(*params_.initialText);

    // Styling the empty editor may report a text change; until the editor
    // shows the initial text, that is no edit of the user's.
    syncing_ = true;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    decorator_ = new InputDecorator(this);
    column->addWidget(decorator_);

    if (params_.maxLines <= 1) {
        line_ = new QLineEdit;
        line_->setReadOnly(params_.readOnly);
        line_->setEchoMode(params_.obscured ? QLineEdit::Password : QLineEdit::Normal);
        // textEdited fires for the user's edits but not for setText(), so this branch needs no
        // check of syncing_.
        connect(line_, &QLineEdit::textEdited, this,
                [this](const QString& text) { onEdited(text, line_->cursorPosition()); });
        connect(line_, &QLineEdit::returnPressed, this, [this] {
            if (params_.onEditingComplete)
                params_.onEditingComplete();
            // The text is read after onEditingComplete has run, so a change that callback makes to
            // the controller is part of what is submitted.
            if (params_.onSubmitted)
                params_.onSubmitted(controller_->text());
        });
        decorator_->setEditor(line_);
    } else {
        multi_ = new QPlainTextEdit;
        multi_->setReadOnly(params_.readOnly);
        // Tab moves on to the next widget instead of inserting a tab character.
        multi_->setTabChangesFocus(true);
        // textChanged also fires when the program sets the text, so syncing_ has to filter out the
        // writes of syncFromController().
        connect(multi_, &QPlainTextEdit::textChanged, this, [this] {
            if (!syncing_)
                onEdited(multi_->toPlainText(), multi_->textCursor().position());
        });
        decorator_->setEditor(multi_);
        if (params_.growsWithLines)
            connect(multi_->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                    [this] { fitLines(); });
    }
    focusNode_->attach(editorWidget());
    connect(controller_, &TextController::changed, this, &AppTextField::syncFromController);

    if (params_.decoration) {
        decorator_->setDecoration(*params_.decoration);
        // With a caller's decoration the counter gets a label of its own below the field; with the
        // default one it is shown as the suffix inside.
        if (params_.maxLength && params_.showCounter) {
            counterBelow_ = new QLabel(this);
            counterBelow_->setObjectName(QStringLiteral("counter"));
            counterBelow_->setAlignment(Qt::AlignRight);
            column->addWidget(counterBelow_);
        }
    } else {
        decorator_->setDecoration(defaultDecoration());
    }
    applyStyle();
    // Has to be cleared before the call below, which returns at once while the flag is set and
    // would leave the editor without the initial text.
    syncing_ = false;
    syncFromController();
    updateCounter();
}

AppTextField::~AppTextField()
{
    // A caller's focus node and controller stay with the caller; ours are children.
    if (!ownsFocusNode_ && focusNode_) {
        // The caller's node may outlive this field, so it has to let go of the editor, which is
        // destroyed with the field.
        focusNode_->detach(editorWidget());
    }
    if (!ownsController_ && controller_)
        disconnect(controller_, nullptr, this, nullptr);
}

QWidget* AppTextField::editorWidget() const
{
    // The constructor creates exactly one of the two editors, so the other pointer is null.
    return line_ ? static_cast<QWidget*>(line_) : static_cast<QWidget*>(multi_);
}

TextController* AppTextField::controller() const
{
    return controller_;
}

FocusNode* AppTextField::focusNode() const
{
    return focusNode_;
}

QString AppTextField::text() const
{
    return controller_->text();
}

QString AppTextField::counterText() const
{
    if (!params_.maxLength || !params_.showCounter)
        return {};
    const QString count = QStringLiteral("%1/%2").arg(lengthOf(controller_->text())).arg(*params_.maxLength);
    // Three characters with a limit of 10 read "3/10" in the label; as a suffix a leading space
    // sets the count off from the text.
    return counterBelow_ ? count : QStringLiteral(" ") + count;
}

InputDecoration AppTextField::defaultDecoration() const
{
    const AppTheme& theme = themeOf(this);
    const ColorScheme scheme = theme.colorScheme();
    InputDecoration d;
    d.hintText = params_.hint;
    d.hintColor = theme.colors.hint;
    d.filled = true;
    const int vertical = params_.maxLines >= 2 ? kMultiLineVerticalPadding : 0;
    d.contentPadding = QMargins(kAppTextFieldHorizontalPadding, vertical, kAppTextFieldHorizontalPadding, vertical);
    // A field of several lines grows between its line limits instead.
    if (params_.maxLines <= 1)
        d.maxHeight = kMaxHeight;
    d.enabledBorder = InputBorder::outline(scheme.outline, kAppTextFieldCornerRadius);
    d.disabledBorder = InputBorder::outline(scheme.outline, kAppTextFieldCornerRadius);
    d.focusedBorder = InputBorder::outline(scheme.primary, kAppTextFieldCornerRadius);
    d.errorBorder = InputBorder::outline(scheme.error, kAppTextFieldCornerRadius);
    d.focusedErrorBorder = InputBorder::outline(scheme.error, kAppTextFieldCornerRadius);
    return d;
}

void AppTextField::applyStyle()
{
    TextStyle style = params_.style.value_or(themeOf(this).textTheme.bodyLarge);
    // fontSize adjusts the theme's style and is ignored when the caller gives a full style.
    if (!params_.style && params_.fontSize)
        style.fontSize = *params_.fontSize;
    QWidget* editor = editorWidget();
    editor->setFont(style.font(editor->font()));
    QPalette pal = editor->palette();
    pal.setColor(QPalette::Text, style.color);
    editor->setPalette(pal);
    // Reads back the decoration already in place, padding included, so setDecoration() has to come
    // before applyStyle(), as it does in the constructor and in changeEvent().
    InputDecoration decoration = decorator_->decoration();
    if (multi_) {
        // The line limits go into the decoration, which sets the height
        // limits whenever it is applied; a caller's own limits stay.
        const QFontMetrics metrics(multi_->font());
        const QMargins pad = decoration.contentPadding;
        const int extra = pad.top() + pad.bottom() + kExtraHeight;
        // The editor's own minimum leaves out the padding, which belongs to the decoration around
        // it.
        multi_->setMinimumHeight(metrics.lineSpacing() * std::max(1, params_.minLines) + kExtraHeight);
        const std::optional<InputDecoration>& given = params_.decoration;
        if (!given || !given->minHeight)
            decoration.minHeight = metrics.lineSpacing() * std::max(1, params_.minLines) + extra;
        // With a line spacing of 20, a padding of 12 above and below and 2 to 5 lines, extra is
        // 28, the minimum 68 and the maximum 128. A minLines above maxLines wins, so the limits
        // cannot cross.
        if (!given || !given->maxHeight)
            decoration.maxHeight = metrics.lineSpacing() * std::max(params_.minLines, params_.maxLines) + extra;
    }
    decorator_->setDecoration(decoration); // suffix follows the editor's font
    // defaultDecoration() sets no counter text, so after a theme change the counter has to be
    // written again.
    updateCounter();
    fitLines();
}

void AppTextField::fitLines()
{
    if (!multi_ || !params_.growsWithLines)
        return;
    // The lines as the editor lays them out (a line of Chinese text stands
    // higher than the font's line spacing), up to maxLines.
    const int minLines = std::max(1, params_.minLines);
    const int maxLines = std::max(minLines, params_.maxLines);
    double height = 0;
    int lines = 0;
    QAbstractTextDocumentLayout* layouts = multi_->document()->documentLayout();
    for (QTextBlock block = multi_->document()->firstBlock(); block.isValid() && lines < maxLines;
         block = block.next()) {
        layouts->blockBoundingRect(block); // lays the block out when it is not yet
        const QTextLayout* layout = block.layout();
        // Counts lines as they are wrapped, so one long paragraph can use up several of maxLines.
        // Beyond that limit the height stops growing.
        for (int i = 0; layout && i < layout->lineCount() && lines < maxLines; ++i, ++lines)
            height += layout->lineAt(i).height();
    }
    const int lineSpacing = QFontMetrics(multi_->font()).lineSpacing();
    if (lines < minLines)
        height += double(minLines - lines) * lineSpacing;
    const QMargins pad = decorator_->decoration().contentPadding;
    // One pixel of slack, which the editor keeps below its last line.
    setFixedHeight(int(std::ceil(height)) + 1 + pad.top() + pad.bottom() + kExtraHeight);
}

void AppTextField::onEdited(const QString& edited, int cursor)
{
    QString text = edited;
    if (params_.maxLength && lengthOf(text) > *params_.maxLength) {
        // A full field keeps its text; otherwise the input is cut at the limit.
        if (lengthOf(controller_->text()) == *params_.maxLength) {
            // With a limit of 5, typing x into the middle of "abcde" gives back "abcde" and the
            // old cursor. Cutting the end instead would lose the "e".
            text = controller_->text();
            cursor = controller_->cursorPosition();
        } else {
            // With a limit of 5, pasting "defg" after "abc" leaves "abcde".
            text = params_.countsCodePoints ? firstCodePoints(text, *params_.maxLength)
                                            : firstCharacters(text, *params_.maxLength);
        }
        // The editor's cursor may lie beyond the cut: position 7 becomes 5 in a text of 5 units.
        cursor = std::min<int>(cursor, int(text.size()));
    }
    // Compared before the controller is updated, as afterwards the two would match. An edit
    // refused by a full field therefore does not reach onChanged.
    const bool changed = text != controller_->text();
    controller_->update(text, cursor);
    // After a refused or cut edit the editor still shows the longer text, so the controller's text
    // is written back into it.
    if (text != edited)
        syncFromController();
    if (changed && params_.onChanged)
        params_.onChanged(text);
    updateCounter();
}

void AppTextField::syncFromController()
{
    // Writing to the editor below can report a change, which must not start another round.
    if (syncing_)
        return;
    syncing_ = true;
    const QString text = controller_->text();
    if (line_) {
        // Setting the text drops the selection and the undo history, so it is done only when the
        // texts differ; after ordinary typing they already match.
        if (line_->text() != text)
            line_->setText(text);
        line_->setCursorPosition(controller_->cursorPosition());
    } else if (multi_) {
        if (multi_->toPlainText() != text)
            multi_->setPlainText(text);
        QTextCursor c = multi_->textCursor();
        // QTextCursor does not accept a position past the end, so the controller's cursor is
        // capped at the text's length.
        c.setPosition(std::min<int>(controller_->cursorPosition(), int(text.size())));
        multi_->setTextCursor(c);
    }
    syncing_ = false;
    updateCounter();
}

void AppTextField::updateCounter()
{
    if (!params_.maxLength || !params_.showCounter)
        return;
    if (counterBelow_)
        counterBelow_->setText(counterText());
    else
        decorator_->setSuffixText(counterText());
}

void AppTextField::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A field can be shown many times; it takes the focus on the first showing and not again.
    if (params_.autofocus && !autofocusDone_) {
        autofocusDone_ = true;
        // After the first frame: take the focus; our own controller puts the
        // caret after the text, a caller's keeps where it had it.
        autofocus_ = Clock::instance().singleShot(0, [this] {
            focusNode_->requestFocus();
            if (ownsController_)
                controller_->setCursorPosition(int(controller_->text().size()));
            // Puts the controller's caret into the editor after the focus change, which may have
            // moved it.
            syncFromController();
        });
    }
}

void AppTextField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // A caller's decoration stays, but the text takes the new theme's colour too.
        if (!params_.decoration)
            decorator_->setDecoration(defaultDecoration());
        // Sets the palette of the editor and not of this widget, so it does not bring this event
        // back.
        applyStyle();
    }
}

} // namespace mofan
