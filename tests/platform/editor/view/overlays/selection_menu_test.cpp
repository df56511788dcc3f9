// The selection ("slash") menu as a person uses it: "/" opens it in plain
// text blocks only, typing filters it, keys and clicks choose, and the "/"
// with the filter text is gone before the chosen item runs.
#include "platform/editor/view/editor_view_fixture.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/editor/view/overlays/editor_overlays.h"
#include "platform/editor/view/overlays/selection_menu.h"
#include "platform/editor/view/overlays/selection_menu_row.h"
#include "support/async.h"

namespace mofan {
namespace {

// Types into an editor whose menu items do nothing but note that they ran, then compares the menu,
// the document text, the caret and the state's keyboard suspension. openMenuEditor() has to come
// first in a test, since it creates the editor and the overlays the other helpers use. When an
// item is chosen, its handler appends one of these records: the item's title, the plain text of
// the block at the selection's end (empty if there is no such block) and the selection, all as
// they stood when the handler ran. That is how the tests can tell that the slash and filter were
// removed before the handler and not after it.
struct Chosen {
    QString name;
    QString text;
    std::optional<Selection> selection;
};

// The tables of cases call openMenuEditor() again for each row, which replaces the editor and
// `overlays`. `chosen` is not cleared by it and gathers records over the whole test.
class SelectionMenuTest : public test::EditorViewTest {
protected:
    // `extra`: items after the usual ones, by name and keywords.
    void openMenuEditor(const std::string& blocks, const Selection& caret,
                        const std::vector<std::pair<const char*, QStringList>>& extra = {},
                        SelectionMenuStyle style = {})
    {
        // The overlays take the editor by reference, so it must be open before they are built.
        open(blocks, caret);
        std::vector<SelectionMenuItem> items;
        // Captures `items` by reference and is used only within this method. The two lambdas it
        // stores live on in the overlays, so they hold their own copy of the title.
        const auto add = [&](const char* name, QStringList keywords) {
            const QString title = QString::fromUtf8(name);
            items.push_back({[title] { return title; }, {}, std::move(keywords),
                             [this, title](EditorState& s, SelectionMenu&) {
                                 // Looks the block up at the moment of choosing, not when the item
                                 // is built, so the record shows the document as the item finds
                                 // it. It needs a selection to be set.
                                 const Node* block = s.getNodeAtPath(s.selection()->end.path);
                                 chosen.push_back({title, block ? block->plainText() : QString(), s.selection()});
                             },
                             {}});
        };
        add("Text", {"text"});
        // This is one keyword holding a comma, not two. It still answers to "heading" and to "h1",
        // because the filter matches inside a keyword.
        add("H1", {"heading 1, h1"});
        add("H2", {"heading 2, h2"});
        add("Bulleted List", {"bulleted list", "list", "unordered list"});
        add("Numbered List", {"numbered list", "list", "ordered list"});
        add("Quote", {"quote", "refer"});
        // Extra items follow the six usual ones, which keeps the expected order of the usual names
        // unchanged.
        for (const auto& [name, keywords] : extra)
            add(name, keywords);
        EditorOverlayOptions options;
        options.selectionMenuItems = std::move(items);
        options.selectionMenuStyle = std::move(style);
        overlays = new EditorOverlays(*editor, std::move(options));
    }

    // Asks the overlays afresh on each call, so it turns null once the menu has closed. Tests
    // should call it again after each key instead of keeping the pointer.
    SelectionMenu* menu() const { return overlays->selectionMenu(); }
    QString text(const Path& path) const { return node(path).plainText(); }
    void type(const char* text) { QTest::keyClicks(editor, QString::fromUtf8(text)); }

    EditorOverlays* overlays = nullptr;
    std::vector<Chosen> chosen;
};

// Must list the names of the add() calls in openMenuEditor() in the same order, since the
// comparisons with shownNames() are by order too.
const QStringList kAllNames{"Text", "H1", "H2", "Bulleted List", "Numbered List", "Quote"};

TEST_F(SelectionMenuTest, SlashOpensTheMenuOnlyInPlainTextBlocks)
{
    const std::string word = test::insertJson("word");
    // The paragraph sits inside the cell inside the table, hence the path {0, 0, 0} in its case.
    const std::string table = R"({"type":"table","data":{"colsLen":1,"rowsLen":1},"children":[
        {"type":"table/cell","data":{"colPosition":0,"rowPosition":0},"children":[)"
        + test::paragraphJson("word") + "]}]}";
    struct Case {
        const char* what;
        std::string blocks;
        Path path;
        int offset;
        bool opens;
    };
    // The block's own type does not settle it: a paragraph opens the menu at the top level but not
    // within a table cell or a callout, while a list item within a list item still does. Offset 4
    // is the end of "word" throughout.
    const std::vector<Case> cases = {
        {"paragraph", test::paragraphJson("word"), {0}, 4, true},
        {"heading", test::blockJson("heading", word, R"(,"level":2)"), {0}, 4, true},
        {"to-do", test::blockJson("todo_list", word, R"(,"checked":false)"), {0}, 4, true},
        {"bulleted item", test::blockJson("bulleted_list", word), {0}, 4, true},
        {"numbered item", test::blockJson("numbered_list", word), {0}, 4, true},
        {"quote", test::blockJson("quote", word), {0}, 4, true},
        {"item nested in a list", test::blockJson("bulleted_list", word, "", test::blockJson("bulleted_list", word)),
         {0, 0}, 4, true},
        {"table cell", table, {0, 0, 0}, 4, false},
        {"callout", test::blockJson("callout", word), {0}, 4, false},
        {"code block", test::blockJson("code", word), {0}, 4, false},
        {"paragraph in a callout", test::blockJson("callout", word, "", test::paragraphJson("word")), {0, 0}, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openMenuEditor(c.blocks, Selection::collapsed({c.path, c.offset}));
        type("/");
        EXPECT_EQ(menu() != nullptr, c.opens);
        // The keyboard is suspended exactly while a menu is open. A suspension without a menu
        // would leave the editor deaf to keys.
        EXPECT_EQ(state->keyboardSuspended(), c.opens);
        // Either way the "/" is in the text.
        EXPECT_EQ(text(c.path), QStringLiteral("word/"));
    }
}

TEST_F(SelectionMenuTest, SlashOverARangeReplacesItAndOpensTheMenu)
{
    // The range 1 to 3 is the "or" of "word". The slash takes its place at offset 1, so the caret
    // ends at 2.
    openMenuEditor(test::paragraphJson("word"), Selection::single({0}, 1, 3));
    type("/");
    EXPECT_NE(menu(), nullptr);
    EXPECT_EQ(text({0}), QStringLiteral("w/d"));
    EXPECT_EQ(selection(), Selection::collapsed({{0}, 2}));
}

TEST_F(SelectionMenuTest, TypedTextFiltersByLowerCasedNameOrKeywordInItemOrder)
{
    // Matching is by containment, not by beginning: "/t" finds the t within "Bulleted List" and
    // "Quote", and leaves out H1 and H2, which have none in name or keywords. "/ref" finds Quote
    // through its keyword "refer" alone. Results keep the order of the items and are not ranked.
    const std::vector<std::pair<const char*, QStringList>> cases = {
        {"/", kAllNames},
        {"/h1", {"H1"}},
        {"/heading", {"H1", "H2"}},
        {"/LIST", {"Bulleted List", "Numbered List"}},
        {"/ref", {"Quote"}},
        {"/t", {"Text", "Bulleted List", "Numbered List", "Quote"}},
    };
    for (const auto& [typed, names] : cases) {
        SCOPED_TRACE(typed);
        openMenuEditor(test::paragraphJson(""), Selection::collapsed({{0}, 0}));
        type(typed);
        ASSERT_NE(menu(), nullptr);
        EXPECT_EQ(menu()->shownNames(), names);
        // Lower-casing is for matching only; the document keeps "/LIST" as typed.
        EXPECT_EQ(text({0}), QString::fromUtf8(typed));
    }
}

TEST_F(SelectionMenuTest, AKeysTextFiltersWholeOrClosesTheMenu)
{
    // An empty `shown` marks text that must be refused. `typed` is the whole block text
    // afterwards, so for refused text it is the slash alone.
    struct MenuKeyTextCase {
        const char* what;
        QString text;
        QStringList shown;
        QString typed;
    };
    // Two code points, each a surrogate pair: four UTF-16 units. With the slash the caret must end
    // at 5; a filter that took one unit or one code point at a time would split it.
    const QString thumbsUp = QString::fromUtf8("👍🏽");
    const std::vector<MenuKeyTextCase> cases = {
        {"a Chinese character", QString::fromUtf8("中"), {"Chinese"}, QString::fromUtf8("/中")},
        {"an emoji outside the basic plane", QString::fromUtf8("🙂"), {"Smile"}, QString::fromUtf8("/🙂")},
        {"an emoji of two code points", thumbsUp, {"Thumbs"}, u'/' + thumbsUp},
        {"a lone surrogate", QString(QChar(0xD83D)), {}, QStringLiteral("/")},
        {"a control character", QString(QChar(0x01)), {}, QStringLiteral("/")},
    };
    for (const MenuKeyTextCase& c : cases) {
        SCOPED_TRACE(c.what);
        openMenuEditor(test::paragraphJson(""), Selection::collapsed({{0}, 0}),
                       {{"Chinese", {QString::fromUtf8("中文")}},
                        {"Smile", {QString::fromUtf8("🙂")}},
                        {"Thumbs", {thumbsUp}}});
        type("/");
        ASSERT_NE(menu(), nullptr);
        // Sends the whole text as a single key press, as one key may carry several units.
        pressText(c.text);
        if (c.shown.isEmpty()) {
            EXPECT_EQ(menu(), nullptr) << "refused text ends the menu";
            EXPECT_FALSE(state->keyboardSuspended());
        } else {
            ASSERT_NE(menu(), nullptr);
            // The filter must hold the key's text complete, not only its first unit.
            EXPECT_EQ(menu()->filter(), c.text);
            EXPECT_EQ(menu()->shownNames(), c.shown);
        }
        EXPECT_EQ(text({0}), c.typed);
        // Offsets count UTF-16 units, as QString::size() does: 2 after the Chinese character, 3
        // after the smile.
        EXPECT_EQ(selection(), Selection::collapsed({{0}, static_cast<int>(c.typed.size())}));
    }
}

TEST_F(SelectionMenuTest, ChoosingRemovesTheSlashAndTheFilterBeforeTheItemRuns)
{
    // "hea" matches H1 and H2, with H1 highlighted at first, so one Down reaches index 1, which is
    // H2. Return then removes the four characters "/hea", leaving "ab" and the caret at 2 for the
    // handler to see.
    openMenuEditor(test::paragraphJson("ab"), Selection::collapsed({{0}, 2}));
    type("/hea");
    ASSERT_NE(menu(), nullptr);
    press(Qt::Key_Down);
    EXPECT_EQ(menu()->highlighted(), 1);
    press(Qt::Key_Return);

    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].name, QStringLiteral("H2"));
    EXPECT_EQ(chosen[0].text, QStringLiteral("ab"));
    EXPECT_EQ(chosen[0].selection, Selection::collapsed({{0}, 2}));
    EXPECT_EQ(menu(), nullptr);
    EXPECT_FALSE(state->keyboardSuspended());
    // The keys are the editor's again.
    type("x");
    EXPECT_EQ(text({0}), QStringLiteral("abx"));
}

TEST_F(SelectionMenuTest, AnInputMethodsCompositionShowsAndItsCommitFilters)
{
    openMenuEditor(test::paragraphJson(""), Selection::collapsed({{0}, 0}));
    type("/");
    // Composed text is not yet part of the document: the block still reads "/" and the menu stays
    // open. Only the commit writes "he" and filters by it.
    imePreedit(QStringLiteral("he"));
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(text({0}), QStringLiteral("/"));
    EXPECT_TRUE(state->keyboardSuspended());
    imeCommit(QStringLiteral("he"));
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(text({0}), QStringLiteral("/he"));
    EXPECT_EQ(menu()->shownNames(), (QStringList{"H1", "H2"}));
    EXPECT_TRUE(state->keyboardSuspended());
    // A commit nothing matches closes the menu and leaves the keys free.
    imeCommit(QStringLiteral("ZZ"));
    EXPECT_EQ(menu(), nullptr);
    EXPECT_FALSE(state->keyboardSuspended());
    EXPECT_EQ(text({0}), QStringLiteral("/heZZ"));
}

TEST_F(SelectionMenuTest, AClickedRowIsChosen)
{
    openMenuEditor(test::paragraphJson(""), Selection::collapsed({{0}, 0}));
    type("/list");
    ASSERT_NE(menu(), nullptr);
    const auto rows = menu()->findChildren<SelectionMenuRow*>();
    // Asserted before indexing. "list" leaves two rows, and the second is Numbered List.
    ASSERT_EQ(rows.size(), 2);
    QTest::mouseClick(rows[1], Qt::LeftButton);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].name, QStringLiteral("Numbered List"));
    // The block held only "/list", so nothing is left when the item runs.
    EXPECT_EQ(chosen[0].text, QString());
}

TEST_F(SelectionMenuTest, ArrowsWrapAroundTheShownItems)
{
    // "heading" leaves two rows, 0 and 1. Up from 0 goes to the last, 1, and Down from there
    // returns to 0.
    openMenuEditor(test::paragraphJson(""), Selection::collapsed({{0}, 0}));
    type("/heading");
    ASSERT_NE(menu(), nullptr);
    press(Qt::Key_Up);
    EXPECT_EQ(menu()->highlighted(), 1);
    press(Qt::Key_Down);
    EXPECT_EQ(menu()->highlighted(), 0);
}

TEST_F(SelectionMenuTest, TheMenuClosesWithoutChoosing)
{
    struct Case {
        const char* what;
        std::function<void()> act;
        QString text;
    };
    // The four ways out differ in what stays in the text. Escape, a failed filter and a moved
    // caret leave what was typed. With "/he", two Backspaces empty the filter and the menu stays
    // open; the third deletes the slash and closes it.
    const std::vector<Case> cases = {
        {"escape keeps the typed text", [this] { press(Qt::Key_Escape); }, "/he"},
        {"backspace past the slash removes it",
         [this] {
             press(Qt::Key_Backspace);
             press(Qt::Key_Backspace);
             EXPECT_NE(menu(), nullptr);
             press(Qt::Key_Backspace);
         },
         ""},
        {"a filter nothing matches", [this] { type("zz"); }, "/hezz"},
        {"the caret moves away", [this] { press(Qt::Key_Left); }, "/he"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openMenuEditor(test::paragraphJson(""), Selection::collapsed({{0}, 0}));
        type("/he");
        ASSERT_NE(menu(), nullptr);
        c.act();
        EXPECT_EQ(menu(), nullptr);
        // Since the records are never cleared between cases, an item run by one case would fail
        // the later ones as well.
        EXPECT_TRUE(chosen.empty());
        EXPECT_FALSE(state->keyboardSuspended());
        EXPECT_EQ(text({0}), c.text);
    }
}

TEST_F(SelectionMenuTest, AnEditorDestroyedWithItsMenuOpenClosesTheMenuFirst)
{
    openMenuEditor(test::paragraphJson(""), Selection::collapsed({{0}, 0}));
    type("/");
    // A QPointer turns null by itself when the menu is destroyed, so it can be looked at after the
    // editor is gone.
    QPointer<SelectionMenu> open = menu();
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(state->keyboardSuspended());
    // The menu lies in the window, not in the editor: it closes while the
    // editor is still whole and gives the state its keys back.
    delete editor;
    // The fixture's pointer would otherwise still refer to the deleted editor.
    editor = nullptr;
    // Directly after the deletion the menu may be gone or merely marked as closing. Once pending
    // events have run, it must be gone.
    EXPECT_TRUE(open == nullptr || open->isClosing());
    EXPECT_FALSE(state->keyboardSuspended());
    test::processPendingEvents();
    EXPECT_EQ(open, nullptr);
}

TEST_F(SelectionMenuTest, OpenedWithoutASlashRemovesOnlyTheFilterText)
{
    // The text already contains a slash that did not open the menu. Passing false must leave it
    // alone: "quo" makes the block "a/bquo", and choosing takes back only those three characters.
    openMenuEditor(test::paragraphJson("a/b"), Selection::collapsed({{0}, 3}));
    ASSERT_NE(overlays->showSelectionMenu(false), nullptr);
    EXPECT_EQ(menu()->shownNames(), kAllNames);
    type("quo");
    EXPECT_EQ(menu()->shownNames(), QStringList{"Quote"});
    press(Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].text, QStringLiteral("a/b"));
}

TEST_F(SelectionMenuTest, AStyleWithColoursForEachThemeIsAskedAgainWhenTheThemeChanges)
{
    std::vector<bool> askedDark;
    SelectionMenuStyle style;
    style.itemText = Qt::red;
    // Records which brightness it was asked for and sets a single colour, leaving the others to
    // the style and the fallbacks.
    style.forTheme = [&askedDark](SelectionMenuStyle& colours, const QWidget* widget) {
        const bool dark = themeOf(widget).isDark();
        askedDark.push_back(dark);
        colours.selectedBackground = dark ? QColor(Qt::darkBlue) : QColor(Qt::yellow);
    };
    // The style is passed as a copy, because it is resolved directly on the next line.
    openMenuEditor(test::paragraphJson(""), Selection::collapsed({{0}, 0}), {}, style);
    const SelectionMenuStyle light = style.resolved(editor);
    EXPECT_EQ(light.selectedBackground, QColor(Qt::yellow));
    EXPECT_EQ(light.itemText, QColor(Qt::red)) << "what it leaves stays";
    EXPECT_EQ(light.background, themeColorsOf(editor).surface) << "the fallbacks fill the rest";

    type("/");
    ASSERT_TRUE(menu());
    ASSERT_FALSE(askedDark.empty());
    EXPECT_FALSE(askedDark.back());
    // Finds the first row again on each call, so that no row pointer is kept across the theme
    // change. It is the highlighted one, as no arrow key is pressed here. The sample is taken near
    // the right edge at half height, where only the fill should show.
    const auto highlightedFill = [&] {
        SelectionMenuRow* row = menu()->findChildren<SelectionMenuRow*>().front();
        const QImage shot = row->grab().toImage();
        return shot.pixelColor(shot.width() - 6, shot.height() / 2);
    };
    EXPECT_EQ(highlightedFill(), QColor(Qt::yellow));

    frame->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark));
    // Lets the events posted by the theme change arrive before the menu is asked and drawn again.
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(menu());
    EXPECT_TRUE(askedDark.back());
    EXPECT_EQ(highlightedFill(), QColor(Qt::darkBlue));
}

} // namespace
} // namespace mofan
