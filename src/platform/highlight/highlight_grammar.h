#pragma once
// The grammar of one language as the highlighter's scanner reads it: word
// lists by class, comment and string forms, interpolation, the headers that
// name functions and classes, and what counts for and against the language
// in detection.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <utility>
#include <vector>

namespace mofan {

enum class HighlightWordKind { keyword, builtIn, type, literal };

// How a string shows the values it holds.
enum class HighlightInterpolation {
    none,
    dollarBrace, // "${expr}" (JavaScript templates)
    dollar,      // "$name" and "${expr}" (Kotlin)
    backslash,   // "\(expr)" (Swift)
    braces,      // "{expr}", "{{" a brace (Python f-strings)
    shell,       // "$name", "${...}", "$(...)" (shell)
    variable,    // "$name" (PHP)
};

struct HighlightGrammar {
    QString name;
    QStringList aliases;

    QHash<QStringView, HighlightWordKind> words;
    // Words that start a function header ("def", "func") or a class header.
    QStringList functionWords;
    QStringList classWords;

    QStringList lineComments;
    bool blockComments = false;
    // "#" starts a comment only at a word's start (shell).
    bool hashCommentAtWordStart = false;
    bool preprocessor = false; // "#include" lines
    bool annotations = false;  // "@name"
    bool shebang = false;      // "#!" on the first line
    bool phpTags = false;      // "<?php" and "?>"
    bool dollarVariables = false;
    bool dollarInIdentifiers = false;
    bool json = false;

    QString quotes;          // characters that open a string
    QString tripleQuotes;    // of those, the ones that may open """..."""
    QString multilineQuotes; // strings that run over lines
    QString rawQuotes;       // strings without escapes
    QString interpolatingQuotes;
    HighlightInterpolation interpolation = HighlightInterpolation::none;
    QString stringPrefixes; // letters that may stand before a quote ("rb", "f")

    // Text that counts in detection each time it is seen, with its weight.
    std::vector<std::pair<QString, int>> marks;
    // Text outside strings and comments that the language cannot contain;
    // the grammar drops out of detection.
    QStringList illegal;

    // The storage that `words` refers to.
    QStringList wordStorage;

    bool answersTo(const QString& language) const { return language == name || aliases.contains(language); }
};

// Every grammar, in the order detection prefers them when they tie.
const std::vector<HighlightGrammar>& highlightGrammars();

} // namespace mofan
