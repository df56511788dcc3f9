/*
 * Drives an EditorState with transactions and checks what applying, undoing and redoing them
 * leaves behind. A test builds a Transaction against the current document, moves it into apply and
 * then compares snapshots of the whole tree taken before and after. Undo must bring back the
 * earlier snapshot exactly and redo the later one, while a transaction that fails must leave
 * document, events and history as they were. Listeners on the transaction and selection streams
 * count the events and record their origins. Further tests cover path counting, characters of two
 * UTF-16 units, the joining of typed pieces and the size of what undo keeps.
 */
#include "core/clock/fake_clock.h"
#include "platform/editor/commands/text_input.h"
#include "platform/editor/model/editor_document.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/state/transaction_error.h"

#include <gtest/gtest.h>

#include <functional>

using namespace mofan;

namespace {

// Stored text that is deliberately not minimal, attributes in odd orders, a
// "delta" that is not a list and null attributes kept in memory.
const char* const fixture = R"({"document":{"type":"page","children":[
  {"type":"heading","data":{"level":1,"delta":[{"insert":"Title"}],"align":"left"}},
  {"type":"paragraph","data":{"delta":[{"insert":"a","attributes":{"italic":true,"bold":true}},{"insert":"b","attributes":{"bold":true,"italic":true}},{"insert":"cd"}],"bgColor":"them_color_tint1"}},
  {"type":"bulleted_list","children":[{"type":"paragraph","data":{"delta":[{"insert":"child"}]}}],"data":{"delta":[{"insert":"item"}]}},
  {"type":"image","data":{"url":"","align":"center","width":null,"height":null}},
  {"type":"paragraph","data":{"delta":"weird","x":1}}]}})";

// Everything in memory, nulls included, in member order.
Json raw(const Node& node)
{
    // Built from the nodes directly and not through the document writer, so a difference the
    // writer would hide, such as a lost null attribute, still changes the result.
    Json json = Json::object();
    json["type"] = node.type().toStdString();
    json["attributes"] = node.attributes();
    Json children = Json::array();
    for (const auto& child : node.children())
        children.push_back(raw(*child));
    json["children"] = children;
    return json;
}

// Joins the in-memory form with the written form, so equal snapshots mean that both the nodes and
// the stored JSON match byte for byte, member order included.
std::string snapshot(const EditorState& state)
{
    return raw(state.document().root()).dump() + writeEditorDocument(state.document()).dump();
}

Node& at(EditorState& state, const Path& path)
{
    Node* node = state.getNodeAtPath(path);
    EXPECT_NE(node, nullptr);
    return *node;
}

} // namespace

TEST(EditorTransaction, UndoRestoresExactlyAndRedoReapplies)
{
    // The build function gets the state as well, because operations are addressed by node and the
    // nodes exist only once the loop has opened a fresh document for the case.
    struct Case {
        const char* name;
        std::function<void(EditorState&, Transaction&)> build;
    };
    // The cases aim at edits whose inverse is easy to get slightly wrong. Removing "align" from
    // the middle or end of the members must be undone at its old place, and the two runs "a" and
    // "b", equal but for attribute order, must not come back merged. Formatting offset 0 with
    // length 3 covers "a", "b" and the "c" of "cd", so undo also has to rejoin a split run.
    const std::vector<Case> cases = {
        {"insert a node", [](EditorState&, Transaction& t) {
             t.insertNode({1}, Node::paragraph(Delta().insert("new")));
         }},
        {"delete a node with children", [](EditorState& s, Transaction& t) { t.deleteNode(at(s, {2})); }},
        {"update attributes: null removes, new keys append", [](EditorState& s, Transaction& t) {
             t.updateNode(at(s, {0}), Json::parse(R"({"align":null,"textDirection":"rtl","level":2})"));
         }},
        {"update drops stored nulls", [](EditorState& s, Transaction& t) {
             t.updateNode(at(s, {3}), Json::parse(R"({"url":"https://x/y.png"})"));
         }},
        {"insert text", [](EditorState& s, Transaction& t) { t.insertText(at(s, {1}), 1, "X"); }},
        {"insert text merging into a run", [](EditorState& s, Transaction& t) {
             t.insertText(at(s, {1}), 0, "x", Json::parse(R"({"bold":true,"italic":true})"));
         }},
        {"format text", [](EditorState& s, Transaction& t) {
             t.formatText(at(s, {1}), 0, 3, Json::parse(R"({"bold":null,"href":"https://a"})"));
         }},
        {"replace text", [](EditorState& s, Transaction& t) {
             t.replaceText(at(s, {1}), 1, 2, "Z", Json{{"bold", true}});
         }},
        {"text into a block whose delta is no list", [](EditorState& s, Transaction& t) {
             t.insertText(at(s, {4}), 0, "hi");
         }},
        {"delete nested text", [](EditorState& s, Transaction& t) { t.deleteText(at(s, {2, 0}), 1, 3); }},
        {"extend an attribute text in place", [](EditorState& s, Transaction& t) {
             t.extendAttributeText(at(s, {0}), "align", "-ish");
         }},
        {"extend an absent attribute", [](EditorState& s, Transaction& t) {
             t.extendAttributeText(at(s, {1}), "caption", "图一");
         }},
        {"extend a value that is no text", [](EditorState& s, Transaction& t) {
             t.extendAttributeText(at(s, {4}), "x", "2");
         }},
        {"extend a stored null", [](EditorState& s, Transaction& t) {
             t.extendAttributeText(at(s, {3}), "width", "12");
         }},
        {"several operations", [](EditorState& s, Transaction& t) {
             t.insertNode({0}, Node::create("divider"));
             t.deleteNode(at(s, {0}));
             t.insertText(at(s, {1}), 4, "!");
             t.updateNode(at(s, {2}), Json{{"align", "center"}});
             t.setAfterSelection(Selection::collapsed({{1}, 5}));
         }},
    };
    for (const auto& c : cases) {
        // A new state for each case, so neither the history nor the tree of an earlier case can
        // influence the counts below.
        EditorState state(readEditorDocumentText(fixture));
        state.setSelection(Selection::collapsed({{0}, 2}));
        int events = 0;
        auto subscription = state.transactionStream().listen([&](const TransactionEvent&) { ++events; });
        // Addresses in document order. Comparing them after undo shows that the nodes themselves
        // return, which equal JSON alone could not show; code holding a pointer to a node depends
        // on it.
        std::vector<const Node*> nodesBefore;
        for (const Node* n = &state.document().root(); n; n = n->nextInDocumentOrder())
            nodesBefore.push_back(n);
        const std::string before = snapshot(state);

        Transaction transaction;
        c.build(state, transaction);
        state.apply(std::move(transaction));
        const std::string after = snapshot(state);
        // Guards against a case that does nothing, which would pass the undo and redo checks
        // without testing them.
        EXPECT_NE(after, before) << c.name;
        EXPECT_EQ(events, 1) << c.name;

        ASSERT_TRUE(state.undo()) << c.name;
        EXPECT_EQ(snapshot(state), before) << c.name;
        // The selection set before apply must return too, also for the case that sets an
        // after-selection of its own.
        EXPECT_EQ(state.selection(), Selection::collapsed({{0}, 2})) << c.name;
        EXPECT_EQ(events, 2) << c.name;
        // Deleted nodes come back as themselves, in place.
        std::vector<const Node*> nodesAfterUndo;
        for (const Node* n = &state.document().root(); n; n = n->nextInDocumentOrder())
            nodesAfterUndo.push_back(n);
        EXPECT_EQ(nodesAfterUndo, nodesBefore) << c.name;

        ASSERT_TRUE(state.redo()) << c.name;
        EXPECT_EQ(snapshot(state), after) << c.name;
        EXPECT_EQ(events, 3) << c.name;
        EXPECT_FALSE(state.canRedo()) << c.name;
        // A second undo after redo, because redo has to leave a step that can be undone just as
        // the first apply did.
        ASSERT_TRUE(state.undo()) << c.name;
        EXPECT_EQ(snapshot(state), before) << c.name;
    }
}

// Edits one after the other in one block, each on the text the one before
// wrote: undoing the last restores what the one before left, byte for byte,
// with attributes whose numbers and member order a rewrite could change.
TEST(EditorTransaction, UndoAfterEditsOfATextWrittenByAnEditRestoresIt)
{
    // The runs are "ab", "cd" with size 1.0 and "ef" with size 1. As numbers the sizes are equal
    // but as text they are not, so restoring the wrong spelling shows up in the snapshot.
    EditorState state(readEditorDocumentText(
        R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"ab"},)"
        R"({"insert":"cd","attributes":{"size":1.0,"bold":true}},{"insert":"ef","attributes":{"size":1}}]}}]}})"));
    // Each function looks its node up when it is called, so its offsets refer to the text the
    // earlier edits left. The text goes from "abcdef" to "aXbcdef", "aXbYcdef", "aXdef" after the
    // deletion, then "aXZdef" and "Qdef"; the two format steps change attributes only.
    const std::vector<std::function<void(Transaction&)>> edits = {
        [&](Transaction& t) { t.insertText(at(state, {0}), 1, "X"); },
        [&](Transaction& t) { t.insertText(at(state, {0}), 3, "Y"); },
        [&](Transaction& t) { t.deleteText(at(state, {0}), 2, 3); },
        [&](Transaction& t) { t.formatText(at(state, {0}), 0, 4, Json::parse(R"({"italic":true,"size":2.0})")); },
        [&](Transaction& t) { t.insertText(at(state, {0}), 2, "Z", Json::parse(R"({"size":1,"bold":true})")); },
        [&](Transaction& t) { t.replaceText(at(state, {0}), 0, 3, "Q"); },
        [&](Transaction& t) { t.formatText(at(state, {0}), 0, 2, Json::parse(R"({"italic":null,"size":null})")); },
    };
    for (size_t i = 0; i < edits.size(); ++i) {
        const std::string before = snapshot(state);
        Transaction transaction;
        edits[i](transaction);
        state.apply(std::move(transaction));
        const std::string after = snapshot(state);
        ASSERT_TRUE(state.undo()) << i;
        EXPECT_EQ(snapshot(state), before) << i;
        // The redo puts the edit back, so the next round starts from a text written by an edit and
        // not from the one that was loaded.
        ASSERT_TRUE(state.redo()) << i;
        EXPECT_EQ(snapshot(state), after) << i;
    }
}

TEST(EditorTransaction, PathsCountInTheDocumentBeforeTheTransaction)
{
    EditorState state(readEditorDocumentText(fixture));
    // Pointers taken before the transaction; the heading's is compared afterwards to show that
    // inserting next to a node does not replace it.
    Node* heading = state.getNodeAtPath({0});
    Node* paragraph = state.getNodeAtPath({1});
    Transaction transaction;
    // Replace the paragraph: insert at its path, then delete it.
    Node::Children nodes;
    nodes.push_back(Node::create("divider"));
    nodes.push_back(Node::create("quote", Json{{"delta", Json::array()}}));
    transaction.insertNodes({1}, std::move(nodes));
    transaction.insertNode({1}, Node::create("code", Json{{"delta", Json::array()}}));
    transaction.deleteNode(*paragraph);
    // Path {2} is looked up now, before anything is applied, so it names the bulleted list. The
    // three inserted blocks and the deleted paragraph then move that list to {4}, where the ">" is
    // expected.
    transaction.insertText(*state.getNodeAtPath({2}), 0, ">");
    state.apply(std::move(transaction));

    QStringList types;
    for (const auto& child : state.document().root().children())
        types << child->type();
    // Both insertions name path {1}, yet they do not end up reversed: the code block comes after
    // the divider and the quote inserted before it, and all three stand where the paragraph was.
    EXPECT_EQ(types.join(','), QStringLiteral("heading,divider,quote,code,bulleted_list,image,paragraph"));
    EXPECT_EQ(state.getNodeAtPath({0}), heading);
    EXPECT_EQ(state.getNodeAtPath({4})->plainText(), QStringLiteral(">item"));
}

TEST(EditorTransaction, FailedTransactionsChangeNothing)
{
    EditorState state(readEditorDocumentText(fixture));
    const std::string before = snapshot(state);
    int events = 0;
    auto subscription = state.transactionStream().listen([&](const TransactionEvent&) { ++events; });
    // Several of these start with operations that would succeed alone, so a failure later on must
    // take back what came first. The fixture has five top-level blocks, so {9} and {7, 0} do not
    // exist, and the list in {2} has one child, which puts {2, 5} out of reach. Deleting 10 units
    // from offset 2 runs past the five of "xabcd", and "delta" may not be extended as a plain
    // attribute text.
    const std::vector<std::function<void(Transaction&)>> failing = {
        [&](Transaction& t) {
            t.insertNode({0}, Node::paragraph());
            t.updateNode(at(state, {0}), Json{{"align", "right"}});
            t.deleteNodesAtPath({9});
        },
        [&](Transaction& t) {
            t.insertText(at(state, {1}), 0, "x");
            t.deleteText(at(state, {1}), 2, 10);
        },
        [&](Transaction& t) { t.insertNode({2, 5}, Node::paragraph()); },
        [&](Transaction& t) { t.updateAttributesAtPath({7, 0}, Json{{"a", 1}}); },
        [&](Transaction& t) { t.extendAttributeText(at(state, {1}), "delta", "x"); },
        [&](Transaction& t) {
            t.extendAttributeText(at(state, {0}), "align", "x");
            t.deleteNodesAtPath({9});
        },
    };
    for (const auto& build : failing) {
        Transaction transaction;
        build(transaction);
        // Only apply is expected to throw. Building stands outside the expectation, so an
        // operation that cannot be carried out must still be accepted while the transaction is put
        // together.
        EXPECT_THROW(state.apply(std::move(transaction)), TransactionError);
        EXPECT_EQ(snapshot(state), before);
    }
    // Checked once after the loop, so it covers all the failing transactions: none was announced
    // and none left an undo step.
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(state.canUndo());
}

TEST(EditorTransaction, SelectionAndTheStream)
{
    EditorState state(readEditorDocumentText(fixture));
    std::vector<TransactionOrigin> origins;
    auto subscription = state.transactionStream().listen([&](const TransactionEvent& event) {
        ASSERT_NE(event.transaction, nullptr);
        origins.push_back(event.origin);
    });
    int selectionEvents = 0;
    auto selectionSubscription = state.selectionChanges().listen([&](const std::optional<Selection>&) { ++selectionEvents; });

    // Sets a reason and extra info that differ from what a transaction leaves, so the checks after
    // the clearing transaction can tell that both were replaced.
    state.updateSelectionWithReason(Selection::single({1}, 0, 2), SelectionUpdateReason::searchHighlight,
                                    Json{{selectionExtraInfoDisableToolbar, true}});
    EXPECT_EQ(state.selectionUpdateReason(), SelectionUpdateReason::searchHighlight);
    EXPECT_EQ(state.selectionExtraInfo().dump(), R"({"selectionExtraInfoDisableToolbar":true})");

    // Without an after-selection the selection stays.
    Transaction keep;
    keep.insertText(at(state, {0}), 0, "x");
    state.apply(std::move(keep));
    EXPECT_EQ(state.selection(), Selection::single({1}, 0, 2));

    // A transaction without operations that clears the selection: one event, no undo step.
    Transaction clear;
    // An explicit nullopt means "clear the selection" and is different from never calling
    // setAfterSelection, which keeps the selection as seen just above.
    clear.setAfterSelection(std::nullopt);
    state.apply(std::move(clear));
    EXPECT_EQ(state.selection(), std::nullopt);
    EXPECT_EQ(state.selectionUpdateReason(), SelectionUpdateReason::transaction);
    EXPECT_TRUE(state.selectionExtraInfo().is_null());

    // Undo brings back the selection from before the undone transaction.
    state.undo();
    EXPECT_EQ(state.selection(), Selection::single({1}, 0, 2));
    // Only the text insertion was recorded, so after one undo the history is empty. The refused
    // undo also sends no event, as the list of origins below shows.
    EXPECT_FALSE(state.undo());
    state.redo();
    EXPECT_EQ(origins, (std::vector<TransactionOrigin>{TransactionOrigin::apply, TransactionOrigin::apply,
                                                      TransactionOrigin::undo, TransactionOrigin::redo}));
    // Setting the selection, clearing it, the undo and the redo make four. The text insertion that
    // kept the selection adds none.
    EXPECT_EQ(selectionEvents, 4);

    // A new transaction drops what could be redone.
    state.undo();
    ASSERT_TRUE(state.canRedo());
    Transaction fresh;
    fresh.insertText(at(state, {0}), 0, "y");
    state.apply(std::move(fresh));
    EXPECT_FALSE(state.canRedo());
}

TEST(EditorTransaction, TextChangesNeverSplitACharacterOfTwoUnits)
{
    // "a😀b": offset 2 falls between the emoji's halves and counts as the
    // offset after it. Nothing stored holds a half, nor a "?" in its place,
    // and undo returns to the stored text byte for byte.
    const std::string stored = R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"a😀b"}]}}]}})";
    // The delta is the exact text expected after the change, so run boundaries and attributes are
    // checked as well as the characters.
    struct Case {
        const char* name;
        std::function<void(const Node&, Transaction&)> change;
        std::string delta;
    };
    const Json bold = Json{{"bold", true}};
    // In UTF-16 units "a" is 0, the emoji 1 and 2, and "b" 3. A bound of 2 therefore moves to 3:
    // formatting [0, 2) covers the whole emoji, deleting [1, 2) removes it whole, and replacing
    // [2, 3) becomes an empty range at 3 that only inserts.
    const std::vector<Case> cases = {
        {"format [0, 2)", [&](const Node& n, Transaction& t) { t.formatText(n, 0, 2, bold); },
         R"([{"insert":"a😀","attributes":{"bold":true}},{"insert":"b"}])"},
        {"format [2, 4)", [&](const Node& n, Transaction& t) { t.formatText(n, 2, 2, bold); },
         R"([{"insert":"a😀"},{"insert":"b","attributes":{"bold":true}}])"},
        {"delete [1, 2)", [](const Node& n, Transaction& t) { t.deleteText(n, 1, 1); }, R"([{"insert":"ab"}])"},
        {"insert at 2", [](const Node& n, Transaction& t) { t.insertText(n, 2, "x"); }, R"([{"insert":"a😀xb"}])"},
        {"replace [2, 3)", [](const Node& n, Transaction& t) { t.replaceText(n, 2, 1, "x"); }, R"([{"insert":"a😀xb"}])"},
    };
    for (const auto& c : cases) {
        EditorState state(readEditorDocumentText(stored));
        Transaction transaction;
        c.change(at(state, {0}), transaction);
        state.apply(std::move(transaction));
        const std::string written = writeEditorDocument(state.document()).dump();
        EXPECT_EQ(writeEditorDocument(state.document())["document"]["children"][0]["data"]["delta"].dump(), c.delta)
            << c.name;
        EXPECT_EQ(written.find('?'), std::string::npos) << c.name;
        ASSERT_TRUE(state.undo()) << c.name;
        EXPECT_EQ(writeEditorDocument(state.document()).dump(), stored) << c.name;
    }
}

TEST(EditorTransaction, TypedPiecesJoinIntoOneStepUndoneInOneEvent)
{
    // The state takes its time from this clock and the test never moves it, so a slow run cannot
    // keep the typed pieces from joining into one step.
    FakeClock clock;
    EditorState state(readEditorDocumentText(R"({"document":{"type":"page","children":[
        {"type":"paragraph","data":{"delta":[]}}]}})"),
                      clock);
    const std::string before = snapshot(state);
    state.setSelection(Selection::collapsed({{0}, 0}));
    // The number of operations in each event: three events of one piece while typing, then one
    // event of three for the undo and one of three for the redo.
    std::vector<std::size_t> operationCounts;
    auto subscription = state.transactionStream().listen(
        [&](const TransactionEvent& event) { operationCounts.push_back(event.transaction->operations().size()); });

    for (const char* piece : {"a", "b", "c"})
        ASSERT_TRUE(insertTextAtSelection(state, QString::fromUtf8(piece)));
    const std::string typed = snapshot(state);
    ASSERT_TRUE(state.undo());
    EXPECT_EQ(snapshot(state), before);
    EXPECT_FALSE(state.canUndo());
    ASSERT_TRUE(state.redo());
    EXPECT_EQ(snapshot(state), typed);
    EXPECT_EQ(operationCounts, (std::vector<std::size_t>{1, 1, 1, 3, 3})) << "the step is one event of its pieces";

    // A change kept out of the history ends the step: what was typed before
    // it is undone by itself.
    Transaction outside;
    outside.formatText(at(state, {0}), 0, 1, Json{{"bold", true}});
    // This change is applied and announced but adds no undo step. It still has to close the open
    // typing step, or "d" would join "abc" and one undo would remove both.
    state.apply(std::move(outside), {.recordUndo = false});
    ASSERT_TRUE(insertTextAtSelection(state, QStringLiteral("d")));
    ASSERT_TRUE(state.undo());
    EXPECT_EQ(at(state, {0}).plainText(), u"abc");
    // The older step is undone although the text it typed was formatted in between, outside the
    // history.
    ASSERT_TRUE(state.undo());
    EXPECT_EQ(at(state, {0}).plainText(), u"");
}

TEST(EditorTransaction, AnAttributeTextGrowingInPiecesKeepsOnlyThePiecesForUndo)
{
    EditorState state(readEditorDocumentText(fixture));
    const std::string before = snapshot(state);
    constexpr int pieces = 1000;
    // Shared pointers keep the transactions alive after their events, so their contents can be
    // examined once all pieces are in.
    std::vector<std::shared_ptr<const Transaction>> applied;
    auto subscription = state.transactionStream().listen([&](const TransactionEvent& event) {
        applied.push_back(event.transaction);
    });
    for (int i = 0; i < pieces; ++i) {
        Transaction transaction;
        // The index modulo 10 is one digit, so each piece is 7 bytes long: three for each of the
        // two characters and one for the digit. The size check and the half-way cut below rely on
        // this equal length.
        transaction.extendAttributeText(at(state, {0}), "answer", "文字" + std::to_string(i % 10));
        state.apply(std::move(transaction));
    }
    std::string expected;
    for (int i = 0; i < pieces; ++i)
        expected += "文字" + std::to_string(i % 10);
    EXPECT_EQ(at(state, {0}).attribute("answer"), expected);
    // Each step holds its own piece, not the text as it was then.
    ASSERT_EQ(applied.size(), std::size_t(pieces));
    for (const auto& transaction : applied) {
        ASSERT_EQ(transaction->operations().size(), 1u);
        const Operation& operation = transaction->operations().front();
        EXPECT_EQ(operation.kind(), Operation::Kind::extendAttributeText);
        EXPECT_EQ(operation.attributeKey(), "answer");
        EXPECT_EQ(operation.textSuffix().size(), std::string("文字0").size());
        // No attribute changes are held beside the suffix. With whole values in each step, the
        // memory for 1000 pieces would grow with the square of their number.
        EXPECT_TRUE(operation.changes().empty());
    }
    for (int i = 0; i < pieces / 2; ++i)
        ASSERT_TRUE(state.undo());
    // 500 of the 1000 pieces are left, which is 3500 of 7000 bytes, so the cut falls exactly
    // between two pieces.
    EXPECT_EQ(at(state, {0}).attribute("answer"), expected.substr(0, expected.size() / 2));
    while (state.undo()) {
    }
    // Undoing the very first piece must remove the "answer" attribute again and not leave it as an
    // empty text, since the snapshot lists the attributes themselves.
    EXPECT_EQ(snapshot(state), before);
    while (state.redo()) {
    }
    EXPECT_EQ(at(state, {0}).attribute("answer"), expected);
}
