#pragma once
// Syntax highlighting of program text. Each language has a grammar of our
// own (keywords, built-ins, types, literals, comments, strings with their
// interpolations, numbers, function and class headers); the result is a tree
// of pieces named by class ("keyword", "string", "title.function" ...), the
// names the code block's theme styles. A group's class covers its children,
// so a "string" group may hold a "subst" group, and a "function" group its
// "keyword" and "title.function" pieces.
//
// A highlighter knows a chosen set of languages, each under its name and its
// aliases ("c" and "h" are the grammar of "cpp"). Automatic detection
// highlights with each of them and keeps the one whose keywords and marks
// count most; a grammar that meets something its language cannot contain
// drops out.
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace mofan {

struct HighlightNode {
    // Empty: text without a class.
    QString className;
    // A leaf's text; empty for a group.
    QString text;
    // A group's pieces, in order; empty for a leaf.
    std::vector<HighlightNode> children;

    bool isGroup() const { return !children.empty(); }
    bool operator==(const HighlightNode&) const = default;
};

struct HighlightResult {
    // The grammar used, by its name; empty when detection found none.
    QString language;
    // How strongly the text looked like the language (keywords and marks).
    int relevance = 0;
    std::vector<HighlightNode> nodes;
};

// The text cannot be highlighted: an unknown language, or text that is not
// well-formed UTF-16 (a lone half of a surrogate pair).
class HighlightError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HighlightGrammar;

// A highlighted text kept between edits, in chunks cut at line starts where
// the scan of what follows depends on the text from there only. An update
// scans anew from the chunk the edit begins in until the scan reaches a line
// start where the earlier scan began a chunk past the edit, and keeps the
// chunks from there: the pieces are always those of a whole highlight.
class HighlightedLines {
public:
    struct Chunk {
        qsizetype start = 0;
        // A chunk's first plain piece goes on from the last one before it.
        std::vector<HighlightNode> nodes;
        int relevance = 0;
    };

    const QString& text() const { return text_; }
    // As in the result.
    const QString& language() const { return language_; }
    const std::vector<Chunk>& chunks() const { return chunks_; }
    // The last update made `changedCount()` chunks anew from `firstChanged()`,
    // in place of `replacedCount()` of the chunks before it.
    size_t firstChanged() const { return firstChanged_; }
    size_t changedCount() const { return changedCount_; }
    size_t replacedCount() const { return replacedCount_; }
    // One more at every update, so that what is kept beside can tell
    // whether it followed every one.
    quint64 updates() const { return updates_; }

    // The same as the highlighter's highlight() of the text.
    HighlightResult result() const;

private:
    friend class SyntaxHighlighter;

    QString text_;
    const HighlightGrammar* grammar_ = nullptr;
    QString language_;
    int relevance_ = 0;
    std::vector<Chunk> chunks_;
    size_t firstChanged_ = 0;
    size_t changedCount_ = 0;
    size_t replacedCount_ = 0;
    quint64 updates_ = 0;
    // What detection last read, and what it found.
    QString detectedPrefix_;
    const HighlightGrammar* detected_ = nullptr;
    int detectedRelevance_ = 0;
    bool detectionKept_ = false;
};

class SyntaxHighlighter {
public:
    // The names of every grammar there is, in name order.
    static QStringList grammarNames();

    // A highlighter over the grammars named by `languages` (names or
    // aliases); unknown entries are left out.
    explicit SyntaxHighlighter(const QStringList& languages = grammarNames());
    ~SyntaxHighlighter();
    SyntaxHighlighter(const SyntaxHighlighter&) = delete;
    SyntaxHighlighter& operator=(const SyntaxHighlighter&) = delete;

    // Whether `name` is a language of this highlighter, by name or alias.
    bool knows(const QString& name) const;
    // The names of this highlighter's grammars.
    QStringList languages() const;

    // `code` with the grammar of `language` (a name or an alias).
    HighlightResult highlight(const QString& code, const QString& language) const;
    // `code` with the grammar that fits it best. Detection reads the first
    // few thousand characters only, so it costs the same for long texts;
    // the whole text is then highlighted with the grammar found. Nothing
    // found: the text as one piece without a class.
    HighlightResult highlightAuto(const QString& code) const;

    // `lines` brought to `code`, as highlight() and highlightAuto() give it;
    // only what the edit reached is scanned anew. Throws as they do, leaving
    // `lines` empty.
    void update(HighlightedLines& lines, const QString& code, const QString& language) const;
    void updateAuto(HighlightedLines& lines, const QString& code) const;

    // How many characters detection reads at most (cut at a line's end).
    static constexpr int kDetectionPrefix = 6000;

private:
    const HighlightGrammar* grammarFor(const QString& name) const;
    // The grammar detection finds for `code` and its relevance; none found:
    // null.
    std::pair<const HighlightGrammar*, int> detect(const QString& code) const;
    void rescan(HighlightedLines& lines, const QString& code, const HighlightGrammar* grammar) const;

    std::vector<const HighlightGrammar*> grammars_;
};

} // namespace mofan
