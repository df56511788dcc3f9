/*
 * Sends an editor the mouse, key and input method events a user would cause, and checks the
 * document, selection, caret and block widgets that result. Each test opens its own document
 * through the fixture, acts through the fixture's helpers or the editor state, and compares block
 * JSON or selections. Click positions mostly come from the editor's own caret rectangles, so they
 * follow the font in use. Text offsets count UTF-16 units, which is why emoji and rare ideographs
 * appear in so many cases. The large-document tests also rely on components existing just for
 * blocks near the view, so a lookup for a distant block may give null.
 */
#include "editor_view_fixture.h"

#include "platform/editor/view/text_block_component.h"

#include <QAction>

namespace mofan {
namespace {

using test::caretAt;
using test::EditorViewTest;
using test::paragraphJson;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class EditorWidgetTest : public EditorViewTest {};

TEST_F(EditorWidgetTest, TypingIntoTheBlankDocumentAndUndoingGivesItBackByteForByte)
{
    open(paragraphJson(""), caretAt({0}, 0));
    // Takes the whole document's JSON, not just the block list that blocks() returns, so a change
    // left behind outside the blocks would show too.
    const std::string blank = state->document().toJson().dump();

    QTest::keyClicks(editor, "abc");
    EXPECT_EQ(blocks(), R"({"type":"paragraph","data":{"delta":[{"insert":"abc"}]}})");
    EXPECT_EQ(selection(), caretAt({0}, 3));

    // The first undo is pressed without asking canUndo(), then the loop empties the history. How
    // many undo steps three typed letters make is left open; the loop ends only if each press uses
    // up a step.
    press(Qt::Key_Z, Qt::ControlModifier);
    while (state->canUndo())
        press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(state->document().toJson().dump(), blank);
}

TEST_F(EditorWidgetTest, AClickPlacesTheCaretAtTheOffsetUnderThePointer)
{
    // An emoji (two UTF-16 units) at offset 2; offset 3 lies inside it.
    open(paragraphJson("ab😀cd") + "," + paragraphJson("second line"));
    // The first line is six units long: a, b, two for the emoji, c, d. Offset 4 is therefore the
    // emoji's far side and 6 the end of the line.
    for (const auto& [path, offset] : std::vector<std::pair<Path, int>>{{{0}, 0}, {{0}, 1}, {{0}, 2}, {{0}, 4},
                                                                          {{0}, 6}, {{1}, 0}, {{1}, 7}}) {
        click(caretPoint(path, offset));
        EXPECT_EQ(selection(), caretAt(path, offset)) << pathToString(path).toStdString() << " " << offset;
    }
    // A click lands on the block's own widget first and goes on to the editor.
    BlockComponent* second = component({1});
    // QTest takes the position in the coordinates of the widget it clicks, so the viewport point
    // is mapped into the block first.
    const QPoint inSecond = second->mapFrom(editor->viewport(), caretPoint({1}, 3));
    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, inSecond);
    EXPECT_EQ(selection(), caretAt({1}, 3));

    // Anywhere over the emoji the caret goes to one of its sides.
    const QPoint before = caretPoint({0}, 2);
    const QPoint after = caretPoint({0}, 4);
    // Tries each pixel column from one side of the emoji to the other. A caret at 3 would split
    // the surrogate pair, and the next edit there could leave half a character.
    for (int x = before.x(); x <= after.x(); ++x) {
        click(QPoint(x, before.y()));
        ASSERT_TRUE(selection());
        EXPECT_NE(selection()->end.offset, 3) << "x " << x;
    }
}

TEST_F(EditorWidgetTest, DraggingAndShiftArrowsExtendTheSelection)
{
    open(paragraphJson("first line") + "," + paragraphJson("ab😀cd"));
    // The last argument is the set of buttons held after the event: the left one during press and
    // move, none once it is released. A move without a held button would be hovering, not
    // dragging.
    sendMouse(QEvent::MouseButtonPress, caretPoint({0}, 2), Qt::LeftButton);
    sendMouse(QEvent::MouseMove, caretPoint({1}, 4), Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, caretPoint({1}, 4), Qt::NoButton);
    EXPECT_EQ(selection(), (Selection{{{0}, 2}, {{1}, 4}}));

    click(caretPoint({1}, 1));
    // The first press goes from 1 to 2, the second from 2 to 4, since one step takes both units of
    // the emoji.
    press(Qt::Key_Right, Qt::ShiftModifier);
    press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(selection(), (Selection{{{1}, 1}, {{1}, 4}})) << "over the emoji whole";

    // The start stays at 1, where the plain click put it; only the end moves.
    click(caretPoint({1}, 5), Qt::ShiftModifier);
    EXPECT_EQ(selection(), (Selection{{{1}, 1}, {{1}, 5}})) << "a shift-click extends";
}

TEST_F(EditorWidgetTest, ADoubleClickSelectsTheWordUnderThePointer)
{
    open(paragraphJson("first second third"));
    // Halfway between the carets at 8 and 9 is the middle of the "c" in "second", well away from a
    // word border. The word covers offsets 6 to 12.
    const QPoint inSecond = (caretPoint({0}, 8) + caretPoint({0}, 9)) / 2;
    QTest::mouseDClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, inSecond);
    EXPECT_EQ(selection(), (Selection::single({0}, 6, 12)));
}

TEST_F(EditorWidgetTest, TheEditorsCommandKeysComeBeforeWindowShortcuts)
{
    open(paragraphJson(""), caretAt({0}, 0));
    int stolen = 0;
    // A rival for Ctrl+Z on the same window. Qt first offers such a key to the focused widget as a
    // shortcut override, and the action fires unless the widget accepts it.
    auto* action = new QAction(frame.get());
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    action->setShortcutContext(Qt::WindowShortcut);
    frame->addAction(action);
    QObject::connect(action, &QAction::triggered, [&stolen] { ++stolen; });
    QTest::keyClicks(editor, "ab");
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(stolen, 0);
    // Accepts any undo, whether it takes back one letter or both.
    EXPECT_NE(blocks(), paragraphJson("ab")) << "undone by the editor";
}

TEST_F(EditorWidgetTest, TheSelectionBoundsCoverTheSelectedText)
{
    open(paragraphJson("first line") + "," + paragraphJson("second line"));
    // Starts in the middle of the first line and ends in the middle of the second, so the bounds
    // must be wider than a box drawn between the two end points: left to the second line's start,
    // right to the first line's end.
    state->setSelection(Selection{{{0}, 6}, {{1}, 6}});
    const auto bounds = editor->selectionBounds();
    ASSERT_TRUE(bounds);
    EXPECT_NEAR(bounds->left(), caretPoint({1}, 0).x(), 2) << "the second line from its start";
    EXPECT_LE(bounds->top(), caretPoint({0}, 6).y());
    EXPECT_GE(bounds->bottom(), caretPoint({1}, 6).y());
    EXPECT_GE(bounds->right(), caretPoint({0}, 10).x()) << "the first line to its end";

    // A collapsed selection still has bounds, those of the caret.
    state->setSelection(caretAt({1}, 3));
    const auto caret = editor->selectionBounds();
    ASSERT_TRUE(caret);
    EXPECT_TRUE(caret->contains(caretPoint({1}, 3)));
}

TEST_F(EditorWidgetTest, AClickOnABlockWithoutTextSelectsTheWholeBlock)
{
    open(paragraphJson("above") + R"(,{"type":"divider"},)" + paragraphJson("below"));
    BlockComponent* divider = component({1});
    ASSERT_TRUE(divider);
    // The block's geometry is in viewport coordinates, so its centre can be clicked without
    // mapping.
    click(divider->geometry().center());
    EXPECT_EQ(state->selectionType(), SelectionType::block);
    ASSERT_TRUE(selection());
    EXPECT_EQ(selection()->start.path, Path{1});
    // Only the clicked block may be marked as whole; its neighbour has to stay unmarked.
    EXPECT_TRUE(divider->selectionPart().whole);
    EXPECT_FALSE(component({0})->selectionPart().whole);

    // The highlight covers the block.
    const QImage image = test::renderWidget(divider, Qt::white);
    // Samples one pixel of the block drawn on white; a colour other than white there means the
    // highlight was painted.
    const QColor highlight = image.pixelColor(divider->width() / 4, 8);
    EXPECT_FALSE(test::sameColor(highlight, Qt::white, 2));
}

TEST_F(EditorWidgetTest, ACaretNeverStopsInsideACharacterOfTwoUnits)
{
    // Text and caret before the key, then text and caret expected after it.
    struct Case {
        const char* text;
        int caret;
        Qt::Key key;
        const char* after;
        int caretAfter;
    };
    // In "a😀b" the emoji takes units 1 to 3, so Right from 1 gives 3 and Backspace from 3 gives 1.
    // The ideograph 𠀀 also takes two units, which shows the rule is not special to emoji: Left
    // from the end of two of them goes from 4 to 2.
    const Case cases[] = {
        {"a😀b", 1, Qt::Key_Right, "a😀b", 3},      {"a😀b", 3, Qt::Key_Left, "a😀b", 1},
        {"a😀b", 3, Qt::Key_Backspace, "ab", 1},   {"a😀b", 1, Qt::Key_Delete, "ab", 1},
        {"a𠀀b", 1, Qt::Key_Right, "a𠀀b", 3},      {"a𠀀b", 3, Qt::Key_Backspace, "ab", 1},
        {"𠀀𠀀", 4, Qt::Key_Left, "𠀀𠀀", 2},         {"😀", 0, Qt::Key_Delete, "", 0},
    };
    for (const Case& c : cases) {
        // Opens a new document for each case, so no text, selection or undo history carries over.
        open(paragraphJson(c.text), caretAt({0}, c.caret));
        press(c.key);
        EXPECT_EQ(blocks(), paragraphJson(c.after)) << c.text << " key " << c.key;
        EXPECT_EQ(selection(), caretAt({0}, c.caretAfter)) << c.text << " key " << c.key;
    }
}

TEST_F(EditorWidgetTest, AKeysTextIsTypedWholeOrNotAtAll)
{
    // An empty `typed` means the key's text must be refused as a whole.
    struct KeyTextCase {
        const char* what;
        int key;
        QString text;
        QString typed;
    };
    // A thumb followed by a skin tone: two code points, four UTF-16 units, one character to the
    // user.
    const QString thumbsUp = QString::fromUtf8("👍🏽");
    // Half a surrogate pair, or two halves in the wrong order, is not valid UTF-16 and must not
    // reach the document. A control character spoils the text it comes with: the "b" after 0x07 is
    // not typed either.
    const KeyTextCase cases[] = {
        {"a letter", Qt::Key_A, QStringLiteral("a"), QStringLiteral("a")},
        {"a Chinese character", 0, QString::fromUtf8("中"), QString::fromUtf8("中")},
        {"an emoji outside the basic plane", 0, QString::fromUtf8("🙂"), QString::fromUtf8("🙂")},
        {"an emoji of two code points", 0, thumbsUp, thumbsUp},
        {"an emoji sequence with a joiner", 0, QString::fromUtf8("👩‍💻"), QString::fromUtf8("👩‍💻")},
        {"a lone high surrogate", 0, QString(QChar(0xD83D)), QString()},
        {"a lone low surrogate", 0, QString(QChar(0xDE42)), QString()},
        {"a low surrogate before a high one", 0, QString(QChar(0xDE42)) + QChar(0xD83D), QString()},
        {"a control character", 0, QString(QChar(0x01)), QString()},
        {"escape", 0, QString(QChar(0x1b)), QString()},
        {"delete", 0, QString(QChar(0x7f)), QString()},
        {"a letter with a control character", 0, QString(QChar(0x07)) + u'b', QString()},
    };
    for (const KeyTextCase& c : cases) {
        SCOPED_TRACE(c.what);
        open(paragraphJson("xy"), caretAt({0}, 1));
        pressText(c.text, c.key);
        EXPECT_EQ(node({0}).plainText(), u'x' + c.typed + u'y');
        // The caret begins at 1, between x and y. The four units of the thumb put it at 5, the
        // five of the joined sequence at 6.
        const int after = 1 + static_cast<int>(c.typed.size());
        EXPECT_EQ(selection(), caretAt({0}, after)) << "the caret after the whole character";
        // After a refused text the caret still stands behind the x, and Backspace would delete
        // that instead.
        if (c.typed.isEmpty())
            continue;
        // Offsets count UTF-16 units; Backspace takes the character whole.
        press(Qt::Key_Backspace);
        EXPECT_EQ(node({0}).plainText(), u"xy");
        EXPECT_EQ(selection(), caretAt({0}, 1));
    }
}

TEST_F(EditorWidgetTest, ImeCompositionShowsInlineAndItsCommitGoesThroughTheCharacterShortcuts)
{
    open(paragraphJson("ab"), caretAt({0}, 2));
    const std::string before = blocks();
    // Composition geometry belongs to the text component, so the general block component has to be
    // cast.
    auto* text = dynamic_cast<TextBlockComponent*>(component({0}));
    ASSERT_TRUE(text);
    // Copied before the composition begins, as the place from which its caret must have moved on.
    const QRectF caret = *text->caretRect(2);

    imePreedit(QStringLiteral("ni"));
    EXPECT_EQ(blocks(), before) << "the composition is not in the document";
    ASSERT_TRUE(text->compositionCaretRect());
    EXPECT_GT(text->compositionCaretRect()->left(), caret.left() + 5) << "shown after the caret";
    // The query answers in the editor's coordinates while the composition caret is in the block's,
    // so the latter is mapped to the editor before the two are compared.
    const QRect reported = editor->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_NEAR(reported.center().y(), text->mapTo(editor, text->compositionCaretRect()->center().toPoint()).y(), 1)
        << "the input method places its window at the composition";

    // The commit event carries no preedit text, which also ends the composition; the check that
    // "ni" is gone from the block follows below.
    imeCommit(QStringLiteral("你"));
    EXPECT_EQ(blocks(), paragraphJson("ab你")) << "committed once";
    EXPECT_FALSE(text->compositionCaretRect());
    EXPECT_EQ(selection(), caretAt({0}, 3));

    // A committed character a shortcut consumes is not typed.
    int consumed = 0;
    // Put at the front of the list so that it is asked before the shortcuts already there. Its
    // handler counts the call and returns true, which marks the character as handled.
    editor->keyboard().characterShortcuts().insert(
        editor->keyboard().characterShortcuts().begin(),
        CharacterShortcut{"count hash", "#", [&consumed](EditorState&) { return ++consumed > 0; }});
    imeCommit(QStringLiteral("#"));
    EXPECT_EQ(consumed, 1);
    EXPECT_EQ(blocks(), paragraphJson("ab你"));
}

TEST_F(EditorWidgetTest, ImeCommitRunsTheMarkdownShortcuts)
{
    open(paragraphJson(""), caretAt({0}, 0));
    // The dash and the space arrive as separate commits. The space completes the marker, the
    // paragraph becomes a list item, and the marker itself is gone from the text, as the last
    // check shows.
    imeCommit(QStringLiteral("-"));
    imeCommit(QStringLiteral(" "));
    EXPECT_EQ(node({0}).type(), u"bulleted_list");
    imeCommit(QStringLiteral("中文"));
    EXPECT_EQ(node({0}).plainText(), u"中文");
}

TEST_F(EditorWidgetTest, TheCaretStaysWhileAMenuKeepsTheFocus)
{
    open(paragraphJson("text"), caretAt({0}, 2));
    // A plain focusable widget plays the part of the menu.
    auto* other = new QWidget(frame.get());
    other->setFocusPolicy(Qt::StrongFocus);
    other->show();
    EXPECT_TRUE(editor->caretShown());
    // The hold has to be taken before the focus moves; otherwise the editor would lose its caret
    // as soon as the other widget got the focus.
    state->increaseKeepFocus();
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor->caretShown()) << "a menu holds the focus for the editor";
    // The other widget still has the focus, so letting go of the hold hides the caret at once,
    // with no focus event in between.
    state->decreaseKeepFocus();
    EXPECT_FALSE(editor->caretShown());
    EXPECT_EQ(selection(), caretAt({0}, 2)) << "the selection stays";
}

TEST_F(EditorWidgetTest, TheCaretBlinksOnlyBetweenChanges)
{
    open(paragraphJson("text"), caretAt({0}, 2));
    const QRect caret = editor->caretRectAt({{0}, 2})->toAlignedRect();
    // Grabs the viewport anew on each call and compares the pixel in the caret's middle with the
    // cursor colour, with some tolerance for how a thin line is drawn.
    const auto caretInk = [&] {
        const QImage image = editor->viewport()->grab().toImage();
        return test::sameColor(image.pixelColor(caret.center()), editor->style().cursorColor, 30);
    };
    EXPECT_TRUE(caretInk());
    // Sets the blink phase by hand, so the test need not wait for a timer.
    editor->setCaretBlinkOn(false);
    EXPECT_FALSE(caretInk());
    press(Qt::Key_Right);
    EXPECT_TRUE(editor->caretShown()) << "moving the caret shows it at once";
}

TEST_F(EditorWidgetTest, ThePointerReportsTheTopLevelBlockItIsOver)
{
    open(paragraphJson("one") + "," + paragraphJson("two"));
    std::vector<const Node*> hovered;
    QObject::connect(editor, &EditorWidget::hoveredBlockChanged, [&hovered](const Node* node) { hovered.push_back(node); });
    // Four moves but three reports: the second stays within the first block, so nothing changes.
    // The last point lies below both lines in a view 400 high and reports null.
    sendMouse(QEvent::MouseMove, caretPoint({0}, 1), Qt::NoButton);
    sendMouse(QEvent::MouseMove, caretPoint({0}, 2), Qt::NoButton);
    sendMouse(QEvent::MouseMove, caretPoint({1}, 1), Qt::NoButton);
    sendMouse(QEvent::MouseMove, QPoint(100, 380), Qt::NoButton);
    EXPECT_EQ(hovered, (std::vector<const Node*>{&node({0}), &node({1}), nullptr}));
    EXPECT_FALSE(selection()) << "hovering selects nothing";
}

TEST_F(EditorWidgetTest, AReadOnlyEditorSelectsButDoesNotType)
{
    open(paragraphJson("fixed text"));
    // Switched off after opening, so the editor must follow a change in its state, not just the
    // value it started with.
    state->setEditable(false);
    click(caretPoint({0}, 5));
    EXPECT_EQ(selection(), caretAt({0}, 5)) << "text can still be selected for copying";
    QTest::keyClicks(editor, "xy");
    imeCommit(QStringLiteral("中"));
    press(Qt::Key_Backspace);
    EXPECT_EQ(blocks(), paragraphJson("fixed text"));
    // Answering false here tells the platform's input method not to compose in this widget,
    // besides the commit being ignored above.
    EXPECT_FALSE(editor->inputMethodQuery(Qt::ImEnabled).toBool());
}

TEST_F(EditorWidgetTest, GestureInterceptorsRefuseTaps)
{
    open(paragraphJson("text here"));
    // An interceptor that returns false turns the tap away before it can set a selection. The
    // document was opened without one, so a refused tap leaves it empty.
    state->registerGestureInterceptor("image-align", {[](const QPointF&) { return false; }});
    click(caretPoint({0}, 4));
    EXPECT_FALSE(selection()) << "refused";
    // Removed under the key it was registered with; the same click then works, which shows that
    // nothing else was blocking it.
    state->unregisterGestureInterceptor("image-align");
    click(caretPoint({0}, 4));
    EXPECT_EQ(selection(), caretAt({0}, 4));
}

TEST_F(EditorWidgetTest, ATapBelowTheLastBlockPutsTheCaretInAnEmptyParagraphAtTheEnd)
{
    const std::string heading = R"({"type":"heading","data":{"level":1,"delta":[{"insert":"Title"}]}})";
    const std::string emptyHeading = R"({"type":"heading","data":{"level":1,"delta":[]}})";
    const std::string image = R"({"type":"image","data":{"url":"a.png"}})";
    struct Case {
        std::string blocks;
        std::string after;
    };
    // Only an empty paragraph at the end is reused. An empty heading has no text either, yet it
    // gets a paragraph after it, as does an image, which cannot hold a caret in text.
    const Case cases[] = {
        {heading, heading + "," + paragraphJson("")},
        {emptyHeading, emptyHeading + "," + paragraphJson("")},
        {image, image + "," + paragraphJson("")},
        {heading + "," + paragraphJson(""), heading + "," + paragraphJson("")},
    };
    for (const Case& c : cases) {
        open(c.blocks);
        // The index one past the last block gives the bottom of that block, so the point lies 100
        // pixels under the content. The check after it keeps the click inside the viewport.
        const int below = editor->blockTop(state->document().root().childCount()) + 100;
        ASSERT_LT(below, editor->viewport()->height());
        click(QPoint(200, below));
        EXPECT_EQ(blocks(), c.after) << c.blocks;
        const int last = state->document().root().childCount() - 1;
        EXPECT_EQ(selection(), caretAt({last}, 0)) << c.blocks;
        // A second tap finds the paragraph the first one made or kept and must not add another.
        click(QPoint(200, below));
        EXPECT_EQ(blocks(), c.after) << "the empty paragraph is reused";
    }
}

TEST_F(EditorWidgetTest, TheFooterAreaIsPartOfTheScrolledContent)
{
    open(test::manyBlocks(40));
    // The first scroll measures blocks that had estimated heights; the second
    // reaches the real end.
    editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->maximum());
    editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->maximum());
    // blockTop() counts from the top of the content; taking off the scroll value gives the
    // position in the viewport. Index 40 is one past the last of the 40 blocks, hence the bottom
    // of the last.
    const int lastBottom = editor->blockTop(40) - editor->verticalScrollBar()->value();
    EXPECT_NEAR(editor->viewport()->height() - lastBottom, editor->footerHeight() + 12, 1)
        << "the footer and the bottom padding lie below the last block";
}

TEST_F(EditorWidgetTest, ArrowsMoveByVisualLinesAcrossBlocks)
{
    open(paragraphJson("short") + "," + paragraphJson("another short one"), caretAt({0}, 3));
    press(Qt::Key_Down);
    ASSERT_TRUE(selection());
    EXPECT_EQ(selection()->end.path, Path{1});
    // Letters differ in width, so the nearest caret position on the other line may be a few pixels
    // off the old column.
    EXPECT_NEAR(caretPoint({1}, selection()->end.offset).x(), caretPoint({0}, 3).x(), 6) << "keeps the column";
    // Up has to return to exactly offset 3, so the small sideways shift made by Down must not add
    // up.
    press(Qt::Key_Up);
    EXPECT_EQ(selection(), caretAt({0}, 3));
}

TEST_F(EditorWidgetTest, OpeningALargeDocumentLaysOutOnlyWhatIsVisible)
{
    open(test::manyBlocks(10'000), caretAt({0}, 0));
    // Counts the top-level blocks that have a component right now.
    const auto built = [this] {
        int count = 0;
        for (const auto& child : state->document().root().children())
            count += editor->componentFor(*child) ? 1 : 0;
        return count;
    };
    // Loose upper limits: the view is 400 pixels high, so a few dozen blocks are plenty, against
    // 10,000 in the document.
    EXPECT_LT(built(), 60);
    EXPECT_LT(editor->blockLayoutCount(), 120);

    // One keystroke lays out the touched block only.
    const long long layouts = editor->blockLayoutCount();
    // The layout counter keeps running, so the difference is what this key cost. The caret is in
    // block 0, which is in view.
    QTest::keyClick(editor, Qt::Key_X);
    EXPECT_EQ(editor->blockLayoutCount() - layouts, 1);

    // Blocks come into view as the editor scrolls.
    editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->maximum() / 2);
    // Carries out the deferred deletions now, since no event loop runs in the test to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int top = editor->verticalScrollBar()->value();
    Node* shown = nullptr;
    for (const auto& child : state->document().root().children()) {
        BlockComponent* c = editor->componentFor(*child);
        // Geometry is relative to the viewport, so a block that spans row 0 is the one at the top
        // of the view.
        if (c && c->geometry().top() <= 0 && c->geometry().bottom() >= 0)
            shown = child.get();
    }
    ASSERT_TRUE(shown) << "a block covers the top of the view at " << top;
    // Half the scroll range should land thousands of blocks in. The limit is kept low because the
    // heights of blocks not yet laid out are estimates.
    EXPECT_GT(shown->path().front(), 1000);
    EXPECT_LT(built(), 100) << "far blocks are dropped";
}

TEST_F(EditorWidgetTest, AnEditorClosedWhileDroppedBlocksAwaitDeletionFreesThem)
{
    open(test::manyBlocks(500));
    // Jumping far away and back leaves components that the editor has given up but not yet
    // deleted.
    state->scrollService()->jumpTo(400);
    state->scrollService()->jumpTo(0);
    QPointer<BlockComponent> dropped;
    for (const auto& child : state->document().root().children()) {
        // A dropped component is still a child of the viewport and still refers to its node, but
        // componentFor() no longer returns it. The comparison by node address finds such a
        // leftover.
        for (auto* c : editor->viewport()->findChildren<BlockComponent*>(Qt::FindDirectChildrenOnly)) {
            if (&c->node() == child.get() && editor->componentFor(*child) != c)
                dropped = c;
        }
        if (dropped)
            break;
    }
    ASSERT_TRUE(dropped) << "blocks scrolled far away are dropped";
    // Deleting the editor also takes it out of the frame's children, so the frame will not delete
    // it again. The QPointer turns null only if the waiting component was destroyed along with it.
    delete editor;
    editor = nullptr;
    EXPECT_FALSE(dropped);
}

TEST_F(EditorWidgetTest, ReplacingEverythingAndUndoingFollowsTheDocument)
{
    open(test::manyBlocks(2'000), caretAt({0}, 0));
    const std::string before = state->document().toJson().dump();
    press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "x");
    ASSERT_EQ(state->document().root().childCount(), 1);
    EXPECT_EQ(node({0}).plainText(), u"x");
    ASSERT_TRUE(component({0}));
    // 12 is the top padding the fixture sets; the one remaining block must sit there although
    // 2,000 blocks were laid out before.
    EXPECT_EQ(component({0})->geometry().top(), 12) << "shown at the top";
    // Fails if heights of the removed blocks are still counted in the content.
    EXPECT_LT(editor->contentHeight(), editor->viewport()->height() + editor->footerHeight());

    while (state->canUndo())
        press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(state->document().toJson().dump(), before);
    // An average of 30 pixels a block, 60,000 in all, is a low bound that holds only if the
    // restored blocks are counted again.
    EXPECT_GT(editor->contentHeight(), 2'000 * 30) << "every block is back in the scrolled content";
    ASSERT_TRUE(selection());
    BlockComponent* end = component(selection()->end.path);
    ASSERT_TRUE(end) << "the restored selection's end is shown";
    // Being built is not enough: the component must overlap the visible area, so undo has to
    // scroll to the selection it restores.
    EXPECT_TRUE(editor->viewport()->rect().intersects(end->geometry()));
}

TEST_F(EditorWidgetTest, TheScrollServiceJumpsToATopLevelBlock)
{
    open(test::manyBlocks(2'000));
    // The editor registers itself as the state's scroll service, so the calls below act on this
    // widget.
    ASSERT_EQ(state->scrollService(), editor);
    state->scrollService()->jumpTo(1500);
    BlockComponent* target = component({1500});
    ASSERT_TRUE(target);
    // The target's top edge meets the top of the viewport, and the scroll bar then holds the
    // block's offset within the content.
    EXPECT_EQ(target->geometry().top(), 0);
    EXPECT_TRUE(target->isVisible());
    EXPECT_EQ(editor->verticalScrollBar()->value(), editor->blockTop(1500));

    state->scrollService()->scrollTo(0);
    EXPECT_EQ(editor->verticalScrollBar()->value(), 0);
}

TEST_F(EditorWidgetTest, StructuralEditsKeepTheBlocksInOrder)
{
    open(paragraphJson("one") + "," + paragraphJson("two"), caretAt({0}, 3));
    // Return at the end of "one" opens an empty paragraph between the two blocks, and the typed
    // word goes there.
    press(Qt::Key_Return);
    QTest::keyClicks(editor, "new");
    EXPECT_EQ(blocks(), paragraphJson("one") + "," + paragraphJson("new") + "," + paragraphJson("two"));
    // The order in the document does not prove the order on screen, so the widgets' positions are
    // compared as well.
    const int topOfNew = component({1})->geometry().top();
    EXPECT_GT(component({2})->geometry().top(), topOfNew);
    EXPECT_GT(topOfNew, component({0})->geometry().top());

    while (state->canUndo())
        press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(blocks(), paragraphJson("one") + "," + paragraphJson("two"));
    // After the undo, index 1 is "two" again, and it must still have a component.
    EXPECT_FALSE(editor->componentFor(node({1})) == nullptr);
}

} // namespace
} // namespace mofan
