/*
 * Splits source text into plain, classed and grouped nodes by walking it with a table-driven
 * grammar, and detects the language when none is given. GrammarScanner reads the text and passes
 * ranges to HighlightOutput, which joins plain runs; parameters and interpolations go back through
 * the scanner for their inner range. SyntaxHighlighter checks the UTF-16 first, then picks a
 * grammar by name or by the highest relevance on a prefix. For text being edited, HighlightedLines
 * keeps chunks cut at line starts, and a rescan runs from the chunk holding the edit until the old
 * cuts line up again.
 */
#include "platform/highlight/syntax_highlighter.h"

#include "platform/highlight/highlight_grammar.h"

#include <QJsonDocument>
#include <QScopeGuard>

#include <algorithm>
#include <cstring>
#include <functional>

namespace mofan {

namespace {

// The references point to function-local statics, so they stay valid after the call and can be
// handed straight to HighlightOutput::leaf.
const QString& highlightClassName(HighlightWordKind kind)
{
    static const QString keyword = QStringLiteral("keyword");
    static const QString builtIn = QStringLiteral("built_in");
    static const QString type = QStringLiteral("type");
    static const QString literal = QStringLiteral("literal");
    switch (kind) {
    case HighlightWordKind::keyword: return keyword;
    case HighlightWordKind::builtIn: return builtIn;
    case HighlightWordKind::type: return type;
    // Leaving the switch here lets the final return serve literal and also any value outside the
    // enum, so a reference is returned on each path.
    case HighlightWordKind::literal: break;
    }
    return literal;
}

// Words so common across languages that they tell nothing in detection.
bool isCommonHighlightWord(QStringView word)
{
    static const QStringList common = {QStringLiteral("of"),   QStringLiteral("and"), QStringLiteral("for"),
                                       QStringLiteral("in"),   QStringLiteral("not"), QStringLiteral("or"),
                                       QStringLiteral("if"),   QStringLiteral("then"), QStringLiteral("else"),
                                       QStringLiteral("return")};
    // The comparison is case-sensitive: "if" is common, but "IF" still adds relevance in scanWord.
    return std::ranges::any_of(common, [&](const QString& entry) { return entry == word; });
}

// The public entry points that take text call this before scanning and throw on false. Empty text
// passes.
bool isWellFormedUtf16(const QString& text)
{
    const qsizetype size = text.size();
    const ushort* units = text.utf16();
    // A block without any half of a pair is passed over at once (a loop the
    // compiler makes wide); one with some is read unit by unit.
    constexpr qsizetype kBlock = 64;
    // Surrogates are 0xD800 to 0xDFFF, which share their top five bits. 0xDC01 & 0xF800 gives
    // 0xD800, while 0xE000 & 0xF800 stays 0xE000.
    const auto isSurrogate = [](ushort unit) { return (unit & 0xF800) == 0xD800; };
    qsizetype i = 0;
    while (i < size) {
        // A tail shorter than a block skips this test and is read unit by unit below.
        if (i + kBlock <= size) {
            bool surrogate = false;
            for (qsizetype k = 0; k < kBlock; ++k)
                surrogate |= isSurrogate(units[i + k]);
            if (!surrogate) {
                i += kBlock;
                continue;
            }
        }
        // A pair may run past the block's end.
        const qsizetype stop = std::min(size, i + kBlock);
        while (i < stop) {
            if (QChar::isHighSurrogate(units[i])) {
                // A high half must be followed at once by a low half; one that ends the text fails
                // as well.
                if (i + 1 >= size || !QChar::isLowSurrogate(units[i + 1]))
                    return false;
                // For a pair across the block border this leaves i one past `stop`, so the next
                // block does not begin on the low half and take it for a lone one.
                i += 2;
            } else if (QChar::isLowSurrogate(units[i])) {
                // A low half met here was not consumed together with a high one, so it stands
                // alone.
                return false;
            } else {
                ++i;
            }
        }
    }
    return true;
}

// The pieces being built for one range of the text: runs of text without a
// class are joined into one piece.
class HighlightOutput {
public:
    // Both references are kept, so the text and the vector must outlive this object.
    HighlightOutput(const QString& text, std::vector<HighlightNode>& nodes) : text_(text), nodes_(nodes) {}
    // The destructor runs after a return value has been made. Code that returns or moves the
    // vector while the output is alive must therefore call flush() first; the inner blocks in the
    // scanner end the output's scope for the same purpose.
    ~HighlightOutput() { flush(); }
    // A copy would hold the same pending run and write it into the same vector a second time.
    HighlightOutput(const HighlightOutput&) = delete;
    HighlightOutput& operator=(const HighlightOutput&) = delete;

    // Only remembers the range; the text is copied in flush(). Calls with (0, 1) and then (1, 2)
    // become one piece for 0 to 2, so callers may pass single characters cheaply.
    void plain(qsizetype from, qsizetype to)
    {
        if (from >= to)
            return;
        // Only a range that starts exactly where the pending one ends can be joined, as a run is
        // stored as one start and one end.
        if (plainStart_ >= 0 && plainEnd_ == from) {
            plainEnd_ = to;
            return;
        }
        flush();
        plainStart_ = from;
        plainEnd_ = to;
    }
    void leaf(const QString& className, qsizetype from, qsizetype to)
    {
        // Empty ranges are dropped, so callers can pass one without checking, as for the missing
        // closing bracket of an unclosed interpolation.
        if (from >= to)
            return;
        flush();
        nodes_.push_back(HighlightNode{className, text_.mid(from, to - from), {}});
    }
    void group(const QString& className, std::vector<HighlightNode> children)
    {
        if (children.empty())
            return;
        // The pending plain run comes earlier in the text, so it must be written before the new
        // node.
        flush();
        nodes_.push_back(HighlightNode{className, {}, std::move(children)});
    }
    // A piece made elsewhere, as it is.
    void pushLeaf(HighlightNode node)
    {
        // The node carries its own text and not a range of text_, so it cannot extend the pending
        // run; that run is closed first to keep the order.
        flush();
        nodes_.push_back(std::move(node));
    }
    void flush()
    {
        if (plainStart_ < 0)
            return;
        nodes_.push_back(HighlightNode{{}, text_.mid(plainStart_, plainEnd_ - plainStart_), {}});
        // A negative start means that nothing is pending, which makes a second flush, such as the
        // destructor's, do nothing.
        plainStart_ = -1;
    }
    // The pieces so far; the output goes on empty.
    std::vector<HighlightNode> take()
    {
        flush();
        std::vector<HighlightNode> taken = std::move(nodes_);
        // A moved-from vector has no guaranteed content; clearing it makes sure the next chunk
        // starts with no nodes.
        nodes_.clear();
        return taken;
    }

private:
    const QString& text_;
    std::vector<HighlightNode>& nodes_;
    qsizetype plainStart_ = -1;
    qsizetype plainEnd_ = -1;
};

const QString kHighlightComment = QStringLiteral("comment");
const QString kHighlightString = QStringLiteral("string");
const QString kHighlightNumber = QStringLiteral("number");
const QString kHighlightMeta = QStringLiteral("meta");
const QString kHighlightSubst = QStringLiteral("subst");
const QString kHighlightVariable = QStringLiteral("variable");
const QString kHighlightAttr = QStringLiteral("attr");
const QString kHighlightFunction = QStringLiteral("function");
const QString kHighlightTitleFunction = QStringLiteral("title.function");
const QString kHighlightClass = QStringLiteral("class");
const QString kHighlightTitleClass = QStringLiteral("title.class");
const QString kHighlightParams = QStringLiteral("params");
const QString kHighlightKeyword = QStringLiteral("keyword");

// Reads one text with one grammar; counts relevance and notes what the
// language cannot contain.
class GrammarScanner {
public:
    // Keeps references to the grammar and the text, so both must outlive the scanner. relevance
    // and illegal add up over nested scans, so a fresh scanner is made for each text and grammar.
    GrammarScanner(const HighlightGrammar& grammar, const QString& text) : g_(grammar), t_(text) {}

    // Scans the range [begin, end) and returns its nodes. Also the way back in for parameters and
    // interpolations, whose inner range is read as if it were a text of its own.
    std::vector<HighlightNode> scan(qsizetype begin, qsizetype end)
    {
        std::vector<HighlightNode> nodes;
        HighlightOutput out(t_, nodes);
        // Interpolations and parameters nest; past a sane depth the rest is
        // plain text, so no text can run the stack out.
        if (depth_ >= kMaxHighlightDepth) {
            out.plain(begin, end);
            out.flush();
            return nodes;
        }
        ++depth_;
        // The guard lowers the depth on an exception too, so depth_ keeps matching the real
        // nesting.
        const auto leave = qScopeGuard([this] { --depth_; });
        if (g_.json)
            scanJson(out, begin, begin, end);
        else
            scanCode(out, begin, begin, end);
        // Needed before the return: the destructor's flush would come after `nodes` has been given
        // away.
        out.flush();
        return nodes;
    }

    // The whole text from `from` (0, or a line start of an earlier scan's
    // `chunkDone`), in chunks cut at each line start the top level reaches,
    // where what follows depends on the text from there only. `chunkDone`
    // gets each chunk's start, pieces and relevance, and the next chunk's
    // start; false stops the scan there.
    template <typename ChunkDone>
    void scanChunks(qsizetype from, ChunkDone&& chunkDone)
    {
        std::vector<HighlightNode> nodes;
        HighlightOutput out(t_, nodes);
        qsizetype chunkStart = from;
        // Relevance is a running total, so a chunk's share is the difference from the total at its
        // start.
        int chunkRelevance = relevance;
        bool stopped = false;
        lineStart_ = [&](qsizetype next) {
            // No cut at the end of the text, as the last chunk is reported after the scan, and
            // none where an earlier decision already read the character at `next` or beyond it.
            // Such lines stay in one chunk with the line that looked ahead.
            if (stopped || next >= t_.size() || reach_ >= next)
                return !stopped;
            const int gained = relevance - chunkRelevance;
            stopped = !chunkDone(chunkStart, out.take(), gained, next);
            chunkStart = next;
            chunkRelevance = relevance;
            return !stopped;
        };
        // Makes the top level depth 1, the value atTopLineStart tests for; nested scans run deeper
        // and so do not cut chunks.
        ++depth_;
        if (g_.json)
            scanJson(out, 0, from, t_.size());
        else
            scanCode(out, 0, from, t_.size());
        --depth_;
        // The callback captures locals of this function by reference, so it must not outlive the
        // call.
        lineStart_ = nullptr;
        // Reports the remainder up to the end of the text. Empty text also gives one chunk, with
        // no nodes; after a stop nothing more is reported.
        if (!stopped)
            chunkDone(chunkStart, out.take(), relevance - chunkRelevance, t_.size());
    }

    // One point per recognised word that is not a common one, plus extra points for named function
    // headers, preprocessor lines and JSON keys.
    int relevance = 0;
    // Set once and not cleared. It does not stop a scan; detect() reads it to rule the grammar
    // out.
    bool illegal = false;

private:
    // Past `end` this gives a null character, so look-ahead can be compared without a bounds check
    // at the call.
    QChar at(qsizetype i, qsizetype end) const { return i < end ? t_[i] : QChar(); }
    bool startsAt(qsizetype i, qsizetype end, QStringView what) const
    {
        // Bounded by the range's `end` and not by the text, so a marker is not matched across the
        // border of a nested range.
        return i + what.size() <= end && QStringView(t_).mid(i, what.size()) == what;
    }
    bool isIdentStart(QChar c) const
    {
        return c.isLetter() || c == u'_' || (g_.dollarInIdentifiers && c == u'$');
    }
    bool isIdentChar(QChar c) const { return isIdentStart(c) || c.isDigit(); }
    qsizetype lineEnd(qsizetype i, qsizetype end) const
    {
        while (i < end && t_[i] != u'\n')
            ++i;
        return i;
    }
    qsizetype identEnd(qsizetype i, qsizetype end) const
    {
        while (i < end && isIdentChar(t_[i]))
            ++i;
        return i;
    }
    qsizetype spacesEnd(qsizetype i, qsizetype end) const
    {
        while (i < end && (t_[i] == u' ' || t_[i] == u'\t'))
            ++i;
        return i;
    }
    // The index after the bracket that closes the one at `open`, or `end`.
    qsizetype matchingClose(qsizetype open, qsizetype end, QChar opening, QChar closing) const
    {
        // `open` must hold the opening bracket, which brings the depth to 1 at the first step. For
        // "(a(b))" and open 0 the depth goes 1, 2, 1, 0 and the result is 6.
        int depth = 0;
        for (qsizetype i = open; i < end; ++i) {
            if (t_[i] == opening)
                ++depth;
            else if (t_[i] == closing && --depth == 0)
                return i + 1;
        }
        return end;
    }
    // Null means the grammar does not list the word. Otherwise the pointer leads into the
    // grammar's own table and is valid as long as that is unchanged.
    const HighlightWordKind* wordKind(qsizetype from, qsizetype to) const
    {
        const auto found = g_.words.constFind(QStringView(t_).mid(from, to - from));
        return found == g_.words.constEnd() ? nullptr : &found.value();
    }

    // Called only for a character that starts no other token, so illegal text inside strings or
    // comments does not count. Entries must not be empty, because text[0] is read unconditionally.
    void noteIllegal(qsizetype i, qsizetype end)
    {
        for (const QString& text : g_.illegal) {
            if (t_[i] == text[0] && startsAt(i, end, text))
                illegal = true;
        }
    }

    // Gives the index after the number that starts at `i`, which is a digit or a dot followed by a
    // digit.
    qsizetype scanNumber(qsizetype i, qsizetype end) const
    {
        qsizetype j = i;
        // C++ separates digits with "'", others with "_".
        const bool quoteSeparates = g_.preprocessor;
        const auto isDigitOrSeparator = [&](QChar c) { return c.isDigit() || c == u'_' || (quoteSeparates && c == u'\''); };
        const auto isHexDigit = [](QChar c) {
            return c.isDigit() || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') || c == u'_';
        };
        // A base prefix switches to one loop for the three bases, which accepts hex digits for
        // each of them: "0xFF" is taken whole, up to index 4.
        if (t_[j] == u'0' && j + 1 < end && QStringView(u"xXbBoO").contains(t_[j + 1])) {
            j += 2;
            while (j < end && isHexDigit(t_[j]))
                ++j;
        } else {
            while (j < end && isDigitOrSeparator(t_[j]))
                ++j;
            // The dot belongs to the number only when a digit follows: "1.5" is one number, but in
            // "1.max" the dot is left to the caller. For ".5" the loop above takes nothing and
            // this branch starts at the dot.
            if (j + 1 < end && t_[j] == u'.' && t_[j + 1].isDigit()) {
                ++j;
                while (j < end && isDigitOrSeparator(t_[j]))
                    ++j;
            }
            if (j < end && (t_[j] == u'e' || t_[j] == u'E')) {
                // The exponent is tried with a second index, and j moves only if a digit follows
                // the sign. "1e+5" is taken whole; "1e+x" keeps j at the "e", and the suffix loop
                // then takes that letter alone.
                qsizetype k = j + 1;
                if (k < end && (t_[k] == u'+' || t_[k] == u'-'))
                    ++k;
                if (k < end && t_[k].isDigit()) {
                    j = k;
                    while (j < end && t_[j].isDigit())
                        ++j;
                }
            }
        }
        // Suffixes: 10L, 1.5f, 100n, 2j.
        while (j < end && t_[j].isLetter() && t_[j].unicode() < 128)
            ++j;
        return j;
    }

    // A string from `i` (its prefix letters first); gives its end.
    qsizetype scanString(HighlightOutput& out, qsizetype i, qsizetype end)
    {
        qsizetype q = i;
        bool raw = false;
        bool formatted = false;
        while (q < end && g_.stringPrefixes.contains(t_[q])) {
            raw = raw || t_[q] == u'r' || t_[q] == u'R';
            formatted = formatted || t_[q] == u'f' || t_[q] == u'F';
            ++q;
        }
        // The quote character found after the prefix also decides below whether the string is
        // triple, multiline, raw and interpolated.
        const QChar quote = t_[q];
        // Three quotes in a row are needed: `""` followed by anything else is an empty string
        // whose second quote closes it in the loop's first step.
        const bool triple = g_.tripleQuotes.contains(quote) && q + 2 < end && t_[q + 1] == quote && t_[q + 2] == quote;
        const qsizetype delimiter = triple ? 3 : 1;
        const bool multiline = triple || g_.multilineQuotes.contains(quote);
        raw = raw || g_.rawQuotes.contains(quote);
        HighlightInterpolation interpolation = HighlightInterpolation::none;
        // With braces the prefix letter f switches interpolation on, whatever the quote; for the
        // other kinds the quote character decides.
        if (g_.interpolation == HighlightInterpolation::braces ? formatted : g_.interpolatingQuotes.contains(quote))
            interpolation = g_.interpolation;

        std::vector<HighlightNode> pieces;
        HighlightOutput inner(t_, pieces);
        qsizetype j = q + delimiter;
        // The prefix letters and the opening quote go in as plain text, so they join the content
        // that follows. This also means `pieces` is not empty at the end.
        inner.plain(i, j);
        while (j < end) {
            const QChar c = t_[j];
            if (c == quote && (delimiter == 1 || (j + 2 < end && t_[j + 1] == quote && t_[j + 2] == quote))) {
                inner.plain(j, j + delimiter);
                j += delimiter;
                break;
            }
            // An unclosed single-line string ends before the newline, leaving it to scanCode,
            // which resets the line state and may cut a chunk there.
            if (c == u'\n' && !multiline)
                break;
            // Tried before the escape rule, because the backslash kind opens with "\(", which that
            // rule would step over. An escaped "\$" is still no variable: no interpolation starts
            // at the backslash, and the escape rule then takes both characters.
            if (const qsizetype after = interpolationAt(inner, interpolation, j, end); after > j) {
                j = after;
                continue;
            }
            if (c == u'\\' && !raw && j + 1 < end) {
                // Taking two characters at once keeps an escaped quote from closing the string. An
                // escaped newline is passed the same way, so the string goes on in the next line.
                inner.plain(j, j + 2);
                j += 2;
                continue;
            }
            inner.plain(j, j + 1);
            ++j;
        }
        // The size test and the move below need the last run written, while `inner` is still
        // alive.
        inner.flush();
        // Without interpolation the whole string has joined into one plain run, which is written
        // as a single leaf instead of a group with one child.
        if (pieces.size() == 1 && !pieces.front().isGroup() && pieces.front().className.isEmpty())
            out.leaf(kHighlightString, i, j);
        else
            out.group(kHighlightString, std::move(pieces));
        return j;
    }

    // An interpolation inside a string at `j`: written to `out`, gives the
    // index after it; `j` when there is none.
    qsizetype interpolationAt(HighlightOutput& out, HighlightInterpolation kind, qsizetype j, qsizetype end)
    {
        const QChar c = t_[j];
        const QChar next = at(j + 1, end);
        // `open` is the index of the opening bracket. For "${a}" at 0, open is 1, close is 4 and
        // innerEnd is 3: "${" and "}" stay plain, and "a" is scanned as code one level deeper.
        const auto substitution = [&](qsizetype open, QChar opening, QChar closing) {
            const qsizetype close = matchingClose(open, end, opening, closing);
            std::vector<HighlightNode> pieces;
            {
                HighlightOutput inner(t_, pieces);
                inner.plain(j, open + 1);
                // matchingClose gives the range's end for an unclosed bracket, so the last
                // character is a closing one only if it matches. The first test keeps a lone
                // opening bracket from yielding an inner end before its start.
                const qsizetype innerEnd = close > open + 1 && t_[close - 1] == closing ? close - 1 : close;
                for (HighlightNode& node : scan(open + 1, innerEnd))
                    pushNode(inner, std::move(node));
                inner.plain(innerEnd, close);
            }
            out.group(kHighlightSubst, std::move(pieces));
            return close;
        };
        const auto variable = [&](qsizetype from) {
            qsizetype k = from;
            while (k < end && (t_[k].isLetterOrNumber() || t_[k] == u'_'))
                ++k;
            // A "$" with no name after it is no variable; giving `j` back leaves it plain.
            if (k == from)
                return j;
            out.leaf(kHighlightVariable, j, k);
            return k;
        };
        switch (kind) {
        case HighlightInterpolation::none: return j;
        case HighlightInterpolation::dollarBrace:
            return c == u'$' && next == u'{' ? substitution(j + 1, u'{', u'}') : j;
        case HighlightInterpolation::dollar:
            if (c != u'$')
                return j;
            return next == u'{' ? substitution(j + 1, u'{', u'}') : variable(j + 1);
        case HighlightInterpolation::backslash:
            return c == u'\\' && next == u'(' ? substitution(j + 1, u'(', u')') : j;
        case HighlightInterpolation::braces:
            if (c == u'{' && next == u'{')
                return j; // a brace written twice is a brace
            return c == u'{' ? substitution(j, u'{', u'}') : j;
        case HighlightInterpolation::shell:
            if (c != u'$')
                return j;
            if (next == u'(')
                return substitution(j + 1, u'(', u')');
            // Shell "${...}" is one variable leaf, brackets included, and its content is not
            // scanned as code.
            if (next == u'{') {
                const qsizetype close = matchingClose(j + 1, end, u'{', u'}');
                out.leaf(kHighlightVariable, j, close);
                return close;
            }
            return variable(j + 1);
        case HighlightInterpolation::variable: return c == u'$' ? variable(j + 1) : j;
        }
        return j;
    }

    static void pushNode(HighlightOutput& out, HighlightNode node)
    {
        // Re-emitted pieces keep their form; plain ones join the run.
        if (node.isGroup())
            out.group(node.className, std::move(node.children));
        else
            out.pushLeaf(std::move(node));
    }

    // "def name(params)" and the like: the function group; gives its end.
    qsizetype scanFunctionHeader(HighlightOutput& out, qsizetype i, qsizetype wordEnd, qsizetype end)
    {
        std::vector<HighlightNode> pieces;
        HighlightOutput inner(t_, pieces);
        inner.leaf(kHighlightKeyword, i, wordEnd);
        qsizetype k = spacesEnd(wordEnd, end);
        inner.plain(wordEnd, k);
        // In Go "func (s *S) Run(x int)" the first bracket comes before the name, so it is read as
        // parameters here and the real ones further down.
        if (at(k, end) == u'(' && g_.name == u"go") {
            // A method's receiver.
            k = paramsAt(inner, k, end);
            const qsizetype spaced = spacesEnd(k, end);
            inner.plain(k, spaced);
            k = spaced;
        }
        // The name is optional: "function (x)" gives just the keyword and the parameters, without
        // the extra relevance.
        if (k < end && isIdentStart(t_[k])) {
            const qsizetype nameEnd = identEnd(k, end);
            inner.leaf(kHighlightTitleFunction, k, nameEnd);
            k = nameEnd;
            // A named function header is a stronger sign than the word alone.
            ++relevance;
        }
        const qsizetype spaced = spacesEnd(k, end);
        // Blanks are taken only when a bracket follows. Otherwise `k` stays right after the name,
        // and the caller writes the blanks as its own plain text.
        if (at(spaced, end) == u'(') {
            inner.plain(k, spaced);
            k = paramsAt(inner, spaced, end);
        }
        inner.flush();
        out.group(kHighlightFunction, std::move(pieces));
        return k;
    }

    qsizetype paramsAt(HighlightOutput& out, qsizetype open, qsizetype end)
    {
        // Parameters end with their line when the bracket is not closed there.
        const qsizetype close = matchingClose(open, std::max(open + 1, lineEnd(open, end)), u'(', u')');
        // For an unclosed bracket `close` is the line's end, and the character before it is
        // usually no bracket; then the rest of the line is scanned as parameters and the closing
        // piece is empty.
        const qsizetype innerEnd = t_[close - 1] == u')' ? close - 1 : close;
        std::vector<HighlightNode> pieces;
        {
            HighlightOutput inner(t_, pieces);
            inner.plain(open, open + 1);
            for (HighlightNode& node : scan(open + 1, innerEnd))
                pushNode(inner, std::move(node));
            inner.plain(innerEnd, close);
        }
        out.group(kHighlightParams, std::move(pieces));
        return close;
    }

    // At a line start of the top level while chunks are asked for: false
    // stops the scan.
    bool atTopLineStart(qsizetype next)
    {
        // Nested scans and plain scan() calls go on regardless: the first are not at depth 1, the
        // second have no callback set.
        return depth_ != 1 || !lineStart_ || lineStart_(next);
    }

    // `begin` is the border for looking back and `from` is where reading starts. scanChunks passes
    // 0 and a line start, so a rescan sees the same previous character as a scan of the whole text
    // would.
    void scanCode(HighlightOutput& out, qsizetype begin, qsizetype from, qsizetype end)
    {
        bool lineHasCode = false;
        qsizetype i = from;
        // The order of the tests matters: comments come before strings, and strings before words,
        // since a string prefix such as r is a letter that scanWord would otherwise take.
        while (i < end) {
            const QChar c = t_[i];
            if (c == u'\n') {
                lineHasCode = false;
                out.plain(i, i + 1);
                ++i;
                // `i` is already past the newline, so the cut puts the newline into the chunk it
                // ends.
                if (!atTopLineStart(i))
                    return;
                continue;
            }
            if (c == u' ' || c == u'\t' || c == u'\r') {
                out.plain(i, i + 1);
                ++i;
                continue;
            }
            // Blanks don't count as code, so an indented "#" still opens a directive while one
            // after other code does not.
            const bool wasLineStart = !lineHasCode;
            lineHasCode = true;
            // At the start of a range the previous character counts as a blank. The bracket before
            // a nested range thus has no influence on its first token.
            const QChar previous = i > begin ? t_[i - 1] : QChar(u' ');
            // Tests index 0 of the whole text, so neither a nested range nor a rescan from a later
            // line can begin with a shebang.
            if (i == 0 && g_.shebang && startsAt(i, end, u"#!")) {
                const qsizetype stop = lineEnd(i, end);
                out.leaf(kHighlightMeta, i, stop);
                i = stop;
                continue;
            }
            if (g_.phpTags && c == u'<' && startsAt(i, end, u"<?php")) {
                out.leaf(kHighlightMeta, i, i + 5);
                i += 5;
                continue;
            }
            if (g_.phpTags && c == u'?' && startsAt(i, end, u"?>")) {
                out.leaf(kHighlightMeta, i, i + 2);
                i += 2;
                continue;
            }
            if (g_.preprocessor && c == u'#' && wasLineStart) {
                i = scanPreprocessor(out, i, end);
                continue;
            }
            if (const qsizetype stop = lineCommentAt(i, end, previous); stop > i) {
                out.leaf(kHighlightComment, i, stop);
                i = stop;
                continue;
            }
            if (g_.blockComments && c == u'/' && at(i + 1, end) == u'*') {
                const qsizetype close = t_.indexOf(QStringLiteral("*/"), i + 2);
                const qsizetype stop = close < 0 || close + 2 > end ? end : close + 2;
                out.leaf(kHighlightComment, i, stop);
                i = stop;
                continue;
            }
            if (isStringStart(i, end, previous)) {
                i = scanString(out, i, end);
                continue;
            }
            if (g_.dollarVariables && c == u'$') {
                const qsizetype stop = dollarVariableEnd(i, end);
                // dollarVariableEnd gives i + 1 for a "$" with no name; it then falls through to
                // the tests below.
                if (stop > i + 1) {
                    out.leaf(kHighlightVariable, i, stop);
                    i = stop;
                    continue;
                }
            }
            if (g_.annotations && c == u'@' && i + 1 < end && isIdentStart(t_[i + 1])) {
                qsizetype stop = identEnd(i + 1, end);
                // Dotted names stay together: "@a.b" is one piece. A dot without a name after it
                // is left out.
                while (at(stop, end) == u'.' && stop + 1 < end && isIdentStart(t_[stop + 1]))
                    stop = identEnd(stop + 1, end);
                out.leaf(kHighlightMeta, i, stop);
                i = stop;
                continue;
            }
            // A digit right after a word character is no new number. In shell code "$10" gives the
            // variable "$1", and the "0" stays plain.
            if ((c.isDigit() || (c == u'.' && at(i + 1, end).isDigit())) && !isIdentChar(previous)) {
                const qsizetype stop = scanNumber(i, end);
                out.leaf(kHighlightNumber, i, stop);
                i = stop;
                continue;
            }
            if (isIdentStart(c)) {
                i = scanWord(out, i, end, previous);
                continue;
            }
            noteIllegal(i, end);
            // Halves of a surrogate pair come through here one at a time, but adjacent plain
            // ranges join, so the pair ends up whole in one piece.
            out.plain(i, i + 1);
            ++i;
        }
    }

    // Gives the comment's end, before the newline so that scanCode still sees it, or `i` when no
    // comment starts here. Markers must not be empty, since marker[0] is read.
    qsizetype lineCommentAt(qsizetype i, qsizetype end, QChar previous) const
    {
        for (const QString& marker : g_.lineComments) {
            if (t_[i] != marker[0] || !startsAt(i, end, marker))
                continue;
            // For grammars with this flag "a#b" holds no comment, while "a #b" and ";#b" do. A "#"
            // that opens a range passes as well, since `previous` is then a blank.
            if (g_.hashCommentAtWordStart && marker == u"#" && !(previous.isSpace() || previous == u';'))
                continue;
            return lineEnd(i, end);
        }
        return i;
    }

    bool isStringStart(qsizetype i, qsizetype end, QChar previous) const
    {
        if (g_.quotes.contains(t_[i]))
            return true;
        if (g_.stringPrefixes.isEmpty() || isIdentChar(previous))
            return false;
        // At most two prefix letters may stand before the quote. If r and b are both prefixes,
        // br"x" starts a string, but three such letters do not.
        qsizetype q = i;
        while (q < end && q - i < 2 && g_.stringPrefixes.contains(t_[q]))
            ++q;
        return q > i && q < end && g_.quotes.contains(t_[q]);
    }

    qsizetype dollarVariableEnd(qsizetype i, qsizetype end) const
    {
        const QChar next = at(i + 1, end);
        if (g_.interpolation == HighlightInterpolation::shell) {
            if (next == u'{')
                return matchingClose(i + 1, end, u'{', u'}');
            // Shell positional and special parameters are one character long: "$?" ends at i + 2,
            // and "$10" is "$1" followed by "0".
            if (next.isDigit() || QStringView(u"@#?$!*-").contains(next))
                return i + 2;
        }
        qsizetype k = i + 1;
        while (k < end && (t_[k].isLetterOrNumber() || t_[k] == u'_'))
            ++k;
        return k;
    }

    qsizetype scanPreprocessor(HighlightOutput& out, qsizetype i, qsizetype end)
    {
        // Bounds the whole directive, so the newline is left for scanCode.
        const qsizetype stop = lineEnd(i, end);
        std::vector<HighlightNode> pieces;
        {
            HighlightOutput inner(t_, pieces);
            qsizetype k = spacesEnd(i + 1, stop);
            const qsizetype directiveEnd = identEnd(k, stop);
            // The leaf starts at the "#", so "# include" is one keyword piece with its blanks
            // inside.
            inner.leaf(kHighlightKeyword, i, directiveEnd);
            k = directiveEnd;
            while (k < stop) {
                const QChar c = t_[k];
                if (c == u'<' || c == u'"') {
                    const QChar closing = c == u'<' ? u'>' : u'"';
                    qsizetype close = t_.indexOf(closing, k + 1);
                    // The search runs over the whole text, so a match beyond the line is dropped
                    // and the piece ends with the line instead.
                    close = close < 0 || close >= stop ? stop : close + 1;
                    inner.leaf(kHighlightString, k, close);
                    k = close;
                } else if (c == u'/' && at(k + 1, stop) == u'/') {
                    inner.leaf(kHighlightComment, k, stop);
                    k = stop;
                } else {
                    inner.plain(k, k + 1);
                    ++k;
                }
            }
        }
        relevance += 1;
        out.group(kHighlightMeta, std::move(pieces));
        return stop;
    }

    qsizetype scanWord(HighlightOutput& out, qsizetype i, qsizetype end, QChar previous)
    {
        // Precondition: `i` holds an identifier start, so at least one character is taken and
        // scanCode moves on.
        const qsizetype stop = identEnd(i, end);
        const HighlightWordKind* kind = wordKind(i, stop);
        // A member after "." is the object's own name, not the language's.
        if (!kind || (previous == u'.' && *kind != HighlightWordKind::keyword)) {
            out.plain(i, stop);
            return stop;
        }
        const QStringView word = QStringView(t_).mid(i, stop - i);
        if (!isCommonHighlightWord(word))
            ++relevance;
        // The lists of function and class words only refine keywords: an entry must also be in the
        // grammar's `words` as a keyword, or it does not get this far. After a dot a keyword keeps
        // its colour but opens no header.
        if (*kind == HighlightWordKind::keyword && previous != u'.') {
            if (g_.functionWords.contains(word))
                return scanFunctionHeader(out, i, stop, end);
            if (g_.classWords.contains(word)) {
                const qsizetype nameStart = spacesEnd(stop, end);
                if (nameStart > stop && nameStart < end && isIdentStart(t_[nameStart])) {
                    const qsizetype nameEnd = identEnd(nameStart, end);
                    // A name that is itself a listed word is no title. The class word is then
                    // written alone, and the name is read as a word of its own in the next step.
                    if (!wordKind(nameStart, nameEnd)) {
                        std::vector<HighlightNode> pieces;
                        {
                            HighlightOutput inner(t_, pieces);
                            inner.leaf(kHighlightKeyword, i, stop);
                            inner.plain(stop, nameStart);
                            inner.leaf(kHighlightTitleClass, nameStart, nameEnd);
                        }
                        out.group(kHighlightClass, std::move(pieces));
                        return nameEnd;
                    }
                }
            }
        }
        out.leaf(highlightClassName(*kind), i, stop);
        return stop;
    }

    // JSON: keys are "attr", other strings "string"; anything but JSON's
    // own tokens and comments rules the language out.
    void scanJson(HighlightOutput& out, qsizetype /*begin*/, qsizetype from, qsizetype end)
    {
        qsizetype i = from;
        while (i < end) {
            const QChar c = t_[i];
            if (c == u'"') {
                qsizetype j = i + 1;
                while (j < end && t_[j] != u'"' && t_[j] != u'\n')
                    j += t_[j] == u'\\' ? 2 : 1;
                j = std::min(end, j < end && t_[j] == u'"' ? j + 1 : j);
                qsizetype k = j;
                while (k < end && t_[k].isSpace())
                    ++k;
                // The only look past a line's end: the lines up to `k` go with this one.
                reach_ = std::max(reach_, k);
                // Whether a string is a key depends on the first character after it that is not
                // space, even on a later line. In "\"a\"\n: 1" that is index 4, so reach_ is 4 and
                // the line start at 4 gives no cut.
                const bool key = k < end && t_[k] == u':';
                if (key)
                    ++relevance;
                out.leaf(key ? kHighlightAttr : kHighlightString, i, j);
                i = j;
            } else if (c.isDigit() || (c == u'-' && at(i + 1, end).isDigit())) {
                const qsizetype stop = scanNumber(c == u'-' ? i + 1 : i, end);
                // The sign is written with the number, though scanNumber starts after it.
                out.leaf(kHighlightNumber, i, stop);
                i = stop;
            } else if (c.isLetter()) {
                const qsizetype stop = identEnd(i, end);
                // Any listed word is written as a literal, whatever kind the grammar gives it.
                if (wordKind(i, stop)) {
                    ++relevance;
                    out.leaf(highlightClassName(HighlightWordKind::literal), i, stop);
                } else {
                    illegal = true;
                    out.plain(i, stop);
                }
                i = stop;
            } else if (c == u'/' && (at(i + 1, end) == u'/' || at(i + 1, end) == u'*')) {
                qsizetype stop = end;
                if (at(i + 1, end) == u'/') {
                    stop = lineEnd(i, end);
                } else if (const qsizetype close = t_.indexOf(QStringLiteral("*/"), i + 2); close >= 0 && close + 2 <= end) {
                    stop = close + 2;
                }
                out.leaf(kHighlightComment, i, stop);
                i = stop;
            } else {
                if (!c.isSpace() && !QStringView(u"{}[],:").contains(c))
                    illegal = true;
                out.plain(i, i + 1);
                ++i;
                if (c == u'\n' && !atTopLineStart(i))
                    return;
            }
        }
    }

    // Counts the top level too; a range that would go deeper is returned as plain text by scan().
    static constexpr int kMaxHighlightDepth = 32;

    const HighlightGrammar& g_;
    const QString& t_;
    // Ranges being scanned right now: 1 at the top level, 0 when idle.
    int depth_ = 0;
    // The furthest index a decision looked at beyond what it took.
    qsizetype reach_ = -1;
    // Set only while scanChunks runs; takes the index of the new line's start and returns false to
    // stop the scan.
    std::function<bool(qsizetype)> lineStart_;
};

} // namespace

QStringList SyntaxHighlighter::grammarNames()
{
    QStringList names;
    for (const HighlightGrammar& grammar : highlightGrammars())
        names << grammar.name;
    names.sort();
    return names;
}

// Grammars are kept in the order of highlightGrammars(), not of `languages`. Two names for one
// grammar add it once, and a name that no grammar answers to is passed over silently.
SyntaxHighlighter::SyntaxHighlighter(const QStringList& languages)
{
    for (const HighlightGrammar& grammar : highlightGrammars()) {
        // Only the address is stored, so the grammars behind highlightGrammars() must outlive this
        // object.
        if (std::ranges::any_of(languages, [&](const QString& language) { return grammar.answersTo(language); }))
            grammars_.push_back(&grammar);
    }
}

SyntaxHighlighter::~SyntaxHighlighter() = default;

const HighlightGrammar* SyntaxHighlighter::grammarFor(const QString& name) const
{
    // The first grammar that answers wins, so the order matters if two share a name.
    for (const HighlightGrammar* grammar : grammars_) {
        if (grammar->answersTo(name))
            return grammar;
    }
    return nullptr;
}

bool SyntaxHighlighter::knows(const QString& name) const
{
    return grammarFor(name) != nullptr;
}

QStringList SyntaxHighlighter::languages() const
{
    QStringList names;
    for (const HighlightGrammar* grammar : grammars_)
        names << grammar->name;
    return names;
}

HighlightResult SyntaxHighlighter::highlight(const QString& code, const QString& language) const
{
    const HighlightGrammar* grammar = grammarFor(language);
    if (!grammar)
        throw HighlightError("Unknown language: \"" + language.toStdString() + "\"");
    if (!isWellFormedUtf16(code))
        throw HighlightError("The text is not well-formed UTF-16");
    GrammarScanner scanner(*grammar, code);
    HighlightResult result;
    // An illegal mark is ignored when the language is named; it counts only in detect().
    result.nodes = scanner.scan(0, code.size());
    result.language = grammar->name;
    result.relevance = scanner.relevance;
    return result;
}

// Returns a null grammar with relevance 0 when no grammar scores above zero.
std::pair<const HighlightGrammar*, int> SyntaxHighlighter::detect(const QString& code) const
{
    qsizetype prefixEnd = code.size();
    if (prefixEnd > kDetectionPrefix) {
        // Cutting before the last newline within the limit keeps the last line from being split.
        // Without a newline after index 0 the cut falls at the limit itself. updateAuto works out
        // the same prefix for its comparison, so the two must change together.
        prefixEnd = code.lastIndexOf(u'\n', kDetectionPrefix);
        if (prefixEnd <= 0)
            prefixEnd = kDetectionPrefix;
    }
    const QString prefix = code.left(prefixEnd);
    const HighlightGrammar* best = nullptr;
    int bestRelevance = 0;
    for (const HighlightGrammar* grammar : grammars_) {
        GrammarScanner scanner(*grammar, prefix);
        // The nodes are thrown away; only the counters of the scanner matter here.
        scanner.scan(0, prefix.size());
        if (scanner.illegal)
            continue;
        int relevance = scanner.relevance;
        // Marks are counted anywhere in the prefix, in strings and comments too: a mark of weight
        // 2 found three times adds 6.
        for (const auto& [mark, weight] : grammar->marks)
            relevance += weight * static_cast<int>(prefix.count(mark));
        // Parsing makes sense only if the prefix is the whole text, as a cut document would fail.
        // The bonus lets "{}" score although it has no keys or literals.
        if (grammar->json && prefix.size() == code.size()) {
            const QJsonDocument document = QJsonDocument::fromJson(code.toUtf8());
            if (document.isObject() || document.isArray())
                relevance += 2;
        }
        // The strict comparison gives a tie to the grammar that comes first in grammars_.
        if (relevance > bestRelevance) {
            best = grammar;
            bestRelevance = relevance;
        }
    }
    return {best, bestRelevance};
}

HighlightResult SyntaxHighlighter::highlightAuto(const QString& code) const
{
    if (!isWellFormedUtf16(code))
        throw HighlightError("The text is not well-formed UTF-16");
    const auto [best, bestRelevance] = detect(code);
    // Without a match the text comes back as one plain node, or none if it is empty, and the other
    // fields keep their defaults.
    if (!best) {
        HighlightResult plain;
        if (!code.isEmpty())
            plain.nodes.push_back(HighlightNode{{}, code, {}});
        return plain;
    }
    GrammarScanner scanner(*best, code);
    HighlightResult result;
    result.nodes = scanner.scan(0, code.size());
    result.language = best->name;
    // This is the score from the prefix, with marks and the JSON bonus, and not the count of the
    // full scan.
    result.relevance = bestRelevance;
    return result;
}

void SyntaxHighlighter::update(HighlightedLines& lines, const QString& code, const QString& language) const
{
    const HighlightGrammar* grammar = grammarFor(language);
    if (!grammar || !isWellFormedUtf16(code)) {
        // On failure the lines are emptied before the throw, so a caller that catches it is not
        // left with chunks of an older text.
        lines = HighlightedLines{};
        if (!grammar)
            throw HighlightError("Unknown language: \"" + language.toStdString() + "\"");
        throw HighlightError("The text is not well-formed UTF-16");
    }
    // Makes the next updateAuto detect again instead of relying on what it found before this call.
    lines.detectionKept_ = false;
    rescan(lines, code, grammar);
    lines.language_ = grammar->name;
    int relevance = 0;
    // The sum covers kept chunks as well as new ones, because the rescan counts only what it read.
    for (const HighlightedLines::Chunk& chunk : lines.chunks_)
        relevance += chunk.relevance;
    lines.relevance_ = relevance;
}

void SyntaxHighlighter::updateAuto(HighlightedLines& lines, const QString& code) const
{
    if (!isWellFormedUtf16(code)) {
        lines = HighlightedLines{};
        throw HighlightError("The text is not well-formed UTF-16");
    }
    // Detection reads a prefix only (and, for a short text, the whole text):
    // the same prefix finds the same grammar.
    qsizetype prefixEnd = code.size();
    if (prefixEnd > kDetectionPrefix) {
        prefixEnd = code.lastIndexOf(u'\n', kDetectionPrefix);
        if (prefixEnd <= 0)
            prefixEnd = kDetectionPrefix;
    }
    const QStringView prefix = QStringView(code).left(prefixEnd);
    // Editing beyond the prefix leaves the kept grammar in place, so typing far down a long text
    // does not run each grammar again.
    if (!lines.detectionKept_ || lines.detectedPrefix_ != prefix) {
        const auto [best, relevance] = detect(code);
        lines.detected_ = best;
        lines.detectedRelevance_ = relevance;
        lines.detectedPrefix_ = prefix.toString();
        lines.detectionKept_ = true;
    }
    rescan(lines, code, lines.detected_);
    lines.language_ = lines.detected_ ? lines.detected_->name : QString();
    lines.relevance_ = lines.detected_ ? lines.detectedRelevance_ : 0;
}

// Precondition: the chunks in `lines` belong to its text_ and grammar_. Both are replaced here at
// once, and the old text is kept in `old` to find the edit.
void SyntaxHighlighter::rescan(HighlightedLines& lines, const QString& code, const HighlightGrammar* grammar) const
{
    using Chunk = HighlightedLines::Chunk;
    ++lines.updates_;
    std::vector<Chunk>& chunks = lines.chunks_;
    const QString old = std::exchange(lines.text_, code);
    const bool sameGrammar = lines.grammar_ == grammar;
    lines.grammar_ = grammar;
    if (!grammar) {
        // The three counters describe the change for a reader of the chunks: at firstChanged_,
        // replacedCount_ old chunks gave way to changedCount_ new ones.
        lines.replacedCount_ = chunks.size();
        chunks.clear();
        if (!code.isEmpty())
            chunks.push_back(Chunk{0, {HighlightNode{{}, code, {}}}, 0});
        lines.firstChanged_ = 0;
        lines.changedCount_ = chunks.size();
        return;
    }
    GrammarScanner scanner(*grammar, code);
    std::vector<Chunk> made;
    // Chunks made by another grammar can't be reused, so the whole text is scanned and each chunk
    // counts as changed.
    if (!sameGrammar || chunks.empty()) {
        scanner.scanChunks(0, [&](qsizetype start, std::vector<HighlightNode> nodes, int relevance, qsizetype) {
            made.push_back(Chunk{start, std::move(nodes), relevance});
            return true;
        });
        lines.replacedCount_ = chunks.size();
        lines.firstChanged_ = 0;
        lines.changedCount_ = made.size();
        chunks = std::move(made);
        return;
    }
    // The edit: what lies between the common start and the common end,
    // compared a block at a time first.
    const qsizetype shorter = std::min(old.size(), code.size());
    constexpr qsizetype kBlock = 64;
    qsizetype prefix = 0;
    // memcmp takes bytes, and a UTF-16 unit has two, hence kBlock * 2.
    while (prefix + kBlock <= shorter && std::memcmp(old.utf16() + prefix, code.utf16() + prefix, kBlock * 2) == 0)
        prefix += kBlock;
    while (prefix < shorter && old[prefix] == code[prefix])
        ++prefix;
    // Same text and grammar: the chunks stay, and three zeros report that nothing changed.
    if (prefix == old.size() && prefix == code.size()) {
        lines.firstChanged_ = 0;
        lines.changedCount_ = 0;
        lines.replacedCount_ = 0;
        return;
    }
    qsizetype suffix = 0;
    // The common end is limited to what the common start left over, so the two can't overlap in
    // the shorter text. From "aa" to "aaa" the prefix is 2 and the suffix 0.
    while (suffix + kBlock <= shorter - prefix &&
           std::memcmp(old.utf16() + old.size() - suffix - kBlock, code.utf16() + code.size() - suffix - kBlock,
                       kBlock * 2) == 0)
        suffix += kBlock;
    while (suffix < shorter - prefix && old[old.size() - 1 - suffix] == code[code.size() - 1 - suffix])
        ++suffix;
    // Old index plus delta is the new index for anything in the common end.
    const qsizetype delta = code.size() - old.size();
    // The chunk the edit begins in: those before it read nothing past it.
    const auto byStart = [](const Chunk& chunk, qsizetype at) { return chunk.start < at; };
    // Finds the last chunk that starts at or before the edit. For "a\nb\nc\n" turned into
    // "a\nbb\nc\n" the starts are 0, 2 and 4, the prefix is 3, and the chunk at 2 is chosen.
    auto first = std::upper_bound(chunks.begin(), chunks.end(), prefix,
                                  [](qsizetype at, const Chunk& chunk) { return at < chunk.start; });
    if (first != chunks.begin())
        --first;
    const size_t firstIndex = static_cast<size_t>(first - chunks.begin());
    // Stays at the end if the old cuts are not met again; the old chunks from firstIndex on are
    // then replaced.
    size_t keptFrom = chunks.size();
    scanner.scanChunks(first->start, [&](qsizetype start, std::vector<HighlightNode> nodes, int relevance, qsizetype next) {
        made.push_back(Chunk{start, std::move(nodes), relevance});
        // The end of the text is no line start the scan reached at its
        // outermost level: a chunk kept there would begin a later scan
        // outside whatever runs to the end (a string opened above).
        if (next < code.size() - suffix || next >= code.size())
            return true;
        // Past the edit, a line start where the earlier scan began a chunk
        // scans on as it did: the rest is kept.
        const auto found = std::lower_bound(chunks.begin() + static_cast<qsizetype>(firstIndex), chunks.end(),
                                            next - delta, byStart);
        if (found == chunks.end() || found->start != next - delta)
            return true;
        keptFrom = static_cast<size_t>(found - chunks.begin());
        return false;
    });
    // Kept chunks move by the change in length, in the example from 4 to 5. This comes before the
    // erase, since keptFrom is an index into the old vector.
    for (auto it = chunks.begin() + static_cast<qsizetype>(keptFrom); it != chunks.end(); ++it)
        it->start += delta;
    lines.firstChanged_ = firstIndex;
    lines.changedCount_ = made.size();
    // Can be 0: when a new line is put in front of an old one, the old chunk is found again at
    // once and the new chunk is only inserted.
    lines.replacedCount_ = keptFrom - firstIndex;
    const auto replaced = chunks.erase(chunks.begin() + static_cast<qsizetype>(firstIndex),
                                       chunks.begin() + static_cast<qsizetype>(keptFrom));
    chunks.insert(replaced, std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
}

// Builds one flat result from the chunks; the chunks themselves stay as they are.
HighlightResult HighlightedLines::result() const
{
    HighlightResult result;
    result.language = language_;
    result.relevance = relevance_;
    for (const Chunk& chunk : chunks_) {
        for (const HighlightNode& node : chunk.nodes) {
            const bool plain = !node.isGroup() && node.className.isEmpty();
            // A chunk cut also splits a plain run, so neighbouring plain nodes are joined again:
            // the chunks "a\n" and "b\n" give one node "a\nb\n", as a scan without chunks does.
            if (plain && !result.nodes.empty() && !result.nodes.back().isGroup() &&
                result.nodes.back().className.isEmpty())
                result.nodes.back().text += node.text;
            else
                result.nodes.push_back(node);
        }
    }
    return result;
}

} // namespace mofan
