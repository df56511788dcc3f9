// The highlighter's grammars: classes on the tokens of small snippets per
// language, nesting, detection, and the texts it refuses.
#include "platform/highlight/syntax_highlighter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace mofan;

namespace {

// Puts a tree back into plain text: a leaf gives its text, a group the text of its children in
// order. Tests compare this with the input to show that highlighting loses, adds and reorders
// nothing.
QString highlightedText(const HighlightNode& node)
{
    if (!node.isGroup())
        return node.text;
    QString text;
    for (const HighlightNode& child : node.children)
        text += highlightedText(child);
    return text;
}

QString highlightedText(const HighlightResult& result)
{
    QString text;
    for (const HighlightNode& node : result.nodes)
        text += highlightedText(node);
    return text;
}

// Every piece (leaf or group) with its text, depth first.
void forEachHighlightPiece(const std::vector<HighlightNode>& nodes,
                           const std::function<void(const HighlightNode&, const QString&)>& visit)
{
    // A group is visited before its children, and with their joined text, so a class on a group
    // can be looked up by all it spans: "def greet(name)" is one function piece and also holds the
    // keyword "def".
    for (const HighlightNode& node : nodes) {
        visit(node, highlightedText(node));
        forEachHighlightPiece(node.children, visit);
    }
}

bool hasHighlightPiece(const HighlightResult& result, const QString& className, const QString& text)
{
    // Class and text must both match in full, at any depth: a string piece that includes its
    // quotes is not found by the text between them. The walk cannot be stopped early, so found
    // stays true once it is set.
    bool found = false;
    forEachHighlightPiece(result.nodes, [&](const HighlightNode& node, const QString& pieceText) {
        found = found || (node.className == className && pieceText == text);
    });
    return found;
}

QString describeHighlight(const std::vector<HighlightNode>& nodes)
{
    // Writes the tree on one line, groups in braces and leaves in brackets: a keyword def followed
    // by a plain space reads keyword[def][ ]. Both values go into one arg call, which fills the
    // places in a single pass, so a %1 within the code is not taken for a place.
    QString out;
    for (const HighlightNode& node : nodes) {
        if (node.isGroup())
            out += QStringLiteral("%1{%2}").arg(node.className, describeHighlight(node.children));
        else
            out += QStringLiteral("%1[%2]").arg(node.className, node.text);
    }
    return out;
}

// expected names only some of the pieces, in no set order; each is looked up by itself. A token is
// the whole text of its piece, so a group's token includes everything inside, as "`hi ${n + 1}`"
// does for a string with a substitution.
struct HighlightSnippet {
    const char* language;
    const char* code;
    std::vector<std::pair<const char*, const char*>> expected; // class, token
};

const std::vector<HighlightSnippet>& highlightSnippets()
{
    // Built once and kept until the program ends, so the returned reference stays valid for each
    // test that walks the list.
    static const std::vector<HighlightSnippet> snippets = {
        {"python",
         "def greet(name):\n    # c\n    return \"x\" + str(1)\n",
         {{"keyword", "def"}, {"title.function", "greet"}, {"params", "(name)"}, {"function", "def greet(name)"},
          {"string", "\"x\""}, {"comment", "# c"}, {"number", "1"}, {"built_in", "str"}, {"keyword", "return"}}},
        {"python",
         "@dataclass\nclass Point:\n    x: int = None\n    s = f'{x}!' if True else r'\\d'\n",
         {{"meta", "@dataclass"}, {"class", "class Point"}, {"title.class", "Point"}, {"literal", "None"},
          {"literal", "True"}, {"string", "f'{x}!'"}, {"subst", "{x}"}, {"string", "r'\\d'"}, {"built_in", "int"}}},
        {"python", "s = \"\"\"one\ntwo\"\"\"\n", {{"string", "\"\"\"one\ntwo\"\"\""}}},
        {"json",
         "{\"name\": \"x\", \"n\": -1.5e3, \"ok\": true, \"none\": null}",
         {{"attr", "\"name\""}, {"string", "\"x\""}, {"attr", "\"n\""}, {"number", "-1.5e3"}, {"literal", "true"},
          {"literal", "null"}}},
        {"go",
         "package main\n\nimport \"fmt\"\n\nfunc main() {\n\tx := 42 // c\n\tfmt.Println(`raw\nline`, x)\n}\n",
         {{"keyword", "func"}, {"title.function", "main"}, {"keyword", "package"}, {"keyword", "import"},
          {"string", "\"fmt\""}, {"number", "42"}, {"comment", "// c"}, {"string", "`raw\nline`"}}},
        {"go", "func (s *Server) Start() error { return nil }", {{"keyword", "func"}, {"params", "(s *Server)"},
                                                                 {"title.function", "Start"}, {"type", "error"},
                                                                 {"literal", "nil"}}},
        {"javascript",
         "const add = (a, b) => a + b;\nfunction hi(n) { console.log(`hi ${n + 1}`); }\n/* c */",
         {{"keyword", "const"}, {"keyword", "function"}, {"title.function", "hi"}, {"string", "`hi ${n + 1}`"},
          {"subst", "${n + 1}"}, {"number", "1"}, {"built_in", "console"}, {"comment", "/* c */"}}},
        {"typescript",
         "interface User { name: string; age?: number }\nlet u: User | null = null;",
         {{"keyword", "interface"}, {"title.class", "User"}, {"type", "string"}, {"type", "number"},
          {"keyword", "let"}, {"literal", "null"}}},
        {"java",
         "@Override\npublic static void main(String[] args) {\n    int n = 0x1F; // c\n    char c = 'a';\n}",
         {{"meta", "@Override"}, {"keyword", "public"}, {"keyword", "static"}, {"type", "void"}, {"type", "int"},
          {"number", "0x1F"}, {"comment", "// c"}, {"string", "'a'"}, {"built_in", "String"}}},
        {"kotlin",
         "fun main() {\n    val name = \"Kotlin\"\n    println(\"Hi $name ${name.length}\")\n}",
         {{"keyword", "fun"}, {"title.function", "main"}, {"keyword", "val"}, {"string", "\"Kotlin\""},
          {"variable", "$name"}, {"subst", "${name.length}"}, {"built_in", "println"}}},
        {"swift",
         "struct Box {\n    let value: Int = 3\n    func show() { print(\"v \\(value)\") }\n}",
         {{"class", "struct Box"}, {"keyword", "let"}, {"type", "Int"}, {"number", "3"}, {"keyword", "func"},
          {"title.function", "show"}, {"subst", "\\(value)"}, {"built_in", "print"}}},
        {"php",
         "<?php\nfunction hello($who) {\n    echo \"Hi $who\"; # c\n    return null;\n}",
         {{"meta", "<?php"}, {"keyword", "function"}, {"title.function", "hello"}, {"variable", "$who"},
          {"keyword", "echo"}, {"string", "\"Hi $who\""}, {"comment", "# c"}, {"literal", "null"}}},
        {"cpp",
         "#include <vector>\nint main() {\n    std::vector<int> v{1, 2};\n    return v.empty() ? 0 : 1; // c\n}",
         {{"meta", "#include <vector>"}, {"keyword", "#include"}, {"string", "<vector>"}, {"type", "int"},
          {"built_in", "std"}, {"number", "2"}, {"comment", "// c"}, {"keyword", "return"}}},
        {"c", "/* c */\nstatic const char *s = \"x\\n\";\nunsigned long n = 10UL;",
         {{"comment", "/* c */"}, {"keyword", "static"}, {"keyword", "const"}, {"type", "char"},
          {"string", "\"x\\n\""}, {"type", "unsigned"}, {"number", "10UL"}}},
        {"bash",
         "#!/bin/bash\n# c\nfor f in *.txt; do\n  echo \"file: $f ${HOME}\"\ndone\nexit 0",
         {{"meta", "#!/bin/bash"}, {"comment", "# c"}, {"keyword", "for"}, {"keyword", "do"}, {"keyword", "done"},
          {"built_in", "echo"}, {"variable", "$f"}, {"variable", "${HOME}"}, {"number", "0"}}},
    };
    return snippets;
}

TEST(SyntaxHighlighter, SnippetsGiveTheirClassesOnTheirTokens)
{
    const SyntaxHighlighter highlighter;
    for (const HighlightSnippet& snippet : highlightSnippets()) {
        const QString code = QString::fromUtf8(snippet.code);
        SCOPED_TRACE(std::string(snippet.language) + ": " + snippet.code);
        const HighlightResult result = highlighter.highlight(code, QString::fromLatin1(snippet.language));
        // Looked at apart from the classes, since the expected pieces can all be there while text
        // between them is lost.
        EXPECT_EQ(highlightedText(result), code);
        for (const auto& [className, token] : snippet.expected) {
            EXPECT_TRUE(hasHighlightPiece(result, QString::fromLatin1(className), QString::fromUtf8(token)))
                << className << " on " << token << "\n  got: " << describeHighlight(result.nodes).toStdString();
        }
    }
}

TEST(SyntaxHighlighter, GroupsNestTheirPiecesAndAlwaysHaveAClass)
{
    const SyntaxHighlighter highlighter;
    // A template in a substitution in a template. The outer string is looked up by its whole text,
    // from the first backtick to the last, which fails if an inner backtick is taken for its end.
    const HighlightResult result = highlighter.highlight(QStringLiteral("let s = `a ${`b ${c}`}`;"),
                                                         QStringLiteral("javascript"));
    // The inner template and its substitution sit inside the outer one.
    EXPECT_TRUE(hasHighlightPiece(result, QStringLiteral("string"), QStringLiteral("`a ${`b ${c}`}`")));
    EXPECT_TRUE(hasHighlightPiece(result, QStringLiteral("subst"), QStringLiteral("${c}")));
    // The tree has no idle nodes: a group without a class would mark nothing, and a leaf without
    // text would stand for nothing.
    for (const HighlightSnippet& snippet : highlightSnippets()) {
        const HighlightResult each =
            highlighter.highlight(QString::fromUtf8(snippet.code), QString::fromLatin1(snippet.language));
        forEachHighlightPiece(each.nodes, [&](const HighlightNode& node, const QString&) {
            if (node.isGroup())
                EXPECT_FALSE(node.className.isEmpty()) << snippet.code;
            else
                EXPECT_FALSE(node.text.isEmpty()) << snippet.code;
        });
    }
}

TEST(SyntaxHighlighter, AliasesTakeTheGrammarOfTheirLanguage)
{
    const SyntaxHighlighter highlighter;
    for (const auto& [alias, name] : {std::pair{"c", "cpp"}, std::pair{"py", "python"}, std::pair{"js", "javascript"},
                                      std::pair{"ts", "typescript"}, std::pair{"sh", "bash"}, std::pair{"kt", "kotlin"},
                                      std::pair{"golang", "go"}}) {
        EXPECT_TRUE(highlighter.knows(QString::fromLatin1(alias))) << alias;
        // The result carries the name of the grammar used, not the name asked for: "py" comes back
        // as "python".
        EXPECT_EQ(highlighter.highlight(QStringLiteral("x"), QString::fromLatin1(alias)).language,
                  QString::fromLatin1(name));
    }
    // C# and Objective-C have no grammar under those names.
    for (const char* unknown : {"c#", "objective-c", "rust", "Python", ""})
        EXPECT_FALSE(highlighter.knows(QString::fromLatin1(unknown))) << unknown;
    // Only grammars are listed, in alphabetical order; "c" and the other aliases are not. Names
    // are matched by case, so "Python" above is unknown though "python" is here.
    EXPECT_EQ(SyntaxHighlighter::grammarNames(),
              QStringList({"bash", "cpp", "go", "java", "javascript", "json", "kotlin", "php", "python", "swift",
                           "typescript"}));
}

TEST(SyntaxHighlighter, AHighlighterKnowsOnlyTheLanguagesItWasGiven)
{
    // Aliases are resolved and unknown names dropped without an exception: "c" is listed as "cpp"
    // and "rust" is left out. The order given is kept, python before cpp.
    const SyntaxHighlighter highlighter({QStringLiteral("python"), QStringLiteral("c"), QStringLiteral("rust")});
    EXPECT_EQ(highlighter.languages(), QStringList({"python", "cpp"}));
    EXPECT_TRUE(highlighter.knows(QStringLiteral("cpp")));
    EXPECT_FALSE(highlighter.knows(QStringLiteral("go")));
    EXPECT_THROW(highlighter.highlight(QStringLiteral("package main"), QStringLiteral("go")), HighlightError);
}

TEST(SyntaxHighlighter, UnknownLanguagesAndIllFormedTextAreRefused)
{
    const SyntaxHighlighter highlighter;
    EXPECT_THROW(highlighter.highlight(QStringLiteral("fn main() {}"), QStringLiteral("rust")), HighlightError);
    // 0xD800 is the first half of a surrogate pair, and a line feed cannot be its second half.
    // Detection must refuse it too, rather than answer with plain text as it does when no language
    // fits.
    const QString loneHalf = QStringLiteral("x = ") + QChar(0xD800) + QStringLiteral("\n");
    EXPECT_THROW(highlighter.highlight(loneHalf, QStringLiteral("python")), HighlightError);
    EXPECT_THROW(highlighter.highlightAuto(loneHalf), HighlightError);
    // A whole pair is text like any other.
    const QString emoji = QStringLiteral("s = \"😀\"");
    EXPECT_EQ(highlightedText(highlighter.highlight(emoji, QStringLiteral("python"))), emoji);
}

TEST(SyntaxHighlighter, DetectionFindsTheLanguageOfASnippet)
{
    const SyntaxHighlighter highlighter;
    struct Case {
        const char* code;
        const char* language;
    };
    // The two samples of each language differ in their marks: the first Go text has a package
    // line, the second only a function with := in it.
    for (const Case& c : {
             Case{"def greet(name):\n    # c\n    return \"x\" + str(1)\n", "python"},
             Case{"import os\n\nfor path in os.listdir('.'):\n    if path.endswith('.py'):\n        print(path)\n",
                  "python"},
             Case{"{\"name\": \"x\", \"n\": 1, \"ok\": true}", "json"},
             Case{"[\n  {\"id\": 1},\n  {\"id\": 2}\n]", "json"},
             Case{"package main\n\nimport \"fmt\"\n\nfunc main() {\n\tfmt.Println(\"hi\")\n}\n", "go"},
             Case{"func add(a int, b int) int {\n\tsum := a + b\n\treturn sum\n}\n", "go"},
         }) {
        SCOPED_TRACE(c.code);
        const HighlightResult result = highlighter.highlightAuto(QString::fromUtf8(c.code));
        EXPECT_EQ(result.language, QString::fromLatin1(c.language));
        EXPECT_EQ(highlightedText(result), QString::fromUtf8(c.code));
    }
}

TEST(SyntaxHighlighter, DetectionWithoutAnyMarkLeavesTheTextPlain)
{
    const SyntaxHighlighter highlighter;
    // That no language fits is no error: the language stays empty and the text comes back as one
    // leaf without a class. An empty text gives no leaf at all, not an empty one.
    const HighlightResult prose = highlighter.highlightAuto(QStringLiteral("今天天气很好"));
    EXPECT_TRUE(prose.language.isEmpty());
    ASSERT_EQ(prose.nodes.size(), 1u);
    EXPECT_EQ(prose.nodes.front(), (HighlightNode{{}, QStringLiteral("今天天气很好"), {}}));
    EXPECT_TRUE(highlighter.highlightAuto(QString()).nodes.empty());
}

TEST(SyntaxHighlighter, DetectionReadsAPrefixOfALongText)
{
    const SyntaxHighlighter highlighter;
    QString code;
    // arg fills both %1 with the same number. The 2000 functions come to 65,780 characters, and
    // f1999, looked up below, is the last of them.
    for (int i = 0; i < 2000; ++i)
        code += QStringLiteral("def f%1(x):\n    return x + %1\n").arg(i);
    const HighlightResult result = highlighter.highlightAuto(code);
    EXPECT_EQ(result.language, QStringLiteral("python"));
    EXPECT_EQ(highlightedText(result), code);
    // The whole text is highlighted, past the prefix too.
    EXPECT_TRUE(hasHighlightPiece(result, QStringLiteral("title.function"), QStringLiteral("f1999")));
}

TEST(SyntaxHighlighter, UnterminatedStringsAndCommentsEndWithTheirLineOrText)
{
    const SyntaxHighlighter highlighter;
    // An ordinary Python string cannot cross a line, so the open one ends before the line feed and
    // the 1 on the next line is still a number. A block comment has no such limit and runs to the
    // end of the text.
    const HighlightResult python = highlighter.highlight(QStringLiteral("s = 'open\nt = 1"), QStringLiteral("python"));
    EXPECT_TRUE(hasHighlightPiece(python, QStringLiteral("string"), QStringLiteral("'open")));
    EXPECT_TRUE(hasHighlightPiece(python, QStringLiteral("number"), QStringLiteral("1")));
    const HighlightResult cpp = highlighter.highlight(QStringLiteral("int x; /* open"), QStringLiteral("cpp"));
    EXPECT_TRUE(hasHighlightPiece(cpp, QStringLiteral("comment"), QStringLiteral("/* open")));
    // The parameter list is never closed. Only the text is compared here, so the classes it gets
    // are left open.
    const HighlightResult params = highlighter.highlight(QStringLiteral("def f(a,\n  b"), QStringLiteral("python"));
    EXPECT_EQ(highlightedText(params), QStringLiteral("def f(a,\n  b"));
}

} // namespace

namespace {

TEST(SyntaxHighlighter, DeepNestingEndsAsPlainTextWithNothingLost)
{
    const SyntaxHighlighter highlighter;
    QString templates;
    // 15,000 characters of openings without a single close, and below them 26,000 of nested
    // headers. A reader that goes one call deeper for each opening could run out of stack here.
    // Each grammar gets both texts, whatever its own language.
    for (int i = 0; i < 5000; ++i)
        templates += QStringLiteral("`${");
    QString headers;
    for (int i = 0; i < 2000; ++i)
        headers += QStringLiteral("def f(def g(\n");
    for (const QString& code : {templates, headers}) {
        for (const QString& language : SyntaxHighlighter::grammarNames())
            EXPECT_EQ(highlightedText(highlighter.highlight(code, language)), code) << language.toStdString();
        EXPECT_EQ(highlightedText(highlighter.highlightAuto(code)), code);
    }
}

} // namespace

namespace {

// One edit as QString::replace takes it: at counts UTF-16 units in before, removed is how many go,
// and inserted comes in at that place. With removed 0 it only inserts, with an empty inserted it
// only deletes.
struct LineEdit {
    const char* name;
    const char* language; // empty: detection
    const char* before;
    int at;
    int removed;
    const char* inserted;
};

// Edits that open or close what runs over lines, inside and around it.
const std::vector<LineEdit>& lineEdits()
{
    // The offsets are chosen by line: in the first edit 6 is just past "a = 1\n", so the quotes
    // open line two and turn all below into a string. Others bear on a line from afar, such as the
    // colon put two line breaks below a JSON string.
    static const std::vector<LineEdit> edits = {
        {"opens a triple string", "python", "a = 1\nb = 2\nc = 3\nd = \"x\"\n", 6, 0, "\"\"\""},
        {"closes it again", "python", "a = 1\nb = \"\"\"2\nc = 3\nd = \"x\"\n", 16, 0, "\"\"\""},
        {"removes its opening", "python", "a = 1\nb = \"\"\"2\nc = 3\"\"\"\nd = 4\n", 10, 3, ""},
        {"ends a line inside a string", "python", "s = 'one two'\nt = 1\n", 8, 0, "\n"},
        {"joins two lines", "python", "def f(a,\n  b):\n    return a\n", 8, 1, ""},
        {"types at a line start", "python", "x = 1\ny = 2\n", 6, 0, "z"},
        {"types a whole line at a line start", "python", "x = 1\ny = 2\n", 6, 0, "w = 3\n"},
        {"types in an f-string's braces", "python", "s = f'{a}'\nt = 2\n", 7, 0, "{"},
        {"opens a block comment", "cpp", "int a;\nint b;\nint c;\n", 7, 0, "/*"},
        {"closes a block comment", "cpp", "int a;\n/* int b;\nint c;\nint d;\n", 14, 0, "*/"},
        {"makes a preprocessor line", "cpp", "int a;\n include <x>\nint b;\n", 7, 1, ""},
        {"opens a template", "javascript", "let a = 1;\nlet b = 2;\nlet c = 3;\n", 8, 0, "`${"},
        {"closes a template's substitution", "javascript", "let a = `${b\nlet c = 3;\nlet d = 4;\n", 12, 0, "}`"},
        {"makes a string a key", "json", "{\"a\": \"b\",\n \"c\"\n\n , \"d\": 1}", 17, 1, ":"},
        {"makes a key a string", "json", "{\"a\": \"b\",\n \"c\"\n\n : \"d\"}", 17, 1, ","},
        {"removes the only line break", "go", "x := 1\ny := 2", 6, 1, ""},
        {"empties the text", "python", "x = 1\ny = 2\n", 0, 12, ""},
        {"writes into an empty text", "python", "", 0, 0, "x = '''\n1\n'''\n"},
        {"opens a shell substitution", "bash", "echo a\necho b\necho c\n", 5, 0, "$("},
        {"turns detection to another language", "", "x = 1\ny = 2\n", 0, 0, "#include <stdio.h>\nint main() {}\n"},
        {"types after the shebang", "", "#!/bin/bash\necho $HOME\nexit 0\n", 11, 0, "\nfor f in *; do echo $f; done"},
    };
    return edits;
}

std::string describeLineEdit(const LineEdit& edit)
{
    return edit.name;
}

// Kept lines must give the same language, relevance and tree as a run over the whole text. The
// described trees are compared as well as the nodes because their difference can be read in a
// failure message.
void expectSameHighlight(const HighlightResult& kept, const HighlightResult& whole, const std::string& what)
{
    EXPECT_EQ(kept.language, whole.language) << what;
    EXPECT_EQ(kept.relevance, whole.relevance) << what;
    EXPECT_EQ(describeHighlight(kept.nodes), describeHighlight(whole.nodes)) << what;
    EXPECT_TRUE(kept.nodes == whole.nodes) << what;
}

TEST(SyntaxHighlighter, AnEditedTextHighlightsAsTheSameTextHighlightedWhole)
{
    const SyntaxHighlighter highlighter;
    for (const LineEdit& edit : lineEdits()) {
        const QString language = QString::fromUtf8(edit.language);
        const QString before = QString::fromUtf8(edit.before);
        const QString after = QString(before).replace(edit.at, edit.removed, QString::fromUtf8(edit.inserted));
        // An empty language means detection, here and in whole below. The two must choose alike,
        // or a detected result would be compared with a named one.
        const auto update = [&](HighlightedLines& lines, const QString& code) {
            if (language.isEmpty())
                highlighter.updateAuto(lines, code);
            else
                highlighter.update(lines, code, language);
        };
        const auto whole = [&](const QString& code) {
            return language.isEmpty() ? highlighter.highlightAuto(code) : highlighter.highlight(code, language);
        };
        // One object goes through all three updates, so the second and third start from what the
        // one before kept. Going back matters by itself: where the edit opened a string, undoing
        // it must leave nothing of the string on the lines below.
        HighlightedLines lines;
        update(lines, before);
        expectSameHighlight(lines.result(), whole(before), describeLineEdit(edit) + " (before)");
        update(lines, after);
        expectSameHighlight(lines.result(), whole(after), describeLineEdit(edit));
        // And back again.
        update(lines, before);
        expectSameHighlight(lines.result(), whole(before), describeLineEdit(edit) + " (undone)");
    }
}

// Characters that open and close what runs over lines, typed and deleted at
// random places, one edit after the other.
TEST(SyntaxHighlighter, RandomEditsHighlightAsTheWholeTextInEveryGrammar)
{
    const SyntaxHighlighter highlighter;
    const QStringList pieces = {QStringLiteral("\""),  QStringLiteral("'"),   QStringLiteral("\"\"\""),
                                QStringLiteral("`"),   QStringLiteral("/*"),  QStringLiteral("*/"),
                                QStringLiteral("#"),   QStringLiteral("//"),  QStringLiteral("{"),
                                QStringLiteral("}"),   QStringLiteral("("),   QStringLiteral(")"),
                                QStringLiteral("$"),   QStringLiteral("\n"),  QStringLiteral("\n\n"),
                                QStringLiteral(":"),   QStringLiteral("def "), QStringLiteral("x"),
                                QStringLiteral("\\"),  QStringLiteral("1"),   QStringLiteral(" "),
                                QStringLiteral("${"),  QStringLiteral("<?php")};
    const QString seed = QStringLiteral("def f(a):\n    s = \"x\"\n    return {\"k\": a}\n// c\n/* d */\nlet t = `"
                                        "${a}`;\n#include <x>\necho $HOME\n");
    // A fixed start gives the same edits in each run, so a failing step can be repeated. The state
    // is not reset between languages, so the series goes on from one to the next.
    quint32 random = 12345;
    const auto next = [&](int bound) {
        // The product wraps at 32 bits, which unsigned arithmetic allows. The low 8 bits are
        // dropped because they repeat after few steps in this kind of generator. The result lies
        // in 0 to bound - 1, so bound must be above zero.
        random = random * 1103515245u + 12345u;
        return static_cast<int>((random >> 8) % static_cast<quint32>(bound));
    };
    QStringList languages = SyntaxHighlighter::grammarNames();
    languages << QString(); // detection
    for (const QString& language : languages) {
        HighlightedLines lines;
        QString code = seed;
        for (int step = 0; step < 120; ++step) {
            const int at = next(static_cast<int>(code.size()) + 1);
            // About one step in three deletes up to four units, cut to what is left after at. At
            // the very end that is none, and the update then gets an unchanged text. An empty text
            // is always added to.
            if (next(3) == 0 && !code.isEmpty())
                code.remove(at, std::min<int>(1 + next(4), static_cast<int>(code.size()) - at));
            else
                code.insert(at, pieces[next(static_cast<int>(pieces.size()))]);
            if (language.isEmpty())
                highlighter.updateAuto(lines, code);
            else
                highlighter.update(lines, code, language);
            const HighlightResult whole =
                language.isEmpty() ? highlighter.highlightAuto(code) : highlighter.highlight(code, language);
            expectSameHighlight(lines.result(), whole, language.toStdString() + " step " + std::to_string(step));
            // Later steps build on the kept lines, so after one mismatch they could fail in turn.
            // Stopping leaves the first bad step as the last one reported.
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// A last line typed and removed, then a string opened above it that runs to
// the end: what is typed at the end afterwards is inside the string.
TEST(SyntaxHighlighter, TextTypedAtTheEndOfAStringRunningToItIsInTheString)
{
    const SyntaxHighlighter highlighter;
    QString code = QStringLiteral("a = 1\nb = 2\nc = 3\n");
    HighlightedLines lines;
    // code is changed in place, so each call goes on from the text the last one left, and the same
    // kept lines follow it.
    const auto edit = [&](qsizetype at, qsizetype removed, const QString& inserted, const std::string& what) {
        code.replace(at, removed, inserted);
        highlighter.update(lines, code, QStringLiteral("python"));
        expectSameHighlight(lines.result(), highlighter.highlight(code, QStringLiteral("python")), what);
    };
    // The text is 18 characters long, so x is typed at 18 and removed from there. The quotes put
    // in at 6 then open a string at line two that reaches the end, and the line break and the y
    // must fall within it.
    edit(code.size(), 0, QStringLiteral("x"), "a last line typed");
    edit(code.size() - 1, 1, QString(), "and removed");
    edit(6, 0, QStringLiteral("\"\"\""), "a string opened above");
    edit(code.size(), 0, QStringLiteral("\n"), "a line break at the end");
    edit(code.size(), 0, QStringLiteral("y"), "a letter after it");
}

TEST(SyntaxHighlighter, AKeystrokeInALongTextScansOnlyItsOwnLines)
{
    const SyntaxHighlighter highlighter;
    QString code;
    for (int i = 0; i < 500; ++i)
        code += QStringLiteral("def f%1(x):\n    return x + %1\n").arg(i);
    HighlightedLines lines;
    highlighter.update(lines, code, QStringLiteral("python"));
    // The 1000 lines must give more than 900 chunks. Without this a small count of changed chunks
    // would prove nothing, as the text might be a single chunk.
    ASSERT_GT(lines.chunks().size(), 900u);
    // Makes f250 into gf250 in its def line. No line is added or removed, so the two counts
    // compared below must agree.
    code.insert(code.indexOf(QStringLiteral("f250")), QStringLiteral("g"));
    highlighter.update(lines, code, QStringLiteral("python"));
    EXPECT_LE(lines.changedCount(), 2u);
    EXPECT_EQ(lines.changedCount(), lines.replacedCount());
    // Typed after the last line break: that line and the new one.
    code.append(QStringLiteral("a"));
    highlighter.update(lines, code, QStringLiteral("python"));
    EXPECT_LE(lines.changedCount(), 2u);
    // The changed run reaches the last chunk, so nothing after it is left over from the text
    // before.
    EXPECT_EQ(lines.firstChanged() + lines.changedCount(), lines.chunks().size());
    expectSameHighlight(lines.result(), highlighter.highlight(code, QStringLiteral("python")), "typed at the end");
}

TEST(SyntaxHighlighter, AnUpdateThatRefusesTheTextForgetsWhatItKept)
{
    const SyntaxHighlighter highlighter;
    HighlightedLines lines;
    highlighter.update(lines, QStringLiteral("x = 1\n"), QStringLiteral("python"));
    // The text is the one already kept, so only the language can cause the refusal. The kept
    // chunks are dropped all the same, and the next update cannot build on them.
    EXPECT_THROW(highlighter.update(lines, QStringLiteral("x = 1\n"), QStringLiteral("cobol")), HighlightError);
    EXPECT_TRUE(lines.chunks().empty());
    // A second refusal, now with nothing kept; the update after it must work like a first one.
    EXPECT_THROW(highlighter.update(lines, QString(QChar(0xD800)), QStringLiteral("python")), HighlightError);
    highlighter.update(lines, QStringLiteral("y = 2\n"), QStringLiteral("python"));
    expectSameHighlight(lines.result(), highlighter.highlight(QStringLiteral("y = 2\n"), QStringLiteral("python")),
                        "after a refusal");
}

// Halves of pairs anywhere in a long text, alone or with their other half
// across the places where the check reads on in blocks.
TEST(SyntaxHighlighter, ALoneHalfOfAPairAnywhereInALongTextIsRefused)
{
    const SyntaxHighlighter highlighter;
    const QString line = QStringLiteral("x = 1  # a comment that fills the line\n");
    QString text;
    // The line has 39 characters, so eight copies make 312, and the highest place tried below,
    // 200, lies well inside.
    while (text.size() < 300)
        text += line;
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    // 63 and 127 put the two halves of a pair on either side of a multiple of 64, at 63 and 64 or
    // 127 and 128. 64 starts a pair right on such a multiple, and 0 has nothing before it.
    for (const qsizetype at : {qsizetype(0), qsizetype(63), qsizetype(64), qsizetype(127), qsizetype(200)}) {
        QString paired = text;
        paired.insert(at, QString(high) + low);
        EXPECT_NO_THROW(highlighter.highlight(paired, QStringLiteral("python"))) << at;
        QString lone = text;
        lone.insert(at, high);
        EXPECT_THROW(highlighter.highlight(lone, QStringLiteral("python")), HighlightError) << at;
        QString lowAlone = text;
        lowAlone.insert(at, low);
        EXPECT_THROW(highlighter.highlight(lowAlone, QStringLiteral("python")), HighlightError) << at;
    }
    // At the very end there is no next unit to look at, and the half is still refused.
    EXPECT_THROW(highlighter.highlight(text + high, QStringLiteral("python")), HighlightError);
}

} // namespace
