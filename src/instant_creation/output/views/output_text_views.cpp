/*
 * Shows the texts of an answer in widgets that take their height from their document, so the page
 * around them does the scrolling. Both text views are fitted to their document before they get
 * their text, then take size, line height and colour from an OutputTextStyle, with the constants
 * here and the theme as fallbacks. On a palette change both work out their look again and act only
 * when it differs. The caption wraps one selectable label.
 */
#include "instant_creation/output/views/output_text_views.h"

#include "kit/text/selectable_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include <cmath>

namespace mofan {

namespace {

constexpr double kOutputTextSize = typeStep::kBody;
constexpr double kOutputTextLineHeight = 1.4;
// Indexed by heading level minus one.
constexpr int kOutputHeadingSizes[] = {22, 20, 18, 16, 14};
constexpr double kPromptCaptionSize = typeStep::kCaption;

// A text view as tall as its document: no frame, no scroll bars, no fill.
void fitToDocument(QTextEdit* view)
{
    view->setFrameShape(QFrame::NoFrame);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    view->viewport()->setAutoFillBackground(false);
    view->setAutoFillBackground(false);
    view->document()->setDocumentMargin(0);
    // The height is rounded up, so 41.2 becomes 42 and the last line is not cut. The connection
    // belongs to the layout the document has now; a view given another document would stop
    // following its size.
    QObject::connect(view->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, view,
                     [view](const QSizeF& size) { view->setFixedHeight(static_cast<int>(std::ceil(size.height()))); });
    // The signal tells of later changes only, so the present height is set here.
    view->setFixedHeight(static_cast<int>(std::ceil(view->document()->size().height())));
}

QColor outputTextColor(const QWidget* view, const OutputTextStyle& style)
{
    return style.color.isValid() ? style.color : themeOf(view).colors.text;
}

} // namespace

MarkdownTextView::MarkdownTextView(const QString& text, OutputTextStyle style, QWidget* parent)
    : MarkdownView(QString(), QString(), parent), style_(style)
{
    setObjectName(QStringLiteral("markdownTextView"));
    fitToDocument(this);
    sheet_ = currentSheet();
    setContent(text, sheet_);
}

QString MarkdownTextView::styleSheetFor(const QColor& bodyText, const OutputTextStyle& style)
{
    const QString color = bodyText.name(QColor::HexArgb);
    const double size = style.fontSize.value_or(kOutputTextSize);
    // Rounded, not truncated: a factor of 1.15 times 100 is slightly below 115 in floating point
    // and would otherwise become 114.
    const int lineHeight = static_cast<int>(std::lround(style.lineHeight.value_or(kOutputTextLineHeight) * 100));
    QString sheet = QStringLiteral("body, p, li, td { font-size: %1px; line-height: %2%; color: %3; }\n")
                        .arg(size)
                        .arg(lineHeight)
                        .arg(color);
    // Level 3 reads index 2 and gets 18 px. Headings keep these sizes even when the style sets its
    // own fontSize, which reaches the body text only.
    for (int level = 1; level <= 5; ++level)
        sheet += QStringLiteral("h%1 { font-size: %2px; font-weight: 700; line-height: 140%; color: %3; }\n")
                     .arg(level)
                     .arg(kOutputHeadingSizes[level - 1])
                     .arg(color);
    return sheet;
}

QString MarkdownTextView::currentSheet() const
{
    return styleSheetFor(outputTextColor(this, style_), style_);
}

void MarkdownTextView::changeEvent(QEvent* event)
{
    MarkdownView::changeEvent(event);
    if (event->type() != QEvent::PaletteChange)
        return;
    const QString sheet = currentSheet();
    // Rendering the markdown again is needed only when the colour in the sheet changed; a style
    // with its own colour always stops here.
    if (sheet == sheet_)
        return;
    sheet_ = sheet;
    setContent(markdown(), sheet_);
}

PlainTextView::PlainTextView(const QString& text, OutputTextStyle style, QWidget* parent)
    : QTextBrowser(parent), style_(style)
{
    setObjectName(QStringLiteral("plainTextView"));
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    fitToDocument(this);
    // The text goes in before applyStyle, whose line height is merged into the blocks that exist
    // at that moment.
    setPlainText(text);
    applyStyle();
}

void PlainTextView::applyStyle()
{
    QFont font = this->font();
    font.setPixelSize(static_cast<int>(std::lround(style_.fontSize.value_or(kOutputTextSize))));
    document()->setDefaultFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, outputTextColor(this, style_));
    setPalette(palette);
    if (style_.lineHeight) {
        QTextCursor cursor(document());
        cursor.select(QTextCursor::Document);
        QTextBlockFormat format;
        // Qt takes a percentage here, so a factor of 1.4 becomes 140.
        format.setLineHeight(*style_.lineHeight * 100, QTextBlockFormat::ProportionalHeight);
        cursor.mergeBlockFormat(format);
    }
}

void PlainTextView::changeEvent(QEvent* event)
{
    QTextBrowser::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        const QColor wanted = outputTextColor(this, style_);
        // setPalette sends another PaletteChange to this view; the comparison ends that round.
        if (palette().color(QPalette::Text) != wanted) {
            QPalette palette = this->palette();
            palette.setColor(QPalette::Text, wanted);
            setPalette(palette);
        }
    }
}

ImagePromptCaption::ImagePromptCaption(const QString& prompt, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new SelectableText({.text = prompt, .fontSize = kPromptCaptionSize});
    label->setAlignment(alignment);
    label->setObjectName(QStringLiteral("imagePromptCaption"));
    label_ = label;
    column->addWidget(label);
}

QString ImagePromptCaption::prompt() const
{
    // The cast holds because the constructor, the one place that sets label_, stores a
    // SelectableText.
    return static_cast<SelectableText*>(label_)->fullText();
}

} // namespace mofan
