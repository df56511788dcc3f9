// Code blocks in the article editor: the language list and its selector,
// the highlighting theme on the code, the keys inside the drawn block, and
// code the highlighter cannot take.
#include "editor/editor_page_fixture.h"

#include "editor/actions/block_options.h"
#include "editor/code/code_block.h"
#include "editor/code/code_block_component.h"
#include "editor/code/code_highlight_theme.h"
#include "editor/code/code_language_menu.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/menu/text_action_button.h"
#include "kit/popover/anchored_popover.h"
#include "kit/text/general_text.h"
#include "kit/theme/palettes/editor_palette.h"
#include "platform/editor/state/transaction.h"
#include "platform/editor/view/rich_text_layout.h"
#include "platform/highlight/syntax_highlighter.h"
#include "support/console_capture.h"

#include <QJsonDocument>
#include <QScreen>

#include <functional>
#include <random>

namespace mofan {
namespace {

// Checks code blocks from the language list down to the painted pixels. The plain tests call the
// language, style, span and layout functions directly; those on CodeBlockTest open a page with the
// block at path 0 and work it through clicks, keys and the editor state. Two tests follow the path
// of an edit: the highlighter updates its lines, the spans update from those lines, and the layout
// takes the change the spans report, in that order. There, as in the painting test, the result of
// small updates must equal one built from scratch.
std::string codeBlockJson(const std::string& text, const std::optional<std::string>& language = std::nullopt)
{
    Json data = {{"delta", Json::array({Json{{"insert", text}}})}};
    // Without a language the key is left out altogether, the state in which the block detects its
    // language and the label reads "Auto".
    if (language)
        data["language"] = *language;
    return Json{{"type", "code"}, {"data", data}}.dump();
}

// The snippets double as input for the detection test, so each must stay recognisable as its own
// language after a change.
const char* const kCodePythonSnippet = "def greet(name):\n    # c\n    return \"x\" + str(1)\n";
const char* const kCodeJsonSnippet = "{\"name\": \"x\", \"n\": 1, \"ok\": true}";
const char* const kCodeGoSnippet = "package main\n\nimport \"fmt\"\n\nfunc main() {\n\tfmt.Println(\"hi\")\n}\n";

class CodeBlockTest : public test::EditorPageTest {
protected:
    // The paragraph after the code makes the root hold two children, which the key test counts to
    // tell a new line from a new block.
    void openCode(const std::string& text, const std::optional<std::string>& language = std::nullopt,
                  std::optional<Selection> selection = std::nullopt)
    {
        openPage(codeBlockJson(text, language) + R"(,{"type":"paragraph","data":{"delta":[{"insert":"after"}]}})",
                 options(), {640, 420}, std::move(selection));
    }
    static DocumentEditorPageOptions options()
    {
        DocumentEditorPageOptions options;
        // The page opens without taking the focus; a test that sends keys gives it to the editor
        // first, usually through caretAt().
        options.autoFocus = false;
        return options;
    }
    CodeBlockComponent* code() const { return qobject_cast<CodeBlockComponent*>(component({0})); }
    CodeLanguageSelector* selector() const { return code()->languageSelector(); }
    QString label() const { return selector()->button()->label()->text(); }
    QList<CodeLanguageRow*> openMenu() const
    {
        TextActionButton* button = selector()->button();
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        return selector()->rows();
    }
    QString codeText() const { return node({0}).delta()->toPlainText(); }
    // The code as laid out, its line separators read as "\n".
    QString shownText() const
    {
        // One character replaces one, so offsets in this text are the same as those in codeText().
        return QString(code()->richText().text()).replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    }
    Json language() const { return node({0}).attribute("language"); }
    void caretAt(int offset) const
    {
        // Goes through the editor state like a real selection change, then sets the focus, so that
        // the keys that follow arrive at this offset.
        state->updateSelectionWithReason(Selection::collapsed(Position{Path{0}, offset}));
        editor()->setFocus();
    }
};

TEST(CodeBlockLanguages, TheListIsTheHighlightersLanguagesWithAutoAndC)
{
    EXPECT_EQ(codeBlockLanguages().size(), 13);
    EXPECT_EQ(supportedCodeLanguages(),
              QStringList({"auto", "bash", "c", "cpp", "go", "java", "javascript", "json", "kotlin", "php", "python",
                           "swift", "typescript"}));
    for (const QString& language : supportedCodeLanguages()) {
        // "auto" is a choice in the list and not a language of the highlighter. The other twelve
        // must be known to it, or choosing one would show the code plain.
        if (language != u"auto") {
            EXPECT_TRUE(codeBlockHighlighter().knows(language)) << language.toStdString();
        }
    }
    // The test of code shown plain uses "rust" as its language outside the list, and so depends on
    // this.
    EXPECT_FALSE(codeBlockHighlighter().knows(QStringLiteral("rust")));
}

TEST(CodeBlockLanguages, CapitalizeFirst)
{
    // Only the first character may change: the "S" in "javaScript" stays, "é" shows that letters
    // outside ASCII are raised too, and a digit is left alone.
    for (const auto& [text, expected] :
         {std::pair{"python", "Python"}, std::pair{"c", "C"}, std::pair{"javaScript", "JavaScript"},
          std::pair{"Go", "Go"}, std::pair{"élan", "Élan"}, std::pair{"1st", "1st"}})
        EXPECT_EQ(capitalizeFirst(QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;
}

TEST(CodeBlockTheme, ClassesTakeTheirStyles)
{
    struct Case {
        const char* className;
        QColor color;
        bool bold;
        bool italic;
    };
    const QColor blue(0x56, 0x9C, 0xD6);
    const QColor green(0xB5, 0xCE, 0xA8);
    // Keyword and built_in share the blue and differ in weight alone, so the flags are compared
    // along with the colour.
    for (const Case& c : {Case{"root", QColor(0xD4, 0xD4, 0xD4), false, false},
                          Case{"subst", QColor(0xD4, 0xD4, 0xD4), false, false}, Case{"keyword", blue, true, false},
                          Case{"built_in", blue, false, false}, Case{"selector-tag", blue, false, false},
                          Case{"type", QColor(0x4E, 0xC9, 0xB0), false, false},
                          Case{"string", QColor(0xCE, 0x91, 0x78), false, false}, Case{"number", green, false, false},
                          Case{"literal", green, false, false}, Case{"symbol", green, false, false},
                          Case{"boolean", blue, true, false}, Case{"null", blue, true, false},
                          Case{"comment", QColor(0x6A, 0x99, 0x55), false, true},
                          Case{"function", QColor(0xDC, 0xDC, 0xAA), false, false}}) {
        SCOPED_TRACE(c.className);
        const auto style = codeHighlightStyle(QString::fromLatin1(c.className));
        ASSERT_TRUE(style);
        EXPECT_EQ(*style, (CodeHighlightStyle{c.color, c.bold, c.italic}));
    }
    // An unknown class gives no style at all, which a caller can tell apart from the root style.
    EXPECT_FALSE(codeHighlightStyle(QStringLiteral("no-such-class")));
    EXPECT_EQ(EditorPalette::forBothModes().codeBox, QColor(34, 34, 38));
    EXPECT_EQ(EditorPalette::forBothModes().codeSelection, QColor(111, 201, 231, 53));
}

// The format at the start of `token` in the styled text.
QTextCharFormat codeFormatAt(const StyledText& styled, const QString& token)
{
    // Finds the first occurrence, so a token must be long enough to be unique up to there. One
    // that is missing gives -1, which lies in no range starting at 0 or later.
    const qsizetype at = styled.text.indexOf(token);
    for (const QTextLayout::FormatRange& range : styled.formats) {
        if (range.start <= at && at < range.start + range.length)
            return range.format;
    }
    // No range covers the token: the empty format has no foreground set, unlike text that carries
    // the base.
    return {};
}

TEST(CodeBlockTheme, SpansCombineNestedStylesOverTheBase)
{
    QTextCharFormat base;
    base.setForeground(EditorPalette::forBothModes().codeText);
    // The short code nests on purpose: a keyword, a name and parameters within a function group,
    // and a substitution within a string.
    const HighlightResult result = codeBlockHighlighter().highlight(
        QStringLiteral("def f(x):\n    # c\n    return f'{x}'"), QStringLiteral("python"));
    const StyledText styled = codeBlockTextSpans(result, base);
    // Styling must not add, drop or replace characters, since the ranges are offsets into this
    // text.
    EXPECT_EQ(styled.text, QStringLiteral("def f(x):\n    # c\n    return f'{x}'"));
    // "def" is a keyword inside the function group: blue and bold.
    EXPECT_EQ(codeFormatAt(styled, QStringLiteral("def")).foreground().color(), QColor(0x56, 0x9C, 0xD6));
    EXPECT_EQ(codeFormatAt(styled, QStringLiteral("def")).fontWeight(), QFont::Bold);
    // The name takes the function colour; the parameters the text colour.
    EXPECT_EQ(codeFormatAt(styled, QStringLiteral("f(")).foreground().color(), QColor(0xDC, 0xDC, 0xAA));
    EXPECT_EQ(codeFormatAt(styled, QStringLiteral("(x)")).foreground().color(), EditorPalette::forBothModes().codeText);
    const QTextCharFormat comment = codeFormatAt(styled, QStringLiteral("# c"));
    EXPECT_EQ(comment.foreground().color(), QColor(0x6A, 0x99, 0x55));
    EXPECT_TRUE(comment.fontItalic());
    // The substitution inside the string: its own colour over the string's.
    EXPECT_EQ(codeFormatAt(styled, QStringLiteral("f'")).foreground().color(), QColor(0xCE, 0x91, 0x78));
    // The substitution has the root's grey as its style, and must not be left with the string's
    // colour around it.
    EXPECT_EQ(codeFormatAt(styled, QStringLiteral("{x}")).foreground().color(), EditorPalette::forBothModes().codeText);
    // Plain text keeps the base.
    EXPECT_EQ(codeFormatAt(styled, QStringLiteral(":\n")).foreground().color(), EditorPalette::forBothModes().codeText);
}

// Edits that restyle lines after them (a string opened and closed), typed
// one after the other: the kept spans are those of the whole text each time.
TEST(CodeBlockTheme, SpansKeptBetweenEditsAreThoseOfTheWholeText)
{
    QTextCharFormat base;
    base.setForeground(EditorPalette::forBothModes().codeText);
    const SyntaxHighlighter& highlighter = codeBlockHighlighter();
    QString code;
    for (int i = 0; i < 40; ++i)
        code += QStringLiteral("def f%1(x, y):\n    s = f'{x}' # c\n\n        return  x\n").arg(i);
    // The edits run one after the other on the same text, so a position refers to the text as the
    // earlier edits left it.
    struct SpanEdit {
        qsizetype at;
        qsizetype removed;
        QString inserted;
    };
    // code.size() is read once, when the table is built. The first edit appends "a" at that offset
    // and the second removes one character there, which is that same "a". The three quotes at 120
    // open a string and those at 300 close it; once the first are removed, the later ones, now at
    // 297, open a string themselves, so lines far below the edit change style.
    const std::vector<SpanEdit> edits = {
        {code.size(), 0, QStringLiteral("a")},      {code.size(), 1, QString()},
        {120, 0, QStringLiteral("\"\"\"")},       {300, 0, QStringLiteral("\"\"\"")},
        {120, 3, QString()},                         {0, 0, QStringLiteral("    ")},
        {50, 0, QStringLiteral("\n\n")},            {51, 20, QString()},
        {200, 0, QStringLiteral("  ")},              {0, 10, QString()},
    };
    HighlightedLines lines;
    CodeBlockSpans spans;
    for (size_t step = 0; step < edits.size(); ++step) {
        const SpanEdit& edit = edits[step];
        // The position is held to the length of the text, and a removal that reaches past the end
        // takes what is left.
        code.replace(std::min(edit.at, code.size()), edit.removed, edit.inserted);
        // The lines come first: the spans read what this update left in them, so both must be
        // called once for each edit and in this order.
        highlighter.update(lines, code, QStringLiteral("python"));
        spans.update(lines, base);
        // The reference is highlighted from the full text and keeps nothing from earlier steps, so
        // an error carried over in the kept lines or spans shows up here.
        const StyledText whole = codeBlockTextSpans(highlighter.highlight(code, QStringLiteral("python")), base);
        EXPECT_EQ(whole.text, code);
        EXPECT_TRUE(spans.formats() == whole.formats) << "edit " << step;
    }
    // Another base styles everything anew.
    QTextCharFormat other = base;
    other.setFontPointSize(30);
    // The text is the one from the last edit, so nothing but the new base can require new spans.
    // Spans that looked only for changed lines would keep the old point size.
    highlighter.update(lines, code, QStringLiteral("python"));
    spans.update(lines, other);
    EXPECT_TRUE(spans.formats() ==
                codeBlockTextSpans(highlighter.highlight(code, QStringLiteral("python")), other).formats);
}

// A layout given only the lines each edit restyled holds the ranges of a
// whole build and lays out as a fresh layout of the whole text does: the
// table's edits, then random ones.
TEST(CodeBlockTheme, ALayoutGivenOnlyTheRestyledLinesIsThatOfTheWholeText)
{
    QTextCharFormat base;
    base.setForeground(EditorPalette::forBothModes().codeText);
    base.setFontFamilies({QStringLiteral("monospace")});
    const SyntaxHighlighter& highlighter = codeBlockHighlighter();
    QString code;
    for (int i = 0; i < 30; ++i)
        code += QStringLiteral("def f%1(x, y):\n    s = f'{x}' # c\n\n        return  x + %1\n").arg(i);
    QFont font;
    // The fresh layout below gets the same font, line feed rule and width, since a difference in
    // any of them would alter the lines for reasons other than the edit.
    font.setPixelSize(15);
    HighlightedLines lines;
    CodeBlockSpans spans;
    RichTextLayout edited;
    edited.setBaseFont(font);
    edited.setBreakAtLineFeeds(true);
    highlighter.update(lines, code, QStringLiteral("python"));
    spans.update(lines, base);
    // The whole text is set this once. From here on the layout learns of changes through
    // editText() alone.
    edited.setText(StyledText{code, spans.formats()});
    edited.layout(400);
    struct LayoutSpanEdit {
        qsizetype at;
        qsizetype removed;
        const char* inserted;
    };
    // A negative position counts from the end of the text at the time of the edit, so the last
    // line can be reached whatever the earlier steps did to the length.
    std::vector<LayoutSpanEdit> edits = {
        {-1, 0, "a"},    {-1, 1, ""},      {120, 0, "\"\"\""}, {300, 0, "\"\"\""}, {120, 3, ""},
        {0, 0, "    "},  {50, 0, "\n\n"}, {51, 20, ""},       {200, 0, "  "},       {0, 10, ""},
        {-1, 0, "\n"},  {-1, 0, "x"},  {-1, 2, ""},      {-30, 30, ""},      {90, 0, "'"},         {90, 1, ""},
    };
    // The fixed seed gives the same edits on every run, so a failing "edit" number can be
    // reproduced. The calls to random() stand in braces, which evaluate left to right, and the
    // order matters for that.
    std::mt19937 random(7);
    for (int i = 0; i < 60; ++i) {
        const char* pieces[] = {"x", "\n", "\"", "#", "'''", " ", "def g():\n", ""};
        // Positions run from 0 to 1199 and removals from 0 to 3 characters. With the empty piece
        // this can be a pure deletion, or an edit that leaves the text as it was.
        edits.push_back({static_cast<qsizetype>(random() % 1200), static_cast<qsizetype>(random() % 4),
                         pieces[random() % 8]});
    }
    for (size_t step = 0; step < edits.size(); ++step) {
        const LayoutSpanEdit& edit = edits[step];
        // For position -1 with nothing removed this is size + 1 - 1 - 0, the end of the text; with
        // one removed it is size - 1, the last character. For -30 with 30 removed it is size - 59.
        // The lower bound of 0 covers a text shorter than that.
        const qsizetype at = edit.at < 0 ? std::max<qsizetype>(0, code.size() + 1 + edit.at - edit.removed)
                                         : std::min(edit.at, code.size());
        code.replace(at, edit.removed, QString::fromUtf8(edit.inserted));
        highlighter.update(lines, code, QStringLiteral("python"));
        spans.update(lines, base);
        // The change belongs to the latest update of the spans, so it is read after update() and
        // used before the next one.
        const auto& change = spans.lastChange();
        // Asserted and not merely expected, because the pointer is used on the next line and every
        // later edit builds on the layout this one leaves.
        ASSERT_TRUE(change) << "edit " << step;
        // The layout gets the full new text but the formats of just the restyled chunks; ranges
        // outside them have to be kept, and moved where the text before them grew or shrank.
        ASSERT_TRUE(edited.editText(code, change->from, change->to, spans.formats(change->firstChunk, change->count)))
            << "edit " << step;
        edited.layout(400);
        const StyledText whole = codeBlockTextSpans(highlighter.highlight(code, QStringLiteral("python")), base);
        EXPECT_EQ(edited.text(), code) << "edit " << step;
        // Comparing the ranges one by one also catches neighbours that were split or merged
        // differently from a whole build, even where they would look the same.
        EXPECT_TRUE(edited.formats() == whole.formats) << "edit " << step;
        RichTextLayout fresh;
        fresh.setBaseFont(font);
        fresh.setBreakAtLineFeeds(true);
        fresh.setText(whole);
        fresh.layout(400);
        // The line loop below asks both layouts for each index, so the counts must agree before it
        // runs.
        ASSERT_EQ(edited.lineCount(), fresh.lineCount()) << "edit " << step;
        EXPECT_EQ(edited.height(), fresh.height()) << "edit " << step;
        for (int line = 0; line < fresh.lineCount(); ++line)
            EXPECT_EQ(edited.lineRect(line), fresh.lineRect(line)) << "edit " << step << " line " << line;
        // Every seventh offset is a sample that falls on different columns from line to line. The
        // end of the text is included when its length is a multiple of seven.
        for (int offset = 0; offset <= code.size(); offset += 7)
            EXPECT_EQ(edited.caretRect(offset), fresh.caretRect(offset)) << "edit " << step << " offset " << offset;
    }
}

TEST(CodeBlockTheme, ResultsWithoutPiecesOrWithAnUnnamedGroupCannotBeShown)
{
    // A result with no nodes is treated as an error and not as empty code.
    EXPECT_THROW(codeBlockTextSpans(HighlightResult{}, {}), CodeBlockParseError);
    HighlightResult unnamed;
    // The outer node has a child but no class, so there is no style to apply to the group. The
    // inner one is plain text without a class.
    unnamed.nodes.push_back(HighlightNode{{}, {}, {HighlightNode{{}, QStringLiteral("x"), {}}}});
    EXPECT_THROW(codeBlockTextSpans(unnamed, {}), CodeBlockParseError);
    EXPECT_STREQ(CodeBlockParseError().what(), "Code block parse error.");
}

TEST_F(CodeBlockTest, TheBoxIsDarkAsWideAsThePageWithTheCodePadded)
{
    openCode(kCodePythonSnippet, "python");
    ASSERT_TRUE(code());
    const QRectF box = code()->boxRect();
    EXPECT_EQ(CodeBlockComponent::kBoxRadius, 8);
    EXPECT_GT(box.width(), editor()->viewport()->width() * 0.8);
    const QRectF text = code()->textRect();
    EXPECT_EQ(text.left() - box.left(), 30);
    EXPECT_EQ(box.right() - text.right(), 30);
    EXPECT_EQ(box.bottom() - text.bottom(), 36);
    // The selector stands above the code, at the start.
    const QRect button = selector()->geometry();
    // The text starts below the selector, so the two must not overlap however the space above the
    // code is divided.
    EXPECT_LE(button.bottom(), text.top());
    // The button itself begins left of the code's 30 pixel padding, which leaves room for its own
    // inner spacing; its label is what lines up with the code.
    EXPECT_LT(button.left() - box.left(), 30);
    // Its label starts where the code does.
    EXPECT_EQ(selector()->button()->label()->mapTo(code(), QPoint()).x(), qRound(text.left()));
    // The pixels of the box are the box colour (a corner away from text).
    // The box, the code's colour and the selection are the same in both appearances.
    const QPoint inside = (box.bottomRight() - QPointF(12, 12)).toPoint();
    // The probe lies 12 pixels in from the bottom right corner: beyond the corner radius of 8, and
    // outside the text, which ends 30 from the right and 36 from the bottom.
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        frame->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(QColor(code()->grab().toImage().pixel(inside)), EditorPalette::forBothModes().codeBox);
        EXPECT_EQ(code()->textSelectionColor(), QColor(111, 201, 231, 53));
    }
}

TEST_F(CodeBlockTest, TheLabelNamesTheLanguageOrAuto)
{
    struct Case {
        std::optional<std::string> language;
        const char* label;
        const char* highlighted;
    };
    // Label and highlighter may differ: "c" is labelled "C" but highlighted as cpp, and without a
    // stored language the label stays "Auto" while the code is detected as python. The space at
    // the end of each label is part of its text.
    for (const Case& c : {Case{std::nullopt, "Auto ", "python"}, Case{"c", "C ", "cpp"},
                          Case{"python", "Python ", "python"}, Case{"javascript", "Javascript ", "javascript"}}) {
        SCOPED_TRACE(c.label);
        openCode(kCodePythonSnippet, c.language);
        EXPECT_EQ(label(), QString::fromLatin1(c.label));
        EXPECT_EQ(code()->highlightedLanguage(), QString::fromLatin1(c.highlighted));
        EXPECT_FALSE(code()->isShownPlain());
        EXPECT_EQ(selector()->button()->label()->textColor(), QColor(Qt::white));
    }
}

TEST_F(CodeBlockTest, ALongLabelIsCutAtOneHundred)
{
    // A name outside the list is still shown as the label, so its length has no natural limit.
    openCode("x", "averyveryverylonglanguagename");
    TextActionButton* button = selector()->button();
    EXPECT_LE(button->width(), CodeLanguageSelector::kMaxWidth);
    EXPECT_LE(selector()->width(), CodeLanguageSelector::kMaxWidth);
    const QStringList lines = button->label()->visibleLines(button->label()->width());
    // The label must be shortened within its one line and not wrapped; the last visible character
    // is then the ellipsis.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.front().endsWith(QChar(0x2026))) << lines.front().toStdString();
}

TEST_F(CodeBlockTest, TheMenuOpensToTheRightWithOneRowPerLanguage)
{
    openCode(kCodePythonSnippet);
    const QList<CodeLanguageRow*> rows = openMenu();
    // Asserted because rows are read by position below. Index 2 is "C", after "Auto" and "Bash".
    ASSERT_EQ(rows.size(), supportedCodeLanguages().size());
    QStringList labels;
    for (CodeLanguageRow* row : rows) {
        labels << row->label()->text();
        EXPECT_EQ(row->height(), 32);
        EXPECT_EQ(row->label()->params().fontWeight, 500);
        // No language stored: no row is checked.
        EXPECT_FALSE(row->check());
    }
    EXPECT_EQ(labels.front(), QStringLiteral("Auto"));
    EXPECT_EQ(labels.at(2), QStringLiteral("C"));
    EXPECT_EQ(labels.last(), QStringLiteral("Typescript"));

    QWidget* panel = selector()->popover()->panel();
    ASSERT_TRUE(panel);
    const QRect button(selector()->button()->mapTo(frame.get(), QPoint()), selector()->button()->size());
    const QRect list(rows.front()->mapTo(frame.get(), QPoint()), rows.front()->size());
    // Positions are mapped into the window, since the button and the rows live in different
    // parents and their own coordinates cannot be compared.
    EXPECT_GE(list.left(), button.right());
    // Tops aligned: the first row sits at the top of the card, below its inner spacing only.
    EXPECT_LE(std::abs(list.top() - button.top()), 12);
    // The panel widget includes room for the shadow on both sides, so the card's limits of 240 by
    // 600 grow by two blur widths each way.
    EXPECT_LE(panel->width(), 240 + 2 * AnchoredPopover::kShadowBlur);
    EXPECT_LE(panel->height(), 600 + 2 * AnchoredPopover::kShadowBlur);
}

TEST_F(CodeBlockTest, TheStoredLanguagesRowIsChecked)
{
    openCode("int x;", "c");
    const QList<CodeLanguageRow*> rows = openMenu();
    int checked = 0;
    for (CodeLanguageRow* row : rows) {
        if (!row->check())
            continue;
        ++checked;
        // "c" is highlighted as cpp, so the check has to follow the stored name and not the
        // language the highlighter uses.
        EXPECT_EQ(row->language(), QStringLiteral("c"));
        EXPECT_EQ(row->check()->path(), QStringLiteral("assets/icons/16x/check.svg"));
        EXPECT_TRUE(row->check()->isLoaded());
    }
    EXPECT_EQ(checked, 1);
}

TEST_F(CodeBlockTest, AChoiceWritesTheLanguageInOneStepAndClosesTheMenu)
{
    openCode(kCodePythonSnippet);
    const std::string before = blocks();
    for (CodeLanguageRow* row : openMenu()) {
        if (row->language() == u"go") {
            // The loop ends right after the click, because the choice closes the menu whose rows
            // it is walking through.
            QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());
            break;
        }
    }
    EXPECT_EQ(language(), Json("go"));
    EXPECT_FALSE(selector()->popover()->isOpen());
    // The choice moves the caret from wherever it was to the end of the code.
    EXPECT_EQ(selection(), Selection::collapsed(Position{Path{0}, static_cast<int>(codeText().size())}));
    EXPECT_EQ(label(), QStringLiteral("Go "));
    EXPECT_EQ(code()->highlightedLanguage(), QStringLiteral("go"));
    // One undo must bring back the original JSON, without a language key; were the choice split
    // into several steps, part of it would remain.
    state->undo();
    EXPECT_EQ(blocks(), before);

    // "Auto" removes the key.
    openCode("x = 1", "python");
    for (CodeLanguageRow* row : openMenu()) {
        if (row->language() == u"auto") {
            QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());
            break;
        }
    }
    // Automatic is stored as the absence of the key and not as the value "auto", so opening the
    // menu again shows no checked row, not even "Auto".
    EXPECT_FALSE(node({0}).attributes().contains("language"));
    EXPECT_EQ(label(), QStringLiteral("Auto "));
    for (CodeLanguageRow* row : openMenu())
        EXPECT_FALSE(row->check()) << row->language().toStdString();
}

TEST_F(CodeBlockTest, SetCodeLanguagePutsTheCaretAtTheEndOfTheCode)
{
    // With empty code the end is offset 0, the smallest case for placing the caret there.
    openPage(R"({"type":"code","data":{"delta":[]}})", options());
    setCodeLanguage(*state, node({0}), QStringLiteral("json"));
    EXPECT_EQ(language(), Json("json"));
    EXPECT_EQ(selection(), Selection::collapsed(Position{Path{0}, 0}));
}

TEST_F(CodeBlockTest, DetectionFindsPythonJsonAndGo)
{
    for (const auto& [snippet, detected] : {std::pair{kCodePythonSnippet, "python"}, std::pair{kCodeJsonSnippet, "json"},
                                            std::pair{kCodeGoSnippet, "go"}}) {
        openCode(snippet);
        EXPECT_EQ(code()->highlightedLanguage(), QString::fromLatin1(detected)) << snippet;
        // Detection affects the highlighting alone. The label goes by the stored language, and
        // there is none.
        EXPECT_EQ(label(), QStringLiteral("Auto "));
    }
}

TEST_F(CodeBlockTest, KeysKeepWorkingInTheDrawnBlock)
{
    openCode("ab", "python");
    caretAt(2);
    // Text with bold marks and a slash has to stay literal in code: no formatting, and no menu
    // opened by the slash.
    type(QStringLiteral("**a** /x"));
    EXPECT_EQ(codeText(), QStringLiteral("ab**a** /x"));
    EXPECT_FALSE(page->overlays().selectionMenu());
    // Enter adds a line inside the block.
    press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    type(QStringLiteral("y"));
    EXPECT_EQ(codeText(), QStringLiteral("ab**a** /x\ny"));
    // Still the block and the paragraph after it, so Enter did not split the code.
    EXPECT_EQ(state->document().root().childCount(), 2);
    // Tab and Shift+Tab indent and unindent the line.
    press(Qt::Key_Tab);
    // The caret stands after "y", yet the two spaces go to the start of the line. Shift+Tab takes
    // the same two away.
    EXPECT_EQ(codeText(), QStringLiteral("ab**a** /x\n  y"));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(codeText(), QStringLiteral("ab**a** /x\ny"));
    // Ctrl+A selects the code.
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selection(), (Selection{Position{Path{0}, 0}, Position{Path{0}, static_cast<int>(codeText().size())}}));
    // Shift+Enter leaves the block.
    caretAt(static_cast<int>(codeText().size()));
    // The caret is at the end of the code, so the new paragraph is empty and takes the caret,
    // while the code and its language stay as they were.
    press(Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r"));
    EXPECT_EQ(state->document().root().childCount(), 3);
    EXPECT_EQ(node({1}).type(), QStringLiteral("paragraph"));
    EXPECT_EQ(selection(), Selection::collapsed(Position{Path{1}, 0}));
    EXPECT_EQ(codeText(), QStringLiteral("ab**a** /x\ny"));
    EXPECT_EQ(language(), Json("python"));
}

TEST_F(CodeBlockTest, EachLineOfTheCodeIsALineOnScreen)
{
    openCode("a = 1\nb = 2\nc = 3", "python");
    EXPECT_EQ(code()->richText().lineCount(), 3);
    EXPECT_EQ(shownText(), codeText());
    // Enter at the end of the last line: the caret goes to a new line below.
    caretAt(static_cast<int>(codeText().size()));
    // Taken before the key, since the layout is replaced afterwards and the old rectangle could no
    // longer be asked for.
    const QRectF before = *code()->caretRect(static_cast<int>(codeText().size()));
    press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(codeText(), QStringLiteral("a = 1\nb = 2\nc = 3\n"));
    const QRectF after = *code()->caretRect(static_cast<int>(codeText().size()));
    // One pixel of overlap is allowed between the two caret rectangles.
    EXPECT_GT(after.top(), before.bottom() - 1);
    EXPECT_LE(std::abs(after.left() - code()->textRect().left()), 2);
    // Down from the first line reaches the second.
    EXPECT_EQ(code()->offsetOnAdjacentLine(2, 1, code()->textRect().left() + 1), 6);
}

TEST(CodeBlockOptions, TheMenuOffersDeleteAndDuplicateOnly)
{
    // The whole list is compared in order, so an option added for blocks in general has to be kept
    // from code blocks or entered here.
    EXPECT_EQ(blockOptionActions(QStringLiteral("code")),
              (std::vector<OptionAction>{OptionAction::delete_, OptionAction::duplicate}));
}

TEST_F(CodeBlockTest, CodeTheHighlighterCannotTakeShowsPlainStaysEditableAndIsKept)
{
    // Two causes lead to the same fallback: a language the highlighter does not know, and text
    // that is not well-formed UTF-16.
    for (const bool illFormed : {false, true}) {
        SCOPED_TRACE(illFormed ? "a lone half of a surrogate pair" : "a language outside the list");
        // Created in each round before the page opens, so the count at the end covers the messages
        // of one case.
        test::ConsoleCapture console;
        // A language taken over from pasted HTML.
        const std::string block = codeBlockJson("fn main() {}", illFormed ? "python" : "rust");
        openPage(block, options());
        ASSERT_TRUE(code());
        if (illFormed) {
            // Half a surrogate pair has no UTF-8 form and cannot be written in the block's JSON.
            // It is inserted into the open document, which also takes the block from highlighted
            // to plain through an edit.
            Transaction transaction;
            transaction.insertText(node({0}), 0, QString(QChar(0xD800)));
            state->apply(std::move(transaction));
        } else {
            // Opening must not correct or drop a language it does not know.
            EXPECT_EQ(blocks(), block);
        }
        EXPECT_TRUE(code()->isShownPlain());
        EXPECT_TRUE(code()->highlightedLanguage().isEmpty());
        EXPECT_EQ(shownText(), codeText());
        // Editable, and said only once.
        caretAt(static_cast<int>(codeText().size()));
        type(QStringLiteral("ab"));
        // Only the end is compared, since in the ill-formed case the surrogate stands before the
        // text.
        EXPECT_TRUE(codeText().endsWith(QStringLiteral("fn main() {}ab")));
        EXPECT_EQ(shownText(), codeText());
        EXPECT_TRUE(code()->isShownPlain());
        EXPECT_EQ(language(), Json(illFormed ? "python" : "rust"));
        const QStringList errors = console.texts().filter(QStringLiteral("Code block parse error."));
        // Opening, inserting and typing each change or show the code anew, but the failure is
        // reported once for the block and not for each key.
        EXPECT_EQ(errors.size(), 1) << console.texts().join(u'\n').toStdString();
    }
}

TEST_F(CodeBlockTest, AnEmptyBlockIsDrawnWithoutError)
{
    test::ConsoleCapture console;
    openPage(R"({"type":"code","data":{"delta":[]}})", options());
    ASSERT_TRUE(code());
    // An empty result cannot be turned into spans, as tested above, so an empty block must not end
    // up in the plain fallback because of it.
    EXPECT_FALSE(code()->isShownPlain());
    EXPECT_EQ(label(), QStringLiteral("Auto "));
    caretAt(0);
    type(QStringLiteral("x"));
    EXPECT_EQ(codeText(), QStringLiteral("x"));
    EXPECT_TRUE(console.texts().filter(QStringLiteral("Code block")).isEmpty());
}

} // namespace
} // namespace mofan

namespace mofan {
namespace {

// What the window shows after the keys (only what they changed painted
// again) against the window painted whole: a long block with the caret in
// its middle (the box's corners out of view), edits that restyle the lines
// below, lines added and joined, a selection made and left.
TEST_F(CodeBlockTest, WhatIsPaintedAgainAfterEachKeyIsWhatAWholePaintShows)
{
    // This name hides the fixture's code() within the test, which is why the block is reached
    // through this->code() further down.
    std::string code;
    for (int i = 0; i < 60; ++i)
        code += "def f" + std::to_string(i) + "(x):\n    return x + " + std::to_string(i) + "  # c\n";
    // The code is plain ASCII, so half its size in bytes is also a valid offset in the block's
    // text.
    const int middle = static_cast<int>(code.size()) / 2;
    openCode(code, "python", Selection::collapsed(Position{Path{0}, middle}));
    editor()->setFocus();
    // The middle is scrolled into view before the first step, so the changes happen where they are
    // painted and the block extends beyond the window at both ends.
    editor()->ensureCaretVisible();
    QCoreApplication::processEvents();
    struct RepaintStep {
        const char* name;
        std::function<void()> keys;
    };
    // The steps depend on their order, each starting from the state the last one left. After three
    // quotes one Backspace leaves two, an empty string, so the lines below return to their former
    // colours. The selection made by the arrow keys is what the next step types over.
    const std::vector<RepaintStep> steps = {
        {"a letter", [&] { type(QStringLiteral("x")); }},
        {"backspace", [&] { press(Qt::Key_Backspace); }},
        {"a string opened over the lines below", [&] { type(QStringLiteral("\"\"\"")); }},
        {"closed again", [&] { press(Qt::Key_Backspace); }},
        {"a new line", [&] { press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")); }},
        {"lines joined", [&] { press(Qt::Key_Backspace); }},
        {"a selection", [&] { press(Qt::Key_Left, Qt::ShiftModifier); press(Qt::Key_Up, Qt::ShiftModifier); }},
        {"the selection typed over", [&] { type(QStringLiteral("y")); }},
        {"the caret moved", [&] { press(Qt::Key_Down); press(Qt::Key_Right); }},
        {"undone", [&] { press(Qt::Key_Z, Qt::ControlModifier); }},
        {"the caret blinked off", [&] { editor()->setCaretBlinkOn(false); }},
        {"and on", [&] { editor()->setCaretBlinkOn(true); }},
        {"off at a selection", [&] { press(Qt::Key_Left, Qt::ShiftModifier); editor()->setCaretBlinkOn(false); }},
        {"on again", [&] { editor()->setCaretBlinkOn(true); }},
    };
    for (const RepaintStep& step : steps) {
        step.keys();
        // Lets the repaint requested by the keys reach the window before its pixels are read.
        QCoreApplication::processEvents();
        // Reads the pixels the window already shows, while frame->grab() on the next line makes
        // the widgets paint themselves in full. A region the keys changed but did not mark for
        // painting differs between the two. Both images are brought to one format so that alpha
        // and layout in memory play no part.
        const QImage shown = frame->screen()->grabWindow(frame->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage whole = frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), whole.size()) << step.name;
        EXPECT_TRUE(shown == whole) << step.name;
    }
    // The ranges laid out after the edits are those of the code opened anew.
    const QList<QTextLayout::FormatRange> edited = this->code()->richText().formats();
    const QString text = codeText();
    openCode(text.toStdString(), "python");
    EXPECT_EQ(this->code()->richText().text(), text);
    EXPECT_TRUE(this->code()->richText().formats() == edited);
}

} // namespace
} // namespace mofan

namespace mofan {
namespace {

// The editor leaves its background out under a code block's box: whatever
// lies beneath must be covered by the box at every scroll position, its
// rounded ends and antialiased edges in view or not, and a short block too.
TEST_F(CodeBlockTest, TheBoxCoversWhatTheEditorLeavesUnfilled)
{
    // Sixty lines are taller than the 420 pixel page, so the scroll offsets below can put either
    // rounded end of the box out of view.
    std::string longCode;
    for (int i = 0; i < 60; ++i)
        longCode += "value_" + std::to_string(i) + " = compute(" + std::to_string(i) + ")\n";
    struct Case {
        const char* name;
        std::string code;
        int scroll;
    };
    // Offsets 37 and 45 lie on either side of the point where the box's top end leaves the view,
    // and 501 shows neither end.
    for (const Case& c : {Case{"a short block", "x = 1\n", 0}, Case{"a long block from its top", longCode, 0},
                          Case{"scrolled by an odd amount", longCode, 37},
                          Case{"its top end just out of view", longCode, 45},
                          Case{"its middle", longCode, 501}}) {
        SCOPED_TRACE(c.name);
        openCode(c.code, "python");
        editor()->verticalScrollBar()->setValue(c.scroll);
        QCoreApplication::processEvents();
        // If the block claimed no opaque area, the comparison below would say little about the
        // box.
        ASSERT_FALSE(code()->opaqueRect().isEmpty());
        QWidget* viewport = editor()->viewport();
        const QColor beneath(255, 0, 255);
        QImage shown(viewport->size(), QImage::Format_RGB32);
        shown.fill(beneath);
        // DrawChildren without DrawWindowBackground keeps Qt from filling the viewport first, so
        // the image's own colour stays wherever nothing is painted.
        viewport->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
        QImage painted(viewport->size(), QImage::Format_RGB32);
        painted.fill(Qt::black);
        // The same painting over a second colour. A pixel fully covered is equal in both images;
        // one left out, or blended at half strength along an antialiased edge, still carries some
        // of the magenta or black and differs.
        viewport->render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);
        // Every pixel is painted over whatever lay beneath.
        int uncovered = 0;
        // Differing pixels are counted and not just detected, so a failure tells a thin edge from
        // a whole missing area.
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                uncovered += shown.pixel(x, y) != painted.pixel(x, y) ? 1 : 0;
        }
        EXPECT_EQ(uncovered, 0);
    }
}

} // namespace
} // namespace mofan
