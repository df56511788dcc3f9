/*
 * Builds the shared text labels, chips, blocks, buttons and layouts of the knowledge views. A
 * label keeps its whole text and derives the shown one from it: each resize runs refit(), which
 * cuts the text to the new width and, if the result changed, asks the layout to measure again. The
 * painted widgets hold plain colours given at construction, so a change of theme reaches them only
 * when their owner builds them anew. The factory functions return widgets without a parent, which
 * the caller has to place in a layout or parent itself.
 */
#include "studio_tasks/views/knowledge/knowledge_widgets.h"

#include "instant_creation/actions/services/external_links.h"

#include "core/state/run_detached.h"
#include "kit/icons/material_icon.h"
#include "kit/theme/palettes/studio_task_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>

#include <utility>

namespace mofan {

namespace {

// The style's font from `base`, slanted or underlined when asked.
QFont knowledgeFont(const QFont& base, const KnowledgeTextStyle& style)
{
    QFont font = style.format.font(base);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    return font;
}

// The text laid out in `width`, paragraph by paragraph, cut after
// `maxLines` lines with an ellipsis.
QString elidedToLines(const QString& text, const QFont& font, int width, int maxLines)
{
    // Before the first layout the label may have no width to wrap in; the whole text stands until
    // a resize brings one.
    if (width <= 0)
        return text;
    // A preview never needs more than what the lines can hold.
    const QStringList paragraphs = text.left(maxLines * 400).split(QLatin1Char('\n'));
    const QFontMetrics metrics(font);
    QString out;
    int used = 0;
    for (qsizetype k = 0; k < paragraphs.size(); ++k) {
        const QString& paragraph = paragraphs[k];
        if (k > 0)
            out += QLatin1Char('\n');
        // Tells an ellipsis already written from lines that merely ran out; either one ends the
        // outer loop.
        bool cut = false;
        if (paragraph.isEmpty()) {
            // A blank line takes a line of its own.
            if (used == maxLines - 1 && k + 1 < paragraphs.size()) {
                // The last free line is blank but more text follows, so it carries the ellipsis
                // instead. With two lines, "a\n\nb" becomes "a\n…".
                out += QStringLiteral("…");
                cut = true;
            } else {
                ++used;
            }
            if (cut || used >= maxLines)
                break;
            continue;
        }
        QTextLayout layout(paragraph, font);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            const int end = line.textStart() + line.textLength();
            // Text can remain in this paragraph, in a later one, or beyond the first maxLines *
            // 400 characters kept above. The third case needs the size of the uncut text: at 3
            // lines, 1300 characters were cut to 1200.
            const bool moreAfter = end < paragraph.size() || k + 1 < paragraphs.size() || text.size() > maxLines * 400;
            if (used == maxLines - 1 && moreAfter) {
                // The rest of the paragraph goes in, not just this line, so that elidedText can
                // fill the width. The added "…" marks the cut even when this paragraph's end fits
                // and only a later paragraph is dropped; if the string is too wide, elidedText
                // puts its own ellipsis at the cut.
                out += metrics.elidedText(paragraph.mid(line.textStart()) + QStringLiteral("…"), Qt::ElideRight, width);
                cut = true;
                break;
            }
            // Wrapped lines are joined without a break, since the label wraps the result again;
            // only the breaks between paragraphs are written out.
            out += paragraph.mid(line.textStart(), line.textLength());
            if (++used >= maxLines)
                break;
        }
        layout.endLayout();
        if (cut || used >= maxLines)
            break;
    }
    return out;
}

} // namespace

KnowledgeText::KnowledgeText(QString text, KnowledgeTextStyle style, QWidget* parent)
    : QLabel(parent), fullText_(std::move(text)), style_(style)
{
    // A default QColor is invalid, which is how a style says that it has no colour of its own and
    // wants its format's role.
    if (style_.colour.isValid()) {
        QPalette p = palette();
        p.setColor(QPalette::WindowText, style_.colour);
        p.setColor(QPalette::Text, style_.colour);
        setPalette(p);
    } else {
        applyTextFormat(this, style_.format);
    }
    setFont(knowledgeFont(font(), style_));
    // Without this QLabel guesses the format, and a text that looks like markup would be rendered
    // instead of shown as written.
    setTextFormat(Qt::PlainText);
    // A limit of one line turns wrapping off whatever `wrap` says, because refit() then elides to
    // a single line.
    setWordWrap(style_.wrap && style_.maxLines != 1);
    if (style_.selectable)
        setTextInteractionFlags(Qt::TextSelectableByMouse);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without a line limit refit() returns at once, so the text has to be set here first.
    setText(fullText_);
    refit();
}

// Measured on the start of the full text, not on the cut one, so an elided label still asks for
// the room that would show more of it.
QSize KnowledgeText::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QMargins m = contentsMargins();
    // One line's width, so that a wrapped text beside a stretch is not cut narrow.
    const int oneLine = metrics.horizontalAdvance(fullText_.left(200)) + 2;
    if (!wordWrap())
        return {oneLine + m.left() + m.right(), metrics.height() + m.top() + m.bottom()};
    return {oneLine + m.left() + m.right(), heightForWidth(oneLine + m.left() + m.right())};
}

// Kept far below the text's width so that a layout can squeeze the label, which then elides or
// wraps. Room for three ellipses is enough for an unwrapped text, two line heights for a wrapped
// one.
QSize KnowledgeText::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    const QMargins m = contentsMargins();
    const int width = wordWrap() ? metrics.height() * 2 : metrics.horizontalAdvance(QStringLiteral("…")) * 3;
    return {width + m.left() + m.right(), metrics.height() + m.top() + m.bottom()};
}

bool KnowledgeText::hasHeightForWidth() const
{
    return wordWrap();
}

int KnowledgeText::heightForWidth(int width) const
{
    const QFontMetrics metrics(font());
    const QMargins m = contentsMargins();
    const int inner = qMax(1, width - m.left() - m.right());
    // Measures the text as shown, so a limited label is only as high as its cut lines. The box is
    // made very tall so that width alone decides the wrapping.
    const QRect box = metrics.boundingRect(QRect(0, 0, inner, 100000), Qt::TextWordWrap, text());
    // An empty text still gets the height of one line.
    return qMax(metrics.height(), box.height()) + m.top() + m.bottom();
}

void KnowledgeText::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    refit();
}

void KnowledgeText::refit()
{
    if (style_.maxLines <= 0)
        return;
    // Always cut from fullText_, never from the shown text, so a label that grows wider gets its
    // words back. A single line takes only the first paragraph and at least one pixel of width.
    const QString shown = style_.maxLines == 1
                              ? QFontMetrics(font()).elidedText(fullText_.left(400).section(QLatin1Char('\n'), 0, 0),
                                                                Qt::ElideRight, qMax(1, contentsRect().width()))
                              : elidedToLines(fullText_, font(), contentsRect().width(), style_.maxLines);
    // Setting the text can cause a new layout and so another resize, which comes back here;
    // stopping when nothing changed ends that circle.
    if (shown != text()) {
        setText(shown);
        updateGeometry();
    }
}

KnowledgeChip::KnowledgeChip(const QString& text, ColourRole accent, int pixelSize, double fillAlpha,
                             double borderAlpha, double radius, QWidget* parent)
    : TintedChip({.padding = QMargins(spaceStep::kSm, spaceStep::kXsMinus, spaceStep::kSm, spaceStep::kXsMinus),
                  .radius = radius,
                  .opacity = fillAlpha,
                  .role = {accent, accent},
                  .borderWidth = 1,
                  .borderOpacity = borderAlpha},
                 text, parent)
{
    QFont f = font();
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::DemiBold);
    setFont(f);
    // The chip never grows past its size hint, so a wide row leaves it hugging its text.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QString KnowledgeChip::text() const
{
    return textLabel()->text();
}

void KnowledgeChip::setPadding(const QMargins& padding)
{
    // Replaces the padding given to the base at construction; all four sides are set together.
    layout()->setContentsMargins(padding);
}

KnowledgeBlock::KnowledgeBlock(QColor fill, QColor outline, double radius, QWidget* parent)
    : QWidget(parent), fill_(fill), outline_(outline), radius_(radius)
{
}

void KnowledgeBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen one pixel wide is centred on its path, so half a pixel of inset keeps the outline
    // sharp and inside the widget: 100 pixels across give a box from 0.5 to 99.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(outline_.isValid() ? QPen(outline_, 1) : QPen(Qt::NoPen));
    // The gradient wins over the plain fill once an end colour is set; an invalid colour means
    // that the part is not drawn.
    if (gradientEnd_.isValid()) {
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, fill_);
        gradient.setColorAt(1, gradientEnd_);
        painter.setBrush(gradient);
    } else if (fill_.isValid()) {
        painter.setBrush(fill_);
    } else {
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawRoundedRect(box, radius_, radius_);
}

KnowledgeBlock* tintedBlock(QColor accent, double radius)
{
    return new KnowledgeBlock(withAlpha(accent, 0.05), withAlpha(accent, 0.15), radius);
}

KnowledgeBlock* neutralBlock(const StudioTaskPalette& palette, double fillAlpha, double radius)
{
    // `fillAlpha` changes the ground only; the outline stays at 20 %.
    return new KnowledgeBlock(withAlpha(palette.knowledgeNeutralFill, fillAlpha),
                              withAlpha(palette.neutralOutline, 0.20), radius);
}

KnowledgeLinkArea::KnowledgeLinkArea(QString url, QColor hoverTint, double radius, QWidget* parent)
    : TapArea({}, parent), url_(std::move(url)), hoverTint_(hoverTint), radius_(radius)
{
}

KnowledgeFilledButton::KnowledgeFilledButton(Look look, std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent), fill_(look.fill), radius_(look.radius)
{
    auto* row = knowledgeRow(this, look.spacing);
    // knowledgeRow takes one margin for all sides, so the separate paddings are set afterwards.
    row->setContentsMargins(look.paddingX, look.paddingY, look.paddingX, look.paddingY);
    if (look.icon != 0)
        row->addWidget(materialIcon(look.icon, look.iconSize, look.onFill), 0, Qt::AlignCenter);
    if (!look.text.isEmpty())
        row->addWidget(new KnowledgeText(
            look.text,
            {.format = {studioTaskRole::knowledgeText, typeStep::kBody, 600}, .colour = look.onFill, .wrap = false}));
    // The button keeps to its size hint, so its text, which neither wraps nor elides, is not
    // stretched or squeezed by a layout.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void KnowledgeFilledButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // darker(110) divides the colour's brightness value by 1.1, so 220 becomes 200.
    painter.setBrush(isHovered() ? fill_.darker(110) : fill_);
    painter.drawRoundedRect(QRectF(rect()), radius_, radius_);
}

void KnowledgeLinkArea::paintEvent(QPaintEvent*)
{
    // At rest nothing is painted and what lies underneath shows; a press takes the stronger tint
    // even while hovered.
    if (!isHovered() && !isPressed())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(hoverTint_, isPressed() ? 0.16 : 0.08));
    painter.drawRoundedRect(QRectF(rect()), radius_, radius_);
}

void KnowledgeLinkArea::tap()
{
    // Started without waiting for the result, so the tap returns to the event loop at once.
    runDetached(openArtifactLink(url_));
}

QBoxLayout* knowledgeColumn(QWidget* owner, int spacing, int margin)
{
    // Passing the owner installs the layout on it, so this goes to a widget that has none yet; Qt
    // refuses a second one.
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

QBoxLayout* knowledgeRow(QWidget* owner, int spacing, int margin)
{
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

QScrollArea* knowledgeScroll(QWidget* content, Qt::Orientation orientation)
{
    auto* scroll = new QScrollArea;
    scroll->setWidget(content);
    // The content follows the viewport's size, which lets texts in a vertical area wrap to its
    // width instead of running on sideways, where there is no scroll bar.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    if (orientation == Qt::Horizontal)
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(orientation == Qt::Horizontal ? Qt::ScrollBarAsNeeded
                                                                       : Qt::ScrollBarAlwaysOff);
    // setWidget turns the content's filling on; the ground shows through.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

QString cutKnowledgeText(const QString& text, int limit)
{
    // The dots come on top of the limit: at 5, "abcdefg" becomes "abcde...", 8 characters long,
    // while "abcde" returns unchanged.
    return text.size() > limit ? text.left(limit) + QStringLiteral("...") : text;
}

} // namespace mofan
