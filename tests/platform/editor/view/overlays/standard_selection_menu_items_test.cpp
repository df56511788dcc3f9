// The editor's own selection menu items insert their blocks at the caret: in
// place of an empty block, else after the caret's block, with the caret in
// the new block.
#include "platform/editor/view/editor_view_fixture.h"

#include "platform/editor/view/overlays/editor_overlays.h"
#include "platform/editor/view/overlays/selection_menu.h"
#include "platform/editor/view/overlays/standard_selection_menu_items.h"

namespace mofan {
namespace {

// Each test opens a document, builds the overlays over it and then drives the menu by typed keys,
// so the way the menu reads the typed text is part of what is checked.
class StandardSelectionMenuItemsTest : public test::EditorViewTest {
protected:
    // Opens the document before the overlays are built on the editor. Each call puts a new object
    // in overlays, so a pointer taken from it earlier belongs to the document before.
    void openWith(const std::string& blocks, const Selection& caret, EditorTextLookup texts = {})
    {
        open(blocks, caret);
        EditorOverlayOptions options;
        options.selectionMenuItems = standardSelectionMenuItems(texts);
        overlays = new EditorOverlays(*editor, std::move(options));
    }

    EditorOverlays* overlays = nullptr;
};

TEST_F(StandardSelectionMenuItemsTest, ListsItsItemsInOrderWithTheApplicationsTexts)
{
    // Only heading1 gets a text from the application. The lookup answers nullopt for the other
    // names, and those items keep their built-in English text, as H2 and H3 show below.
    openWith(test::paragraphJson(""), Selection::collapsed({{0}, 0}), [](const QString& name) -> std::optional<QString> {
        if (name == u"heading1")
            return QStringLiteral("一级标题");
        return std::nullopt;
    });
    QTest::keyClicks(editor, QStringLiteral("/"));
    ASSERT_NE(overlays->selectionMenu(), nullptr);
    EXPECT_EQ(overlays->selectionMenu()->shownNames(),
              (QStringList{"Text", "一级标题", "H2", "H3", "Image", "Bulleted List", "Numbered List", "Checkbox", "Quote",
                           "Divider", "Table"}));
    // An application finds them by the names of their texts.
    QStringList ids;
    // Built without a lookup this time: the ids are compared on their own, in the same order as
    // the shown names above.
    for (const SelectionMenuItem& item : standardSelectionMenuItems())
        ids << item.id;
    EXPECT_EQ(ids, (QStringList{"text", "heading1", "heading2", "heading3", "image", "bulletedList", "numberedList",
                                "checkbox", "quote", "divider", "table"}));
}

TEST_F(StandardSelectionMenuItemsTest, ChosenItemsInsertTheirBlocks)
{
    const std::string rtl = test::blockJson("paragraph", test::insertJson("x"), R"(,"textDirection":"rtl")");
    const std::string emptyCell = R"({"type":"paragraph","data":{"delta":[]}})";
    // The column comes first: cell(0, 1) is column 0, row 1. The expected table therefore lists
    // its four cells column by column: (0,0), (0,1), (1,0), (1,1).
    const auto cell = [&](int c, int r) {
        return R"({"type":"table/cell","children":[)" + emptyCell + R"(],"data":{"colPosition":)" + std::to_string(c)
            + R"(,"rowPosition":)" + std::to_string(r) + "}}";
    };
    struct Case {
        const char* typed;
        std::string blocks;
        int offset;
        std::string expected;
        Position caret;
    };
    // The typed command must leave no trace: /h2 at offset 3 of "abc" gives "abc" unchanged plus a
    // level 2 heading at {1}, while /quote in an empty paragraph gives the quote alone at {0}. The
    // right-to-left case expects the new block to take over the direction of the caret's block,
    // and the table puts the caret in the paragraph of its first cell, {1, 0, 0}.
    const std::vector<Case> cases = {
        {"/h2", test::paragraphJson("abc"), 3,
         test::paragraphJson("abc") + R"(,{"type":"heading","data":{"level":2,"delta":[]}})", {{1}, 0}},
        {"/quote", test::paragraphJson(""), 0, R"({"type":"quote","data":{"delta":[]}})", {{0}, 0}},
        {"/check", rtl, 1, rtl + R"(,{"type":"todo_list","data":{"checked":false,"textDirection":"rtl","delta":[]}})",
         {{1}, 0}},
        // The emptied block stays, after the divider's paragraph.
        {"/divider", test::paragraphJson(""), 0, R"({"type":"divider"},)" + emptyCell + "," + emptyCell, {{1}, 0}},
        {"/divider", test::paragraphJson("ab"), 2,
         test::paragraphJson("ab") + R"(,{"type":"divider"},)" + emptyCell, {{2}, 0}},
        {"/table", test::paragraphJson("x"), 1,
         test::paragraphJson("x") + R"(,{"type":"table","children":[)" + cell(0, 0) + "," + cell(0, 1) + ","
             + cell(1, 0) + "," + cell(1, 1)
             + R"(],"data":{"colsLen":2,"rowsLen":2,"colDefaultWidth":160,"rowDefaultHeight":40,"colMinimumWidth":40}})",
         {{1, 0, 0}, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        openWith(c.blocks, Selection::collapsed({{0}, c.offset}));
        QTest::keyClicks(editor, QString::fromUtf8(c.typed));
        ASSERT_NE(overlays->selectionMenu(), nullptr);
        press(Qt::Key_Return);
        EXPECT_EQ(blocks(), c.expected);
        EXPECT_EQ(selection(), Selection::collapsed(c.caret));
    }
}

} // namespace
} // namespace mofan
