/*
 * Renders two files' text as markdown side by side, each in a rounded card under its own header.
 * OriginalTextView builds both columns once from the files it is given, and each MarkdownPane
 * wraps a markdown view whose style sheet, palette and default font follow the theme's brightness.
 * A palette change on a pane leads to restyle(), which renews palette and font but sets the
 * content again only when the brightness differs from styledFor_. The card colour is painted by
 * the widgets themselves, so the markdown view on top has to stay transparent.
 */
#include "file_compare/views/original_text_view.h"

#include "file_compare/views/diff_colors.h"
#include "file_compare/views/diff_panes_view.h"
#include "kit/text/markdown_view.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/file_compare_palette.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kOriginalPaneRadius = 12;
constexpr int kOriginalPanePadding = 16;
constexpr int kOriginalListIndent = 24;

// The colours used here, taken from the default theme of a brightness. They depend on the
// brightness alone, which is why comparing brightness is enough to tell whether a rendered text is
// out of date.
struct OriginalTextColors {
    QColor bodyText, primaryText, secondaryText, neutralBorder, cardSurface, mutedFill, accent, tint;

    static OriginalTextColors of(Brightness brightness)
    {
        const FileComparePalette p = FileComparePalette::of(AppTheme::defaultOf(brightness));
        OriginalTextColors c;
        c.bodyText = p.bodyText;
        c.primaryText = p.primaryText;
        c.secondaryText = p.secondaryText;
        c.neutralBorder = p.neutralBorder;
        c.cardSurface = p.cardSurface;
        c.mutedFill = p.mutedFill;
        c.accent = p.accent;
        c.tint = p.paleAccent;
        return c;
    }
};

// "#AARRGGBB", which the rich-text style sheet reads with its alpha.
QString originalTextCss(const QColor& color)
{
    // The default name() format leaves the alpha out, and the half-transparent fills and borders
    // below would come out opaque.
    return color.name(QColor::HexArgb);
}

} // namespace

// Later rules refine earlier ones, so their order matters. The md- classes have to match those the
// markdown renderer puts on its tables: code blocks and quotes are styled as table cells, because
// Qt's rich text applies padding to cells only.
QString originalTextStyleSheet(Brightness brightness)
{
    const OriginalTextColors c = OriginalTextColors::of(brightness);
    const QString body = originalTextCss(c.bodyText);
    const QString primary = originalTextCss(c.primaryText);
    const QString muted = originalTextCss(c.mutedFill);
    const QString codeFill = originalTextCss(withOpacity(c.mutedFill, 0.5));
    const QString cellBorder = originalTextCss(withOpacity(c.neutralBorder, 0.5));
    QString sheet;
    // The base text, then the blocks that read it with line height 1.5.
    sheet += QStringLiteral("body { font-size: 13px; line-height: 160%; color: %1; }\n").arg(body);
    // arg() replaces only a percent sign followed by a digit, so the one in "150%;" stays as it
    // is.
    sheet += QStringLiteral("p, li, pre, table { font-size: 13px; line-height: 150%; color: %1; "
                            "margin-top: 0px; margin-bottom: 12px; }\n")
                 .arg(body);
    // Indexed by level - 1, so h1 gets 20px and h6 gets 12px. The loop runs to 6 and needs all six
    // entries.
    const int headingSizes[] = {20, 18, 16, 14, 13, 12};
    for (int level = 1; level <= 6; ++level)
        sheet += QStringLiteral("h%1 { font-size: %2px; font-weight: 700; line-height: 140%; color: %3; "
                                "margin-top: 0px; margin-bottom: 12px; }\n")
                     .arg(level)
                     .arg(headingSizes[level - 1])
                     .arg(primary);
    sheet += QStringLiteral("ul, ol { margin-top: 0px; margin-bottom: 12px; }\n");
    // List items sit together; the list keeps the block spacing.
    sheet += QStringLiteral("li { margin-top: 0px; margin-bottom: 4px; }\n");
    // Links read in the accent on either brightness (the renderer's own blue
    // is lost on the dark card).
    sheet += QStringLiteral("a { color: %1; }\n").arg(originalTextCss(c.accent));
    sheet += QStringLiteral("code { font-family: \"SF Mono\", Monaco, monospace; background-color: %1; "
                            "line-height: 140%; }\n")
                 .arg(codeFill);
    // Comes after the shared rule for p, li, pre and table and takes back its 12px bottom margin;
    // the gap below a code block is set on table.md-code instead, so the two do not add up.
    sheet += QStringLiteral("pre { font-family: \"SF Mono\", Monaco, monospace; margin-bottom: 0px; }\n");
    sheet += QStringLiteral("table.md-table { border-collapse: collapse; border-width: 1px; border-style: solid; "
                            "border-color: %1; }\n")
                 .arg(cellBorder);
    sheet += QStringLiteral("td, tr { font-size: 13px; color: %1; }\n").arg(body);
    sheet += QStringLiteral("table.md-table td, table.md-table th { border-width: 1px; border-style: solid; "
                            "border-color: %1; padding: 6px; }\n")
                 .arg(cellBorder);
    // Both values go in with one arg() call: %1 is the text colour, %2 the fill.
    sheet += QStringLiteral("th { font-size: 13px; font-weight: 700; color: %1; background-color: %2; }\n")
                 .arg(body, muted);
    sheet += QStringLiteral("table.md-code, table.md-quote { margin-top: 0px; margin-bottom: 12px; "
                            "border-collapse: collapse; }\n");
    sheet += QStringLiteral("td.md-code { background-color: %1; border-width: 1px; border-style: solid; "
                            "border-color: %2; padding: 12px; }\n")
                 .arg(muted, originalTextCss(withOpacity(c.neutralBorder, 0.3)));
    // A quote is a pale cell with only its left border drawn, as a 4px bar in the half-transparent
    // accent.
    sheet += QStringLiteral("td.md-quote { background-color: %1; border-left-width: 4px; border-left-style: solid; "
                            "border-left-color: %2; padding: 12px; }\n")
                 .arg(originalTextCss(withOpacity(c.tint, 0.3)), originalTextCss(withOpacity(c.accent, 0.5)));
    sheet += QStringLiteral("hr { border-top: 1px solid %1; }\n").arg(originalTextCss(withOpacity(c.neutralBorder, 0.5)));
    return sheet;
}

// The view starts empty and gets its text as the last step. styledFor_ is set before restyle()
// runs, so restyle() finds no change of brightness and sets only palette and font, and the content
// is laid out once.
MarkdownPane::MarkdownPane(const QString& content, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    styledFor_ = themeOf(this).brightness;
    const QString styleSheet = originalTextStyleSheet(styledFor_);
    // Margins, palette and font go in before the text: each change of them
    // lays the whole document out again.
    view_ = new MarkdownView(QString(), styleSheet, this);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Neither the viewport nor the view may fill its background, or it would cover the rounded
    // card that paintEvent() draws beneath.
    view_->viewport()->setAutoFillBackground(false);
    view_->setAutoFillBackground(false);
    view_->document()->setDocumentMargin(kOriginalPanePadding);
    view_->document()->setIndentWidth(kOriginalListIndent);
    layout->addWidget(view_);
    restyle();
    view_->setContent(content, styleSheet);
}

// Runs at the end of construction and on each palette change. Palette and font are cheap enough to
// set each time; the text itself is rendered again only for a new brightness.
void MarkdownPane::restyle()
{
    const Brightness brightness = themeOf(this).brightness;
    const OriginalTextColors colors = OriginalTextColors::of(brightness);
    QPalette palette = view_->palette();
    palette.setColor(QPalette::Text, colors.bodyText);
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Link, colors.accent);
    view_->setPalette(palette);
    QFont font = view_->font();
    font.setPixelSize(13);
    view_->document()->setDefaultFont(font);
    // The style sheet's colours are fixed in the rendered document, so a new palette alone would
    // leave headings, code and tables in the old brightness. The markdown source is read back from
    // the view, and the scroll offset is saved before and put back after, so the reader keeps the
    // place.
    if (brightness != styledFor_) {
        styledFor_ = brightness;
        const int offset = view_->verticalScrollBar()->value();
        view_->setContent(view_->markdown(), originalTextStyleSheet(brightness));
        view_->verticalScrollBar()->setValue(offset);
    }
    update();
}

void MarkdownPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(OriginalTextColors::of(themeOf(this).brightness).cardSurface);
    painter.drawRoundedRect(QRectF(rect()), kOriginalPaneRadius, kOriginalPaneRadius);
}

void MarkdownPane::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The event can arrive while the base class is being set up, before the view exists. restyle()
    // sets the palette of the view and not of this widget, so it does not trigger itself again.
    if (event->type() == QEvent::PaletteChange && view_)
        restyle();
}

// Either file may be null; its side then shows an empty name and an empty text.
OriginalTextView::OriginalTextView(const Ref<DiffFileInfo>& leftFile, const Ref<DiffFileInfo>& rightFile,
                                   QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Header and pane are taken as references to pointers, so one helper fills the left members on
    // the first call and the right ones on the second.
    const auto makeSide = [this](const Ref<DiffFileInfo>& file, DiffPaneHeader*& header, MarkdownPane*& pane) {
        auto* side = new QWidget(this);
        auto* column = new QVBoxLayout(side);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        const QString name = file ? file->name : QString();
        header = new DiffPaneHeader(name, QStringLiteral("原文视图"), QStringLiteral("原文"), side);
        column->addWidget(header);
        column->addWidget(new DiffDividerLine(Qt::Horizontal, 0.3, side));
        pane = new MarkdownPane(file ? file->content : QString(), side);
        column->addWidget(pane, 1);
        return side;
    };
    // Both sides have stretch 1 and share the width equally, with the divider keeping its own
    // width between them.
    row->addWidget(makeSide(leftFile, leftHeader_, leftPane_), 1);
    row->addWidget(new DiffDividerLine(Qt::Vertical, 0.4, this));
    row->addWidget(makeSide(rightFile, rightHeader_, rightPane_), 1);
}

void OriginalTextView::paintEvent(QPaintEvent*)
{
    // Uses the same colour as the cards, so no other background shows at their rounded corners.
    QPainter painter(this);
    painter.fillRect(rect(), OriginalTextColors::of(themeOf(this).brightness).cardSurface);
}

} // namespace mofan
