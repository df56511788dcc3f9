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

    // How many characters detection reads at most (cut at a line's end).
    static constexpr int kDetectionPrefix = 6000;

private:
    const HighlightGrammar* grammarFor(const QString& name) const;

    std::vector<const HighlightGrammar*> grammars_;
};

} // namespace mofan
