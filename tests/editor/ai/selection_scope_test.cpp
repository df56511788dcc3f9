// What the editor's entries read of the selection for the AI blocks: the
// selected text with its selection, whether the document has text, the text
// of the selected blocks, where a new block goes, and the assistant block
// they make.
#include "editor/ai/selection_scope.h"

#include "editor/ai/ai_assistant_node.h"
#include "platform/editor/model/node.h"
#include "platform/editor/state/editor_state.h"
#include "records/json.h"
#include "support/editor_fixtures.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

using test::paragraphJson;

// Checks how the selection is turned into text, into a place for a new block and into the data of
// an assistant block. Most tests go through scopeState, which makes an editor from block JSON and
// an optional selection, and then compare one call's result with a table. This image has no delta,
// so it stands for a block without text among the paragraphs.
const std::string kScopeImage = R"({"type":"image","data":{"url":"https://example.com/a.png"}})";

// Sets the selection just as given, so a backwards range reaches the code under test still
// backwards. Left out, it means that nothing is selected.
std::unique_ptr<EditorState> scopeState(const std::string& blocks, std::optional<Selection> selection = std::nullopt)
{
    auto state = std::make_unique<EditorState>(test::documentWith(blocks));
    state->setSelection(std::move(selection));
    return state;
}

TEST(SelectionScope, TheSelectedTextComesWithItsNormalisedSelection)
{
    // An empty text here means that the call must return nothing at all, which differs from
    // returning an empty string.
    struct Case {
        const char* what;
        std::string blocks;
        std::optional<Selection> selection;
        std::optional<QString> text;
    };
    const std::string two = paragraphJson("abc") + "," + paragraphJson("def");
    // From offset 1 of abc to offset 2 of def gives bc and de, joined by a line break. Two empty
    // paragraphs still give the break itself, whereas an image adds neither text nor a line: c and
    // d end up next to each other.
    const std::vector<Case> cases = {
        {"no selection", two, std::nullopt, std::nullopt},
        {"a caret", two, test::caretAt({0}, 1), std::nullopt},
        {"a range over two blocks", two, Selection{{{0}, 1}, {{1}, 2}}, "bc\nde"},
        {"the same range backwards", two, Selection{{{1}, 2}, {{0}, 1}}, "bc\nde"},
        {"two empty paragraphs", paragraphJson("") + "," + paragraphJson(""), Selection{{{0}, 0}, {{1}, 0}}, "\n"},
        {"an image alone", paragraphJson("abc") + "," + kScopeImage, Selection{{{1}, 0}, {{1}, 1}}, std::nullopt},
        {"an image between texts", paragraphJson("abc") + "," + kScopeImage + "," + paragraphJson("def"),
         Selection{{{0}, 2}, {{2}, 1}}, "c\nd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto state = scopeState(c.blocks, c.selection);
        const auto selected = selectedTextWithSelection(*state);
        // Both sides must agree on whether there is a result before either is dereferenced below.
        ASSERT_EQ(selected.has_value(), c.text.has_value());
        if (!selected)
            continue;
        EXPECT_EQ(selected->text, *c.text);
        // The selection comes back with its start first: the range from {1} offset 2 to {0} offset
        // 1 returns as {0} offset 1 to {1} offset 2.
        EXPECT_EQ(selected->selection, c.selection->normalized());
        EXPECT_EQ(selected->toJson(), (Json{{"selection", c.selection->normalized().toJson()}, {"text", c.text->toStdString()}}));
    }
}

TEST(SelectionScope, TheDocumentHasTextWhenATopLevelBlockHasARun)
{
    const std::string nestedText =
        R"({"type":"bulleted_list","data":{"delta":[]},"children":[)" + paragraphJson("inside") + "]}";
    // A single space counts as text, but an empty delta doesn't. Text in a child of an empty list
    // item isn't counted, because only the top level is looked at.
    const std::vector<std::pair<std::string, bool>> cases = {
        {paragraphJson(""), false},
        {paragraphJson("") + R"(,{"type":"divider"},)" + kScopeImage, false},
        {paragraphJson("") + "," + paragraphJson(" "), true},
        {kScopeImage + "," + paragraphJson("caption"), true},
        {nestedText, false},
    };
    for (const auto& [blocks, hasText] : cases)
        EXPECT_EQ(documentHasText(*scopeState(blocks)), hasText) << blocks;
}

TEST(SelectionScope, TheSelectedBlocksGiveTheirWholeTextTrimmed)
{
    const std::string blocks = paragraphJson("  first line") + "," + kScopeImage + "," + paragraphJson("second  ");
    EXPECT_EQ(selectedBlocksText(*scopeState(blocks)), "");
    EXPECT_EQ(selectedBlocksText(*scopeState(blocks, test::caretAt({0}, 3))), "");
    // The offsets pick the blocks, not the characters: a range from offset 3 to 5 still gives all
    // of first line. Outer spaces are dropped, the image adds no line, and a caret or no selection
    // gives an empty string.
    EXPECT_EQ(selectedBlocksText(*scopeState(blocks, Selection{{{2}, 1}, {{0}, 4}})), "first line\nsecond");
    EXPECT_EQ(selectedBlocksText(*scopeState(blocks, Selection::single({0}, 3, 5))), "first line");
}

TEST(SelectionScope, ANewBlockGoesBeforeTheCaretsBlockOrAfterTheRangeAtTheTopLevel)
{
    const std::string nested =
        R"({"type":"bulleted_list","data":{"delta":[{"insert":"item"}]},"children":[)" + paragraphJson("child") + "]}";
    const std::string blocks = nested + "," + paragraphJson("one") + "," + paragraphJson("two");
    struct Case {
        const char* what;
        std::optional<Selection> selection;
        Path path;
    };
    // The expected path is always at the top level. A caret in {1} puts the block at {1}, pushing
    // its own block down, but a caret in the nested {0,0} puts it after the parent, at {1}. A
    // range counts from its later end, so the backwards one from {2} to {1} gives {3}. With no
    // selection the block goes first.
    const std::vector<Case> cases = {
        {"no selection", std::nullopt, {0}},
        {"a caret", test::caretAt({1}, 2), {1}},
        {"a range", Selection{{{2}, 1}, {{1}, 0}}, {3}},
        {"a caret in a nested block", test::caretAt({0, 0}, 1), {1}},
        {"a range ending in a nested block", Selection{{{0}, 0}, {{0, 0}, 2}}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto state = scopeState(blocks, c.selection);
        const std::string before = test::blocksOf(*state);
        EXPECT_EQ(insertBlockAtSelection(*state, Node::create(QStringLiteral("divider"))), c.path);
        EXPECT_EQ(state->getNodeAtPath(c.path)->type(), "divider");
        // The selection isn't moved along with the blocks: a caret at {1} still says {1}, where
        // the new divider now stands.
        EXPECT_EQ(state->selection(), c.selection) << "the selection is left as it was";
        state->undo();
        EXPECT_EQ(test::blocksOf(*state), before) << "one step";
    }
}

TEST(SelectionScope, TheAssistantBlockWritesItsKeysInOrder)
{
    // The first argument decides first: when it is false the scenario is emptyDocument, even
    // though the second is true.
    EXPECT_EQ(aiNodeScenarioFor(false, true), AINodeScenario::emptyDocument);
    EXPECT_EQ(aiNodeScenarioFor(true, true), AINodeScenario::selectedText);
    EXPECT_EQ(aiNodeScenarioFor(true, false), AINodeScenario::documentWithoutSelection);

    // The dump is compared as text, so the order of the keys is part of the check. Without a
    // selection the keys selectionBackup and selectedText are left out, not written as null.
    EXPECT_EQ(createAiAssistantNode(AINodeScenario::documentWithoutSelection)->toJson().dump(),
              R"({"type":"ai_assistant","data":{"title":"AI改文","inputText":"","resultText":"","isProcessing":false,)"
              R"("isCompleted":false,"hasError":false,"nodeScenario":"documentWithoutSelection"}})");
    // The same two keys that the selected text's toJson gives. The backup must come out unchanged
    // under selectionBackup, between hasError and selectedText.
    const Json backup{{"selection", Selection::single({0}, 0, 2).toJson()}, {"text", "墨帆"}};
    EXPECT_EQ(createAiAssistantNode(AINodeScenario::selectedText, QStringLiteral("墨帆"), &backup)->toJson().dump(),
              R"({"type":"ai_assistant","data":{"title":"AI改文","inputText":"","resultText":"","isProcessing":false,)"
              R"("isCompleted":false,"hasError":false,"selectionBackup":)" + backup.dump()
                  + R"(,"selectedText":"墨帆","nodeScenario":"selectedText"}})");
}

} // namespace
} // namespace mofan
