// Undo in the steps a person makes, through the editor's keys: typing goes
// back in runs, not character by character, and redo walks the same steps.
#include "editor_view_fixture.h"

#include <functional>
#include <utility>
#include <vector>

namespace mofan {
namespace {

using test::caretAt;
using test::paragraphJson;

class TypingUndoTest : public test::EditorViewTest {
protected:
    void type(const char* text) { QTest::keyClicks(editor, QString::fromUtf8(text)); }
    void undoKey() { press(Qt::Key_Z, Qt::ControlModifier); }
    void redoKey() { press(Qt::Key_Y, Qt::ControlModifier); }
};

// The document (its top-level blocks) and the selection at one poin
using TypingUndoPoint = std::pair<std::string, std::optional<Selection>>;

// One session: open blocks with selection, run act, then undo. undone lists the states newest
// first, so its length is also the number of steps act must have made.
struct TypingUndoCase {
    const char* what;
    std::string blocks;
    Selection selection;
    std::function<void()> act;
    // Where each Ctrl+Z leads, the last one being the document as opened.
    std::vector<TypingUndoPoint> undone;
};

TEST_F(TypingUndoTest, UndoAndRedoGoInTheStepsAPersonMakes)
{
    const std::string blank = paragraphJson("");
    constexpr int pause = typingUndoPauseMs;
    // Typing over a selection counts as two steps: the first undo takes away XY and leaves "ac",
    // the second brings the b back, selected.
    const std::vector<TypingUndoCase> cases = {
        {"typing without a pause is one step", blank, caretAt({0}, 0),
         [this] { type("hello world"); }, {{blank, caretAt({0}, 0)}}},
        {"gaps shorter than a pause", blank, caretAt({0}, 0),
         [this] {
             // Each gap is one millisecond short of the limit, though a to c takes nearly two
             // pauses: the time counts from the last key, not from the start of the run.
             for (const char* key : {"a", "b", "c"}) {
                 type(key);
                 advance(pause - 1);
             }
         },
         {{blank, caretAt({0}, 0)}}},
        {"a pause starts a new step", blank, caretAt({0}, 0),
         [this] {
             // A gap of exactly the limit already counts as a pause. The space belongs to the
             // second step, so the first undo leaves "hello" with the caret at 5.
             type("hello");
             advance(pause);
             type(" world");
         },
         {{paragraphJson("hello"), caretAt({0}, 5)}, {blank, caretAt({0}, 0)}}},
        {"a caret move starts a new step", blank, caretAt({0}, 0),
         [this] {
             type("ab");
             press(Qt::Key_Left);
             type("X");
         },
         {{paragraphJson("ab"), caretAt({0}, 1)}, {blank, caretAt({0}, 0)}}},
        {"a caret moved away and back", blank, caretAt({0}, 0),
         [this] {
             // The caret is back at 2, where typing stopped, yet the c is a step of its own: the
             // move ends the run, whatever place it leads to.
             type("ab");
             press(Qt::Key_Left);
             press(Qt::Key_Right);
             type("c");
         },
         {{paragraphJson("ab"), caretAt({0}, 2)}, {blank, caretAt({0}, 0)}}},
        {"a new block", blank, caretAt({0}, 0),
         [this] {
             type("ab");
             press(Qt::Key_Return);
             type("cd");
         },
         {{paragraphJson("ab") + "," + blank, caretAt({1}, 0)},
          {paragraphJson("ab"), caretAt({0}, 2)},
          {blank, caretAt({0}, 0)}}},
        {"another block reached by the arrows", paragraphJson("one") + "," + paragraphJson("two"), caretAt({0}, 3),
         [this] {
             // The first undo lands at {1}, 3, where the caret stood after the arrow key and
             // before the B, not behind the A typed earlier.
             type("A");
             press(Qt::Key_Down);
             type("B");
         },
         {{paragraphJson("oneA") + "," + paragraphJson("two"), caretAt({1}, 3)},
          {paragraphJson("one") + "," + paragraphJson("two"), caretAt({0}, 3)}}},
        {"deleting after typing, and typing after deleting", blank, caretAt({0}, 0),
         [this] {
             // The text goes abc, a, axy. Both backspaces form one step, and each change between
             // typing and deleting starts another, which makes three.
             type("abc");
             press(Qt::Key_Backspace);
             press(Qt::Key_Backspace);
             type("xy");
         },
         {{paragraphJson("a"), caretAt({0}, 1)}, {paragraphJson("abc"), caretAt({0}, 3)}, {blank, caretAt({0}, 0)}}},
        {"a format switched on between typed pieces", blank, caretAt({0}, 0),
         [this] {
             // Switching the format adds no step, but it parts the typed pieces: two undos, not
             // one or three.
             type("ab");
             press(Qt::Key_B, Qt::ControlModifier);
             type("cd");
         },
         {{paragraphJson("ab"), caretAt({0}, 2)}, {blank, caretAt({0}, 0)}}},
        {"typing over a selection", paragraphJson("abc"), Selection::single({0}, 1, 2),
         [this] { type("XY"); },
         {{paragraphJson("ac"), caretAt({0}, 1)}, {paragraphJson("abc"), Selection::single({0}, 1, 2)}}},
        {"input method commits", blank, caretAt({0}, 0),
         [this] {
             // Commits follow the same rule as keys: the first two join, and the one after the
             // pause stands alone.
             imeCommit(QString::fromUtf8("你"));
             imeCommit(QString::fromUtf8("好"));
             advance(pause);
             imeCommit(QString::fromUtf8("🙂"));
         },
         {{paragraphJson("你好"), caretAt({0}, 2)}, {blank, caretAt({0}, 0)}}},
    };
    for (const TypingUndoCase& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.blocks, c.selection);
        c.act();
        // Entry 0 is the state after act, the rest are the expected undo states, so one list
        // serves both ways: undo walks up from 1, redo back down to 0.
        std::vector<TypingUndoPoint> timeline{{blocks(), selection()}};
        timeline.insert(timeline.end(), c.undone.begin(), c.undone.end());

        for (std::size_t i = 1; i < timeline.size(); ++i) {
            ASSERT_TRUE(state->canUndo()) << "undo " << i;
            undoKey();
            EXPECT_EQ(blocks(), timeline[i].first) << "undo " << i;
            EXPECT_EQ(selection(), timeline[i].second) << "undo " << i;
        }
        EXPECT_FALSE(state->canUndo()) << "no further steps";

        // Redo puts the caret where each step left it (not where it went
        // between steps), so the selection is compared at the end.
        for (std::size_t i = timeline.size() - 1; i-- > 0;) {
            // With three entries the index runs 1, 0. It is lowered before the body, so the entry
            // where undo ended is skipped and the unsigned i stops at zero.
            redoKey();
            EXPECT_EQ(blocks(), timeline[i].first) << "redo to " << i;
        }
        EXPECT_EQ(selection(), timeline.front().second);
        EXPECT_FALSE(state->canRedo());
    }
}

TEST_F(TypingUndoTest, TypingAfterAnUndoStartsAFreshStep)
{
    open(paragraphJson(""), caretAt({0}, 0));
    type("hello");
    undoKey();
    // No time is let pass between the undo and "hi", so the undo itself has to keep the new typing
    // from joining the run before it.
    type("hi");
    EXPECT_EQ(blocks(), paragraphJson("hi"));
    EXPECT_FALSE(state->canRedo()) << "typing drops what could be redone";
    undoKey();
    EXPECT_EQ(blocks(), paragraphJson(""));
    EXPECT_FALSE(state->canUndo());
}

} // namespace
} // namespace mofan
