// The AI entries of the article editor's toolbars with the AI layer plugged
// in: what "AI改文" and "AI生图" of the floating toolbar insert for each
// selection and where, their failure toast, the hover look of their buttons,
// and the image block of the fixed toolbar's "AI生图".
#include "ai_editing/floating_ai_entries.h"

#include "ai_editing/ai_editor_entries.h"
#include "ai_editing/assistant/ai_node_service.h"
#include "ai_editing/assistant/ai_node_service_registry.h"
#include "editor/ai/ai_button_face.h"
#include "editor/toolbar/editor_toolbar_fixture.h"
#include "kit/hover/ai_button_hover_area.h"
#include "platform/editor/view/overlays/floating_toolbar.h"
#include "support/console_capture.h"
#include "support/recording_toast_presenter.h"

#include "kit/feedback/toast.h"

namespace mofan {
namespace {

using test::paragraphJson;

// A block without text. Between two paragraphs it adds nothing to the selected text, and selected
// alone it counts as no selection.
const std::string kFloatingAiImage = R"({"type":"image","data":{"url":"https://example.com/a.png"}})";

class FloatingAiEntriesTest : public test::EditorToolbarTest {
protected:
    // The page with the AI layer's entries, under the fixed toolbar.
    void openAi(const std::string& blocks, std::optional<Selection> selection = std::nullopt)
    {
        DocumentEditorPageOptions options;
        options.aiEntries = std::make_shared<AiEditorEntries>(registry);
        openBar(blocks, 1200, std::move(selection), std::move(options));
    }
    // Gives null when the toolbar is absent or hidden, or when the item is some other widget, so a
    // non-null result also tells that the toolbar is showing.
    FloatingAiButton* floatingButton(const char* id)
    {
        FloatingToolbar* toolbar = page->overlays().floatingToolbar();
        return toolbar && toolbar->isVisible()
            ? qobject_cast<FloatingAiButton*>(toolbar->itemWidget(QString::fromLatin1(id)))
            : nullptr;
    }
    // A click on the floating button over the range.
    void pressFloating(const char* id, const Selection& range)
    {
        // The range comes first, because the button can be found only while the toolbar is up.
        state->updateSelectionWithReason(range);
        FloatingAiButton* button = floatingButton(id);
        // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(button->width() / 2, button->height() / 2));
        // Processing events does not by itself carry out deleteLater(), so widgets given up during
        // the click are deleted here and cannot linger into the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The first block of `type`, with its path.
    std::pair<const Node*, Path> firstOf(const char* type) const
    {
        // The node returned is still owned by the document; the pointer is good only while the
        // block stays in it. With no match the result is null and an empty path.
        for (const auto& child : state->document().root().children()) {
            if (child->type() == QLatin1String(type))
                return {child.get(), child->path()};
        }
        return {nullptr, {}};
    }

    std::shared_ptr<test::RecordingToastPresenter> toasts = std::make_shared<test::RecordingToastPresenter>();
    // Each service the registry asks for is a new one, but all of them report to the same toasts.
    std::shared_ptr<AiNodeServiceRegistry> registry =
        std::make_shared<AiNodeServiceRegistry>([this] { return std::make_shared<AiNodeService>(toasts); });
};

TEST_F(FloatingAiEntriesTest, TheFloatingToolbarLeadsWithTheTwoAiButtons)
{
    openAi(paragraphJson("some text to rewrite"));
    // The floating toolbar shows for a range, so one must be selected before its layout is read.
    state->updateSelectionWithReason(Selection::single({0}, 0, 4));
    const QStringList layout = page->overlays().floatingToolbar()->shownLayout();
    ASSERT_GE(layout.size(), 3);
    EXPECT_EQ(layout.mid(0, 3), (QStringList{"ai_assistant", "ai_image_generator", "editor.h1"}));
    EXPECT_EQ(floatingButton("ai_assistant")->label(), "AI改文");
    EXPECT_EQ(floatingButton("ai_image_generator")->label(), "AI生图");
    EXPECT_EQ(floatingButton("ai_assistant")->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(floatingButton("ai_assistant")->focusPolicy(), Qt::NoFocus);
}

TEST_F(FloatingAiEntriesTest, AiRewriteTakesItsScenarioAndSelectionFromTheEditor)
{
    const std::string withText = paragraphJson("first line") + "," + kFloatingAiImage + "," + paragraphJson("second");
    const std::string empty = paragraphJson("") + "," + paragraphJson("");
    // `at` is the path where the new block must stand. An empty `text` means that neither the
    // selected text nor a backup may be stored.
    struct Case {
        const char* what;
        std::string blocks;
        Selection selection;
        Path at;
        std::string scenario;
        std::optional<std::string> text;
    };
    // In the first case "first line" from offset 6 gives "line" and "second" up to 3 gives "sec",
    // joined by a line break; the image between adds nothing. The range ends in block 2, so the
    // new block is at [3]. Two empty paragraphs give just "\n", which still counts as a selected
    // text.
    const std::vector<Case> cases = {
        {"a range in a document with text: after its last block", withText, Selection{{{0}, 6}, {{2}, 3}}, {3},
         "selectedText", "line\nsec"},
        {"a backward range: the same", withText, Selection{{{2}, 3}, {{0}, 6}}, {3}, "selectedText", "line\nsec"},
        {"an empty document, even with a selection", empty, Selection{{{0}, 0}, {{1}, 0}}, {2}, "emptyDocument", "\n"},
        {"only an image selected counts as no selection", withText, Selection{{{1}, 0}, {{1}, 1}}, {2},
         "documentWithoutSelection", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openAi(c.blocks);
        test::ConsoleCapture console;
        pressFloating("ai_assistant", c.selection);
        const auto [block, path] = firstOf("ai_assistant");
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(path, c.at);
        EXPECT_EQ(block->attribute("nodeScenario"), c.scenario);
        if (c.text) {
            EXPECT_EQ(block->attribute("selectedText"), *c.text);
            // The backup holds the normalized range: for the backward case the start is stored as
            // [0] at 6 and the end as [2] at 3, the same as for the forward one.
            EXPECT_EQ(block->attribute("selectionBackup"),
                      (Json{{"selection", c.selection.normalized().toJson()}, {"text", *c.text}}));
        } else {
            EXPECT_FALSE(block->attributes().contains("selectedText"));
            EXPECT_FALSE(block->attributes().contains("selectionBackup"));
        }
        EXPECT_TRUE(console.texts().join("\n").contains("insertPath: " + pathToString(c.at)))
            << console.texts().join("\n").toStdString();
    }
}

TEST_F(FloatingAiEntriesTest, AFloatingAiButtonLeavesTheRangeSelectedWithoutTheToolbarOverTheNewBlock)
{
    for (const char* id : {"ai_assistant", "ai_image_generator"}) {
        SCOPED_TRACE(id);
        openAi(paragraphJson("some text to rewrite") + "," + paragraphJson("after"));
        const Selection range = Selection::single({0}, 0, 4);
        pressFloating(id, range);
        // The new block goes in after the range, so the path of the selected paragraph does not
        // shift and the selection can stay as it was.
        EXPECT_EQ(selection(), range);
        EXPECT_FALSE(page->overlays().floatingToolbar()->isVisible());
        // Another range brings it back.
        state->updateSelectionWithReason(Selection::single({0}, 5, 9));
        EXPECT_TRUE(page->overlays().floatingToolbar()->isVisible());
    }
}

TEST_F(FloatingAiEntriesTest, AiRewriteAtACaretGoesBeforeItsBlockWithoutTheSelection)
{
    // The caret is in the second paragraph, so the AI block takes path [1] and "two" moves on to
    // [2].
    openAi(paragraphJson("one") + "," + paragraphJson("two"), test::caretAt({1}, 2));
    resolveAiInputScope(*state, frame.get());
    const Node& block = node({1});
    ASSERT_EQ(block.type(), "ai_assistant");
    EXPECT_EQ(block.attribute("nodeScenario"), "documentWithoutSelection");
    EXPECT_FALSE(block.attributes().contains("selectedText"));
    EXPECT_FALSE(block.attributes().contains("selectionBackup"));
    EXPECT_EQ(node({2}).plainText(), "two");
    // A single undo must restore the document, so the insertion may not be spread over several
    // history steps.
    state->undo();
    EXPECT_EQ(blocks(), paragraphJson("one") + "," + paragraphJson("two")) << "one step";
}

TEST_F(FloatingAiEntriesTest, AFailedInsertionShowsTheFailureToast)
{
    openAi(paragraphJson("one"));
    // A caret left pointing past the document's end.
    state->setSelection(test::caretAt({5}, 0));
    // Both entries have the same signature, so one loop drives them through the same bad caret.
    // Only the image entry is also expected to log an error line.
    for (const auto action : {resolveAiInputScope, insertAiImageGeneratorFromSelection}) {
        test::ConsoleCapture console;
        action(*state, frame.get());
        EXPECT_EQ(blocks(), paragraphJson("one"));
        EXPECT_TRUE(test::visibleToasts(frame.get()).contains("处理失败，请重试"));
        // The toast of the first round is closed and cleared away, or the second round would find
        // it and pass without showing its own.
        for (Toast* toast : frame->findChildren<Toast*>())
            toast->close();
        test::processPendingEvents();
        if (action == insertAiImageGeneratorFromSelection) {
            EXPECT_TRUE(console.texts().join("\n").contains("error: ")) << console.texts().join("\n").toStdString();
        }
    }
}

TEST_F(FloatingAiEntriesTest, AiImageTakesTheSelectedTextAsItsPrompt)
{
    openAi(paragraphJson("画一只猫") + "," + paragraphJson("在窗台上"));
    // Offsets count characters: "画一只猫" from 2 leaves "只猫", and "在窗台上" up to 2 gives "在窗". The
    // range already runs forward, so the backup can be compared with it as it stands.
    const Selection range{{{0}, 2}, {{1}, 2}};
    pressFloating("ai_image_generator", range);
    const auto [block, path] = firstOf("ai_image_generator");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(path, Path{2});
    EXPECT_EQ(block->attribute("prompt"), "只猫\n在窗");
    EXPECT_EQ(block->attribute("resolution"), "square_512");
    EXPECT_EQ(block->attribute("selectionBackup"), (Json{{"selection", range.toJson()}, {"text", "只猫\n在窗"}}));

    // Without a selection: an empty prompt and no backup, at [0].
    openAi(paragraphJson("text"));
    state->setSelection(std::nullopt);
    // Called directly, since pressFloating() works only with a range and this case is about having
    // none.
    insertAiImageGeneratorFromSelection(*state, frame.get());
    EXPECT_EQ(node({0}).type(), "ai_image_generator");
    EXPECT_EQ(node({0}).attribute("prompt"), "");
    EXPECT_EQ(node({0}).attribute("resolution"), "square_512");
    EXPECT_FALSE(node({0}).attributes().contains("selectionBackup"));
}

TEST_F(FloatingAiEntriesTest, TheFixedToolbarsAiImageKeepsTheSelectionItWasMadeFor)
{
    // Two empty paragraphs: the selected text is "\n", not empty.
    const Selection range{{{0}, 0}, {{1}, 0}};
    openAi(paragraphJson("") + "," + paragraphJson(""));
    // Set after the page put its caret into the empty document.
    state->setSelection(range);
    pressAi("ai_image_generator");
    // The range ends in block 1, so the image block follows it at [2]; a prompt of "\n" must be
    // kept and not be taken for an empty one.
    const Node& block = node({2});
    ASSERT_EQ(block.type(), "ai_image_generator");
    EXPECT_EQ(block.attribute("prompt"), "\n");
    EXPECT_EQ(block.attribute("selectionBackup"), (Json{{"selection", range.toJson()}, {"text", "\n"}}));
    EXPECT_EQ(block.attribute("resolution"), "square_512");
    EXPECT_EQ(selection(), range);

    openAi(paragraphJson("text"));
    // With no selection there is no block to go by, so the insertion falls back to the start of
    // the document and "text" comes after it.
    state->setSelection(std::nullopt);
    pressAi("ai_image_generator");
    EXPECT_EQ(node({0}).type(), "ai_image_generator");
    EXPECT_EQ(node({0}).attribute("prompt"), "");
    EXPECT_EQ(node({0}).attribute("resolution"), "square_512");
    EXPECT_FALSE(node({0}).attributes().contains("selectionBackup"));
}

TEST_F(FloatingAiEntriesTest, TheAiButtonsShowTheirHoverLookUnderThePointer)
{
    openAi(paragraphJson("some text"));
    state->updateSelectionWithReason(Selection::single({0}, 0, 4));
    FloatingAiButton* floating = floatingButton("ai_assistant");
    ASSERT_NE(floating, nullptr);
    // The content is fetched again for each check instead of being kept, so the test holds even if
    // the area swaps its content on hover. The cast gives null for any other widget.
    const auto faceOf = [](QWidget* content) { return qobject_cast<AiButtonFace*>(content); };
    ASSERT_NE(faceOf(floating->area()->content()), nullptr);
    EXPECT_FALSE(faceOf(floating->area()->content())->isHovered());
    test::pointerEnters(floating->area());
    EXPECT_TRUE(faceOf(floating->area()->content())->isHovered());
    test::pointerLeaves(floating->area());
    EXPECT_FALSE(faceOf(floating->area()->content())->isHovered());

    ToolbarAiButton* fixed = toolbar->aiButton("ai_assistant");
    // In the fixed toolbar a child of the button's area tracks the pointer, so the enter and leave
    // events have to go to that child; the floating button takes them on the area itself.
    auto* tracked = fixed->area()->findChild<FloatingAiButtonHoverArea*>();
    test::pointerEnters(tracked);
    EXPECT_TRUE(faceOf(fixed->area()->content())->isHovered());
    EXPECT_EQ(fixed->cursor().shape(), Qt::PointingHandCursor);
    test::pointerLeaves(tracked);
    EXPECT_FALSE(faceOf(fixed->area()->content())->isHovered());
}

} // namespace
} // namespace mofan
