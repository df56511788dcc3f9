/*
 * Shows a code block as highlighted text in a rounded box with a language button at its top. A
 * text update runs the highlighter over the node's text, turns the result into format spans and
 * hands the layout either the changed stretch or the whole text. The highlighting results are kept
 * between updates, and a counter tells whether the layout still matches the update before. When
 * highlighting throws, the code is shown in one plain format instead. The button takes part in the
 * layout, since its height pushes the text down.
 */
#include "editor/code/code_block_component.h"

#include "core/logging/log.h"
#include "editor/code/code_block.h"
#include "editor/code/code_highlight_theme.h"
#include "editor/code/code_language_menu.h"
#include "kit/painters/rotating_gradient_border_painter.h"
#include "kit/theme/palettes/editor_palette.h"
#include "platform/editor/model/delta.h"
#include "platform/editor/model/node.h"
#include "platform/editor/view/editor_style.h"
#include "platform/editor/view/editor_widget.h"
#include "platform/highlight/syntax_highlighter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QtMath>

namespace mofan {

namespace {

// The selector's label starts where the code does.
constexpr int kCodeSelectorInset =
    CodeBlockBuilder::kTextPadding.left() - CodeLanguageSelector::kButtonPadding.left();
// Distance from the box's top edge to the button; textPadding adds the same value, so the text
// starts below the button.
constexpr int kCodeSelectorTop = 4;

} // namespace

// Kept across updates so that the highlighter and the spans can work from their previous result;
// the const text methods change it through the pointer.
struct CodeBlockComponent::Highlighted {
    HighlightedLines lines;
    CodeBlockSpans spans;
};

CodeBlockComponent::CodeBlockComponent(const BlockComponentContext& context, QWidget* parent)
    : TextBlockComponent(context, parent), highlighted_(std::make_unique<Highlighted>())
{
    setObjectName(QStringLiteral("codeBlock"));
    // The callbacks can run after the block is gone, for instance while the language menu is still
    // open, so they check this pointer first. The menu is closed in either case.
    QPointer<CodeBlockComponent> self(this);
    selector_ = new CodeLanguageSelector(
        supportedCodeLanguages(), [self] { return self ? codeBlockLanguage(self->node()) : QString(); },
        [self](const QString& language, PopoverHandle& handle) {
            if (self)
                setCodeLanguage(self->editor().state(), self->node(), language);
            closePopover(handle);
        },
        this);
    selector_->show();
    syncSelector();
    // Each "\n" is a line on screen, laid out from the code as it is.
    setBreakAtLineFeeds(true);
    // The text was made before the selector existed; its room is known now.
    reload();
}

CodeBlockComponent::~CodeBlockComponent() = default;

void CodeBlockComponent::nodeChanged()
{
    // The base takes over the changed node first; the label may then differ because an edit or an
    // undo changed the language.
    TextBlockComponent::nodeChanged();
    syncSelector();
}

void CodeBlockComponent::syncSelector()
{
    if (!selector_)
        return;
    const QString label = codeLanguageLabel(node());
    selector_->setLabel(label);
    // A new label can change the button's size, and with it the button's place in a right-to-left
    // block and the text's top padding.
    invalidateLayout();
}

QMargins CodeBlockComponent::textPadding() const
{
    // The selector is null until the constructor has made it, and then counts as no height. With a
    // button 24 high the top padding is 4 + 24 + 0 = 28.
    const int selectorHeight = selector_ ? selector_->buttonSize().height() : 0;
    const QMargins padding = CodeBlockBuilder::kTextPadding;
    return QMargins(padding.left(), kCodeSelectorTop + selectorHeight + padding.top(), padding.right(),
                    padding.bottom());
}

int CodeBlockComponent::layoutFor(int width)
{
    // The base lays out the text first; the button is then placed from the row and text direction
    // that result.
    const int height = TextBlockComponent::layoutFor(width);
    if (selector_) {
        const QSize size = selector_->buttonSize();
        const QRectF box = rowRect();
        const bool rightToLeft = textDirection() == Qt::RightToLeft;
        // Mirrored for right-to-left code: with the box's right edge at 600, an inset of 20 and a
        // button 80 wide, x is 500.
        const qreal x = rightToLeft ? box.right() - kCodeSelectorInset - size.width() : box.left() + kCodeSelectorInset;
        selector_->setGeometry(QRect(QPoint(qRound(x), qRound(box.top()) + kCodeSelectorTop), size));
    }
    return height;
}

StyledText CodeBlockComponent::styledText(const QTextCharFormat& base) const
{
    const auto [text, code] = highlight(base);
    return styledText(text, code);
}

void CodeBlockComponent::updateText(RichTextLayout& layout, const QTextCharFormat& base) const
{
    // Set to 0 up front, so that leaving early with empty or plain text marks the layout as
    // matching no update, and the next highlighted text is set in full.
    const quint64 laidOut = std::exchange(laidOutSpans_, 0);
    const auto [text, code] = highlight(base);
    if (text.isEmpty() || shownPlain_) {
        layout.setText(styledText(text, code));
        return;
    }
    // A layout showing the update before takes only the lines restyled since.
    const CodeBlockSpans& spans = highlighted_->spans;
    // The partial edit describes the step from the previous update to this one, so it fits only a
    // layout that shows exactly the previous one. If the layout holds update 4 and a call to
    // styledText made update 5, this call makes 6, and 4 + 1 is not 6: the whole text is set. The
    // same happens without a recorded change, or when the layout refuses the edit.
    const auto& change = spans.lastChange();
    if (!change || laidOut == 0 || laidOut + 1 != spans.updates() ||
        !layout.editText(text, change->from, change->to, spans.formats(change->firstChunk, change->count)))
        layout.setText(StyledText{text, spans.formats()});
    laidOutSpans_ = spans.updates();
}

StyledText CodeBlockComponent::styledText(const QString& text, const QTextCharFormat& code) const
{
    if (text.isEmpty())
        return StyledText{};
    if (shownPlain_)
        return StyledText{text, {QTextLayout::FormatRange{0, static_cast<int>(text.size()), code}}};
    return StyledText{text, highlighted_->spans.formats()};
}

// Gives the text and its base code format and, as a side effect, brings the kept lines and spans
// up to date. Both text paths call it, so each call with text that highlights well advances the
// span counter updateText compares. Empty text returns before the highlighter is asked and leaves
// the spans untouched.
std::pair<QString, QTextCharFormat> CodeBlockComponent::highlight(const QTextCharFormat& base) const
{
    QTextCharFormat code = base;
    code.setForeground(EditorPalette::forBothModes().codeText);
    code.setFontFamilies({editor().style().codeFontFamily});
    const auto delta = node().delta();
    QString text = delta ? delta->toPlainText() : QString();
    highlightedLanguage_.clear();
    // Cleared on each pass, so a block that fell back to plain text regains its colours once
    // highlighting succeeds.
    shownPlain_ = false;
    if (text.isEmpty())
        return {text, code};
    const QString language = codeBlockLanguage(node());
    try {
        const SyntaxHighlighter& highlighter = codeBlockHighlighter();
        HighlightedLines& lines = highlighted_->lines;
        if (language.isEmpty())
            highlighter.updateAuto(lines, text);
        else
            highlighter.update(lines, text, language);
        highlighted_->spans.update(lines, code);
        // Read back from the result rather than from the node, because under automatic detection
        // the node names no language.
        highlightedLanguage_ = lines.language();
    } catch (const std::exception& error) {
        // Shown plain and kept as it is; said once per block, not per key.
        if (!parseErrorLogged_) {
            parseErrorLogged_ = true;
            logError(QStringLiteral("Code block parse error."), QString::fromUtf8(error.what()));
        }
        shownPlain_ = true;
    }
    return {text, code};
}

void CodeBlockComponent::paintBackground(QPainter& painter, const QRectF& row) const
{
    // A long block's box is filled over the exposed rows only, as a plain
    // rectangle when its corners lie outside them.
    const QRectF exposed = painter.hasClipping() ? painter.clipBoundingRect() : row;
    const QColor fill = EditorPalette::forBothModes().codeBox;
    // The extra pixel keeps the rounded corners and their smoothed edges out of this path. The
    // fill reaches one pixel past the exposed rows, cut to the row, so that a fractional clip edge
    // leaves no seam.
    if (exposed.top() > row.top() + kBoxRadius + 1 && exposed.bottom() < row.bottom() - kBoxRadius - 1) {
        painter.fillRect(row.intersected(exposed.adjusted(0, -1, 0, 1)), fill);
        return;
    }
    QPainterPath box;
    box.addRoundedRect(roundedRectInBand(row, kBoxRadius, exposed.top(), exposed.bottom()), kBoxRadius, kBoxRadius);
    painter.fillPath(box, fill);
}

QRect CodeBlockComponent::opaqueRect() const
{
    // A translucent box lets what lies beneath show through, so no part of it may be reported as
    // opaque.
    if (EditorPalette::forBothModes().codeBox.alpha() != 255)
        return {};
    // Whole pixels only: the box's antialiased edges blend with what lies
    // beneath.
    const QRectF box = rowRect();
    // The corner rows are left out at top and bottom. QRect's second corner is inclusive, hence
    // the minus 1: a box from 10.5 to 100.5 covers the whole pixels 11 to 99.
    const QRect inner(QPoint(qCeil(box.left()), qCeil(box.top() + kBoxRadius)),
                      QPoint(qFloor(box.right()) - 1, qFloor(box.bottom() - kBoxRadius) - 1));
    // A box too low to have rows between its corners gives an invalid rectangle, reported as an
    // empty one.
    return inner.isValid() ? inner : QRect();
}

QColor CodeBlockComponent::textSelectionColor() const
{
    return EditorPalette::forBothModes().codeSelection;
}

} // namespace mofan
