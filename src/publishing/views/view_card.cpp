/*
 * Draws one document as a rounded card with its wrapped name and text, and a square cell that sets
 * the card over a caption of name and date. New data comes in through `setView`, which compares it
 * with what is held, drops the wrapped lines only if their text changed, and asks for a repaint.
 * Wrapping is put off until the lines are read or painted, and is kept for the size it was made
 * at. The box behind the text comes from the application-wide pixmap cache, so cards of equal size
 * and look share one picture.
 */
#include "publishing/views/view_card.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "workspace/models/document_text.h"
#include "workspace/models/view_date_groups.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QTextLayout>

#include <algorithm>

namespace mofan {

namespace {

// More than ten lines of a card can ever hold: the rest of a long document
// is never laid out.
constexpr qsizetype kViewCardTextLimit = 1024;

// `text` wrapped to `width` in at most `maxLines` lines; when text is left
// over, the last line takes it cut with an ellipsis.
QStringList viewCardWrapped(const QString& text, const QFont& font, int width, int maxLines)
{
    QStringList lines;
    // The width comes in with the padding already taken off, so a very narrow card can pass zero
    // or less; it then shows no lines.
    if (text.isEmpty() || width <= 0 || maxLines <= 0)
        return lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the line is asked for its length, since it decides how
        // many characters the line takes.
        line.setLineWidth(width);
        const int start = line.textStart();
        const bool last = start + line.textLength() >= text.size();
        // With `maxLines` 2 this holds while the second line is made and text remains after it.
        // The elided text starts at this line and runs to the end of the text, not just to the
        // line's own end, so the ellipsis appears.
        if (lines.size() == maxLines - 1 && !last) {
            lines << QFontMetrics(font).elidedText(text.mid(start), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(start, line.textLength());
    }
    layout.endLayout();
    return lines;
}

// The plain text a card shows: line breaks as blanks.
QString viewCardText(const ViewEntity& view)
{
    QString text = documentPlainText(view.content);
    text.truncate(kViewCardTextLimit);
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// The card's box, its fill and its line, painted once for each look and
// size and then copied: filling and stroking an antialiased rounded box for
// every card was most of the cost of painting a window of them.
QPixmap viewCardFrame(QSize size, qreal ratio, const QColor& fill, const QColor& line, double lineWidth)
{
    // Each argument that changes the pixels is part of the key. A new one left out here would make
    // cards of different looks share one picture.
    const QString key = QStringLiteral("mofan.viewCardFrame.%1x%2.%3.%4.%5.%6")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ratio)
                            .arg(fill.rgba(), 0, 16)
                            .arg(line.rgba(), 0, 16)
                            .arg(lineWidth);
    QPixmap frame;
    if (QPixmapCache::find(key, &frame))
        return frame;
    // The pixmap is sized in device pixels but painted in the card's own units: a 200 by 150 card
    // at ratio 2 gets 400 by 300 pixels and stays sharp.
    frame = QPixmap(size * ratio);
    frame.setDevicePixelRatio(ratio);
    frame.fill(Qt::transparent);
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing);
    // The line is drawn inside the card: half its width in from the edge.
    const double inset = lineWidth / 2.0;
    QPainterPath box;
    box.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(inset, inset, -inset, -inset), ViewCard::kRadius,
                       ViewCard::kRadius);
    if (fill.alpha() > 0)
        p.fillPath(box, fill);
    p.setPen(QPen(line, lineWidth));
    p.drawPath(box);
    // The painter lets go of the pixmap before the cache and the caller come to share it.
    p.end();
    QPixmapCache::insert(key, frame);
    return frame;
}

} // namespace

QColor viewCardFill(const AppTheme& theme)
{
    // A theme without a fixed fill of its own falls back to its hover background.
    return theme.fixedColors.viewGridFill.isValid() ? theme.fixedColors.viewGridFill : theme.appColors.hoverBG3;
}

// `text_` is made from the member `view_`, not from the moved-out parameter, so `view_` must stay
// declared before `text_`.
ViewCard::ViewCard(Params params, QWidget* parent)
    : TapArea(std::move(params.onTap), parent), view_(std::move(params.view)), text_(viewCardText(view_))
{
    setObjectName(QStringLiteral("viewCard"));
    if (params.onDoubleTap)
        setOnDoubleTap(std::move(params.onDoubleTap));
}

void ViewCard::setView(const ViewEntity& view)
{
    if (view == view_)
        return;
    // A change of selection alone keeps the wrapped lines and only repaints.
    const bool textChanged = view.name != view_.name || view.content != view_.content;
    view_ = view;
    if (textChanged) {
        text_ = viewCardText(view_);
        // A default QSize is -1 by -1, which no widget has, so the next `layOutText` is sure to
        // wrap again.
        laidOutAt_ = QSize();
    }
    update();
}

// Wrapping and painting both take the font from here; with two different fonts the measured lines
// would not fit when drawn.
QFont ViewCard::nameFont() const
{
    QFont font = themeOf(this).textTheme.bodyMedium.font(this->font());
    font.setPixelSize(kNameSize);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont ViewCard::textFont() const
{
    QFont font = themeOf(this).textTheme.bodyMedium.font(this->font());
    font.setPixelSize(kTextSize);
    return font;
}

const QStringList& ViewCard::nameLines() const
{
    layOutText();
    return nameLines_;
}

const QStringList& ViewCard::textLines() const
{
    layOutText();
    return textLines_;
}

// Const so that the getters and the painting can both call it; the lines and their size are a
// mutable cache.
void ViewCard::layOutText() const
{
    if (laidOutAt_ == size())
        return;
    laidOutAt_ = size();
    const int width = this->width() - 2 * kPadding;
    QString name = view_.name;
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    nameLines_ = viewCardWrapped(name, nameFont(), width, kNameLines);
    const int textTop = kPadding + int(nameLines_.size()) * kNameLineHeight + kGap;
    // Whole lines only: 100 pixels left under the name hold 100 / 18 = 5 lines. A name on one line
    // leaves 20 pixels more than one on two, and a card too short for any text gives 0 rather than
    // a negative count.
    const int fits = std::max(0, (height() - kPadding - textTop) / kTextLineHeight);
    textLines_ = viewCardWrapped(text_, textFont(), width, std::min(kTextLines, fits));
}

void ViewCard::changeEvent(QEvent* event)
{
    TapArea::changeEvent(event);
    // The fonts come from the theme, so lines wrapped before such a change may no longer fit.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        laidOutAt_ = QSize();
}

void ViewCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const AppTheme& theme = themeOf(this);
    const bool selected = isSelected();
    QColor fill = Qt::transparent;
    // For one theme, size and pixel ratio this leads to three frames in the cache: selected,
    // hovered and at rest. Hovering a selected card changes nothing.
    if (!selected) {
        fill = viewCardFill(theme);
        if (!isHovered())
            fill.setAlphaF(fill.alphaF() / 2);
    }
    const QColor line = selected ? theme.appColors.primary : theme.fixedColors.viewGridBorder;
    p.drawPixmap(0, 0, viewCardFrame(size(), devicePixelRatioF(), fill, line, selected ? kSelectedBorder : kBorder));

    layOutText();
    const int width = this->width() - 2 * kPadding;
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip;
    // The steps of `y` from here down must match the heights `layOutText` counts with, or the last
    // text lines run over the card's foot.
    int y = kPadding;
    p.setFont(nameFont());
    p.setPen(theme.appColors.text);
    for (const QString& line : nameLines_) {
        p.drawText(QRect(kPadding, y, width, kNameLineHeight), flags, line);
        y += kNameLineHeight;
    }
    y += kGap;
    p.setFont(textFont());
    QColor textColor = theme.appColors.text;
    textColor.setAlphaF(kTextOpacity);
    p.setPen(textColor);
    for (const QString& line : textLines_) {
        p.drawText(QRect(kPadding, y, width, kTextLineHeight), flags, line);
        y += kTextLineHeight;
    }
}

ViewGridCell::ViewGridCell(ViewEntity view, OnView onTap, OnView onDoubleTap, QWidget* parent)
    : QWidget(parent), date_(displayDateOfView(view.createTime))
{
    setObjectName(QStringLiteral("viewGridCell"));
    setFixedSize(kSize, kSize);
    // The callbacks ask the cell for its document when they run; one captured here would be out of
    // date after `setView`.
    QPointer<ViewGridCell> self(this);
    ViewCard::Params params;
    params.view = std::move(view);
    // Without a callback the card gets none either, rather than a wrapper that would call an empty
    // function and throw.
    if (onTap)
        params.onTap = [self, onTap = std::move(onTap)] {
            if (self)
                onTap(self->view());
        };
    if (onDoubleTap)
        params.onDoubleTap = [self, onDoubleTap = std::move(onDoubleTap)] {
            if (self)
                onDoubleTap(self->view());
        };
    card_ = new ViewCard(std::move(params), this);
    card_->setGeometry(0, 0, kSize, kCardHeight);
}

void ViewGridCell::setView(const ViewEntity& view)
{
    if (view == card_->view())
        return;
    // Compared before the card takes the new document, because `card_->view()` refers to the one
    // it holds.
    const bool captionChanged = view.name != card_->view().name || view.createTime != card_->view().createTime;
    date_ = displayDateOfView(view.createTime);
    card_->setView(view);
    // Only the strip under the card; the card asks for its own repaint.
    if (captionChanged)
        update(0, kCardHeight, kSize, kSize - kCardHeight);
}

QFont ViewGridCell::nameFont() const
{
    QFont font = themeOf(this).textTheme.bodyMedium.font(this->font());
    font.setPixelSize(kNameSize);
    font.setWeight(QFont::Medium);
    return font;
}

QString ViewGridCell::nameText() const
{
    QString name = view().name;
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QFontMetrics(nameFont()).elidedText(name, Qt::ElideRight, width());
}

void ViewGridCell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const AppTheme& theme = themeOf(this);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip;
    // The card height is what the caption leaves over, so the gap, the name line and the date line
    // end exactly at the cell's foot.
    const int nameTop = kCardHeight + kNameTop;
    p.setFont(nameFont());
    p.setPen(theme.appColors.text);
    p.drawText(QRect(0, nameTop, width(), kNameHeight), flags, nameText());
    QFont dateFont = nameFont();
    dateFont.setPixelSize(kDateSize);
    dateFont.setWeight(QFont::Normal);
    p.setFont(dateFont);
    p.setPen(theme.appColors.hint);
    p.drawText(QRect(0, nameTop + kNameHeight, width(), kDateHeight), flags, date_);
}

} // namespace mofan
