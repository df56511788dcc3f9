/*
 * Turns the highlighter's tree of class names and text pieces into format ranges over the code. A
 * fixed table maps class names to colours, bold and italic; a builder walks the tree depth first,
 * lays the styles of nested classes over each other and merges neighbouring pieces that look
 * alike. That builder serves two paths: one build of a whole result together with its text, or a
 * build per chunk of lines whose ranges are kept between updates. On the second path update() has
 * to run before formats() has anything to give, since it fills the chunk ranges and starts that
 * formats() turns into offsets of the whole text.
 */
#include "editor/code/code_highlight_theme.h"

#include "kit/theme/palettes/editor_palette.h"
#include "platform/highlight/syntax_highlighter.h"

#include <QHash>

#include <algorithm>

namespace mofan {

namespace {

// The table is built at the first call and kept for the rest of the program, so the palette is
// read once. Entries that give just a colour leave bold and italic false.
const QHash<QString, CodeHighlightStyle>& codeHighlightStyles()
{
    static const QHash<QString, CodeHighlightStyle> styles = [] {
        const EditorPalette& palette = EditorPalette::forBothModes();
        const QColor blue = palette.codeKeyword;
        const QColor green = palette.codeNumber;
        const QColor yellow = palette.codeFunction;
        const QColor lightBlue = palette.codeVariable;
        QHash<QString, CodeHighlightStyle> table;
        table.insert(QStringLiteral("root"), {palette.codeText});
        table.insert(QStringLiteral("subst"), {palette.codeText});
        table.insert(QStringLiteral("keyword"), {blue, true});
        table.insert(QStringLiteral("selector-tag"), {blue});
        table.insert(QStringLiteral("built_in"), {blue});
        table.insert(QStringLiteral("type"), {palette.codeType});
        table.insert(QStringLiteral("string"), {palette.codeString});
        table.insert(QStringLiteral("number"), {green});
        table.insert(QStringLiteral("literal"), {green});
        table.insert(QStringLiteral("symbol"), {green});
        table.insert(QStringLiteral("boolean"), {blue, true});
        table.insert(QStringLiteral("null"), {blue, true});
        table.insert(QStringLiteral("comment"), {palette.codeComment, false, true});
        table.insert(QStringLiteral("function"), {yellow});
        // Classes the grammars give beyond the table above.
        table.insert(QStringLiteral("title.function"), {yellow});
        table.insert(QStringLiteral("title.class"), {palette.codeType});
        table.insert(QStringLiteral("attr"), {lightBlue});
        table.insert(QStringLiteral("variable"), {lightBlue});
        table.insert(QStringLiteral("params"), {palette.codeText});
        table.insert(QStringLiteral("meta"), {palette.codeMeta});
        return table;
    }();
    return styles;
}

QTextCharFormat codeHighlightFormat(const CodeHighlightStyle& style, const QTextCharFormat& under)
{
    // Works on a copy of the format below: the colour is replaced, while bold or italic set by an
    // outer class stays. A keyword nested in a comment comes out in the keyword colour, bold and
    // italic.
    QTextCharFormat format = under;
    format.setForeground(style.color);
    if (style.bold)
        format.setFontWeight(QFont::Bold);
    if (style.italic)
        format.setFontItalic(true);
    return format;
}

// Builds the ranges, keeping one format per chain of classes so that a
// long text makes a handful of formats, not one per token.
class CodeSpanBuilder {
public:
    CodeSpanBuilder(QHash<QString, QTextCharFormat>& formats, const QTextCharFormat& base) : formats_(formats)
    {
        // The empty chain stands for text without a class. A base already in the hash is not
        // replaced, so a hash shared between builds has to be cleared when the base changes, as
        // CodeBlockSpans::update() does.
        if (!formats_.contains(QString()))
            formats_.insert(QString(), base);
    }

    // Goes on from a line break styled before, as in one build of the whole
    // text: that break's range, of the plain look, is open.
    void continuePlainRange()
    {
        // The open range has no length yet. Leading blanks or plain text extend it; if a piece
        // that looks different comes first, closeRange() drops it.
        open_ = true;
        start_ = 0;
        current_ = formats_[QString()];
        currentChain_.clear();
    }

    // A chain is the path of classes from the root: a "subst" inside a "string" has the chain
    // "/string/subst" and so a format of its own. A piece without a class keeps its parent's
    // chain.
    void add(const std::vector<HighlightNode>& nodes, const QString& chain)
    {
        for (const HighlightNode& node : nodes) {
            const QString nodeChain = node.className.isEmpty() ? chain : chain + u'/' + node.className;
            if (node.isGroup()) {
                if (node.className.isEmpty())
                    throw CodeBlockParseError();
                // The result is not needed here. The call stores the group's format, so that the
                // children find it under their parent chain and lay their own style over it.
                formatFor(nodeChain, node.className, chain);
                add(node.children, nodeChain);
                continue;
            }
            append(node.text, nodeChain, formatFor(nodeChain, node.className, chain));
        }
    }

    StyledText take()
    {
        // The last range is still open after the walk and would be missing without this. The text
        // is then moved out, so a builder serves one build.
        closeRange();
        return std::move(text_);
    }

private:
    // The reference returned points into the hash and holds until the next insertion, so add()
    // hands it straight to append(), which inserts nothing there.
    const QTextCharFormat& formatFor(const QString& chain, const QString& className, const QString& parentChain)
    {
        if (const auto found = formats_.constFind(chain); found != formats_.constEnd())
            return found.value();
        // This refers into the hash as well, so the new format is finished before insert() runs,
        // which may move the entries. A class without a style is stored with its parent's look.
        const QTextCharFormat& under = formats_.contains(parentChain) ? formats_[parentChain] : formats_[QString()];
        QTextCharFormat format = under;
        if (const auto style = codeHighlightStyle(className))
            format = codeHighlightFormat(*style, under);
        return formats_.insert(chain, format).value();
    }

    // Pieces of one chain of classes share a format and join one range.
    void append(const QString& piece, const QString& chain, const QTextCharFormat& format)
    {
        if (piece.isEmpty())
            return;
        // Spaces look alike in any colour: they join the range before them,
        // which keeps the ranges, and the layout's work, fewer.
        const bool blank = std::ranges::all_of(piece, [](QChar c) { return c == u' ' || c == u'\t'; });
        // For a keyword "if" followed by the plain pieces " " and "x", the ranges are {0, 3} and
        // {3, 1}. A line break is not blank here, and a blank with no range open starts one.
        if (open_ && blank) {
            text_.text += piece;
            return;
        }
        // Another chain that looks the same ("params" in the text colour)
        // goes on in the same range.
        if (open_ && currentChain_ != chain && format == current_)
            currentChain_ = chain;
        if (!open_ || currentChain_ != chain) {
            closeRange();
            open_ = true;
            start_ = static_cast<int>(text_.text.size());
            current_ = format;
            currentChain_ = chain;
        }
        text_.text += piece;
    }

    void closeRange()
    {
        if (!open_)
            return;
        const int end = static_cast<int>(text_.text.size());
        if (end > start_)
            text_.formats.append(QTextLayout::FormatRange{start_, end - start_, current_});
        open_ = false;
    }

    QHash<QString, QTextCharFormat>& formats_;
    StyledText text_;
    bool open_ = false;
    int start_ = 0;
    QTextCharFormat current_;
    QString currentChain_;
};

} // namespace

std::optional<CodeHighlightStyle> codeHighlightStyle(const QString& className)
{
    const auto& styles = codeHighlightStyles();
    if (const auto found = styles.constFind(className); found != styles.constEnd())
        return found.value();
    // Just the part before the first dot is tried: "variable.language" takes the style of
    // "variable", while "title.class.inherited" leads to "title", which has no entry, and gets
    // nothing.
    const qsizetype dot = className.indexOf(u'.');
    if (dot > 0) {
        if (const auto found = styles.constFind(className.left(dot)); found != styles.constEnd())
            return found.value();
    }
    return std::nullopt;
}

StyledText codeBlockTextSpans(const HighlightResult& result, const QTextCharFormat& base)
{
    if (result.nodes.empty())
        throw CodeBlockParseError();
    QHash<QString, QTextCharFormat> formats;
    CodeSpanBuilder builder(formats, base);
    builder.add(result.nodes, QString());
    return builder.take();
}

// The ranges are counted from the chunk's own start, so a chunk that merely moves in the text
// needs no new styling.
void CodeBlockSpans::styleChunk(const HighlightedLines& lines, size_t chunk, QList<QTextLayout::FormatRange>& ranges)
{
    CodeSpanBuilder builder(formats_, base_);
    if (chunk > 0)
        builder.continuePlainRange();
    builder.add(lines.chunks()[chunk].nodes, QString());
    ranges = builder.take().formats;
}

void CodeBlockSpans::update(const HighlightedLines& lines, const QTextCharFormat& base)
{
    const auto& chunks = lines.chunks();
    const size_t first = lines.firstChanged();
    const size_t made = lines.changedCount();
    const size_t replaced = lines.replacedCount();
    // The kept chunks can be patched if the last update succeeded, none was missed since, the base
    // is the same and the counts agree. With 10 chunks kept and 2 of them replaced by 3, the lines
    // must now hold 11, as 10 + 3 = 11 + 2. Otherwise all chunks are styled anew.
    const bool followed = valid_ && updates_ + 1 == lines.updates() && base == base_ &&
                          chunks_.size() + made == chunks.size() + replaced && first + replaced <= chunks_.size();
    updates_ = lines.updates();
    // Cleared before anything below can throw and set again near the end, so a failure here or in
    // styleChunk() makes the next update a full one.
    valid_ = false;
    lastChange_.reset();
    if (std::ranges::all_of(chunks, [](const HighlightedLines::Chunk& chunk) { return chunk.nodes.empty(); }))
        throw CodeBlockParseError();
    if (!followed) {
        base_ = base;
        formats_.clear();
        chunks_.assign(chunks.size(), {});
        for (size_t i = 0; i < chunks.size(); ++i)
            styleChunk(lines, i, chunks_[i]);
    } else {
        const auto at = chunks_.begin() + static_cast<qsizetype>(first);
        chunks_.erase(at, at + static_cast<qsizetype>(replaced));
        // erase() invalidated the iterator above, so the position is worked out again.
        chunks_.insert(chunks_.begin() + static_cast<qsizetype>(first), made, {});
        for (size_t i = first; i < first + made; ++i)
            styleChunk(lines, i, chunks_[i]);
    }
    // Read anew for all chunks: an edit shifts the chunks after it, even where their ranges stay
    // as they are.
    starts_.resize(chunks.size());
    for (size_t i = 0; i < chunks.size(); ++i)
        starts_[i] = chunks[i].start;
    valid_ = true;
    if (followed) {
        // A change that reaches the last chunk has no chunk after it, so its end is the length of
        // the text.
        const auto startOf = [&](size_t chunk) {
            return static_cast<int>(chunk < starts_.size() ? starts_[chunk] : lines.text().size());
        };
        lastChange_ = Change{startOf(first), startOf(first + made), first, made};
    }
}

QList<QTextLayout::FormatRange> CodeBlockSpans::formats() const
{
    return formats(0, chunks_.size());
}

QList<QTextLayout::FormatRange> CodeBlockSpans::formats(size_t first, size_t count) const
{
    QList<QTextLayout::FormatRange> all;
    const size_t end = std::min(first + count, chunks_.size());
    qsizetype ranges = 0;
    for (size_t i = first; i < end; ++i)
        ranges += chunks_[i].size();
    // The sum is an upper bound, since a range joined to the one before takes no entry of its own.
    all.reserve(ranges);
    for (size_t i = first; i < end; ++i) {
        const int start = static_cast<int>(starts_[i]);
        for (qsizetype k = 0; k < chunks_[i].size(); ++k) {
            const QTextLayout::FormatRange& range = chunks_[i][k];
            // A range the chunk goes on with from the one before joins it,
            // as in one build of the whole text.
            if (k == 0 && range.start == 0 && !all.isEmpty() && all.back().start + all.back().length == start &&
                all.back().format == range.format) {
                // For a chunk that starts at 5, a range {0, 5} before it and its own first range
                // {0, 3} in the same format become {0, 8}.
                all.back().length += range.length;
                continue;
            }
            all.push_back(QTextLayout::FormatRange{start + range.start, range.length, range.format});
        }
    }
    return all;
}

} // namespace mofan
