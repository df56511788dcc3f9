/*
 * Draws an AI block's title, badge and reasoning, and shows an answer that grows while it streams
 * in. A piece goes from AiAnswerFeed::append through the splitter and AiAnswerTrimmer into
 * AiStreamedText, as a committed prefix plus a provisional tail that the next piece replaces.
 * AiStreamedText keeps one paragraph per line; changes lower firstDirty_, and layoutTo() lays out
 * again from there when a height or a paint needs it. The feed counts the characters it has shown,
 * so nothing else may write into its view meanwhile. AiFittedScrollArea derives its height from
 * its content's height at the available width.
 */
#include "ai_editing/assistant/ai_view_parts.h"

#include "ai_editing/assistant/ai_operation_type.h"
#include "editor/ai/ai_assistant_node.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/ai_block_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "records/json_read.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace mofan {

namespace {

constexpr int kAiBadgeSize = 24;
constexpr int kAiBadgeIconSize = 14;
constexpr double kAiBadgeRadius = 6;
constexpr double kAiBadgeOpacity = 0.8;
constexpr int kAiReasoningIconSize = 16;
constexpr int kAiReasoningBarWidth = 3; // a thin rule, no step
constexpr int kAiReasoningGap = spaceStep::kXs;
constexpr int kAiReasoningIndent = spaceStep::kSmMd;
constexpr int kAiReasoningPadding = spaceStep::kSm;

// An empty operation name counts as no operation, which sends the title, the badge colour and the
// badge icon to their fallbacks.
std::optional<AIOperationType> namedAiOperation(const Json& attributes)
{
    const QString name = readText(attributes, aiNode::kOperationType);
    if (name.isEmpty())
        return std::nullopt;
    return aiOperationTypeNamed(name);
}

} // namespace

// Takes the first non-empty of operation label, block title and fixed text, so a named operation
// with an empty label still gets a heading. With the label "Translate" and the prompt "hello" the
// result is "Translate - hello".
QString aiNodeViewTitle(const Json& attributes)
{
    QString title;
    if (const auto operation = namedAiOperation(attributes))
        title = aiOperationLabel(*operation);
    if (title.isEmpty())
        title = readText(attributes, aiNode::kTitle);
    if (title.isEmpty())
        title = QStringLiteral("AI助手");
    const QString input = readText(attributes, aiNode::kInputText);
    if (!input.isEmpty())
        title += QStringLiteral(" - ") + input;
    return title;
}

AiOperationBadge::AiOperationBadge(const Json& attributes, QColor fallback, QWidget* parent) : QWidget(parent)
{
    setFixedSize(kAiBadgeSize, kAiBadgeSize);
    const auto operation = namedAiOperation(attributes);
    // Remembered because setFallback() may be called later and must not recolour a badge whose
    // colour comes from its operation.
    named_ = operation.has_value();
    const AppTheme& theme = themeOf(this);
    fill_ = named_ ? aiOperationIconColor(*operation, theme) : fallback;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(materialIcon(named_ ? aiOperationIcon(*operation) : material::kStars, kAiBadgeIconSize,
                                   theme.fixedColors.onFill, this),
                      0, Qt::AlignCenter);
}

void AiOperationBadge::setFallback(QColor fallback)
{
    if (named_)
        return;
    fill_ = fallback;
    update();
}

void AiOperationBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor fill = fill_;
    // Scales the alpha the colour already has instead of replacing it: a fallback at 0.5 is
    // painted at 0.4. The icon is a child widget, so it is not dimmed with the square.
    fill.setAlphaF(fill.alphaF() * kAiBadgeOpacity);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), kAiBadgeRadius, kAiBadgeRadius);
}

AiReasoningSection::AiReasoningSection(const QString& label, bool selectable, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kAiReasoningGap);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(kAiReasoningGap);
    icon_ = materialIcon(material::kLightbulbOutline, kAiReasoningIconSize, {}, this);
    label_ = new GeneralText({.text = label, .fontSize = typeStep::kCaption, .fontWeight = QFont::DemiBold}, this);
    head->addWidget(icon_);
    head->addWidget(label_);
    head->addStretch(1);
    layout->addLayout(head);
    body_ = new QLabel(this);
    body_->setWordWrap(true);
    body_->setTextFormat(Qt::PlainText);
    body_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The left inset keeps the text off the edge where paintEvent() draws the bar; the label
    // itself knows nothing of the bar.
    body_->setContentsMargins(kAiReasoningIndent, kAiReasoningPadding, kAiReasoningPadding, kAiReasoningPadding);
    if (selectable)
        body_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont font = body_->font();
    font.setPixelSize(typeStep::kBodySmall);
    body_->setFont(font);
    layout->addWidget(body_);
    // Colours are set last, since applyTheme() dereferences icon_, label_ and body_.
    applyTheme();
}

QString AiReasoningSection::label() const
{
    return label_->text();
}

// Skips equal text, so a caller may pass the whole reasoning again for each piece without making
// the label lay itself out anew.
void AiReasoningSection::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    body_->setText(text);
}

// Runs at construction and on each palette change. The palette is set on body_ and not on this
// widget, so it does not send a PaletteChange back to changeEvent() here.
void AiReasoningSection::applyTheme()
{
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    icon_->setColor(palette.accent);
    label_->setColor(palette.accent);
    QPalette colours = body_->palette();
    colours.setColor(QPalette::WindowText, palette.secondaryText);
    colours.setColor(QPalette::Text, palette.secondaryText);
    body_->setPalette(colours);
}

void AiReasoningSection::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

// A parent paints before its children, so the highlight and bar lie beneath the label's text. Both
// follow body_'s geometry and leave the head row bare.
void AiReasoningSection::paintEvent(QPaintEvent*)
{
    // The reasoning sits on the highlight with a bar on its left.
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    QPainter painter(this);
    const QRect box = body_->geometry();
    painter.fillRect(box, palette.reasoningHighlight);
    painter.fillRect(QRect(box.left(), box.top(), kAiReasoningBarWidth, box.height()), palette.accent);
}

// Holds white space in held_ until a visible character proves it is not trailing. Feeding "  a
// \n\n\n" returns "a" and holds a space and two line feeds; feeding "b" next returns those three
// characters and then "b". Since the state spans calls, a run of line feeds split between two
// pieces is shortened just the same.
QString AiAnswerTrimmer::feed(QStringView piece)
{
    QString out;
    for (const QChar c : piece) {
        if (c.isSpace()) {
            // Nothing visible has come yet, so this is leading white space and is dropped for
            // good.
            if (!started_)
                continue;
            // A third line feed in a row adds nothing.
            if (c == u'\n' && held_.endsWith(QStringLiteral("\n\n")))
                continue;
            held_ += c;
            continue;
        }
        started_ = true;
        if (!held_.isEmpty()) {
            out += held_;
            held_.clear();
        }
        out += c;
    }
    return out;
}

// Works on a copy, so text that may yet be withdrawn changes neither started_ nor held_. The white
// space held so far appears in the result if the piece has a visible character.
QString AiAnswerTrimmer::preview(QStringView piece) const
{
    AiAnswerTrimmer copy = *this;
    return copy.feed(piece);
}

struct AiStreamedText::Paragraph {
    QString text;
    QTextLayout layout;
    // Offset from the widget's top, the sum of the heights before it. Valid for paragraphs below
    // firstDirty_.
    int top = 0;
    int height = 0;
    // The paragraph as drawn, while it is in or near the view: a repaint
    // (a scroll frame, the next piece) copies it instead of drawing each
    // glyph again, so it costs the same with one line in view as with a
    // full view.
    QPixmap picture;
    // Tells whether this paragraph's index is in pictured_. layoutTo() discards the picture but
    // leaves this set, so drawing it again does not list the index twice.
    bool pictureListed = false;
    // Heights at other widths than the one laid out, as layouts ask when
    // weighing sizes (the narrowest width, the width beside a scroll bar).
    std::array<std::pair<int, int>, 4> heightsAt{};
    // Slot to overwrite next; a fifth width replaces the oldest of the four.
    std::size_t nextHeightAt = 0;
};

namespace {

// Lays a paragraph out at a width; its height, at least one line's.
int layOutStreamedParagraph(QTextLayout& layout, const QString& text, const QFont& font, int width)
{
    layout.clearLayout();
    layout.setText(text);
    layout.setFont(font);
    QTextOption option;
    // Breaks inside a word when it is wider than the line, so a long unbroken string does not run
    // out of the widget.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    // Rounded up to whole pixels so the next paragraph does not overlap: 37.2 becomes 38. The
    // floor of one font line gives an empty paragraph the height of a blank line.
    return std::max(static_cast<int>(std::ceil(y)), static_cast<int>(std::ceil(QFontMetricsF(font).height())));
}

} // namespace

AiStreamedText::AiStreamedText(QWidget* parent) : QWidget(parent)
{
    // There is always at least one paragraph, even for empty text; append() and truncate() rely on
    // back() being valid.
    paragraphs_.push_back(std::make_unique<Paragraph>());
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

AiStreamedText::~AiStreamedText() = default;

// Marks the paragraphs from index on for a new layout. firstDirty_ only moves down here, so an
// earlier pending change is not lost, and the heights cached for other widths go with it.
void AiStreamedText::markDirty(std::size_t index)
{
    firstDirty_ = std::min(firstDirty_, index);
    for (std::size_t i = index; i < paragraphs_.size(); ++i)
        paragraphs_[i]->heightsAt = {};
}

void AiStreamedText::append(QStringView text)
{
    if (text.isEmpty())
        return;
    markDirty(paragraphs_.size() - 1);
    qsizetype from = 0;
    // The bound includes text.size() so that a trailing line feed gets one more pass, which ends
    // at the missing line feed and leaves an empty last paragraph. "ab\n" thus becomes "ab" and
    // "", and the next piece continues the empty one.
    while (from <= text.size()) {
        const qsizetype lineEnd = text.indexOf(u'\n', from);
        const qsizetype end = lineEnd < 0 ? text.size() : lineEnd;
        paragraphs_.back()->text += text.mid(from, end - from);
        if (lineEnd < 0)
            break;
        paragraphs_.push_back(std::make_unique<Paragraph>());
        from = lineEnd + 1;
    }
    // Counts line feeds too, though no paragraph stores them, so length_ equals text().size().
    length_ += text.size();
    updateGeometry();
    update();
}

// The line feed before a paragraph goes with it, hence the extra 1. For "ab\ncd" (length 5),
// truncate(2) removes "cd" and its line feed and leaves "ab"; truncate(3) keeps both paragraphs
// and chops "cd" to empty, since the line feed is the third character.
void AiStreamedText::truncate(qsizetype length)
{
    length = std::max<qsizetype>(0, length);
    if (length >= length_)
        return;
    // Drop whole paragraphs from the end, then shorten the last one.
    while (paragraphs_.size() > 1 && length_ - paragraphs_.back()->text.size() - 1 >= length) {
        length_ -= paragraphs_.back()->text.size() + 1;
        paragraphs_.pop_back();
    }
    Paragraph& last = *paragraphs_.back();
    last.text.chop(length_ - length);
    length_ = length;
    // The height must be computed again even if nothing was chopped from the last paragraph,
    // because paragraphs after it may be gone.
    markDirty(paragraphs_.size() - 1);
    updateGeometry();
    update();
}

QString AiStreamedText::text() const
{
    QString all;
    all.reserve(length_);
    for (std::size_t i = 0; i < paragraphs_.size(); ++i) {
        if (i > 0)
            all += u'\n';
        all += paragraphs_[i]->text;
    }
    return all;
}

void AiStreamedText::setTextColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    // Pictures have the pen colour baked in, so they must be drawn again; the layouts stay valid.
    dropPictures();
    update();
}

void AiStreamedText::dropPictures()
{
    for (const std::size_t index : pictured_) {
        // truncate() does not clean pictured_, so an index may point past the end.
        if (index < paragraphs_.size()) {
            paragraphs_[index]->picture = QPixmap();
            paragraphs_[index]->pictureListed = false;
        }
    }
    pictured_.clear();
}

// Brings top, height and totalHeight_ up to date for this width. A new width dirties everything;
// otherwise the work starts at firstDirty_ and takes its top from the paragraph before, which is
// still valid.
void AiStreamedText::layoutTo(int width) const
{
    width = std::max(1, width);
    if (width != laidWidth_) {
        firstDirty_ = 0;
        laidWidth_ = width;
    }
    if (firstDirty_ >= paragraphs_.size())
        return;
    const QFont textFont = font();
    int top = firstDirty_ == 0 ? 0 : paragraphs_[firstDirty_ - 1]->top + paragraphs_[firstDirty_ - 1]->height;
    for (std::size_t i = firstDirty_; i < paragraphs_.size(); ++i) {
        Paragraph& paragraph = *paragraphs_[i];
        ++paragraphsLaidOut_;
        paragraph.top = top;
        paragraph.height = layOutStreamedParagraph(paragraph.layout, paragraph.text, textFont, width);
        paragraph.picture = QPixmap();
        top += paragraph.height;
    }
    totalHeight_ = top;
    firstDirty_ = paragraphs_.size();
}

int AiStreamedText::heightForWidth(int width) const
{
    // Clamped to 1 or more, so a lookup cannot match the unused slots of heightsAt, whose width is
    // 0.
    width = std::max(1, width);
    // Before the first layout the asked width becomes the laid one, so the work is kept instead of
    // thrown away as a measurement.
    if (laidWidth_ < 0 || width == laidWidth_) {
        layoutTo(width);
        return totalHeight_;
    }
    // Another width is measured apart, paragraph by paragraph as they change,
    // so the layout at the shown width is not laid out again in full.
    const QFont textFont = font();
    int total = 0;
    for (const std::unique_ptr<Paragraph>& paragraph : paragraphs_) {
        const auto known = std::ranges::find(paragraph->heightsAt, width, &std::pair<int, int>::first);
        if (known != paragraph->heightsAt.end()) {
            total += known->second;
            continue;
        }
        QTextLayout scratch;
        ++paragraphsLaidOut_;
        const int height = layOutStreamedParagraph(scratch, paragraph->text, textFont, width);
        paragraph->heightsAt[paragraph->nextHeightAt] = {width, height};
        paragraph->nextHeightAt = (paragraph->nextHeightAt + 1) % paragraph->heightsAt.size();
        total += height;
    }
    return total;
}

QSize AiStreamedText::sizeHint() const
{
    const int width = laidWidth_ > 0 ? laidWidth_ : 200;
    return {width, heightForWidth(width)};
}

QSize AiStreamedText::minimumSizeHint() const
{
    return {0, 0};
}

void AiStreamedText::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int before = totalHeight_;
    layoutTo(width());
    // Another width wraps into another height: the layout asks again.
    if (totalHeight_ != before)
        updateGeometry();
}

void AiStreamedText::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        // The pictures hold the old font or, when no text colour was set, the old palette colour.
        dropPictures();
        update();
    }
    if (event->type() == QEvent::FontChange) {
        // An invalid width makes the next layout start from the top, and markDirty(0) discards the
        // heights measured with the old font.
        laidWidth_ = -1;
        markDirty(0);
        updateGeometry();
    }
}

AiFittedScrollArea::AiFittedScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The content is sized by its height at the viewport's width. Its minimum
    // height is what its wrapped labels need at their narrowest: held to it,
    // the content would be taller than its text, leaving blank below the end
    // and scrolling what is above out of view.
    QSizePolicy contentPolicy = content->sizePolicy();
    contentPolicy.setVerticalPolicy(QSizePolicy::Ignored);
    content->setSizePolicy(contentPolicy);
    setWidget(content);
    viewport()->setAutoFillBackground(false);
    // Must follow setWidget(), which turns the content's background filling on.
    content->setAutoFillBackground(false);
    content->installEventFilter(this);
}

int AiFittedScrollArea::heightForWidth(int width) const
{
    const QWidget* content = widget();
    if (!content)
        return 0;
    // The content is asked at the width it is given: beside the scroll bar
    // while that shows. Asked at another width too, a streamed answer would
    // be laid out again in full for each piece.
    const int chrome = verticalScrollBar()->isVisible() ? this->width() - viewport()->width() : 2 * frameWidth();
    const int inner = std::max(1, width - chrome);
    const int needed = content->hasHeightForWidth() ? content->heightForWidth(inner) : content->sizeHint().height();
    // Content 300 high with no frame and a maximum of 240 gives 240, and the rest is scrolled.
    return std::min(needed + 2 * frameWidth(), maximumHeight());
}

QSize AiFittedScrollArea::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : QScrollArea::sizeHint().width();
    return {QScrollArea::sizeHint().width(), heightForWidth(width)};
}

QSize AiFittedScrollArea::minimumSizeHint() const
{
    return {0, 0};
}

bool AiFittedScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // The content's text changed its height: so does the area's.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

void AiStreamedText::paintEvent(QPaintEvent* event)
{
    layoutTo(width());
    QPainter painter(this);
    const QColor pen = color_.isValid() ? color_ : palette().color(QPalette::WindowText);
    const qreal ratio = devicePixelRatioF();
    const QRect exposed = event->rect();
    // The first paragraph that reaches into the exposed area.
    const auto first = std::partition_point(paragraphs_.begin(), paragraphs_.end(), [&](const auto& paragraph) {
        return paragraph->top + paragraph->height <= exposed.top();
    });
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to compare with the row
    // after it.
    for (auto it = first; it != paragraphs_.end() && (*it)->top < exposed.bottom() + 1; ++it) {
        Paragraph& paragraph = **it;
        if (paragraph.text.isEmpty())
            continue;
        if (paragraph.picture.isNull() || paragraph.picture.devicePixelRatio() != ratio) {
            const QSize size(std::max(1, width()), std::max(1, paragraph.height));
            // Sized in device pixels for a sharp result: 300 by 20 at ratio 2 gives 600 by 40. A
            // changed ratio, as on another screen, has the picture drawn again.
            paragraph.picture = QPixmap(size * ratio);
            paragraph.picture.setDevicePixelRatio(ratio);
            paragraph.picture.fill(Qt::transparent);
            QPainter picture(&paragraph.picture);
            picture.setPen(pen);
            paragraph.layout.draw(&picture, QPointF(0, 0));
            if (!paragraph.pictureListed) {
                paragraph.pictureListed = true;
                pictured_.push_back(static_cast<std::size_t>(it - paragraphs_.begin()));
            }
        }
        painter.drawPixmap(QPoint(0, paragraph.top), paragraph.picture);
    }
    // Only the pictures in and near the view are kept.
    const QRect seen = visibleRegion().boundingRect();
    // Keeps one view height on either side: rows 1000 to 1399 in view keep pictures between 600
    // and 1799.
    const int keepTop = seen.top() - seen.height();
    const int keepBottom = seen.bottom() + seen.height();
    std::erase_if(pictured_, [&](std::size_t index) {
        if (index >= paragraphs_.size())
            return true;
        Paragraph& paragraph = *paragraphs_[index];
        if (!paragraph.picture.isNull() && paragraph.top + paragraph.height >= keepTop && paragraph.top <= keepBottom)
            return false;
        paragraph.picture = QPixmap();
        paragraph.pictureListed = false;
        return true;
    });
}

AiAnswerFeed::AiAnswerFeed() : trimmer_(std::make_unique<AiAnswerTrimmer>()) {}

AiAnswerFeed::~AiAnswerFeed() = default;

// Takes the provisional tail off, commits what has settled and shows a new tail. With 10 committed
// and 3 provisional characters, a piece that commits 5 cuts the view to 10, extends it to 15 and
// puts the new preview after that.
void AiAnswerFeed::append(QStringView piece, AiStreamedText& view)
{
    if (!piece.isEmpty())
        splitter_.append(piece);
    const QStringView settled = QStringView(splitter_.settledAnswer()).mid(settledFed_);
    // Counts characters handed to the trimmer, while shownSettled_ counts those it gave back. The
    // two differ as soon as white space is dropped or held.
    settledFed_ = splitter_.settledAnswer().size();
    const QString committed = trimmer_->feed(settled);
    view.truncate(shownSettled_);
    view.append(committed);
    shownSettled_ += committed.size();
    view.append(trimmer_->preview(splitter_.pendingAnswer()));
}

// Splitter, trimmer, both counters and the view restart together; an old count left behind would
// skip new text or cut the view at the wrong place.
void AiAnswerFeed::reset(AiStreamedText& view)
{
    splitter_ = StreamingThinkingSplitter();
    *trimmer_ = AiAnswerTrimmer();
    settledFed_ = 0;
    shownSettled_ = 0;
    view.clear();
}

} // namespace mofan
