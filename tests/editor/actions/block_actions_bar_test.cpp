// The block action bar of the article editor, used as a person uses it: the
// pointer over a block shows "+" and the handle; "+" adds a paragraph and
// opens the slash menu; the handle selects the block and opens its menu with
// the entries of its type; the colour and alignment submenus write the
// block's attributes; the handles of table columns and rows run the table's
// operations.
#include "editor/editor_page_fixture.h"

#include "editor/actions/action_list_popover.h"
#include "editor/actions/block_actions_bar.h"
#include "editor/actions/block_option_menus.h"
#include "editor/actions/block_actions_test_blocks.h"
#include "editor/slash_menu/slash_menu_items.h"
#include "kit/menu/color_option_grid.h"
#include "kit/menu/icon_text_button.h"
#include "kit/popover/anchored_popover.h"
#include "kit/popover/popover_manager.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/editor/view/overlays/block_action_host.h"
#include "platform/editor/view/overlays/selection_menu.h"
#include "platform/editor/view/table_block_component.h"
#include "records/json.h"
#include "support/layout_checks.h"

namespace mofan {
namespace {

// Three levels, each block nested as the child of the one before, so a test can tell whether an
// action takes in the descendants and not just the outer item.
const std::string kBarNestedList = test::blockJson(
    "bulleted_list", test::insertJson("parent"), "",
    test::blockJson("bulleted_list", test::insertJson("child"), "",
                    test::blockJson("bulleted_list", test::insertJson("grandchild"))));

// Builds a table of three columns and two rows, listed column by column. Each text names the
// cell's starting place, for example "c2r1" for column 2, row 1, so that after an operation the
// text shows which cell went where.
std::string barTableJson()
{
    std::string cells;
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 2; ++r) {
            const std::string text = "c" + std::to_string(c) + "r" + std::to_string(r);
            cells += (cells.empty() ? "" : ",") + test::tableCellJson(c, r, test::insertJson(text));
        }
    }
    return R"({"type":"table","data":{"colsLen":3,"rowsLen":2},"children":[)" + cells + "]}";
}

// Works the bar through mouse events sent to the widgets. hover brings the bar up, openMenu taps
// its handle, and the static helpers find rows in the opened list for tap to click.
class BlockActionsBarTest : public test::EditorPageTest {
protected:
    // With the blocks that other parts of the app draw, and room for the bar
    // and its menu at the page's start.
    void openBarPage(const std::string& blocks) { openPage(blocks, test::blockActionsPageOptions(), {720, 420}); }
    BlockActionHost& host() const { return page->overlays().blockActions(); }

    // Moves the pointer to the middle of the block at this path and returns the bar the host then
    // holds. The result is null if there is none, so callers assert it.
    BlockActionsBar* hover(const Path& path)
    {
        // To the innermost widget under the pointer, as the window does.
        const QPoint point = component(path)->geometry().center();
        QWidget* under = editor()->viewport()->childAt(point);
        // childAt gives null where no child widget covers the point; the event then goes to the
        // viewport itself.
        if (!under)
            under = editor()->viewport();
        const QPointF local = under->mapFrom(editor()->viewport(), point);
        QMouseEvent move(QEvent::MouseMove, local, under->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // sendEvent delivers before it returns, so the host has already handled the move when its
        // bar is read on the next line.
        QApplication::sendEvent(under, &move);
        return qobject_cast<BlockActionsBar*>(host().bar());
    }
    static void tap(QWidget* widget, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(widget, Qt::LeftButton, modifiers, widget->rect().center());
    }
    ActionListPopover* openMenu(const Path& path)
    {
        BlockActionsBar* bar = hover(path);
        EXPECT_TRUE(bar);
        // EXPECT_TRUE records a failure but lets the function go on, and the ASSERT macros cannot
        // be used in a function that returns a value, so the null has to be handled here.
        if (!bar)
            return nullptr;
        tap(bar->optionsButton()->button());
        return bar->optionsButton()->list();
    }
    // The rows of an open list: labels, "-" for a line.
    static QStringList rowTexts(const ActionListPopover* list)
    {
        QStringList texts;
        for (QWidget* row : list->rows()) {
            if (auto* item = qobject_cast<MenuItemRow*>(row))
                texts << item->label();
            else if (auto* cell = qobject_cast<SubmenuEntryCell*>(row))
                texts << cell->row()->label();
            else
                texts << QStringLiteral("-");
        }
        return texts;
    }
    // Matches plain rows only. An entry with a submenu is wrapped in a SubmenuEntryCell, so
    // looking up its label here gives null; submenuCell finds those.
    static MenuItemRow* rowLabelled(const ActionListPopover* list, const QString& label)
    {
        for (QWidget* row : list->rows()) {
            if (auto* item = qobject_cast<MenuItemRow*>(row); item && item->label() == label)
                return item;
        }
        return nullptr;
    }
    // Returns the first submenu row, which is enough for lists with a single such entry.
    static SubmenuEntryCell* submenuCell(const ActionListPopover* list)
    {
        for (QWidget* row : list->rows()) {
            if (auto* cell = qobject_cast<SubmenuEntryCell*>(row))
                return cell;
        }
        return nullptr;
    }
    // Opens the list's submenu and returns the colour grid in it, or null if there is no submenu
    // row, no panel opened, or the panel holds something else. The list itself must not be null.
    static ColorOptionGrid* colorGrid(const ActionListPopover* list)
    {
        SubmenuEntryCell* cell = submenuCell(list);
        if (!cell)
            return nullptr;
        tap(cell->row());
        return cell->submenu()->panel() ? cell->submenu()->panel()->findChild<ColorOptionGrid*>() : nullptr;
    }
    static QWidget* alignMenu(const ActionListPopover* list)
    {
        SubmenuEntryCell* cell = submenuCell(list);
        if (!cell)
            return nullptr;
        // The tap comes first because the panel is looked up in the submenu that it opens.
        tap(cell->row());
        QWidget* panel = cell->submenu()->panel();
        return panel ? panel->findChild<QWidget*>(QStringLiteral("blockAlignMenu")) : nullptr;
    }
    // Posted events are delivered before returning, so the widgets have taken up the new theme
    // when the test reads colours.
    void setTheme(Brightness brightness) const
    {
        frame->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        QCoreApplication::sendPostedEvents();
    }
    int transactionCount() const { return transactions; }
    // Counts from this call onward on the state of the page now open, so it is called after
    // openBarPage. Edits a test applies directly are counted along with those made through the
    // menus.
    void countTransactions()
    {
        counter = state->transactionStream().listen([this](const TransactionEvent&) { ++transactions; });
    }

    int transactions = 0;
    // Declared after the count that its listener increments. Members are destroyed in reverse
    // order, so the subscription goes first.
    Subscription counter;
};

TEST_F(BlockActionsBarTest, EachBlockTypeShowsItsEntries)
{
    const QString line = QStringLiteral("-");
    const QString del = i18n("document.plugins.optionAction.delete");
    const QString dup = i18n("document.plugins.optionAction.duplicate");
    const QString color = i18n("document.plugins.optionAction.color");
    const QString align = i18n("document.plugins.optionAction.align");
    // The blocks fall into three groups. Those with running text can be coloured, an image can be
    // aligned, and the divider, assistant, code and table blocks have neither entry, so their
    // lists also end without a separating line.
    const std::vector<std::pair<std::string, QStringList>> cases = {
        {test::paragraphJson("text"), {del, dup, line, color}},
        {test::blockJson("heading", test::insertJson("h"), R"(,"level":2)"), {del, dup, line, color}},
        {test::blockJson("bulleted_list", test::insertJson("b")), {del, dup, line, color}},
        {test::blockJson("numbered_list", test::insertJson("n")), {del, dup, line, color}},
        {test::blockJson("quote", test::insertJson("q")), {del, dup, line, color}},
        {test::blockJson("todo_list", test::insertJson("t"), R"(,"checked":false)"), {del, dup, line, color}},
        {R"({"type":"image","data":{"url":"https://example.com/a.png"}})", {del, dup, line, align}},
        {test::blockJson("callout", test::insertJson("c"), R"(,"icon":"📌")"), {del, dup, line, color}},
        {R"({"type":"divider"})", {del, dup}},
        {R"({"type":"ai_assistant","data":{"prompt":"p"}})", {del, dup}},
        {R"({"type":"code","data":{"delta":[{"insert":"x"}],"language":"c"}})", {del, dup}},
        {barTableJson(), {del, dup}},
    };
    for (const auto& [block, expected] : cases) {
        openBarPage(block + "," + test::paragraphJson("after"));
        ActionListPopover* list = openMenu({0});
        ASSERT_TRUE(list) << block;
        EXPECT_EQ(rowTexts(list), expected) << block;
        closePopover(list->handle());
        // Lets the closing finish before the next page opens: the block selection is still there
        // right after closePopover and is cleared by a later event.
        QCoreApplication::processEvents();
    }
}

TEST_F(BlockActionsBarTest, BlocksInTableCellsShowNoBar)
{
    openBarPage(barTableJson());
    // The path leads from the table to its first cell and on to the paragraph inside that cell.
    const Node& cellParagraph = node({0, 0, 0});
    const BlockComponentBuilder& builder = editor()->builderFor(cellParagraph);
    // showActions is a callable that may be unset, so it is checked before it is called.
    ASSERT_TRUE(builder.showActions);
    EXPECT_FALSE(builder.showActions(cellParagraph));
    // The refusal above must concern the paragraph's place in a cell, not tables as such: the
    // table block itself has to be allowed its actions, by either the paragraph's builder or its
    // own.
    EXPECT_TRUE(builder.showActions(node({0})) || editor()->builderFor(node({0})).showActions(node({0})));
    EXPECT_FALSE(static_cast<bool>(editor()->builderFor(state->document().root()).actionBuilder));
}

TEST_F(BlockActionsBarTest, TheBarLinesUpWithTheBlocksFirstLine)
{
    openBarPage(test::blockJson("heading", test::insertJson("Title"), R"(,"level":1)") + ","
                + test::paragraphJson("text"));
    // The second number is the button's distance in pixels below the block's top padding: 8 beside
    // the heading's taller first line, 2 beside a paragraph.
    for (const auto& [path, extra] : {std::pair{Path{0}, 8}, std::pair{Path{1}, 2}}) {
        BlockActionsBar* bar = hover(path);
        ASSERT_TRUE(bar);
        // The padding is taken from the builder's configuration instead of being written as a
        // number, so the check holds if the padding changes.
        const qreal padding = editor()->builderFor(node(path)).configuration.padding(node(path)).top();
        const int buttonTop = bar->addButton()->mapTo(editor()->viewport(), QPoint()).y();
        EXPECT_EQ(buttonTop - component(path)->geometry().top(), qRound(padding) + extra)
            << pathToString(path).toStdString();
    }
}

// The bar stands in the margin at the block's start, clear of the block and
// its text, inside the editor, in either direction: a screen that gives the
// page less margin than the bar needs (the publish work area gave 18) gets
// the bar's room there; a wider margin stays as given.
TEST_F(BlockActionsBarTest, TheBarStandsInTheMarginClearOfTheBlocksText)
{
    struct Case {
        qreal start;
        Qt::LayoutDirection direction;
        qreal shownStart;
    };
    // Margins of 0 and 18 are both raised to kStartRoom, while 200 is kept. The right-to-left rows
    // repeat this for the other side, where the start is on the right.
    const Case cases[] = {
        {0, Qt::LeftToRight, BlockActionsBar::kStartRoom},  {18, Qt::LeftToRight, BlockActionsBar::kStartRoom},
        {200, Qt::LeftToRight, 200},                         {18, Qt::RightToLeft, BlockActionsBar::kStartRoom},
        {200, Qt::RightToLeft, 200},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(int(c.start)) + (c.direction == Qt::RightToLeft ? " rtl" : " ltr");
        DocumentEditorPageOptions options = test::blockActionsPageOptions();
        // QMarginsF takes left, top, right, bottom, so the start margin goes first or third
        // depending on the direction. The opposite side stays at 60.
        options.padding = c.direction == Qt::RightToLeft ? QMarginsF(60, 0, c.start, 0) : QMarginsF(c.start, 0, 60, 0);
        openPage(test::blockJson("heading", test::insertJson("为什么选择骑行"), R"(,"level":2)") + ","
                     + test::paragraphJson("春天的城市最适合骑行。"),
                 options, {720, 420});
        page->setLayoutDirection(c.direction);
        // The direction was changed after the page had opened; delivering the posted events lets
        // the editor adapt before its padding is read.
        QCoreApplication::sendPostedEvents();
        const QMarginsF padding = editor()->style().padding;
        EXPECT_EQ(c.direction == Qt::RightToLeft ? padding.right() : padding.left(), c.shownStart) << what;
        for (const Path& path : {Path{0}, Path{1}}) {
            BlockActionsBar* bar = hover(path);
            ASSERT_TRUE(bar) << what;
            // Mapped into the viewport's coordinates, so that the bar can be compared with the
            // block's geometry and the viewport's own rectangle.
            const QRect shown = test::rectIn(bar, editor()->viewport());
            const QRect block = component(path)->geometry();
            EXPECT_FALSE(shown.intersects(block)) << what << ": the bar over the block";
            EXPECT_TRUE(editor()->viewport()->rect().contains(shown)) << what << ": the bar cut by the editor";
            // Not overlapping is not enough, since the bar could also stand above the block or on
            // its far side. It has to lie wholly before the block in reading direction.
            EXPECT_TRUE(c.direction == Qt::RightToLeft ? shown.left() > block.right() : shown.right() < block.left())
                << what << ": on the block's start side";
        }
    }
}

TEST_F(BlockActionsBarTest, PlusOnAnEmptyParagraphOpensTheSlashMenuThere)
{
    openBarPage(test::paragraphJson("one") + "," + test::paragraphJson(""));
    // Kept to show that an empty paragraph is reused: the tap may move the caret into it but must
    // not add a block.
    const std::string before = blocks();
    BlockActionsBar* bar = hover({1});
    ASSERT_TRUE(bar);
    tap(bar->addButton());
    EXPECT_EQ(blocks(), before);
    EXPECT_EQ(selection(), test::caretAt({1}, 0));
    // Only after the change has been drawn.
    EXPECT_EQ(page->overlays().selectionMenu(), nullptr);
    QCoreApplication::processEvents();
    SelectionMenu* menu = page->overlays().selectionMenu();
    ASSERT_TRUE(menu);
    // The menu opens without a slash being left in the paragraph.
    EXPECT_EQ(node({1}).plainText(), "");
    // The page's own slash menu, the AI items first.
    QStringList names;
    // The expected names are built from the same test blocks the page draws with, so the
    // comparison follows the item list when it changes. The check on the first name pins the order
    // separately.
    for (const SelectionMenuItem& item : slashMenuItems({std::make_shared<test::BlockActionsTestBlocks>(), nullptr, nullptr}))
        names << item.name();
    EXPECT_EQ(menu->shownNames(), names);
    EXPECT_EQ(names.first(), "AI改文");
}

TEST_F(BlockActionsBarTest, PlusAddsAnEmptyParagraphBelowOrWithAltAbove)
{
    const std::string heading = test::blockJson("heading", test::insertJson("H"), R"(,"level":2)");
    const std::string image = R"({"type":"image","data":{"url":"https://example.com/a.png"}})";
    struct Case {
        std::string block;
        Qt::KeyboardModifiers modifiers;
        Path paragraph;
        Path moved;
    };
    // The block under test stands at {2}. A plain tap puts the new paragraph at {3} and leaves the
    // block where it is; with Alt the paragraph takes {2} and pushes the block to {3}.
    const std::vector<Case> cases = {
        {heading, Qt::AltModifier, {2}, {3}},
        {heading, Qt::NoModifier, {3}, {2}},
        {test::paragraphJson("text"), Qt::NoModifier, {3}, {2}},
        {image, Qt::NoModifier, {3}, {2}},
    };
    for (const Case& c : cases) {
        openBarPage(test::paragraphJson("a") + "," + test::paragraphJson("b") + "," + c.block);
        // Read before the tap, because afterwards {2} may be the new paragraph instead of the
        // block.
        const QString type = node({2}).type();
        BlockActionsBar* bar = hover({2});
        ASSERT_TRUE(bar) << c.block;
        tap(bar->addButton(), c.modifiers);
        EXPECT_EQ(node(c.paragraph).type(), "paragraph") << c.block;
        EXPECT_EQ(node(c.paragraph).plainText(), "") << c.block;
        EXPECT_EQ(node(c.moved).type(), type) << c.block;
        EXPECT_EQ(selection(), test::caretAt(c.paragraph, 0)) << c.block;
        QCoreApplication::processEvents();
        EXPECT_TRUE(page->overlays().selectionMenu()) << c.block;
    }
}

TEST_F(BlockActionsBarTest, TheHandleSelectsTheWholeBlockAndOpensItsMenu)
{
    openBarPage(test::paragraphJson("before") + "," + kBarNestedList + "," + test::paragraphJson("after"));
    ActionListPopover* list = openMenu({1});
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->popover()->isOpen());
    EXPECT_EQ(state->selectionType(), SelectionType::block);
    // The selection runs from the outer item to the end of its last descendant: {1, 0, 0} is the
    // third level, and 10 is the length of "grandchild".
    EXPECT_EQ(selection(), (Selection{{{1}, 0}, {{1, 0, 0}, 10}}));
    // Held while the menu is open and released once the closing has been processed, as checked at
    // the end of this test.
    EXPECT_TRUE(state->keepsFocus());
    // To the handle's left.
    const QRect panel(list->popover()->panel()->mapToGlobal(QPoint()), list->popover()->panel()->size());
    EXPECT_EQ(list->popover()->params().direction, PopoverDirection::leftWithCenterAligned);
    // Compared in global coordinates, since the panel and the handle need not share a parent
    // widget.
    EXPECT_LT(panel.center().x(), list->child()->mapToGlobal(QPoint()).x());

    // The pointer leaves; the open menu keeps the bar.
    test::pointerLeaves(editor()->viewport());
    // Moving onto another block would normally take the bar there; the host must still report the
    // block whose menu is open.
    hover({2});
    EXPECT_EQ(host().barNode(), &node({1}));

    closePopover(list->handle());
    // Closing does not clear the selection at once. That happens when events are next processed,
    // so code running directly after the close still sees the block selected.
    EXPECT_EQ(state->selectionType(), SelectionType::block);
    QCoreApplication::processEvents();
    EXPECT_EQ(state->selectionType(), std::nullopt);
    EXPECT_EQ(selection(), std::nullopt);
    EXPECT_FALSE(state->keepsFocus());
    // With the menu gone the bar is no longer tied to this block.
    EXPECT_NE(host().barNode(), &node({1}));
}

TEST_F(BlockActionsBarTest, InRightToLeftLayoutTheMenuOpensToTheRight)
{
    openBarPage(test::paragraphJson("one"));
    page->setLayoutDirection(Qt::RightToLeft);
    ActionListPopover* list = openMenu({0});
    ASSERT_TRUE(list);
    EXPECT_EQ(list->popover()->params().direction, PopoverDirection::rightWithCenterAligned);
}

TEST_F(BlockActionsBarTest, DeleteAndDuplicateAreOneTransactionEach)
{
    openBarPage(test::paragraphJson("before") + "," + kBarNestedList + "," + test::paragraphJson("after"));
    // The JSON includes the nested items, so comparing against it shows that the copy is as deep
    // as the original.
    const Json original = node({1}).toJson();
    countTransactions();
    // The copy lands directly after the original, which moves "after" from {2} to {3}. Three
    // nested items still make a single transaction.
    tap(rowLabelled(openMenu({1}), i18n("document.plugins.optionAction.duplicate")));
    EXPECT_EQ(transactionCount(), 1);
    EXPECT_EQ(node({1}).toJson(), original);
    EXPECT_EQ(node({2}).toJson(), original);
    EXPECT_EQ(node({3}).plainText(), "after");
    QCoreApplication::processEvents();

    // Removes the copy, so the page is back to three blocks and the running count goes from 1 to
    // 2. The nested items go with their parent.
    tap(rowLabelled(openMenu({2}), i18n("document.plugins.optionAction.delete")));
    EXPECT_EQ(transactionCount(), 2);
    EXPECT_EQ(state->document().root().childCount(), 3);
    EXPECT_EQ(node({2}).plainText(), "after");
    QCoreApplication::processEvents();
    EXPECT_FALSE(state->keepsFocus());
    EXPECT_EQ(selection(), std::nullopt);
}

TEST_F(BlockActionsBarTest, AColourIsStoredAsItsIdAndFollowsTheTheme)
{
    openBarPage(test::paragraphJson("text") + "," + test::paragraphJson("after"));
    ColorOptionGrid* grid = colorGrid(openMenu({0}));
    ASSERT_TRUE(grid);
    // Row 0 is the default colour and the tints follow by number, so row 3 stores tint 3. Nothing
    // is marked at first because the block has no colour stored.
    ASSERT_EQ(grid->rows().size(), 10);
    EXPECT_EQ(grid->checkedRow(), -1);
    tap(grid->rows()[3]);
    // The attribute holds the id instead of a colour value, which is what lets the same document
    // show another colour after the theme changes.
    EXPECT_EQ(node({0}).attribute("bgColor"), "them_color_tint3");
    QCoreApplication::processEvents();
    // One tap on a colour closes the submenu and the list that opened it.
    EXPECT_EQ(PopoverManager::instance().size(), 0u);

    EXPECT_EQ(editor()->style().colorOf(node({0}), "them_color_tint3"), themeColorsOf(editor()).tint3);
    // Taken as a copy before the switch, so that the two themes' values can be compared
    // afterwards.
    const QColor light = themeColorsOf(editor()).tint3;
    setTheme(Brightness::dark);
    const QColor dark = themeColorsOf(editor()).tint3;
    EXPECT_NE(light, dark);
    EXPECT_EQ(editor()->style().colorOf(node({0}), "them_color_tint3"), dark);
}

TEST_F(BlockActionsBarTest, TheDefaultColourIsTheCalloutsBackgroundOrTransparent)
{
    openBarPage(test::paragraphJson("text") + ","
                + test::blockJson("callout", test::insertJson("c"), R"(,"icon":"📌")"));
    const AppThemeColors& colors = themeColorsOf(editor());
    // One id gives two colours, depending on the block that carries it: fully transparent for a
    // paragraph, hoverBG3 for a callout. The colour options below must agree with what the editor
    // draws.
    EXPECT_EQ(editor()->style().colorOf(node({0}), "theme_default_color"), QColor(0, 0, 0, 0));
    EXPECT_EQ(editor()->style().colorOf(node({1}), "theme_default_color"), colors.hoverBG3);
    EXPECT_EQ(blockColorOptions(colors, node({0})).front().color, QColor(0, 0, 0, 0));
    EXPECT_EQ(blockColorOptions(colors, node({1})).front().color, colors.hoverBG3);
    EXPECT_EQ(blockColorOptions(colors, node({1})).front().id, "theme_default_color");

    // The paragraph's menu marks the default once it is stored.
    Transaction transaction;
    transaction.updateNode(node({0}), Json{{"bgColor", "theme_default_color"}});
    state->apply(std::move(transaction));
    ColorOptionGrid* grid = colorGrid(openMenu({0}));
    ASSERT_TRUE(grid);
    // A stored default marks row 0, whereas a block with no colour at all gives -1. The menu keeps
    // the two states apart.
    EXPECT_EQ(grid->checkedRow(), 0);
}

TEST_F(BlockActionsBarTest, AHexColourOfTheCurrentTint1MarksTint1)
{
    openBarPage(test::paragraphJson("text"));
    // QColor::name gives the "#rrggbb" form. A block that stores such a value instead of an id is
    // matched by colour, here to row 1.
    const QString hex = themeColorsOf(editor()).tint1.name();
    Transaction transaction;
    transaction.updateNode(node({0}), Json{{"bgColor", hex.toStdString()}});
    state->apply(std::move(transaction));
    ColorOptionGrid* grid = colorGrid(openMenu({0}));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->checkedRow(), 1);
}

TEST_F(BlockActionsBarTest, AlignmentWritesTheChoiceThenClosesBothMenus)
{
    const std::string image = R"({"type":"image","data":{"url":"https://example.com/a.png"}})";
    openBarPage(image + "," + test::paragraphJson("after"));
    countTransactions();
    ActionListPopover* list = openMenu({0});
    QWidget* menu = alignMenu(list);
    ASSERT_TRUE(menu);
    // The rows stand in the order left, center, right, so index 2 is right and, further down,
    // index 1 is center.
    const auto rows = menu->findChildren<MenuItemRow*>();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->label(), i18n("document.plugins.optionAction.left"));
    tap(rows[2]);
    EXPECT_EQ(node({0}).attribute("align"), "right");
    EXPECT_EQ(transactionCount(), 1);
    // Choosing an alignment closes the list as well as the submenu.
    EXPECT_EQ(PopoverManager::instance().size(), 0u);
    QCoreApplication::processEvents();

    // The current alignment again writes nothing; "justify" reads as center.
    for (const auto& [stored, choice] : {std::pair{"right", 2}, std::pair{"justify", 1}}) {
        Transaction transaction;
        transaction.updateNode(node({0}), Json{{"align", stored}});
        state->apply(std::move(transaction));
        // Read after the preparing transaction, which the listener counts too; from here on the
        // total must not move.
        const int count = transactionCount();
        QWidget* again = alignMenu(openMenu({0}));
        ASSERT_TRUE(again);
        tap(again->findChildren<MenuItemRow*>()[choice]);
        EXPECT_EQ(transactionCount(), count) << stored;
        // Choosing center on a block that stores "justify" leaves the stored word as it is, since
        // the menu already treats it as center.
        EXPECT_EQ(node({0}).attribute("align"), stored);
        EXPECT_EQ(PopoverManager::instance().size(), 0u);
        QCoreApplication::processEvents();
    }
}

TEST_F(BlockActionsBarTest, WithoutASelectedBlockTheSubmenusAreEmpty)
{
    openBarPage(test::paragraphJson("text"));
    // Empty handles are enough here, because the entries are asked for their content directly and
    // no popover is opened.
    PopoverHandle list;
    PopoverHandle cell;
    // The page has a single block, so path {5} leads nowhere while {0} is real. The second case
    // shows that the emptiness comes from the missing block and not from the way the entry is
    // built.
    for (const Selection& selection : {test::caretAt({5}, 0), test::caretAt({0}, 0)}) {
        state->setSelection(selection);
        const bool none = selection.start.path == Path{5};
        for (const std::shared_ptr<SubmenuMenuEntry>& entry : std::vector<std::shared_ptr<SubmenuMenuEntry>>{
                 std::make_shared<BlockColorEntry>(*state), std::make_shared<BlockAlignEntry>(*state)}) {
            // The test owns the returned widget and deletes it at the end of each turn. A QObject
            // deleted ahead of its parent takes itself off the parent's list, so this holds even
            // if the editor became its parent.
            std::unique_ptr<QWidget> content(entry->buildSubmenu(list, cell, editor()));
            EXPECT_EQ(content->findChildren<QWidget*>().isEmpty(), none);
        }
    }
    state->setSelection(std::nullopt);
    std::unique_ptr<QWidget> content(BlockColorEntry(*state).buildSubmenu(list, cell, editor()));
    EXPECT_TRUE(content->findChildren<QWidget*>().isEmpty());
}

// Starts each test with the sample table open and the pointer over it, ready for openHandle. A
// test that opens a new page has to repeat both steps.
class TableCellMenuTest : public BlockActionsBarTest {
protected:
    void SetUp() override
    {
        openBarPage(barTableJson());
        pointerEntersTable();
    }
    void pointerEntersTable() const { test::pointerEnters(table()); }
    // The cast is unchecked and relies on the table being the page's first block.
    TableBlockComponent* table() const { return static_cast<TableBlockComponent*>(component({0})); }
    // Taps the handle of one column or row, counted from 0, and returns the list that belongs to
    // it.
    ActionListPopover* openHandle(TableDirection direction, int index)
    {
        auto* menu = qobject_cast<TableCellMenu*>(table()->handles(direction).at(static_cast<std::size_t>(index)));
        EXPECT_TRUE(menu);
        tap(menu->handleButton());
        return menu->list();
    }
    // The text of each cell, by column then row.
    std::vector<std::string> cellTexts() const
    {
        std::vector<std::string> texts;
        const Node& tableNode = node({0});
        // The sizes come from the table's attributes and not from the sample, so added and removed
        // columns or rows are followed.
        const int columns = tableNode.attribute("colsLen").get<int>();
        const int rows = tableNode.attribute("rowsLen").get<int>();
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                const Node* cell = tableColorCell(tableNode, 0, TableDirection::row);
                for (const auto& child : tableNode.children()) {
                    // Cells are matched by their stored position, so the result does not depend on
                    // the order of the table's children.
                    if (child->attribute("colPosition") == c && child->attribute("rowPosition") == r)
                        cell = child.get();
                }
                texts.push_back(cell ? cell->firstChild()->plainText().toStdString() : "?");
            }
        }
        return texts;
    }
};

TEST_F(TableCellMenuTest, ColumnEntriesActOnTheirColumn)
{
    ActionListPopover* list = openHandle(TableDirection::col, 2);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->popover()->params().direction, PopoverDirection::bottomWithCenterAligned);
    EXPECT_EQ(rowTexts(list),
              (QStringList{tableOptionLabel(TableOptionAction::addAfter),
                           tableOptionLabel(TableOptionAction::addBefore),
                           tableOptionLabel(TableOptionAction::delete_), tableOptionLabel(TableOptionAction::duplicate),
                           tableOptionLabel(TableOptionAction::clear), tableOptionLabel(TableOptionAction::bgColor)}));
    closePopover(list->handle());

    struct Case {
        TableOptionAction action;
        std::vector<std::string> cells;
    };
    // Each column gives two texts, one for each row. Adding before column 2 puts two empty texts
    // ahead of "c2r0", adding after puts them at the end, and duplicating repeats the pair.
    // Deleting drops the pair, while clearing keeps the column and empties it.
    const std::vector<Case> cases = {
        {TableOptionAction::addBefore, {"c0r0", "c0r1", "c1r0", "c1r1", "", "", "c2r0", "c2r1"}},
        {TableOptionAction::addAfter, {"c0r0", "c0r1", "c1r0", "c1r1", "c2r0", "c2r1", "", ""}},
        {TableOptionAction::delete_, {"c0r0", "c0r1", "c1r0", "c1r1"}},
        {TableOptionAction::duplicate, {"c0r0", "c0r1", "c1r0", "c1r1", "c2r0", "c2r1", "c2r0", "c2r1"}},
        {TableOptionAction::clear, {"c0r0", "c0r1", "c1r0", "c1r1", "", ""}},
    };
    for (const Case& c : cases) {
        // The actions change the table, so each case begins with a new one.
        openBarPage(barTableJson());
        pointerEntersTable();
        ActionListPopover* menu = openHandle(TableDirection::col, 2);
        ASSERT_TRUE(menu);
        tap(rowLabelled(menu, tableOptionLabel(c.action)));
        EXPECT_EQ(cellTexts(), c.cells) << static_cast<int>(c.action);
        EXPECT_FALSE(menu->popover()->isOpen());
        QCoreApplication::processEvents();
    }
}

TEST_F(TableCellMenuTest, RowEntriesOpenToTheRightAndActOnTheirRow)
{
    ActionListPopover* list = openHandle(TableDirection::row, 0);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->popover()->params().direction, PopoverDirection::rightWithTopAligned);
    tap(rowLabelled(list, tableOptionLabel(TableOptionAction::addBefore)));
    // The texts run column by column, so a new row at the top shows as an empty text at the head
    // of each group of three.
    EXPECT_EQ(cellTexts(), (std::vector<std::string>{"", "c0r0", "c0r1", "", "c1r0", "c1r1", "", "c2r0", "c2r1"}));
}

TEST_F(TableCellMenuTest, TheBackgroundIsWrittenAndTheMarkedColourClearsIt)
{
    // Reads one attribute from the cells of column 2. "-" stands for a value that is not a text,
    // which keeps an absent colour apart from one cleared to "".
    const auto cellColors = [this](std::string_view key) {
        std::vector<std::string> values;
        for (const auto& cell : node({0}).children()) {
            if (cell->attribute("colPosition") == 2)
                values.push_back(cell->attribute(key).is_string() ? cell->attribute(key).get<std::string>() : "-");
        }
        return values;
    };
    ColorOptionGrid* grid = colorGrid(openHandle(TableDirection::col, 2));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->checkedRow(), -1);
    tap(grid->rows()[5]);
    // The colour is written to both cells of the column, not to the table as a whole.
    EXPECT_EQ(cellColors("colBackgroundColor"), (std::vector<std::string>{"them_color_tint5", "them_color_tint5"}));
    EXPECT_EQ(PopoverManager::instance().size(), 0u);
    QCoreApplication::processEvents();

    // The earlier grid belonged to a menu that has closed, so the handle is opened afresh to see
    // which colour is marked.
    grid = colorGrid(openHandle(TableDirection::col, 2));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->checkedRow(), 5);
    // Tapping the marked colour switches it off: the attribute stays on the cells but becomes an
    // empty text.
    tap(grid->rows()[5]);
    EXPECT_EQ(cellColors("colBackgroundColor"), (std::vector<std::string>{"", ""}));
    QCoreApplication::processEvents();

    // Colouring a row goes to an attribute of its own, rowBackgroundColor, beside the column's.
    // One cell of row 1 is looked up by position as the sample.
    grid = colorGrid(openHandle(TableDirection::row, 1));
    ASSERT_TRUE(grid);
    tap(grid->rows()[0]);
    const Node* cell = nullptr;
    for (const auto& child : node({0}).children()) {
        if (child->attribute("colPosition") == 2 && child->attribute("rowPosition") == 1)
            cell = child.get();
    }
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->attribute("rowBackgroundColor"), kTableCellDefaultColorId);
}

} // namespace
} // namespace mofan
