// The search behind the find panel on an editor state: literal text in every
// block in document order, case, the current match with wrap-around as the
// editor's selection, and replacing one match or all of them.
#include "editor/find/document_search_service.h"

#include "support/editor_fixtures.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

using test::paragraphJson;

// A list item at path {n} whose child paragraph is at {n, 0}. The texts go into the JSON as they
// are, so they must not contain quotes or backslashes.
std::string searchListWithChild(const std::string& text, const std::string& child)
{
    return R"({"type":"bulleted_list","data":{"delta":[{"insert":")" + text + R"("}]},"children":[)"
        + paragraphJson(child) + "]}";
}

// A table of one cell. The levels are table, cell, paragraph, so for a table at {n} the text is at
// {n, 0, 0}.
std::string searchTableWithCell(const std::string& text)
{
    return R"({"type":"table","data":{"colsLen":1,"rowsLen":1},"children":[)"
           R"({"type":"table/cell","data":{"colPosition":0,"rowPosition":0},"children":[)"
        + paragraphJson(text) + "]}]}";
}

TEST(DocumentSearchService, FindsTheLiteralTextInEveryBlockInDocumentOrder)
{
    // One document and one query. Each expected match is the block's path, the start offset and
    // the end offset, with the end not included.
    struct Case {
        const char* what;
        std::string blocks;
        const char* text;
        bool caseSensitive;
        std::vector<SearchMatch> matches;
    };
    // Offsets count UTF-16 units: in "😀find" the emoji takes two, so the word runs from 2 to 6.
    // After a hit the search goes on at its end, so "aa" is found in "aaaa" at 0 and 2 but not at
    // 1.
    const std::vector<Case> cases = {
        {"case ignored", paragraphJson("abc") + "," + paragraphJson("x ABC"), "abc", false,
         {{{0}, 0, 3}, {{1}, 2, 5}}},
        {"case kept", paragraphJson("abc") + "," + paragraphJson("x ABC"), "abc", true, {{{0}, 0, 3}}},
        {"no overlaps", paragraphJson("aaaa"), "aa", false, {{{0}, 0, 2}, {{0}, 2, 4}}},
        {"a dot is a dot", paragraphJson("axb"), "a.b", false, {}},
        {"found literally", paragraphJson("a.b (x)* a.b"), "a.b", false, {{{0}, 0, 3}, {{0}, 9, 12}}},
        {"brackets and stars", paragraphJson("(x)* and (x)"), "(x)*", false, {{{0}, 0, 4}}},
        {"a parent before its children", searchListWithChild("find", "find it") + "," + paragraphJson("find"), "find",
         false, {{{0}, 0, 4}, {{0, 0}, 0, 4}, {{1}, 0, 4}}},
        {"inside a table cell", paragraphJson("x") + "," + searchTableWithCell("one find"), "find", false,
         {{{1, 0, 0}, 4, 8}}},
        {"emoji before the text", paragraphJson("😀find"), "find", false, {{{0}, 2, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto state = test::editorWith(c.blocks);
        DocumentSearchService search(*state);
        // Set before the search, so the first result already follows it.
        search.setCaseSensitive(c.caseSensitive);
        EXPECT_EQ(search.searchDocument(QString::fromUtf8(c.text)), "");
        EXPECT_EQ(search.matches(), c.matches);
        // A search starts on the first match; -1 stands for no current match.
        EXPECT_EQ(search.currentIndex(), c.matches.empty() ? -1 : 0);
        if (c.matches.empty()) {
            // Without a hit the search sets no selection, and the editor had none to begin with.
            EXPECT_FALSE(state->selection());
            continue;
        }
        // The first match is selected, without the floating toolbar, the
        // keys staying with the panel.
        const SearchMatch& first = c.matches.front();
        // The match becomes the editor's real selection, so a match in a nested block carries its
        // full path.
        EXPECT_EQ(state->selection(), (Selection{{first.path, first.start}, {first.path, first.end}}));
        EXPECT_EQ(state->selectionUpdateReason(), SelectionUpdateReason::searchHighlight);
        EXPECT_EQ(state->selectionExtraInfo(), (Json{{selectionExtraInfoDisableToolbar, true},
                                                     {selectionExtraInfoDoNotAttachTextService, true}}));
    }
}

TEST(DocumentSearchService, AnEmptyTextSearchesNothing)
{
    auto state = test::editorWith(paragraphJson("text"), test::caretAt({0}, 2));
    DocumentSearchService search(*state);
    EXPECT_EQ(search.searchDocument(""), "Empty");
    EXPECT_TRUE(search.matches().empty());
    // Changing the case rule searches the current text again. There is none here, so the caret
    // must not be touched.
    search.setCaseSensitive(true);
    EXPECT_EQ(state->selection(), test::caretAt({0}, 2)) << "the user's caret stays";
}

TEST(DocumentSearchService, TheCurrentMatchWrapsAroundAndKeepsItsNumber)
{
    auto state = test::editorWith(paragraphJson("a a a") + "," + paragraphJson("a a"));
    DocumentSearchService search(*state);
    // Counts the notifications that a panel would use to refresh its counter.
    int changes = 0;
    auto subscription = search.listen([&] { ++changes; });
    search.searchDocument("a");
    // Three in the first block at 0, 2 and 4, and two in the second at 0 and 2.
    ASSERT_EQ(search.matches().size(), 5u);
    for (int i = 0; i < 4; ++i)
        search.goToMatch();
    EXPECT_EQ(search.currentIndex(), 4);
    // Index 4 is the second match of the second block.
    EXPECT_EQ(state->selection(), (Selection{{{1}, 2}, {{1}, 3}}));
    search.goToMatch();
    EXPECT_EQ(search.currentIndex(), 0) << "next after the last is the first";
    search.goToMatch(true);
    EXPECT_EQ(search.currentIndex(), 4) << "previous before the first is the last";
    // One for the search, four for the steps forward and two for the wraps: each call tells its
    // listeners once, also when it wraps around.
    EXPECT_EQ(changes, 1 + 4 + 2);

    // A new text keeps the number while it can, else the last one.
    search.goToMatch(true);
    search.goToMatch(true);
    ASSERT_EQ(search.currentIndex(), 2);
    // Needs a space after the letter, so it is found at 0 and 2 in the first block and at 0 in the
    // second. Index 2 still exists and is kept.
    search.searchDocument("a ");
    EXPECT_EQ(search.matches().size(), 3u);
    EXPECT_EQ(search.currentIndex(), 2);
    search.searchDocument("a a a");
    // One match is left, so index 2 falls back to the last one, which is 0.
    EXPECT_EQ(search.currentIndex(), 0);
    search.searchDocument("zzz");
    EXPECT_EQ(search.currentIndex(), -1);
    EXPECT_FALSE(state->selection()) << "nothing left to show";
}

TEST(DocumentSearchService, ReplacingTheCurrentMatchMovesItsNumberToTheNextOccurrence)
{
    // Three runs of text in one block, the middle one bold. The plain text is "a1 a2 a3", with
    // matches at 0, 3 and 6.
    auto state = test::editorWith(test::paragraphBlockJson(test::insertJson("a1 ") + ","
                                                           + test::insertJson("a2", R"({"bold":true})") + ","
                                                           + test::insertJson(" a3")));
    DocumentSearchService search(*state);
    search.searchDocument("a");
    search.goToMatch();
    ASSERT_EQ(search.currentIndex(), 1);

    search.replaceCurrentMatch("");
    EXPECT_EQ(state->document().root().childAt(0)->plainText(), "a1 a2 a3") << "an empty replacement does nothing";
    // Replaces only the "a" at 3, which lies inside the bold run.
    search.replaceCurrentMatch("X");
    EXPECT_EQ(test::blocksOf(*state),
              test::paragraphBlockJson(test::insertJson("a1 ") + "," + test::insertJson("X2", R"({"bold":true})") + ","
                                       + test::insertJson(" a3")))
        << "the replacement keeps the replaced text's formatting";
    // The document is searched again after the replacement, leaving the matches at 0 and 6. Index
    // 1 stays and so now means the one at 6.
    ASSERT_EQ(search.matches().size(), 2u);
    EXPECT_EQ(search.currentIndex(), 1);
    EXPECT_EQ(state->selection(), (Selection{{{0}, 6}, {{0}, 7}})) << "the number now names the next occurrence";
}

TEST(DocumentSearchService, ReplacingEveryMatchIsOneChange)
{
    // As written back (children before data).
    const auto written = [](const std::string& blocks) { return test::blocksOf(test::documentWith(blocks)); };
    // Passed through a document once, so that the comparisons below meet the same key order that
    // blocksOf() writes.
    const std::string before = written(paragraphJson("banana") + "," + searchListWithChild("a", "aa"));
    auto state = test::editorWith(before);
    DocumentSearchService search(*state);
    search.replaceEveryMatch("x");
    EXPECT_EQ(test::blocksOf(*state), before) << "nothing before a search";
    search.searchDocument("a");
    search.replaceEveryMatch("");
    EXPECT_EQ(test::blocksOf(*state), before) << "nothing for an empty replacement";
    // Makes the "a" at 3 in "banana" the current match, which decides where the caret ends up.
    search.goToMatch();
    search.replaceEveryMatch("x");
    EXPECT_EQ(test::blocksOf(*state), written(paragraphJson("bxnxnx") + "," + searchListWithChild("x", "xx")));
    EXPECT_TRUE(search.matches().empty()) << "no matches until the next search";
    EXPECT_EQ(search.currentIndex(), -1);
    // The current match ran from 3 to 4 and "x" is as long as "a", so its end is still 4.
    EXPECT_EQ(state->selection(), test::caretAt({0}, 4)) << "after the replaced current match";

    // Matches in three blocks were replaced, and a single undo brings all of them back.
    ASSERT_TRUE(state->undo());
    EXPECT_EQ(test::blocksOf(*state), before) << "one undo step";

    // Shorter and longer replacements keep every offset right.
    state = test::editorWith(paragraphJson("xaaxaax"));
    DocumentSearchService again(*state);
    again.searchDocument("aa");
    // The matches are 1 to 3 and 4 to 6; this selects the second.
    again.goToMatch();
    again.replaceEveryMatch("b");
    EXPECT_EQ(test::blocksOf(*state), paragraphJson("xbxbx"));
    // Each replacement is one unit shorter. The old end at 6 moves back by two, one for the
    // earlier match and one for its own, which gives 4.
    EXPECT_EQ(state->selection(), test::caretAt({0}, 4));
    again.searchDocument("x");
    // The growing case: the matches at 0, 2 and 4 each add two units, so replacing with unadjusted
    // offsets would hit the wrong text.
    again.replaceEveryMatch("yyy");
    EXPECT_EQ(test::blocksOf(*state), paragraphJson("yyybyyybyyy"));
}

TEST(DocumentSearchService, ChangesMadeMeanwhileAreSearchedAgainBeforeReplacing)
{
    // One action of the service and the text the block must have after it.
    struct Case {
        const char* what;
        std::function<void(DocumentSearchService&)> act;
        std::string expected;
    };
    // All three start from "ana" with match number 2 of the old text. Two matches are left, at 0
    // and 2, so the number falls back to the last one and the single replacement gives "anx".
    const std::vector<Case> cases = {
        {"replace all", [](DocumentSearchService& s) { s.replaceEveryMatch("x"); }, paragraphJson("xnx")},
        {"replace the current one", [](DocumentSearchService& s) { s.replaceCurrentMatch("x"); }, paragraphJson("anx")},
        {"move on", [](DocumentSearchService& s) { s.goToMatch(); }, paragraphJson("ana")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto state = test::editorWith(paragraphJson("banana"));
        DocumentSearchService search(*state);
        search.searchDocument("a");
        search.goToMatch();
        search.goToMatch();
        ASSERT_EQ(search.currentIndex(), 2);
        // The user deletes "ban" in the editor: the old offsets (1, 3, 5) are gone.
        Transaction edit;
        // Applied to the editor state directly, not through the service, just as typing in the
        // document would be.
        edit.deleteText(*state->getNodeAtPath({0}), 0, 3);
        state->apply(std::move(edit));
        c.act(search);
        EXPECT_EQ(test::blocksOf(*state), c.expected);
        // No match that is left may reach beyond its block's text, or selecting it would point
        // past the end.
        for (const SearchMatch& match : search.matches())
            EXPECT_LE(match.end, state->getNodeAtPath(match.path)->delta()->length());
    }
}

} // namespace
} // namespace mofan
