/*
 * Lays out and paints styled text as a stack of paragraphs, each with its own QTextLayout, so that
 * an edit need not reshape the others. Setters and editText store input and mark it dirty; layout
 * then has rebuildContent cut the text anew. That tries the recorded edit span first, then a
 * comparison with the text shown before, then a full rebuild that reuses paragraphs by text. The
 * queries read the placed paragraphs and the flat list of line boxes, so they answer for the last
 * layout. toLayout and fromLayout convert between document offsets and shown positions, which
 * include the composition.
 */
#include "platform/editor/view/rich_text_layout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextLine>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace mofan {

// A paragraph's text, its formats (from its start) and its layout at the
// width it was last laid out for; the tops and heights of its lines' boxes.
struct RichTextLayout::Paragraph {
    QString text;
    QList<QTextLayout::FormatRange> formats;
    QTextLayout layout;
    QFont font;
    // -1 means never laid out; it differs from every real width, so layout shapes a new paragraph
    // on first use.
    qreal width = -1;
    // Each point packs one line box and is no location: x is the box's top, counted from the
    // paragraph's top, and y is its height. lineBoxes_ uses the same packing with tops counted
    // from the start of the whole text.
    QList<QPointF> boxes;
    qreal height = 0;
};

RichTextLayout::RichTextLayout() = default;

RichTextLayout::~RichTextLayout() = default;

// Leaves paragraphsStale_ alone, so the next rebuild may keep paragraphs that did not change. A
// span recorded by editText is dropped, because it described a step between two other texts. The
// composition offset is clamped, since the new text may be shorter.
void RichTextLayout::setText(StyledText text)
{
    text_ = std::move(text);
    compositionOffset_ = std::clamp(compositionOffset_, 0, static_cast<int>(text_.text.size()));
    contentDirty_ = true;
    edit_.reset();
}

void RichTextLayout::setBaseFont(const QFont& font)
{
    if (font == baseFont_)
        return;
    baseFont_ = font;
    contentDirty_ = true;
    invalidateParagraphs();
}

void RichTextLayout::setDirection(Qt::LayoutDirection direction)
{
    if (direction == direction_)
        return;
    direction_ = direction;
    contentDirty_ = true;
    invalidateParagraphs();
}

void RichTextLayout::setAlignment(std::optional<Qt::Alignment> alignment)
{
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    contentDirty_ = true;
    invalidateParagraphs();
}

void RichTextLayout::setLineHeight(qreal factor)
{
    if (qFuzzyCompare(factor, lineHeight_))
        return;
    lineHeight_ = factor;
    contentDirty_ = true;
    invalidateParagraphs();
}

// The cuts move although text and formats stay the same, so a comparison would find no change;
// only invalidating the paragraphs makes them be cut again.
void RichTextLayout::setBreakAtLineFeeds(bool on)
{
    if (on == breakAtLineFeeds_)
        return;
    breakAtLineFeeds_ = on;
    contentDirty_ = true;
    invalidateParagraphs();
}

void RichTextLayout::setComposition(int offset, const QString& text, int cursor)
{
    // Both values are clamped: the offset to the document text, the cursor to the composition
    // text, so that later sums stay within the shown text.
    compositionOffset_ = std::clamp(offset, 0, static_cast<int>(text_.text.size()));
    compositionText_ = text;
    compositionCursor_ = std::clamp(cursor, 0, static_cast<int>(text.size()));
    contentDirty_ = true;
}

void RichTextLayout::clearComposition()
{
    if (compositionText_.isEmpty())
        return;
    compositionText_.clear();
    compositionCursor_ = 0;
    contentDirty_ = true;
}

// An offset equal to the composition's stays in front of it. With 3 units composed at offset 5,
// offset 5 stays 5 and offset 6 becomes 9.
int RichTextLayout::toLayout(int offset) const
{
    return offset > compositionOffset_ ? offset + static_cast<int>(compositionText_.size()) : offset;
}

// The reverse of toLayout, except that every position inside the composition falls back to its
// offset, as the document has no place for it. With 3 units composed at 5, positions 5 to 8 give 5
// and position 9 gives 6.
int RichTextLayout::fromLayout(int position) const
{
    const int length = static_cast<int>(compositionText_.size());
    if (position <= compositionOffset_)
        return position;
    if (position <= compositionOffset_ + length)
        return compositionOffset_;
    return position - length;
}

// One paragraph of the shown text: where it lies, its formats from its
// start and its font.
struct RichTextLayout::ParagraphCut {
    int start = 0;
    int length = 0;
    QList<QTextLayout::FormatRange> formats;
    QFont font;
};

namespace {

// Ranges one after the other, none overlapping the one before.
bool rangesInOrder(const QList<QTextLayout::FormatRange>& ranges)
{
    // Gaps, touching ranges and empty ranges all pass. The binary searches in editText and the
    // comparisons from both ends in rebuildChanged depend on this order.
    int end = 0;
    for (const QTextLayout::FormatRange& range : ranges) {
        if (range.start < end || range.length < 0)
            return false;
        end = range.start + range.length;
    }
    return true;
}

} // namespace

// The paragraphs of shown[from, to): `from` starts one, `to` is a separator
// or the end.
std::vector<RichTextLayout::ParagraphCut> RichTextLayout::cutParagraphs(const QString& shown,
                                                                        const QList<QTextLayout::FormatRange>& formats,
                                                                        int from, int to) const
{
    std::vector<ParagraphCut> cuts;
    const QFont& baseFont = baseFont_;
    const QChar* units = shown.constData();
    const bool lineFeeds = breakAtLineFeeds_;
    // The line separator character breaks in both modes; a line feed does so only when
    // breakAtLineFeeds_ is set.
    const auto isBreak = [lineFeeds](QChar unit) {
        return unit == QChar::LineSeparator || (lineFeeds && unit == u'\n');
    };
    int start = from;
    while (true) {
        const int end = static_cast<int>(std::find_if(units + start, units + to, isBreak) - units);
        // The break itself belongs to no paragraph. With line feeds on, "ab\ncd" gives the cuts
        // (0, 2) and (3, 2), and "ab\n" gives (0, 2) and an empty (3, 0). At least one cut is
        // made, even for an empty span.
        cuts.push_back(ParagraphCut{start, end - start, {}, baseFont});
        if (end >= to)
            break;
        start = end + 1;
    }
    // Each range goes to the paragraphs it covers, from their starts. An
    // empty line takes the font of the line break before it, as it would in
    // one layout, so that blank lines of code are as high as the others.
    for (const QTextLayout::FormatRange& range : formats) {
        const int rangeEnd = range.start + range.length;
        // A range ending exactly at `from` is let through, because it may cover the break at from
        // - 1, whose font an empty first paragraph takes.
        if (rangeEnd < from || range.start > to)
            continue;
        // The break before the first cut lies outside the span, so the loop below, which hands a
        // font from one cut to the next, cannot reach it.
        if (from > 0 && cuts.front().length == 0 && range.start <= from - 1 && rangeEnd > from - 1)
            cuts.front().font = range.format.font().resolve(baseFont);
        // Finds the last paragraph starting at or before the range. A range that begins before
        // `from` starts with the first cut.
        auto it = std::upper_bound(cuts.begin(), cuts.end(), range.start,
                                   [](int position, const ParagraphCut& p) { return position < p.start; });
        if (it != cuts.begin())
            --it;
        for (; it != cuts.end() && it->start < rangeEnd; ++it) {
            // Clips the range to the paragraph and counts from its start. In "ab\ncd" a range over
            // [1, 5) becomes (1, length 1) in the first paragraph and (0, length 2) in the second.
            const int first = std::max(range.start, it->start);
            const int last = std::min(rangeEnd, it->start + it->length);
            if (last > first)
                it->formats.push_back({first - it->start, last - first, range.format});
            // The position of the break after this paragraph. If the range covers it and the next
            // paragraph is empty, that one takes the range's font, with whatever the format leaves
            // unset coming from the base font.
            const int after = it->start + it->length;
            const auto next = std::next(it);
            if (next != cuts.end() && next->length == 0 && after >= range.start && after < rangeEnd)
                next->font = range.format.font().resolve(baseFont);
        }
    }
    return cuts;
}

// Replaces the text by `text`, of which only [from, to) is new, and splices `formats`, given in
// new positions, into the stored ranges. The caller promises that the text outside the span is as
// before. Returns false, with nothing changed, when the span or the ranges do not fit.
bool RichTextLayout::editText(QString text, int from, int to, QList<QTextLayout::FormatRange> formats)
{
    QList<QTextLayout::FormatRange>& ranges = text_.formats;
    const int grown = static_cast<int>(text.size() - text_.text.size());
    // Where the replaced span ended in the old text. Going from "abcd" to "abXYd" with from 2 and
    // to 4, the text grew by 1 and the old span was [2, 3).
    const int oldEnd = to - grown;
    if (from < 0 || from > to || to > text.size() || oldEnd < from || oldEnd > text_.text.size() ||
        !rangesInOrder(formats) || !rangesInOrder(ranges))
        return false;
    // The ranges are known to be in order here, so checking the first and the last is enough to
    // keep them all inside the span.
    if (!formats.isEmpty() && (formats.front().start < from || formats.back().start + formats.back().length > to))
        return false;
    // Nothing else holds the ranges while the rebuild need not compare them,
    // so they change in place without a copy.
    const bool inPlace = compositionText_.isEmpty() && !contentDirty_ && !paragraphsStale_ && !paragraphs_.empty();
    // recut works from the span and does not read the old formats; rebuildContent stores the new
    // ones afterwards.
    if (inPlace)
        shownFormats_ = {};

    // The ranges reaching into the old span: [first, last).
    const auto endOf = [](const QTextLayout::FormatRange& range) { return range.start + range.length; };
    qsizetype first = std::partition_point(ranges.cbegin(), ranges.cend(),
                                           [&](const QTextLayout::FormatRange& range) { return endOf(range) <= from; }) -
                      ranges.cbegin();
    qsizetype last = std::partition_point(ranges.cbegin(), ranges.cend(),
                                          [&](const QTextLayout::FormatRange& range) { return range.start < oldEnd; }) -
                     ranges.cbegin();
    // An empty range exactly at an insertion point would put `last` before `first`: it ends at
    // `from`, so `first` skips it, but it does not start before oldEnd.
    last = std::max(last, first);
    QList<QTextLayout::FormatRange> middle;
    middle.reserve(formats.size() + 3);
    // Joins a range to the one before it when they touch and look alike, so that typing inside a
    // bold word does not split it into ever more ranges.
    const auto add = [&middle](QTextLayout::FormatRange range) {
        QTextLayout::FormatRange* back = middle.isEmpty() ? nullptr : &middle.back();
        if (back && back->start + back->length == range.start && back->format == range.format)
            back->length += range.length;
        else
            middle.push_back(std::move(range));
    };
    // A range reaching over `from` leaves its front part. One that ends exactly at `from` is
    // pulled in whole so that new text can join it: bold on [0, 5) and a bold character inserted
    // at 5 give one range [0, 6).
    if (first < ranges.size() && ranges[first].start < from)
        middle.push_back({ranges[first].start, from - ranges[first].start, ranges[first].format});
    else if (first > 0 && endOf(ranges[first - 1]) == from)
        middle.push_back(ranges[--first]);
    for (QTextLayout::FormatRange& range : formats)
        add(std::move(range));
    // The part beyond the old span, in new positions. One range may supply both the front and this
    // tail: inserting a bold character at 5 into bold [0, 10) gives [0, 5), [5, 6) and [6, 11),
    // which `add` joins into [0, 11).
    if (last > first && ranges[last - 1].start < oldEnd && endOf(ranges[last - 1]) > oldEnd) {
        const QTextLayout::FormatRange& straddling = ranges[last - 1];
        add({oldEnd + grown, endOf(straddling) - oldEnd, straddling.format});
    } else if (last < ranges.size() && ranges[last].start == oldEnd) {
        // A range starting right behind the span is taken in as well, so that it too can join;
        // advancing `last` marks it as replaced.
        const QTextLayout::FormatRange& touching = ranges[last++];
        add({touching.start + grown, touching.length, touching.format});
    }
    // Ranges further on only move. Those taken into `middle` are in new positions already and must
    // not be moved twice.
    for (qsizetype i = last; i < ranges.size(); ++i)
        ranges[i].start += grown;
    const qsizetype removed = last - first;
    const qsizetype added = middle.size();
    // Overwrites the slots both lists share and only then removes or inserts the difference.
    // Typing within one run leaves the count as it was, so the rest of the list need not shift.
    for (qsizetype k = 0; k < std::min(removed, added); ++k)
        ranges[first + k] = std::move(middle[k]);
    if (added < removed)
        ranges.remove(first + added, removed - added);
    for (qsizetype k = removed; k < added; ++k)
        ranges.insert(first + k, std::move(middle[k]));

    text_.text = std::move(text);
    compositionOffset_ = std::clamp(compositionOffset_, 0, static_cast<int>(text_.text.size()));
    contentDirty_ = true;
    // One span cannot describe two changes, so a further edit before the next layout clears it. It
    // is recorded only when the paragraphs still match the text before this edit.
    edit_.reset();
    if (inPlace)
        edit_ = std::pair(from, to);
    return true;
}

void RichTextLayout::invalidateParagraphs()
{
    // Font, direction, alignment and line height shape every line: the next
    // layout makes every paragraph anew.
    paragraphsStale_ = true;
}

// Brings paragraphs_ in line with the text, the formats and the composition, by the cheapest way
// that applies. Tops and line numbers of newly cut paragraphs are left at 0 for layout to fill in.
void RichTextLayout::rebuildContent()
{
    QString shown = text_.text;
    QList<QTextLayout::FormatRange> formats;
    const int inserted = static_cast<int>(compositionText_.size());
    if (inserted == 0) {
        formats = text_.formats;
    } else {
        shown.insert(compositionOffset_, compositionText_);
        QTextCharFormat compositionFormat;
        for (const auto& range : text_.formats) {
            const int end = range.start + range.length;
            // A range around the composition is split. With 2 units composed at 5, a range over
            // [3, 8) becomes [3, 5) and [7, 10).
            if (range.start < compositionOffset_ && end > compositionOffset_) {
                formats.push_back({range.start, compositionOffset_ - range.start, range.format});
                formats.push_back({compositionOffset_ + inserted, end - compositionOffset_, range.format});
            } else if (range.start >= compositionOffset_) {
                formats.push_back({range.start + inserted, range.length, range.format});
            } else {
                formats.push_back(range);
            }
            // The composition takes the look of the text it is typed into.
            if (range.start < compositionOffset_ && end >= compositionOffset_)
                compositionFormat = range.format;
        }
        compositionFormat.setFontUnderline(true);
        compositionFormat.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        // Added last even when other ranges lie behind it. The list is then out of order,
        // rebuildChanged declines it, and unchanged paragraphs are found by their text instead.
        formats.push_back({compositionOffset_, inserted, compositionFormat});
    }

    change_.reset();
    // Takes the span out, so that it serves one rebuild only and cannot be applied to a later
    // text.
    const auto edit = std::exchange(edit_, std::nullopt);
    if (edit && !paragraphsStale_ && inserted == 0 && recut(shown, formats, edit->first, edit->second)) {
        shownText_ = std::move(shown);
        shownFormats_ = std::move(formats);
        contentDirty_ = false;
        return;
    }
    // Without a usable span, the changed part is found by comparing old and new.
    if (!paragraphsStale_ && rebuildChanged(shown, formats)) {
        shownText_ = std::move(shown);
        shownFormats_ = std::move(formats);
        contentDirty_ = false;
        return;
    }

    // The paragraphs before, by text, so that unchanged ones keep their layout.
    QMultiHash<QString, std::shared_ptr<Paragraph>> previous;
    // Stale paragraphs were shaped with old settings, so the table stays empty and each paragraph
    // is made anew.
    if (!paragraphsStale_) {
        for (PlacedParagraph& placed : paragraphs_)
            previous.insert(placed.layout->text, std::move(placed.layout));
    }
    paragraphs_.clear();
    paragraphsStale_ = false;

    std::vector<ParagraphCut> cuts = cutParagraphs(shown, formats, 0, static_cast<int>(shown.size()));
    std::vector<PlacedParagraph> placed;
    placed.reserve(cuts.size());
    for (ParagraphCut& cut : cuts) {
        const QString text = shown.mid(cut.start, cut.length);
        std::shared_ptr<Paragraph> reused;
        // A few candidates at most: many equal lines must not cost each other.
        int candidates = 0;
        for (auto it = previous.constFind(text); it != previous.constEnd() && it.key() == text && candidates < 8;
             ++it, ++candidates) {
            // The text alone is not enough, as formats and font shape the lines too. The entry
            // stays in the table, so equal lines may share one Paragraph; it must therefore hold
            // nothing that depends on its place, which belongs in PlacedParagraph.
            if (it.value()->formats == cut.formats && it.value()->font == cut.font) {
                reused = it.value();
                break;
            }
        }
        // Read before the cut is moved into makeParagraph.
        const int start = cut.start;
        const int length = cut.length;
        if (!reused)
            reused = makeParagraph(std::move(cut), shown);
        placed.push_back(PlacedParagraph{start, length, std::move(reused), 0, 0});
    }
    paragraphs_ = std::move(placed);
    shownText_ = std::move(shown);
    shownFormats_ = std::move(formats);
    contentDirty_ = false;
    // Marks that no width is laid out yet. Reused paragraphs remember their own width and need not
    // be shaped again.
    width_ = -1;
}

std::shared_ptr<RichTextLayout::Paragraph> RichTextLayout::makeParagraph(ParagraphCut cut, const QString& shown) const
{
    QTextOption option;
    option.setTextDirection(direction_);
    // Breaks between words where possible, and inside a word that is wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Makes naturalTextWidth, which lineRect returns, count spaces at the end of a line.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    // A given left or right means that physical side, whatever the text direction; centring needs
    // no such mark.
    if (alignment_)
        option.setAlignment(*alignment_ == Qt::AlignHCenter ? Qt::AlignHCenter : (*alignment_ | Qt::AlignAbsolute));
    else // QTextLayout does not mirror alignment itself: the start side is ours to pick.
        option.setAlignment(direction_ == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);

    auto paragraph = std::make_shared<Paragraph>();
    paragraph->text = shown.mid(cut.start, cut.length);
    paragraph->formats = std::move(cut.formats);
    paragraph->layout.setText(paragraph->text);
    paragraph->font = cut.font;
    paragraph->layout.setFont(paragraph->font);
    paragraph->layout.setTextOption(option);
    paragraph->layout.setFormats(paragraph->formats);
    // QTextLayout otherwise drops most of its shaping data at endLayout and has to work it out
    // again for drawing.
    paragraph->layout.setCacheEnabled(true);
    return paragraph;
}

// Finds the changed part by comparing text and formats from both ends and hands it to recut. For
// "one\ntwo\nthree" turning into "one\ntwX\nthree", 6 units agree in front and 6 behind, so recut
// gets 6 and 7 and only the middle paragraph is cut again.
bool RichTextLayout::rebuildChanged(const QString& shown, const QList<QTextLayout::FormatRange>& formats)
{
    // Comparing ranges pairwise from the ends says something about positions only when both lists
    // are in order.
    if (paragraphs_.empty() || !rangesInOrder(formats) || !rangesInOrder(shownFormats_))
        return false;
    const QString& old = shownText_;
    const QList<QTextLayout::FormatRange>& oldFormats = shownFormats_;
    const int oldSize = static_cast<int>(old.size());
    const int newSize = static_cast<int>(shown.size());
    const int delta = newSize - oldSize;

    // Text alike from the start and from the end, compared a block at a time
    // first.
    const int shorter = std::min(oldSize, newSize);
    // Counted in UTF-16 units of two bytes each, hence the doubled size given to memcmp.
    constexpr int kBlock = 64;
    const ushort* before = old.utf16();
    const ushort* after = shown.utf16();
    int textPrefix = 0;
    while (textPrefix + kBlock <= shorter && std::memcmp(before + textPrefix, after + textPrefix, kBlock * 2) == 0)
        textPrefix += kBlock;
    while (textPrefix < shorter && before[textPrefix] == after[textPrefix])
        ++textPrefix;
    int textSuffix = 0;
    // The suffix may use only what the prefix left over. From "aa" to "aaa" the prefix takes both
    // old units; without the limit they would be counted again from the end.
    while (textSuffix + kBlock <= shorter - textPrefix &&
           std::memcmp(before + oldSize - textSuffix - kBlock, after + newSize - textSuffix - kBlock, kBlock * 2) == 0)
        textSuffix += kBlock;
    while (textSuffix < shorter - textPrefix && before[oldSize - 1 - textSuffix] == after[newSize - 1 - textSuffix])
        ++textSuffix;
    // Formats alike from the start: ranges in order cover what lies before the
    // first that differs alike.
    const qsizetype oldCount = oldFormats.size();
    const qsizetype newCount = formats.size();
    const qsizetype fewer = std::min(oldCount, newCount);
    qsizetype front = 0;
    while (front < fewer && oldFormats[front] == formats[front])
        ++front;
    // Stays at the maximum when both lists are equal, so that the text alone sets the limit.
    int formatsBefore = std::numeric_limits<int>::max();
    if (front < oldCount)
        formatsBefore = oldFormats[front].start;
    if (front < newCount)
        formatsBefore = std::min(formatsBefore, formats[front].start);
    // And from the end, moved by what the text grew.
    qsizetype back = 0;
    while (back < fewer) {
        const QTextLayout::FormatRange& a = oldFormats[oldCount - 1 - back];
        const QTextLayout::FormatRange& b = formats[newCount - 1 - back];
        // Only the start is compared with delta added; the length and the look must agree as they
        // are.
        if (a.start + delta != b.start || a.length != b.length || a.format != b.format)
            break;
        ++back;
    }
    int formatsAfter = std::numeric_limits<int>::min();
    if (back < oldCount) {
        const QTextLayout::FormatRange& a = oldFormats[oldCount - 1 - back];
        // The end of an old range, moved into new positions so that it can be compared with those
        // of `formats`.
        formatsAfter = a.start + a.length + delta;
    }
    if (back < newCount) {
        const QTextLayout::FormatRange& b = formats[newCount - 1 - back];
        formatsAfter = std::max(formatsAfter, b.start + b.length);
    }
    // New positions before `alikeBefore` and from `alikeAfter` on show what the
    // old ones did (those from `alikeAfter - delta` on).
    return recut(shown, formats, std::min(textPrefix, formatsBefore), std::max(newSize - textSuffix, formatsAfter));
}

// Replaces only the paragraphs touching the new positions [alikeBefore, alikeAfter) and records in
// change_ what layout has to redo. What lies before and behind must show the same as before.
// Returns false, with paragraphs_ untouched, when it cannot.
bool RichTextLayout::recut(const QString& shown, const QList<QTextLayout::FormatRange>& formats, int alikeBefore,
                           int alikeAfter)
{
    if (paragraphs_.empty())
        return false;
    const int oldSize = static_cast<int>(shownText_.size());
    const int newSize = static_cast<int>(shown.size());
    const int delta = newSize - oldSize;
    if (alikeBefore >= oldSize && alikeBefore >= newSize) {
        // With all zeros, layout shapes nothing, moves everything by 0 and reports an empty band.
        change_ = ParagraphChange{0, 0, 0, 0, 0, 0}; // nothing changed
        return true;
    }

    // Paragraphs kept at the start: their text and the separator after it
    // lie before the change.
    const int count = static_cast<int>(paragraphs_.size());
    // The comparison is strict because the separator itself must be unchanged. In "ab\ncd", typing
    // at 2 puts new text in front of the separator, so the first paragraph is not kept although
    // its old text is.
    int keptFront = 0;
    while (keptFront < count &&
           paragraphs_[keptFront].start + paragraphs_[keptFront].length < alikeBefore)
        ++keptFront;
    // Paragraphs kept at the end: the separator before them lies after it.
    int keptBack = count;
    // keptBack stays above keptFront, so at least one paragraph is cut again. The separator in
    // front must be unchanged too: were it deleted, the paragraph would merge with the one before.
    while (keptBack - 1 > keptFront && keptBack - 1 > 0 &&
           paragraphs_[keptBack - 1].start - 1 + delta >= alikeAfter)
        --keptBack;
    // The span to cut runs from just after the last kept separator to the separator before the
    // first paragraph kept behind it, or to the end of the text.
    const int from = keptFront > 0 ? paragraphs_[keptFront - 1].start + paragraphs_[keptFront - 1].length + 1 : 0;
    const int to = keptBack < count ? paragraphs_[keptBack].start + delta - 1 : newSize;
    if (from > to)
        return false;

    std::vector<ParagraphCut> cuts = cutParagraphs(shown, formats, from, to);
    const int lineTotal = static_cast<int>(lineBoxes_.size());
    const bool keptAfter = keptBack < count;
    // Old tops and line numbers must be read before paragraphs_ is moved from. keptFront is a
    // valid index: the last paragraph ends at oldSize, and alikeBefore is no larger than that, so
    // it is never kept at the front.
    change_ = ParagraphChange{static_cast<size_t>(keptFront),
                              cuts.size(),
                              paragraphs_[keptFront].top,
                              paragraphs_[keptFront].firstLine,
                              keptAfter ? paragraphs_[keptBack].top : height_,
                              keptAfter ? paragraphs_[keptBack].firstLine : lineTotal};
    std::vector<PlacedParagraph> placed;
    placed.reserve(static_cast<size_t>(keptFront) + cuts.size() + static_cast<size_t>(count - keptBack));
    for (int i = 0; i < keptFront; ++i)
        placed.push_back(std::move(paragraphs_[i]));
    for (ParagraphCut& cut : cuts) {
        const int start = cut.start;
        const int length = cut.length;
        placed.push_back(PlacedParagraph{start, length, makeParagraph(std::move(cut), shown), 0, 0});
    }
    for (int i = keptBack; i < count; ++i) {
        placed.push_back(std::move(paragraphs_[i]));
        // Only the start moves here; the top and the first line are corrected in layout, once the
        // heights of the new paragraphs are known.
        placed.back().start += delta;
    }
    paragraphs_ = std::move(placed);
    return true;
}

bool RichTextLayout::needsLayout(qreal width) const
{
    // qFuzzyCompare is of no use next to 0, so 1 is added to both sides; this lets a width of 0
    // compare properly.
    return contentDirty_ || paragraphs_.empty() || !qFuzzyCompare(width + 1, width_ + 1);
}

// Shapes one paragraph and stacks its line boxes from 0, independent of where the paragraph will
// lie.
void RichTextLayout::layOutParagraph(Paragraph& paragraph, qreal width, qreal scale)
{
    paragraph.boxes.clear();
    qreal top = 0;
    paragraph.layout.beginLayout();
    while (true) {
        QTextLine line = paragraph.layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max<qreal>(1, width));
        const qreal lineNatural = line.ascent() + line.descent();
        // The box never gets smaller than the line's own height, and it is rounded up to whole
        // pixels. With ascent 12, descent 4 and scale 1.5 the box is 24, and the text moves down
        // by 4 to sit in its middle.
        const qreal box = std::ceil(std::max(lineNatural, lineNatural * scale));
        line.setPosition(QPointF(0, top + (box - lineNatural) / 2));
        paragraph.boxes.push_back(QPointF(top, box));
        top += box;
    }
    paragraph.layout.endLayout();
    paragraph.height = top;
    paragraph.width = width;
}

// Returns false when nothing had to be done. After a recut at an unchanged width only the new
// paragraphs are shaped; otherwise all are stacked again.
bool RichTextLayout::layout(qreal width)
{
    if (!needsLayout(width))
        return false;
    // Taken before width_ is overwritten below.
    const bool sameWidth = qFuzzyCompare(width + 1, width_ + 1);
    if (contentDirty_ || paragraphs_.empty())
        rebuildContent();
    const std::optional<ParagraphChange> change = std::exchange(change_, std::nullopt);
    width_ = width;
    // Only the partial path below sets a band again; after a full pass it stays empty.
    changedBand_.reset();

    // A line box is its font's natural height scaled so that text of the
    // base size gets lineHeight x its size; the text sits in the middle.
    const QFontMetricsF metrics(baseFont_);
    const qreal natural = metrics.ascent() + metrics.descent();
    // For a base font of 16 px with a natural height of 20 and a factor of 1.5, the scale is 1.2
    // and the box 24, which is 1.5 x 16. A font sized in points reports a pixel size of -1, and
    // the boxes then keep their natural height.
    const qreal scale = natural > 0 ? lineHeight_ * baseFont_.pixelSize() / natural : 1;

    if (change && sameWidth) {
        // Only the paragraphs cut anew are laid out; those after them move.
        QList<QPointF> made;
        qreal y = change->top;
        int lines = change->firstLine;
        const size_t end = change->first + change->count;
        for (size_t i = change->first; i < end; ++i) {
            PlacedParagraph& placed = paragraphs_[i];
            layOutParagraph(*placed.layout, width, scale);
            placed.top = y;
            placed.firstLine = lines;
            for (const QPointF& box : placed.layout->boxes)
                made.push_back(QPointF(y + box.x(), box.y()));
            y += placed.layout->height;
            lines += static_cast<int>(placed.layout->boxes.size());
        }
        // How far the paragraphs behind move: their new top less the old one. If a paragraph grows
        // from one line of 24 to two, they move down by 24 and their line numbers rise by 1.
        const qreal moved = y - change->endTop;
        const int movedLines = lines - change->endLine;
        for (size_t i = end; i < paragraphs_.size(); ++i) {
            paragraphs_[i].top += moved;
            paragraphs_[i].firstLine += movedLines;
        }
        // Put together from the old boxes before the change, the new ones, and the old ones behind
        // it moved along.
        QList<QPointF> boxes;
        boxes.reserve(lineBoxes_.size() + movedLines);
        for (int i = 0; i < change->firstLine; ++i)
            boxes.push_back(lineBoxes_[i]);
        boxes.append(made);
        for (qsizetype i = change->endLine; i < lineBoxes_.size(); ++i)
            boxes.push_back(QPointF(lineBoxes_[i].x() + moved, lineBoxes_[i].y()));
        lineBoxes_ = std::move(boxes);
        const qreal oldHeight = height_;
        height_ += moved;
        // If nothing behind moved, the band ends with the new paragraphs. Otherwise it reaches
        // down to the greater of the old and new heights, so that lines no longer there are
        // covered too.
        changedBand_ = std::pair(change->top, moved == 0 ? y : std::max(oldHeight, height_));
        return true;
    }

    lineBoxes_.clear();
    qreal y = 0;
    int lines = 0;
    for (PlacedParagraph& placed : paragraphs_) {
        Paragraph& paragraph = *placed.layout;
        // Only the width is compared here, so whatever else shapes lines, such as the font or the
        // line height factor, must go through invalidateParagraphs. A Paragraph shared by equal
        // lines is shaped once.
        if (!qFuzzyCompare(paragraph.width + 1, width + 1))
            layOutParagraph(paragraph, width, scale);
        placed.top = y;
        placed.firstLine = lines;
        for (const QPointF& box : paragraph.boxes)
            lineBoxes_.push_back(QPointF(y + box.x(), box.y()));
        y += paragraph.height;
        lines += static_cast<int>(paragraph.boxes.size());
    }
    height_ = y;
    return true;
}

int RichTextLayout::shownLength() const
{
    return static_cast<int>(text_.text.size() + compositionText_.size());
}

// The last paragraph starting at or before the position, so a separator counts with the paragraph
// it ends. With starts 0 and 3, position 2 gives the first.
const RichTextLayout::PlacedParagraph* RichTextLayout::paragraphAt(int position) const
{
    if (paragraphs_.empty())
        return nullptr;
    auto it = std::upper_bound(paragraphs_.begin(), paragraphs_.end(), position,
                               [](int at, const PlacedParagraph& p) { return at < p.start; });
    return it == paragraphs_.begin() ? &paragraphs_.front() : &*std::prev(it);
}

// Searches by first line. This works because QTextLayout gives even an empty paragraph one line,
// so no two paragraphs share a first line.
const RichTextLayout::PlacedParagraph* RichTextLayout::paragraphOfLine(int line) const
{
    if (paragraphs_.empty())
        return nullptr;
    auto it = std::upper_bound(paragraphs_.begin(), paragraphs_.end(), line,
                               [](int at, const PlacedParagraph& p) { return at < p.firstLine; });
    return it == paragraphs_.begin() ? &paragraphs_.front() : &*std::prev(it);
}

int RichTextLayout::lineCount() const
{
    return static_cast<int>(lineBoxes_.size());
}

int RichTextLayout::lineOf(int offset) const
{
    if (lineBoxes_.isEmpty())
        return 0;
    const int position = std::clamp(toLayout(offset), 0, shownLength());
    const PlacedParagraph* placed = paragraphAt(position);
    const QTextLayout& layout = placed->layout->layout;
    const int line = layout.lineForTextPosition(position - placed->start).lineNumber();
    return placed->firstLine + (line < 0 ? layout.lineCount() - 1 : line);
}

QRectF RichTextLayout::lineRect(int line) const
{
    if (line < 0 || line >= lineBoxes_.size())
        return {};
    const PlacedParagraph* placed = paragraphOfLine(line);
    const QTextLine textLine = placed->layout->layout.lineAt(line - placed->firstLine);
    const QPointF box = lineBoxes_[line];
    // At least 1 wide, so that an empty line still has a rectangle.
    return QRectF(textLine.x(), box.x(), std::max<qreal>(textLine.naturalTextWidth(), 1), box.y());
}

int RichTextLayout::offsetOnLine(int line, qreal x) const
{
    if (lineBoxes_.isEmpty())
        return 0;
    line = std::clamp(line, 0, static_cast<int>(lineBoxes_.size()) - 1);
    const PlacedParagraph* placed = paragraphOfLine(line);
    const QTextLayout& layout = placed->layout->layout;
    const int local = line - placed->firstLine;
    const QTextLine textLine = layout.lineAt(local);
    int position = textLine.xToCursor(x, QTextLine::CursorBetweenCharacters);
    // The end of a wrapped line is the start of the next one: stay on this
    // line, before its trailing space.
    const int lineEnd = textLine.textStart() + textLine.textLength();
    // Left out for the paragraph's last line, whose end is a place of its own. The last test keeps
    // a line without text from stepping back before its start.
    if (local + 1 < layout.lineCount() && position >= lineEnd && lineEnd > textLine.textStart())
        position = lineEnd - 1;
    // A caret may not stand inside a character made of several units, so it steps back to the
    // nearest valid place.
    while (position > 0 && !layout.isValidCursorPosition(position))
        --position;
    return fromLayout(placed->start + position);
}

int RichTextLayout::offsetAt(const QPointF& point) const
{
    if (lineBoxes_.isEmpty())
        return 0;
    // The last line whose box starts at or above the point.
    auto it = std::upper_bound(lineBoxes_.begin(), lineBoxes_.end(), point.y(),
                               [](qreal y, const QPointF& box) { return y < box.x() + box.y(); });
    const int line = std::min(static_cast<int>(it - lineBoxes_.begin()), static_cast<int>(lineBoxes_.size()) - 1);
    return offsetOnLine(line, point.x());
}

bool RichTextLayout::isValidCaretOffset(int offset) const
{
    if (offset < 0 || offset > text_.text.size())
        return false;
    if (offset == 0 || offset == text_.text.size())
        return true;
    // Refuses the place between the halves of a surrogate pair: for a text starting with an emoji
    // of two units, offset 1 is invalid and 2 is valid.
    return !(text_.text[offset - 1].isHighSurrogate() && text_.text[offset].isLowSurrogate());
}

QRectF RichTextLayout::caretRect(int offset) const
{
    if (lineBoxes_.isEmpty())
        return {};
    const int position = std::clamp(toLayout(offset), 0, shownLength());
    const int lineNumber = lineOf(offset);
    const PlacedParagraph* placed = paragraphOfLine(lineNumber);
    const QTextLine line = placed->layout->layout.lineAt(lineNumber - placed->firstLine);
    const qreal x = line.cursorToX(position - placed->start);
    // As high as the text, not as the line box; line.y() already contains the shift that centres
    // the text in its box.
    return QRectF(x, placed->top + line.y(), 0, line.ascent() + line.descent());
}

QRectF RichTextLayout::compositionCaretRect() const
{
    if (lineBoxes_.isEmpty())
        return {};
    // Added up directly in shown positions, since toLayout cannot name a place inside the
    // composition.
    const int position = compositionOffset_ + compositionCursor_;
    const PlacedParagraph* placed = paragraphAt(position);
    const QTextLine line = placed->layout->layout.lineForTextPosition(position - placed->start);
    if (!line.isValid())
        return caretRect(compositionOffset_);
    return QRectF(line.cursorToX(position - placed->start), placed->top + line.y(), 0, line.ascent() + line.descent());
}

// Takes the two offsets in either order and gives one rectangle per line touched. `toEnd` makes
// the last line show as selected past its end.
QList<QRectF> RichTextLayout::selectionRects(int start, int end, bool toEnd) const
{
    QList<QRectF> rects;
    if (lineBoxes_.isEmpty())
        return rects;
    const int from = toLayout(std::min(start, end));
    const int to = toLayout(std::max(start, end));
    const bool rightToLeft = direction_ == Qt::RightToLeft;
    const int total = static_cast<int>(lineBoxes_.size());
    for (const PlacedParagraph& placed : paragraphs_) {
        // Paragraphs wholly outside the selection have nothing to show.
        if (placed.start > to || placed.start + placed.length < from)
            continue;
        const QTextLayout& layout = placed.layout->layout;
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            const int lineStart = placed.start + line.textStart();
            const int lineEnd = lineStart + line.textLength();
            const bool lastOfParagraph = i + 1 == layout.lineCount();
            const bool last = placed.firstLine + i + 1 == total;
            // A selection starting at the end of a wrapped line begins on the next one, so this
            // line is skipped. The paragraph's last line stays in, because the selection may go on
            // over the break behind it.
            if (to < lineStart || from > lineEnd || (from == lineEnd && !lastOfParagraph && from != to))
                continue;
            const int a = std::max(from, lineStart);
            const int b = std::min(to, lineEnd);
            qreal x1 = line.cursorToX(a - placed.start);
            qreal x2 = line.cursorToX(b - placed.start);
            // In right-to-left text the later position lies further left.
            if (x1 > x2)
                std::swap(x1, x2);
            // A selection that goes on past the line covers its end too, so an
            // empty line inside a selection shows as selected.
            if (to > lineEnd || (last && toEnd)) {
                constexpr qreal kPastEnd = 6;
                if (rightToLeft)
                    x1 -= kPastEnd;
                else
                    x2 += kPastEnd;
            }
            // Drops lines the selection only touches, including a bare caret.
            if (x2 - x1 < 0.5)
                continue;
            // The rectangle takes the full line box, so the rectangles of neighbouring lines meet
            // without a gap.
            const QPointF box = lineBoxes_[placed.firstLine + i];
            rects.push_back(QRectF(x1, box.x(), x2 - x1, box.y()));
        }
    }
    return rects;
}

void RichTextLayout::draw(QPainter* painter, const QPointF& origin, const QRectF& clip) const
{
    // Without a valid clip everything is drawn. Otherwise the binary search finds where to begin
    // and the loop stops below the clip, so a long text costs only what is seen.
    auto it = paragraphs_.begin();
    if (clip.isValid()) {
        // The paragraphs from the last one starting above the clip.
        it = std::upper_bound(paragraphs_.begin(), paragraphs_.end(), clip.top() - origin.y(),
                              [](qreal y, const PlacedParagraph& p) { return y < p.top; });
        if (it != paragraphs_.begin())
            --it;
    }
    for (; it != paragraphs_.end(); ++it) {
        const Paragraph& paragraph = *it->layout;
        if (clip.isValid()) {
            const qreal top = origin.y() + it->top;
            if (top > clip.bottom())
                break;
            // The paragraph found by the search may itself end above the clip.
            if (top + paragraph.height < clip.top())
                continue;
        }
        paragraph.layout.draw(painter, origin + QPointF(0, it->top), {}, clip);
    }
}

} // namespace mofan
