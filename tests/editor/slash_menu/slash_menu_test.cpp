// The article editor's slash menu as a person uses it: "/" and a filter
// typed into the editor, the highlighted item chosen with Enter. Its items
// and their order, what each inserts and where, the AI badge, the colours of
// both modes, and the emoji picker the emoji item opens in the menu's place.
#include "editor/slash_menu/slash_menu_fixture.h"

#include "editor/emoji/emoji_picker.h"
#include "editor/image/image_source_menu.h"
#include "editor/slash_menu/slash_emoji_picker.h"
#include "editor/slash_menu/slash_menu_items.h"
#include "editor/toolbar/toolbar_entries.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/popover/popup_decoration.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/editor/view/overlays/selection_menu.h"
#include "platform/editor/view/overlays/selection_menu_row.h"
#include "records/json.h"

#include <QGraphicsDropShadowEffect>
#include <QLayout>

namespace mofan {
namespace {

using test::caretAt;
using test::kSlashEmptyParagraph;
using test::paragraphJson;

// Builds the exact JSON expected of an AI rewrite block. The tests compare serialised blocks as
// text, so the key order and the empty fields here have to match what the editor writes. The
// scenario is spliced between quotes without escaping and must hold no character that JSON would
// need escaped.
std::string assistantBlock(const char* scenario)
{
    return std::string(R"({"type":"ai_assistant","data":{"title":"AI改文","inputText":"","resultText":"",)")
        + R"("isProcessing":false,"isCompleted":false,"hasError":false,"nodeScenario":")" + scenario + R"("}})";
}

class SlashMenuTest : public test::SlashMenuPageTest {
protected:
    // Opens a tab of the picker and clicks the middle of its first cell. The click goes to the
    // viewport because a scrolling view takes its mouse events there. The picker has to be loaded
    // first, which is why callers get it from loadedPicker().
    static void pickFirstOf(EmojiPickerMenu* picker, int tab)
    {
        // The tab is changed before the grid is asked for its first cell, so the cell belongs to
        // the tab wanted.
        picker->panel()->view()->tapTab(tab);
        EmojiGridView* grid = picker->panel()->view()->grid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->cellRect(0).center());
    }
    // The names the unfiltered menu shows, top to bottom. Other tests rely on the positions:
    // mid(2) drops the two AI items, entries 3 to 5 are the headings, 12 is the code block and 13,
    // the last, is the emoji item that Up reaches from the top. A new or moved item means
    // adjusting those numbers too.
    static QStringList pageNames()
    {
        // The two AI names are literals, while the others go through i18n() when the method is
        // called.
        return {"AI改文",
                "AI生图",
                i18n("editor.text"),
                i18n("editor.heading1"),
                i18n("editor.heading2"),
                i18n("editor.heading3"),
                i18n("editor.image"),
                i18n("editor.bulletedList"),
                i18n("editor.numberedList"),
                i18n("editor.quote"),
                i18n("editor.divider"),
                i18n("editor.table"),
                i18n("document.selectionMenu.codeBlock"),
                i18n("document.plugins.emoji")};
    }
};

TEST_F(SlashMenuTest, TheItemsComeInTheirOrderWithoutTheCheckbox)
{
    // The component's names come from the "editor." translations.
    EXPECT_EQ(i18n("editor.text"), "正文");
    // pageNames() asks the same translations as it builds its list, so a wrong or missing text
    // could match itself there. These literals pin the real wording.
    EXPECT_EQ(i18n("editor.heading1"), "一级标题");
    EXPECT_EQ(i18n("document.selectionMenu.codeBlock"), "代码块");
    EXPECT_EQ(i18n("document.plugins.emoji"), "表情");

    openSlash(kSlashEmptyParagraph, caretAt({0}, 0));
    // Comparing the whole list checks the order and also that nothing extra is shown.
    EXPECT_EQ(shown("/"), pageNames());
    EXPECT_FALSE(menu()->shownNames().contains(i18n("editor.checkbox")));

    // Without the AI features nothing could draw or run what the AI items
    // make: the menu starts with the component's items.
    openSlash(kSlashEmptyParagraph, caretAt({0}, 0), false);
    EXPECT_EQ(shown("/"), pageNames().mid(2));
    // This goes on from the slash already typed, so the filter becomes "ai". With no AI items
    // there is no match left, and the menu closes instead of staying open and empty.
    typeKeys("ai");
    EXPECT_EQ(menu(), nullptr) << "nothing else matches \"ai\"";
}

// The displayed names are Chinese apart from the "AI" in the first two, so filters such as "h1",
// "list" or "photo" can match only through an item's keywords. "/AI" and "/ai" give the same two
// items, which shows that case is ignored.
TEST_F(SlashMenuTest, TheFilterKeepsTheItemsWhoseNameOrKeywordHoldsIt)
{
    // The expected lists are picked out of the full menu by position, so they also follow its
    // order: "/list" gives the bulleted list (7) before the numbered one (8).
    const QStringList all = pageNames();
    const struct {
        const char* typed;
        QStringList expected;
    } cases[] = {
        {"/ai", {all[0], all[1]}},
        {"/h1", {all[3]}},
        {"/heading", {all[3], all[4], all[5]}},
        {"/list", {all[7], all[8]}},
        {"/code", {all[12]}},
        {"/photo", {all[6]}},
        {"/emoji", {all[13]}},
        {"/AI", {all[0], all[1]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts on a fresh page, otherwise its filter would be added to the one typed
        // before it.
        openSlash(kSlashEmptyParagraph, caretAt({0}, 0));
        EXPECT_EQ(shown(QString::fromUtf8(c.typed)), c.expected);
    }
}

// In these blocks the slash must open nothing and hold back no keys. The "a" typed after it would
// be a matching filter in an ordinary paragraph, so a menu opened by mistake would still be there
// to be noticed.
TEST_F(SlashMenuTest, TheSlashIsAPlainCharacterInCellsCalloutsAndCode)
{
    const std::string word = test::insertJson("word");
    // A table of one cell. The path {0, 0, 0} leads from the table to the cell to the paragraph
    // inside it, which is the node that holds the text.
    const std::string table = R"({"type":"table","data":{"colsLen":1,"rowsLen":1},"children":[
        {"type":"table/cell","data":{"colPosition":0,"rowPosition":0},"children":[)"
        + paragraphJson("word") + "]}]}";
    const struct {
        const char* what;
        std::string blocks;
        Path path;
    } cases[] = {
        {"table cell", table, {0, 0, 0}},
        {"callout", test::blockJson("callout", word), {0}},
        {"code block", test::blockJson("code", word), {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Offset 4 is the end of "word", so the typed characters must give "word/a".
        openSlash(c.blocks, Selection::collapsed({c.path, 4}));
        typeKeys("/a");
        EXPECT_EQ(menu(), nullptr);
        // Suspended keys would mean that something had taken over the keyboard even though no menu
        // is visible.
        EXPECT_FALSE(state->keyboardSuspended());
        EXPECT_EQ(node(c.path).plainText(), "word/a");
    }
}

// The typed slash and filter are removed before the block goes in. What is left decides the place:
// an empty paragraph is replaced, while one with text stays whole and the code block follows it.
// "abcd" with the caret at 2 is therefore not split into "ab" and "cd".
TEST_F(SlashMenuTest, TheCodeBlockTakesTheEmptyParagraphsPlaceElseGoesAfterIt)
{
    const std::string code = R"({"type":"code","data":{"delta":[]}})";
    const struct {
        const char* what;
        std::string blocks;
        // Both where typing starts and where the selection must be afterwards. When the paragraph
        // is replaced, the same path then names the code block.
        Position caret;
        std::string expected;
    } cases[] = {
        {"an otherwise empty paragraph", kSlashEmptyParagraph, {{0}, 0}, code},
        {"after the text", paragraphJson("abc"), {{0}, 3}, paragraphJson("abc") + "," + code},
        {"inside the text", paragraphJson("abcd"), {{0}, 2}, paragraphJson("abcd") + "," + code},
        {"among other blocks", paragraphJson("one") + "," + kSlashEmptyParagraph + "," + paragraphJson("three"),
         {{1}, 0}, paragraphJson("one") + "," + code + "," + paragraphJson("three")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openSlash(c.blocks, Selection::collapsed(c.caret));
        // "/code" leaves the code block as the only match, so Enter takes it without moving down.
        choose("/code");
        EXPECT_EQ(blocks(), c.expected);
        EXPECT_EQ(selection(), Selection::collapsed(c.caret)) << "the selection is put back";
        EXPECT_EQ(menu(), nullptr);
    }
}

// The scenario written into the block depends on the whole document and not just on the paragraph
// at the caret. An empty paragraph below one with text gives "documentWithoutSelection", and only
// a document with no text at all gives "emptyDocument".
TEST_F(SlashMenuTest, AiRewriteMakesAnAssistantBlockForTheDocument)
{
    const struct {
        const char* what;
        std::string blocks;
        Position caret;
        std::string expected;
    } cases[] = {
        {"an empty document", kSlashEmptyParagraph, {{0}, 0}, assistantBlock("emptyDocument")},
        {"an empty paragraph after text", paragraphJson("正文") + "," + kSlashEmptyParagraph, {{1}, 0},
         paragraphJson("正文") + "," + assistantBlock("documentWithoutSelection")},
        {"a paragraph with text", paragraphJson("正文"), {{0}, 2},
         paragraphJson("正文") + "," + assistantBlock("documentWithoutSelection")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openSlash(c.blocks, Selection::collapsed(c.caret));
        // The paragraph held only the slash and the filter: emptied, it is replaced.
        choose("/ai");
        EXPECT_EQ(blocks(), c.expected);
        EXPECT_EQ(selection(), Selection::collapsed(c.caret));
    }
    EXPECT_TRUE(ai->prompts.isEmpty()) << "the assistant block is the editor's own";
}

TEST_F(SlashMenuTest, AiImageTakesTheBlockOfTheAiFeaturesWithAnEmptyPrompt)
{
    const std::string image = R"({"type":"ai_image_generator","data":{"prompt":""}})";
    openSlash(kSlashEmptyParagraph, caretAt({0}, 0));
    choose("/ai", 1);
    EXPECT_EQ(blocks(), image);
    // One entry means the maker was called exactly once, and that entry is an empty prompt.
    EXPECT_EQ(ai->prompts, QStringList{""});
    EXPECT_EQ(ai->backups, 0) << "no selection backup";

    // Offset 4 is the end of the four characters. The paragraph keeps its text, so the block is
    // added after it and the caret stays where it was.
    openSlash(paragraphJson("画一只猫"), caretAt({0}, 4));
    choose("/ai", 1);
    EXPECT_EQ(blocks(), paragraphJson("画一只猫") + "," + image);
    EXPECT_EQ(selection(), caretAt({0}, 4));
    // The first page's call is still in the list, hence two entries, one for each page.
    EXPECT_EQ(ai->prompts, (QStringList{"", ""})) << "the text is not the prompt";
}

// Choosing the item has two effects at different times: the placeholder is in the document at
// once, while its source menu appears only after pending events have run. The order of the checks
// matters, since running the events earlier would hide the difference.
TEST_F(SlashMenuTest, TheImageItemPutsThePlaceholderInAndOpensItsSourceMenu)
{
    openSlash(kSlashEmptyParagraph, caretAt({0}, 0));
    choose("/photo");
    // Stops here if no image was inserted, because the attribute read next belongs to that block.
    ASSERT_EQ(node({0}).type(), "image");
    EXPECT_EQ(node({0}).attribute("url"), "");
    EXPECT_EQ(frame->findChild<ImageSourceMenu*>(), nullptr) << "only after the frame";
    test::processPendingEvents();
    test::processPendingEvents();
    EXPECT_NE(frame->findChild<ImageSourceMenu*>(), nullptr);
}

TEST_F(SlashMenuTest, DividerAndTableInsertAsTheirOwnEntriesDo)
{
    // At an emptied paragraph's place, that paragraph after them; else after
    // the paragraph with text. The caret in the new paragraph either way.
    openSlash(paragraphJson("one") + "," + kSlashEmptyParagraph, caretAt({1}, 0));
    // The emptied paragraph is at {1}. The divider takes that place, the new paragraph comes to
    // {2} and the old empty one moves on to {3}, which is why two empty paragraphs follow.
    choose("/divider");
    EXPECT_EQ(blocks(), paragraphJson("one") + R"(,{"type":"divider"},)" + kSlashEmptyParagraph + ","
                            + kSlashEmptyParagraph);
    EXPECT_EQ(selection(), caretAt({2}, 0));
    openSlash(paragraphJson("one"), caretAt({0}, 3));
    choose("/divider");
    // Here the paragraph has text and stays at {0}, so the divider goes to {1} and just one new
    // paragraph follows at {2}. Both routes leave the caret at the same path.
    EXPECT_EQ(blocks(), paragraphJson("one") + R"(,{"type":"divider"},)" + kSlashEmptyParagraph);
    EXPECT_EQ(selection(), caretAt({2}, 0));
    typeKeys("x");
    EXPECT_EQ(node({2}).plainText(), "x") << "the caret is live in the new paragraph";

    // The same 2 x 2 table, with the caret in its first cell, as the
    // toolbar's entry inserts.
    for (const auto& [blocks0, caret] : {std::pair{kSlashEmptyParagraph, caretAt({0}, 0)},
                                         std::pair{paragraphJson("x"), caretAt({0}, 1)}}) {
        SCOPED_TRACE(blocks0);
        // A second editor with the same blocks and caret, into which nothing is typed. The
        // toolbar's insertion there serves as the expected result, so the test needs no table JSON
        // of its own and also proves that the slash and filter leave no trace.
        const auto byToolbar = test::editorWith(blocks0, caret);
        ASSERT_TRUE(insertTableAtCursor(*byToolbar));
        openSlash(blocks0, caret);
        choose("/table");
        EXPECT_EQ(blocks(), test::blocksOf(*byToolbar));
        EXPECT_EQ(selection(), byToolbar->selection());
        // The caret sits in the paragraph inside a cell, so it is the parent that has the cell
        // type.
        EXPECT_EQ(node(selection()->start.path).parent()->type(), "table/cell");
    }
}

// Checks the icons in an unfiltered menu: first the two AI badges by size, place and drawn colour,
// then two of the glyphs by the tint they take on plain and highlighted rows.
TEST_F(SlashMenuTest, TheAiItemsShowTheBadgeAndTheOthersTheirGlyphs)
{
    openSlash(kSlashEmptyParagraph, caretAt({0}, 0));
    typeKeys("/");
    ASSERT_TRUE(menu());
    const QList<AiSlashBadge*> badges = menu()->findChildren<AiSlashBadge*>();
    ASSERT_EQ(badges.size(), 2);
    const FixedColors& fixed = frame->appTheme().fixedColors;
    for (AiSlashBadge* badge : badges) {
        EXPECT_EQ(badge->size(), QSize(20, 20));
        const auto* icon = badge->findChild<SvgIcon*>();
        ASSERT_TRUE(icon);
        EXPECT_TRUE(icon->isLoaded()) << icon->path().toStdString();
        EXPECT_EQ(icon->tint(), QColor(Qt::white));
        // A 16 px icon at (2, 2) in a 20 px badge leaves columns 0, 1, 18 and 19 uncovered. The
        // colour samples below depend on this.
        EXPECT_EQ(icon->geometry(), QRect(2, 2, 16, 16)) << "within the 2 px of spacing";
        // Blue at the left, purple at the right, in the spacing beside the icon.
        const QImage shot = badge->grab().toImage();
        // The samples lie one pixel in from each edge, where the gradient has already moved a
        // little from its end colour, so each channel may be off by up to 23.
        const auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24
                && std::abs(a.blue() - b.blue()) < 24;
        };
        EXPECT_TRUE(near(shot.pixelColor(1, 10), fixed.aiBadgeStart)) << shot.pixelColor(1, 10).name().toStdString();
        EXPECT_TRUE(near(shot.pixelColor(18, 10), fixed.aiBadgeEnd)) << shot.pixelColor(18, 10).name().toStdString();
    }
    // Child widgets are found in the order of the object tree, so this also checks that the
    // rewrite badge comes before the image one.
    const QStringList paths{badges[0]->findChild<SvgIcon*>()->path(), badges[1]->findChild<SvgIcon*>()->path()};
    EXPECT_EQ(paths, (QStringList{"assets/icons/40x/ai_generate_text.svg", "assets/icons/40x/ai_generate_image.svg"}));

    // The code block's and the emoji's glyphs, 18 px in the item colour and
    // in the highlighted colour on the highlighted row.
    const SelectionMenuStyle style = slashMenuStyle().resolved(editor());
    // Finds an icon by the code point stored in its dynamic property. Icons without that property
    // read as 0 and are passed over. The result is null when nothing matches, so callers check it
    // before use.
    const auto glyph = [&](int codePoint) -> SvgIcon* {
        for (SvgIcon* icon : menu()->findChildren<SvgIcon*>()) {
            if (icon->property("materialCodePoint").toInt() == codePoint)
                return icon;
        }
        return nullptr;
    };
    for (const int codePoint : {material::kCodeLegacy, material::kEmojiEmotions}) {
        SvgIcon* icon = glyph(codePoint);
        ASSERT_TRUE(icon) << codePoint;
        EXPECT_EQ(icon->size(), QSize(18, 18));
        // Neither of these rows is highlighted yet, since the menu opens with its first row
        // highlighted.
        EXPECT_EQ(icon->tint(), style.itemIcon);
    }
    // Row 12 of the unfiltered menu is the code block, as in pageNames().
    menu()->setHighlighted(12);
    // The glyph is looked up again instead of being kept from the loop, so the check holds even if
    // highlighting replaces the row's widgets.
    ASSERT_TRUE(glyph(material::kCodeLegacy));
    EXPECT_EQ(glyph(material::kCodeLegacy)->tint(), style.selectedIcon);
}

// Resolves the menu's style against the editor's current theme, without opening the menu. The
// theme must be set before each resolve, because the colours are read from the editor at that
// moment.
TEST_F(SlashMenuTest, TheMenuHasColoursOfItsOwnInLightAndDark)
{
    openSlash(kSlashEmptyParagraph, caretAt({0}, 0));
    for (const Brightness mode : {Brightness::light, Brightness::dark}) {
        SCOPED_TRACE(mode == Brightness::dark ? "dark" : "light");
        setTheme(mode);
        const AppThemeColors& colors = themeColorsOf(editor());
        const SelectionMenuStyle style = slashMenuStyle().resolved(editor());
        EXPECT_EQ(style.background, colors.surface);
        EXPECT_EQ(style.itemText, colors.text);
        EXPECT_EQ(style.selectedText, colors.shader7);
        // The highlighted row stands out from the menu in either mode, on a
        // tint of the brand colour.
        EXPECT_NE(style.selectedBackground, style.background);
        // In dark mode the highlight is the primary colour made translucent. rgb() ignores the
        // alpha, so only the hue is compared. In light mode the theme has a ready colour, which
        // must match in full.
        if (mode == Brightness::dark)
            EXPECT_EQ(style.selectedBackground.rgb(), colors.primary.rgb());
        else
            EXPECT_EQ(style.selectedBackground, colors.hoverBG2);
    }
}

// Compares the pixels really drawn with the resolved style, so a menu that kept its old colours
// after a theme change would fail even though the style itself is right.
TEST_F(SlashMenuTest, TheOpenMenuRedrawsInTheNewModesColours)
{
    openSlash(kSlashEmptyParagraph, caretAt({0}, 0));
    setTheme(Brightness::light);
    typeKeys("/");
    ASSERT_TRUE(menu());
    // Right of the names: the first row on its highlight, the second on the
    // menu's background.
    const auto drawn = [this] {
        // Rows are fetched anew on each call, so no pointer is held across a theme change. The
        // sample point is 16 px from the row's right edge at mid height, turned into menu
        // coordinates because the image shows the menu.
        const QList<SelectionMenuRow*> rows = menu()->findChildren<SelectionMenuRow*>();
        const QImage shot = menu()->grab().toImage();
        const auto at = [&](const SelectionMenuRow* row) {
            return shot.pixelColor(row->mapTo(menu(), QPoint(row->width() - 16, row->height() / 2)));
        };
        return std::pair{at(rows.at(0)), at(rows.at(1))};
    };
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 6 && std::abs(a.green() - b.green()) < 6
            && std::abs(a.blue() - b.blue()) < 6;
    };
    // Ordinary alpha blending over an opaque colour, needed because the highlight may be
    // translucent while a grabbed pixel is already mixed. A channel of 1.0 at alpha 0.25 over 0.2
    // gives 0.25 + 0.15 = 0.4.
    const auto over = [](QColor top, QColor below) {
        const qreal a = top.alphaF();
        return QColor::fromRgbF(top.redF() * a + below.redF() * (1 - a), top.greenF() * a + below.greenF() * (1 - a),
                                top.blueF() * a + below.blueF() * (1 - a));
    };
    // Light comes twice so that the change is checked in both directions while the same menu stays
    // open.
    for (const Brightness mode : {Brightness::light, Brightness::dark, Brightness::light}) {
        SCOPED_TRACE(mode == Brightness::dark ? "dark" : "light");
        setTheme(mode);
        QApplication::processEvents();
        ASSERT_TRUE(menu()) << "the menu stays open across the change";
        const SelectionMenuStyle style = slashMenuStyle().resolved(editor());
        const auto [highlight, plain] = drawn();
        EXPECT_TRUE(near(plain, style.background)) << plain.name().toStdString();
        EXPECT_TRUE(near(highlight, over(style.selectedBackground, style.background)))
            << highlight.name().toStdString();
    }
}

// The popup shares the menu's left edge and the edge nearest the caret: the top when the menu
// opened downwards, the bottom when it opened upwards. The other edge may differ, since the popup
// has a fixed size of 300 by 250.
TEST_F(SlashMenuTest, TheEmojiItemOpensThePickerWhereTheMenuWas)
{
    const struct {
        const char* what;
        std::string blocks;
        Position caret;
        bool upwards;
    } cases[] = {
        {"under the caret at the top", kSlashEmptyParagraph, {{0}, 0}, false},
        {"over the caret near the bottom", "", {{15}, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string blocks0 = c.blocks;
        // A case without blocks is filled with fifteen lines of text and an empty paragraph at
        // {15}, which puts the caret low enough for the menu to open upwards.
        if (blocks0.empty()) {
            for (int i = 0; i < 16; ++i)
                blocks0 += (i ? "," : "") + (i == 15 ? kSlashEmptyParagraph : paragraphJson("line"));
        }
        openSlash(blocks0, Selection::collapsed(c.caret), true, {720, 600});
        // The whole menu, the emoji item highlighted from the top (wrapping).
        typeKeys("/");
        ASSERT_TRUE(menu());
        press(Qt::Key_Up);
        // Confirms the layout the case is meant to set up. Without it, a changed line height could
        // leave both cases testing the same direction.
        ASSERT_EQ(menu()->openedUpwards(), c.upwards);
        // Taken before Enter, as the menu is gone afterwards and could not be measured.
        const QRect menuOnScreen(menu()->screenOffset(), menu()->size());
        press(Qt::Key_Return);
        EXPECT_EQ(menu(), nullptr) << "the menu closes";
        SlashEmojiPopup* popup = emojiPopup();
        ASSERT_TRUE(popup);
        PopupDecorationBox* box = popup->box();
        const QRect boxOnScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
        EXPECT_EQ(boxOnScreen.size(), QSize(300, 250));
        EXPECT_EQ(boxOnScreen.left(), menuOnScreen.left());
        if (c.upwards)
            EXPECT_EQ(boxOnScreen.bottom(), menuOnScreen.bottom());
        else
            EXPECT_EQ(boxOnScreen.top(), menuOnScreen.top());
        EXPECT_EQ(box->layout()->contentsMargins(), QMargins(4, 4, 4, 4));
        EXPECT_EQ(popup->picker()->parentWidget(), box);
        // The popup decoration in the theme's colours: radius 6, one shadow
        // of blur 20 without offset.
        const PopupDecoration decoration = box->decoration();
        EXPECT_EQ(decoration, popupShadowDecoration(themeColorsOf(editor()).surface,
                                                    frame->appTheme().colorScheme().shadow));
        EXPECT_EQ(decoration.radius, 6);
        EXPECT_EQ(box->shadow()->blurRadius(), 20);
        EXPECT_EQ(box->shadow()->offset(), QPointF(0, 0));
        // The events are run after closing so that the popup is gone before the next case opens
        // its own page.
        popup->close();
        test::processPendingEvents();
    }
}

TEST_F(SlashMenuTest, PicksGoInAtTheCaretAndThePopupStaysUntilAPressOutside)
{
    openSlash(paragraphJson("ab"), caretAt({0}, 2));
    choose("/emoji");
    EmojiPickerMenu* picker = loadedPicker();
    ASSERT_TRUE(picker);
    // The guarded pointer turns null when the popup is destroyed, so the test can ask later
    // whether it still exists.
    const QPointer<SlashEmojiPopup> popup(emojiPopup());

    // The editor's own keys are held while the popup is open.
    EXPECT_TRUE(state->keyboardSuspended());
    // Typed while the keys are held, so the document must stay as it was.
    typeKeys("x");
    EXPECT_EQ(blocks(), paragraphJson("ab"));

    pickFirstOf(picker, 2); // the dog face
    EXPECT_EQ(blocks(), paragraphJson("ab🐶"));
    // The emoji takes two UTF-16 units, so the caret moves from 2 to 4 and not to 3.
    EXPECT_EQ(selection(), caretAt({0}, 4));
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->isOpen()) << "it stays for the next pick";
    // The second pick lands behind the first, which shows that the insertion follows the moved
    // caret.
    pickFirstOf(picker, 2);
    EXPECT_EQ(blocks(), paragraphJson("ab🐶🐶"));

    // Escape is the picker's, and its exit does nothing.
    press(Qt::Key_Escape);
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->isOpen());

    // A press beside the popup closes it and gives the keys back.
    AnchoredPanelEntry* entry = popup->entry();
    ASSERT_TRUE(entry);
    // A point near the bottom left of the entry around the popup. The check below makes sure it
    // misses the box, since a press inside would not test closing.
    const QPoint outside(5, entry->height() - 5);
    ASSERT_FALSE(popup->box()->geometry().contains(outside));
    QTest::mousePress(entry, Qt::LeftButton, Qt::NoModifier, outside);
    test::processPendingEvents();
    EXPECT_TRUE(popup.isNull());
    EXPECT_FALSE(state->keyboardSuspended());
    EXPECT_TRUE(editor()->hasFocus());
    // Focus alone would not prove that typing works again. The "c" also shows that the caret
    // stands after both emojis.
    typeKeys("c");
    EXPECT_EQ(blocks(), paragraphJson("ab🐶🐶c"));
}

// The popup holds the editor's keys, and normally its closing releases them. Here the page is
// destroyed first, and the state, which outlives it, must not stay suspended or keep its focus
// hold.
TEST_F(SlashMenuTest, ThePageGoingWithThePopupOpenGivesTheKeysBack)
{
    openSlash(paragraphJson("ab"), caretAt({0}, 2));
    choose("/emoji");
    const QPointer<SlashEmojiPopup> popup(emojiPopup());
    ASSERT_TRUE(popup);
    ASSERT_TRUE(state->keyboardSuspended());
    delete page;
    // The fixture's pointer would otherwise dangle, and helpers such as menu() go through it.
    page = nullptr;
    test::processPendingEvents();
    EXPECT_FALSE(state->keyboardSuspended());
    EXPECT_FALSE(state->keepsFocus());
    EXPECT_TRUE(popup.isNull());
}

} // namespace
} // namespace mofan
