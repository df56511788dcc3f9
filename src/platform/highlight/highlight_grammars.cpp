/*
 * Builds the table of languages that the highlighter can scan and detect. Each builder fills in
 * the forms its language has, then has its word lists turned into a lookup from word to kind. That
 * lookup holds views into the grammar's own word storage, so the two must travel together and the
 * stored words must not change afterwards. JavaScript and TypeScript share their string and
 * comment forms and their base words. The finished list is built on the first request and shared
 * by all callers.
 */
#include "platform/highlight/highlight_grammar.h"

namespace mofan {

namespace {

// Word lists as space-separated text. A list left out stays "" and adds no words. The builders
// name the members they set, and designated initializers must keep the order of declaration.
struct GrammarWords {
    const char* keywords = "";
    const char* builtIns = "";
    const char* types = "";
    const char* literals = "";
};

// Fills the word table once the grammar is complete, so that the views in
// it point into storage that no longer moves.
void setGrammarWords(HighlightGrammar& grammar, const GrammarWords& lists)
{
    // The order of the groups is their priority, because the first kind stored for a word wins.
    // TypeScript lists "void" among its keywords and again among its types, so it stays a keyword.
    const std::pair<const char*, HighlightWordKind> groups[] = {
        {lists.keywords, HighlightWordKind::keyword},
        {lists.builtIns, HighlightWordKind::builtIn},
        {lists.types, HighlightWordKind::type},
        {lists.literals, HighlightWordKind::literal},
    };
    // Runs parallel to wordStorage: kinds[i] belongs to wordStorage[i]. This holds only if the
    // storage is empty on entry, so a grammar may pass through here once. JSON ends up with three
    // words and three literal kinds.
    std::vector<HighlightWordKind> kinds;
    for (const auto& [text, kind] : groups) {
        const QStringList split = QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        grammar.wordStorage += split;
        kinds.insert(kinds.end(), split.size(), kind);
    }
    // Runs after all groups are appended. Each view points at the character buffer of a stored
    // string, and that buffer stays in place when the grammar is moved, or copied through Qt's
    // implicit sharing. Editing a stored word later would leave its key dangling or stale.
    for (qsizetype i = 0; i < grammar.wordStorage.size(); ++i) {
        const QStringView word(grammar.wordStorage[i]);
        if (!grammar.words.contains(word))
            grammar.words.insert(word, kinds[i]);
    }
}

// Splits at spaces only, so an entry cannot contain one, while a newline stays part of its entry.
// Marks such as "elif " or "package main" need their spaces and are therefore written as separate
// literals.
QStringList grammarList(const char* text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The comment forms serve "jsonc", since plain JSON has no comments. No marks and no illegal text
// are set, so neither speaks for or against JSON in detection.
HighlightGrammar jsonGrammar()
{
    HighlightGrammar g;
    g.name = QStringLiteral("json");
    g.aliases = grammarList("jsonc");
    g.json = true;
    g.lineComments = grammarList("//");
    g.blockComments = true;
    setGrammarWords(g, {.literals = "true false null"});
    return g;
}

HighlightGrammar pythonGrammar()
{
    HighlightGrammar g;
    g.name = QStringLiteral("python");
    g.aliases = grammarList("py gyp ipython");
    g.functionWords = grammarList("def");
    g.classWords = grammarList("class");
    g.lineComments = grammarList("#");
    g.annotations = true;
    g.quotes = QStringLiteral("\"'");
    // Both quote characters can be tripled in Python. Strings that run over lines are covered this
    // way, so multilineQuotes stays empty.
    g.tripleQuotes = QStringLiteral("\"'");
    // Holds both cases of each letter, since Python accepts "rb" as well as "RB".
    g.stringPrefixes = QStringLiteral("rRbBfFuU");
    g.interpolation = HighlightInterpolation::braces;
    // "def __init__(self):" followed by "self.x = 1" collects 2 + 1 = 3; the bare "self" in the
    // parentheses lacks the dot and adds nothing.
    g.marks = {{QStringLiteral("__init__"), 2}, {QStringLiteral("self."), 1}, {QStringLiteral("elif "), 1}};
    // The last entry is a semicolon together with the line feed after it, so "a = 1; b = 2" on one
    // line does not rule Python out. ":=" is absent because Python has it as an operator.
    g.illegal = grammarList("=> </ ? === && || ;\n");
    setGrammarWords(g, {.keywords = "and as assert async await break class continue def del elif else except finally "
                                    "for from global if import in is lambda nonlocal not or pass raise return try "
                                    "while with yield",
                        .builtIns = "print len range int str float list dict set tuple bool open isinstance super "
                                    "type enumerate zip map filter sorted sum min max abs input repr iter next "
                                    "object format hasattr getattr setattr any all round id hash dir vars callable "
                                    "staticmethod classmethod property __import__ __name__",
                        .literals = "True False None Ellipsis NotImplemented __debug__"});
    return g;
}

HighlightGrammar goGrammar()
{
    HighlightGrammar g;
    g.name = QStringLiteral("go");
    g.aliases = grammarList("golang");
    g.functionWords = grammarList("func");
    // In Go the name of a struct or interface follows "type", as in "type Point struct", so
    // "struct" itself starts no header.
    g.classWords = grammarList("type");
    g.lineComments = grammarList("//");
    g.blockComments = true;
    g.quotes = QStringLiteral("\"'`");
    // Only the backtick string runs over lines, and it is also the one without escapes, so the
    // character stands in both lists.
    g.multilineQuotes = QStringLiteral("`");
    g.rawQuotes = QStringLiteral("`");
    // "package main", one ":=" and one "fmt." add up to 2 + 1 + 2 = 5. The same ":=" is illegal in
    // the script, Java, Kotlin, Swift, C++ and PHP grammars and drops them.
    g.marks = {{QStringLiteral(":="), 1}, {QStringLiteral("fmt."), 2}, {QStringLiteral("package main"), 2}};
    g.illegal = grammarList("</ => === -> #include");
    setGrammarWords(g, {.keywords = "break case chan const continue default defer else fallthrough for func go goto "
                                    "if import interface map package range return select struct switch type var",
                        .builtIns = "append cap close complex copy imag len make new panic print println real "
                                    "recover delete",
                        .types = "bool byte complex64 complex128 error float32 float64 int8 int16 int32 int64 "
                                 "string uint8 uint16 uint32 uint64 int uint uintptr rune any",
                        .literals = "true false iota nil"});
    return g;
}

// Shared by the JavaScript and TypeScript grammars, so a word added here becomes a keyword in
// both.
const char* const kJavaScriptKeywords =
    "as async await break case catch class const continue debugger default delete do else export extends "
    "finally for from function get if import in instanceof let new of return set static super switch this "
    "throw try typeof var void while with yield";
const char* const kJavaScriptBuiltIns =
    "console window document Math JSON Object Array String Number Boolean Promise Map Set WeakMap Symbol Date "
    "RegExp Error parseInt parseFloat require module exports setTimeout setInterval clearTimeout fetch";

// Sets what the two script grammars have in common. Class words, marks and word lists differ and
// are left to the callers.
void setScriptForms(HighlightGrammar& g)
{
    g.functionWords = grammarList("function");
    g.lineComments = grammarList("//");
    g.blockComments = true;
    g.dollarInIdentifiers = true;
    g.quotes = QStringLiteral("\"'`");
    g.multilineQuotes = QStringLiteral("`");
    // Only template strings interpolate: "${x}" between plain double quotes remains ordinary text.
    g.interpolatingQuotes = QStringLiteral("`");
    g.interpolation = HighlightInterpolation::dollarBrace;
    // "</" is left out, unlike in most of the other lists, because closing tags in JSX contain it
    // and "jsx" and "tsx" are aliases here.
    g.illegal = grammarList(":= #include");
}

HighlightGrammar javaScriptGrammar()
{
    HighlightGrammar g;
    g.name = QStringLiteral("javascript");
    g.aliases = grammarList("js jsx mjs cjs");
    setScriptForms(g);
    g.classWords = grammarList("class");
    // Arrow functions and strict comparison are valid TypeScript too; they count for JavaScript
    // alone, while type annotations count for TypeScript.
    g.marks = {{QStringLiteral("console.log"), 2}, {QStringLiteral("=>"), 1}, {QStringLiteral("==="), 1}};
    setGrammarWords(g, {.keywords = kJavaScriptKeywords,
                        .builtIns = kJavaScriptBuiltIns,
                        .literals = "true false null undefined NaN Infinity"});
    return g;
}

HighlightGrammar typeScriptGrammar()
{
    HighlightGrammar g;
    g.name = QStringLiteral("typescript");
    g.aliases = grammarList("ts tsx mts cts");
    setScriptForms(g);
    g.classWords = grammarList("class interface enum");
    g.annotations = true;
    // The leading colon and space tie the mark to an annotation: "let a: string" counts 2, while
    // the word "string" alone counts nothing.
    g.marks = {{QStringLiteral(": string"), 2}, {QStringLiteral(": number"), 2}, {QStringLiteral("interface "), 1}};
    // The appended text must begin with a space, or the last shared keyword and the first new one
    // would merge into "yieldtype".
    const QString keywords = QString::fromLatin1(kJavaScriptKeywords)
        + QStringLiteral(" type interface enum declare namespace module abstract implements private protected "
                         "public readonly keyof infer is asserts unique override satisfies");
    // Needs a name of its own: constData() points into this array, which has to live until
    // setGrammarWords has copied the text.
    const QByteArray keywordText = keywords.toLatin1();
    setGrammarWords(g, {.keywords = keywordText.constData(),
                        .builtIns = kJavaScriptBuiltIns,
                        .types = "any number string boolean void never unknown object symbol bigint",
                        .literals = "true false null undefined NaN Infinity"});
    return g;
}

// No function words are set, because a Java method header starts with modifiers and a type, not
// with a fixed word.
HighlightGrammar javaGrammar()
{
    HighlightGrammar g;
    g.name = QStringLiteral("java");
    g.aliases = grammarList("jsp");
    g.classWords = grammarList("class interface enum record");
    g.lineComments = grammarList("//");
    g.blockComments = true;
    g.annotations = true;
    g.quotes = QStringLiteral("\"'");
    // Text blocks exist for the double quote only; the single quote encloses one character.
    g.tripleQuotes = QStringLiteral("\"");
    // A usual first program with "public class", "public static void main" and one "System.out"
    // collects 1 + 3 + 2 = 6.
    g.marks = {{QStringLiteral("System.out"), 2}, {QStringLiteral("public static void main"), 3},
               {QStringLiteral("public class"), 1}};
    // "->" must stay out of this list, since Java lambdas use it.
    g.illegal = grammarList("=> := </ #include");
    setGrammarWords(g, {.keywords = "abstract assert break case catch class continue default do else enum extends "
                                    "final finally for if implements import instanceof interface native new "
                                    "package private protected public return static strictfp super switch "
                                    "synchronized this throw throws transient try volatile while var record "
                                    "yield sealed permits",
                        .builtIns = "System String Integer Long Double Math Object List Map ArrayList HashMap "
                                    "Arrays Collections Optional StringBuilder Exception",
                        .types = "boolean byte char double float int long short void",
                        .literals = "true false null"});
    return g;
}

HighlightGrammar kotlinGrammar()
{
    HighlightGrammar g;
    g.name = QStringLiteral("kotlin");
    g.aliases = grammarList("kt kts");
    g.functionWords = grammarList("fun");
    // "object" is here because it declares a named singleton in Kotlin, as "class" declares a
    // class.
    g.classWords = grammarList("class interface object");
    g.lineComments = grammarList("//");
    g.blockComments = true;
    g.annotations = true;
    g.quotes = QStringLiteral("\"'");
    g.tripleQuotes = QStringLiteral("\"");
    // Covers the tripled form by its quote character as well; single quotes hold a character and
    // take no "$name".
    g.interpolatingQuotes = QStringLiteral("\"");
    g.interpolation = HighlightInterpolation::dollar;
    // The space after "val" keeps "value" from counting. "fun main", one "val " and one "println("
    // give 2 + 1 + 1 = 4.
    g.marks = {{QStringLiteral("fun main"), 2}, {QStringLiteral("val "), 1}, {QStringLiteral("println("), 1}};
    g.illegal = grammarList("=> := </ #include");
    setGrammarWords(g, {.keywords = "abstract actual annotation as break by catch class companion const constructor "
                                    "continue crossinline data delegate do dynamic else enum expect external "
                                    "final finally for fun get if import in infix init inline inner interface "
                                    "internal is lateinit noinline object open operator out override package "
                                    "private protected public reified return sealed set super suspend tailrec "
                                    "this throw try typealias val var vararg when where while",
                        .builtIns = "println print listOf mapOf setOf mutableListOf mutableMapOf arrayOf require "
                                    "check error lazy repeat",
                        .types = "Byte Short Char Int Long Boolean Float Double Unit Nothing Any String Array "
                                 "List Map",
                        .literals = "true false null"});
    return g;
}

HighlightGrammar swiftGrammar()
{
    HighlightGrammar g;
    g.name = QStringLiteral("swift");
    g.functionWords = grammarList("func");
    g.classWords = grammarList("class struct enum protocol extension");
    g.lineComments = grammarList("//");
    g.blockComments = true;
    g.annotations = true;
    // Swift has no single-quoted literals, so an apostrophe opens nothing.
    g.quotes = QStringLiteral("\"");
    g.tripleQuotes = QStringLiteral("\"");
    g.interpolatingQuotes = QStringLiteral("\"");
    g.interpolation = HighlightInterpolation::backslash;
    // "if let " is a single mark with inner and trailing spaces; an "if" without a binding does
    // not count.
    g.marks = {{QStringLiteral("guard "), 2}, {QStringLiteral("if let "), 2}};
    g.illegal = grammarList("=> := </ #include");
    setGrammarWords(g, {.keywords = "associatedtype class deinit enum extension fileprivate func import init inout "
                                    "internal let open operator private protocol public rethrows static struct "
                                    "subscript typealias var break case continue default defer do else "
                                    "fallthrough for guard if in repeat return switch where while as catch is "
                                    "super self Self throw throws try async await some weak unowned lazy "
                                    "mutating override final required convenience indirect",
                        .builtIns = "print min max abs zip stride assert fatalError precondition",
                        .types = "Int Double Float String Bool Character Array Dictionary Set Optional Void Any "
                                 "AnyObject",
                        .literals = "true false nil"});
    return g;
}

HighlightGrammar phpGrammar()
{
    HighlightGrammar g;
    g.name = QStringLiteral("php");
    g.aliases = grammarList("php3 php4 php5 php6 php7 php8");
    g.functionWords = grammarList("function fn");
    g.classWords = grammarList("class interface trait enum");
    // Two entries: PHP accepts both "//" and "#" as the start of a line comment.
    g.lineComments = grammarList("// #");
    g.blockComments = true;
    g.phpTags = true;
    g.dollarVariables = true;
    g.quotes = QStringLiteral("\"'");
    // Both kinds of string may run over lines in PHP, but only the double-quoted one interpolates.
    // The single quote is not listed as raw, because a backslash still escapes a quote inside it.
    g.multilineQuotes = QStringLiteral("\"'");
    g.interpolatingQuotes = QStringLiteral("\"");
    g.interpolation = HighlightInterpolation::variable;
    // The opening tag is close to proof, hence the high weight: with one "$this->" the marks reach
    // 12.
    g.marks = {{QStringLiteral("<?php"), 10}, {QStringLiteral("$this->"), 2}};
    // "=>" and "</" are missing on purpose: the first builds PHP arrays and the second occurs in
    // the HTML around the code.
    g.illegal = grammarList(":= #include");
    // The table distinguishes case, so the constants are listed in lower and upper case; a
    // spelling such as "True" has no entry.
    setGrammarWords(g, {.keywords = "abstract and array as break callable case catch class clone const continue "
                                    "declare default do echo else elseif empty enddeclare endfor endforeach endif "
                                    "endswitch endwhile eval exit extends final finally fn for foreach function "
                                    "global goto if implements include include_once instanceof insteadof "
                                    "interface isset list match namespace new or print private protected public "
                                    "readonly require require_once return static switch throw trait try unset "
                                    "use var while xor yield",
                        .builtIns = "strlen count array_map array_filter array_keys array_merge json_encode "
                                    "json_decode var_dump print_r explode implode str_replace sprintf printf "
                                    "in_array is_array",
                        .literals = "true false null TRUE FALSE NULL"});
    return g;
}

// Also answers for C through the aliases "c" and "h", so C sources are coloured with the C++
// words.
HighlightGrammar cppGrammar()
{
    HighlightGrammar g;
    g.name = QStringLiteral("cpp");
    g.aliases = grammarList("c cc h hpp hh hxx cxx c++ h++");
    g.classWords = grammarList("class struct union");
    g.lineComments = grammarList("//");
    g.blockComments = true;
    g.preprocessor = true;
    g.quotes = QStringLiteral("\"'");
    // One "#include", one "int main(" and one "std::" give 3 + 2 + 2 = 7. "#include" is also
    // illegal in the Go, script, Java, Kotlin, Swift and PHP grammars. Python and Bash do not list
    // it, as it reads as a comment there.
    g.marks = {{QStringLiteral("#include"), 3}, {QStringLiteral("std::"), 2}, {QStringLiteral("int main("), 2}};
    g.illegal = grammarList("=> := </");
    setGrammarWords(g, {.keywords = "alignas alignof asm auto break case catch class concept const consteval "
                                    "constexpr constinit const_cast continue co_await co_return co_yield decltype "
                                    "default delete do dynamic_cast else enum explicit export extern for friend "
                                    "goto if inline mutable namespace new noexcept operator private protected "
                                    "public register reinterpret_cast requires return sizeof static "
                                    "static_assert static_cast struct switch template this thread_local throw "
                                    "try typedef typeid typename union using virtual volatile while override "
                                    "final",
                        .builtIns = "std string vector map set unordered_map cout cin cerr endl printf scanf "
                                    "malloc free memcpy strlen unique_ptr shared_ptr make_unique make_shared move",
                        .types = "bool char char8_t char16_t char32_t double float int long short signed unsigned "
                                 "void wchar_t size_t int8_t int16_t int32_t int64_t uint8_t uint16_t uint32_t "
                                 "uint64_t",
                        .literals = "true false nullptr NULL"});
    return g;
}

HighlightGrammar bashGrammar()
{
    HighlightGrammar g;
    g.name = QStringLiteral("bash");
    g.aliases = grammarList("sh zsh shell");
    g.functionWords = grammarList("function");
    g.lineComments = grammarList("#");
    // Without this, "$#" or "a#b" would lose the rest of the line to a comment.
    g.hashCommentAtWordStart = true;
    g.shebang = true;
    g.dollarVariables = true;
    g.quotes = QStringLiteral("\"'");
    g.multilineQuotes = QStringLiteral("\"'");
    // A backslash means nothing between single quotes in a shell, so the next single quote ends
    // the string even after one.
    g.rawQuotes = QStringLiteral("'");
    g.interpolatingQuotes = QStringLiteral("\"");
    g.interpolation = HighlightInterpolation::shell;
    // "#!/bin/sh" with two "$(" substitutions collects 5 + 1 + 1 = 7. "#!/bin/" fits any shell in
    // that folder, while the env form is matched for bash only.
    g.marks = {{QStringLiteral("#!/bin/"), 5}, {QStringLiteral("#!/usr/bin/env bash"), 5}, {QStringLiteral("$("), 1}};
    g.illegal = grammarList("=> -->");
    setGrammarWords(g, {.keywords = "if then else elif fi for while until do done case esac in function select "
                                    "return local export readonly declare unset shift break continue",
                        .builtIns = "echo printf read cd pwd exit source alias eval exec test set trap wait kill "
                                    "sleep cat grep sed awk ls mkdir rm cp mv chmod chown curl sudo git",
                        .literals = "true false"});
    return g;
}

} // namespace

const std::vector<HighlightGrammar>& highlightGrammars()
{
    // A function-local static is initialized once, even when several threads ask first at the same
    // time. The returned reference stays valid until the program shuts down, so callers can keep
    // pointers to single grammars.
    static const std::vector<HighlightGrammar> grammars = [] {
        std::vector<HighlightGrammar> list;
        list.push_back(jsonGrammar());
        list.push_back(pythonGrammar());
        list.push_back(goGrammar());
        // JavaScript stands before TypeScript, so a snippet that scores the same for both is taken
        // as JavaScript. Moving a line in this list changes how ties end.
        list.push_back(javaScriptGrammar());
        list.push_back(typeScriptGrammar());
        list.push_back(javaGrammar());
        list.push_back(kotlinGrammar());
        list.push_back(swiftGrammar());
        list.push_back(cppGrammar());
        list.push_back(phpGrammar());
        list.push_back(bashGrammar());
        return list;
    }();
    return grammars;
}

} // namespace mofan
