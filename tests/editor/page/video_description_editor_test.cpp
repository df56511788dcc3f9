// The video description editor: plain typing (no slash menu, no markdown
// rules), the article's blocks but dividers and AI blocks, stored colour ids, the hint of its lone paragraph, the
// user's key bindings, always left to right without a floating toolbar.
#include "editor/editor_page_fixture.h"

#include "editor/callout/callout_block_component.h"
#include "editor/code/code_block_component.h"
#include "editor/commands/editor_command_shortcuts.h"
#include "editor/image/image_block_component.h"
#include "kit/theme/theme_colors_of.h"
#include "editor/page/video_description_editor.h"
#include "platform/editor/view/divider_block_component.h"
#include "platform/editor/view/overlays/floating_toolbar.h"
#include "platform/editor/view/placeholder_block_component.h"
#include "platform/editor/view/text_block_component.h"

#include <QScrollBar>

namespace mofan {
namespace {

using test::paragraphJson;

// Opens a description editor on a state and a window of its own for each document, drives it with
// key events sent straight to the editor widget or with selections set on the state, and reads
// back the blocks, components and overlays. The editor works on the state and is also a Qt child
// of the frame, although a unique_ptr owns it, so it has to go before both. The members are
// therefore declared as state, frame, description, and are destroyed in the reverse order. A test
// may call openDescription repeatedly, but components fetched earlier are then gone.
class VideoDescriptionEditorTest : public test::WithFakeClock {
protected:
    VideoDescriptionEditorTest() { test::loadEditorTranslations(); }

    void openDescription(const std::string& blocks, VideoDescriptionEditorOptions options = {})
    {
        // Has to come first: the old editor still works on the state replaced in the next line,
        // and an old frame deleted with the editor inside would delete it too, leaving this
        // pointer to a dead object.
        description.reset();
        state = std::make_unique<EditorState>(test::documentWith(blocks), *clock);
        frame = std::make_unique<ThemedFrame>();
        frame->resize(560, 220);
        description = std::make_unique<VideoDescriptionEditor>(*state, std::move(options), frame.get());
        description->setGeometry(frame->rect());
        test::showActive(frame.get());
    }
    EditorWidget* editor() const { return description->editor(); }
    BlockComponent* component(const Path& path) const
    {
        // The path must exist in the document, as the node is dereferenced without a check.
        return editor()->ensureComponent(*state->getNodeAtPath(path));
    }
    // A key combination as the keyboard sends it, without text.
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) const
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(editor(), &event);
    }
    // Sends one event per QChar with key code 0, so only the text tells what was typed. A
    // character outside the basic plane would arrive as two halves; the tests type plain ASCII.
    void typeText(const QString& text) const
    {
        for (const QChar c : text) {
            QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor(), &event);
        }
    }

    std::unique_ptr<EditorState> state;
    std::unique_ptr<ThemedFrame> frame;
    std::unique_ptr<VideoDescriptionEditor> description;
};

TEST_F(VideoDescriptionEditorTest, TypedCharactersGoInAsTheyAre)
{
    openDescription(paragraphJson(""));
    EXPECT_EQ(state->selection(), Selection::collapsed({{0}, 0})) << "a new description takes the caret";
    EXPECT_TRUE(editor()->hasFocus());
    typeText(QStringLiteral("/"));
    EXPECT_FALSE(description->overlays().selectionMenu()) << "no slash menu";
    // A markdown rule would turn "**a**" into a bold "a" and drop the asterisks. Here they must
    // still be in the text.
    typeText(QStringLiteral("- **a** "));
    EXPECT_EQ(test::blocksOf(*state), paragraphJson("/- **a** ")) << "no markdown rules";
    // Covers the rules that the typed samples do not try: with no character shortcuts at all,
    // typing has nothing to set off.
    EXPECT_TRUE(editor()->keyboard().characterShortcuts().empty());
}

TEST_F(VideoDescriptionEditorTest, TextTablesImagesCalloutsAndCodeAreDrawnButNoDivider)
{
    // The paths follow the order of the blocks: 0 text, 1 divider, 2 quote, 3 image, 4 callout, 5
    // code.
    openDescription(paragraphJson("text") + R"(,{"type":"divider"},{"type":"quote","data":{"delta":[]}})"
                    + R"(,{"type":"image","data":{"url":"https://cdn.example.com/1.png"}})"
                    + R"(,{"type":"callout","data":{"icon":"💡","delta":[{"insert":"提示"}]}})"
                    + R"(,{"type":"code","data":{"language":"cpp","delta":[{"insert":"int x;"}]}})");
    // The divider stays in the document and keeps its path; only its drawing differs, so the
    // blocks after it are still found at 2 to 5.
    EXPECT_TRUE(qobject_cast<PlaceholderBlockComponent*>(component({1}))) << "a divider is a placeholder box";
    EXPECT_TRUE(qobject_cast<TextBlockComponent*>(component({2})));
    auto* quote = qobject_cast<TextBlockComponent*>(component({2}));
    EXPECT_EQ(quote->placeholder(), i18n("blockPlaceholders.quote"));
    EXPECT_TRUE(qobject_cast<ImageBlockComponent*>(component({3})));
    EXPECT_TRUE(qobject_cast<CalloutBlockComponent*>(component({4})));
    EXPECT_TRUE(qobject_cast<CodeBlockComponent*>(component({5})));
}

TEST_F(VideoDescriptionEditorTest, StoredColourIdsFollowTheTheme)
{
    openDescription(paragraphJson("text"));
    const Node& block = *state->getNodeAtPath({0});
    // The id takes the place of a colour value and has to be resolved through the theme. The
    // result is compared with the tint that the same editor's theme gives, so no fixed colour is
    // written here.
    const std::optional<QColor> tint = editor()->style().colorOf(block, QStringLiteral("them_color_tint3"));
    ASSERT_TRUE(tint);
    EXPECT_EQ(*tint, themeColorsOf(editor()).tint3);
}

TEST_F(VideoDescriptionEditorTest, TheLoneParagraphHintsWhatToWrite)
{
    const QString hint = i18n("creation.videoContentHintText");
    ASSERT_NE(hint, QStringLiteral("creation.videoContentHintText"));
    struct Case {
        const char* what;
        std::string blocks;
        Path path;
        QString placeholder;
    };
    // The hint needs both an empty paragraph and no neighbour. A second block takes it away
    // whether that block is empty, as in the second case, or written, as in the third.
    const std::vector<Case> cases = {
        {"alone", paragraphJson(""), {0}, hint},
        {"first of two", paragraphJson("") + "," + paragraphJson(""), {0}, ""},
        {"second of two", paragraphJson("x") + "," + paragraphJson(""), {1}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openDescription(c.blocks);
        auto* text = qobject_cast<TextBlockComponent*>(component(c.path));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->placeholder(), c.placeholder);
    }
}

TEST_F(VideoDescriptionEditorTest, TheUsersBindingsApplyAndTheLayoutStaysLeftToRight)
{
    auto shared = std::make_shared<EditorCommandShortcuts>();
    const auto& commands = shared->commands();
    const auto italic = std::find_if(commands.begin(), commands.end(),
                                     [](const CommandShortcut& c) { return c.key() == u"toggle italic"; });
    ASSERT_NE(italic, commands.end());
    shared->rebind(static_cast<std::size_t>(italic - commands.begin()), QStringLiteral("ctrl+shift+i"));
    VideoDescriptionEditorOptions options;
    options.shortcuts = shared;
    frame.reset();
    openDescription(paragraphJson("slant me"), options);
    // Changed after the editor is open, when Qt would hand the direction down to it. Staying left
    // to right shows that the editor does not take the window's direction.
    frame->setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(editor()->layoutDirection(), Qt::LeftToRight);

    // The range "slant" serves twice: it is a selection for which the toolbar must stay hidden,
    // and the text that the italic keys act on below.
    state->setSelection(Selection::single({0}, 0, 5));
    EXPECT_FALSE(description->overlays().floatingToolbar()->isVisible()) << "no floating toolbar";
    editor()->setFocus();
    pressKey(Qt::Key_I, Qt::ControlModifier);
    // Tried before the new keys, so that italic text here could only come from the old binding.
    EXPECT_EQ(test::blocksOf(*state), paragraphJson("slant me")) << "ctrl+i is free now";
    pressKey(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(test::blocksOf(*state),
              test::paragraphBlockJson(test::insertJson("slant", R"({"italic":true})") + "," + test::insertJson(" me")));

    // Only the standard commands: no find panel.
    for (const CommandShortcut& command : editor()->keyboard().commandShortcuts())
        EXPECT_NE(command.key(), "show the find dialog");
}

TEST_F(VideoDescriptionEditorTest, TheTapAreaBelowAddsAScrollBarOnlyWhenTheTextOverflows)
{
    struct Case {
        const char* what;
        int paragraphs;
        bool scrolls;
    };
    // The frame is 220 high. Four lines must not scroll although the tap area lies below them, so
    // that area alone may not cause a scroll bar; twenty lines are more than the height holds.
    for (const Case& c : {Case{"one line", 1, false}, Case{"a few lines", 4, false}, Case{"more than fit", 20, true}}) {
        SCOPED_TRACE(c.what);
        std::string blocks;
        for (int i = 0; i < c.paragraphs; ++i)
            blocks += (i ? "," : "") + paragraphJson("第" + std::to_string(i + 1) + "行");
        openDescription(blocks);
        // Lets pending layout work finish before the scroll bar is read.
        test::processPendingEvents();
        QScrollBar* bar = editor()->verticalScrollBar();
        EXPECT_EQ(bar->isVisible(), c.scrolls);
        if (c.scrolls) {
            // Scrolled to the end, the tap area still lies below the last line.
            bar->setValue(bar->maximum());
            // Reads the maximum again, in case scrolling to the first one has changed it.
            bar->setValue(bar->maximum());
            // With this maximum the end of the content meets the lower edge of the viewport, so
            // all of the content height can be reached and there is no empty stretch beyond it.
            EXPECT_EQ(bar->maximum(), editor()->contentHeight() - editor()->viewport()->height());
        } else {
            EXPECT_EQ(bar->maximum(), 0);
        }
    }
}

} // namespace
} // namespace mofan
