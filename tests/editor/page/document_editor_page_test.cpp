// The article editor page as a person meets it: where the caret is when a
// document opens, the hints of empty blocks, the tap area below the last
// block, the text style, the right-to-left layout, its keys, menus and find
// panel, and what the AI features add through their entries.
#include "editor/editor_page_fixture.h"

#include "core/storage/preferences_key_value_store.h"
#include "editor/ai/document_editor_ai_entries.h"
#include "editor/commands/editor_command_shortcuts.h"
#include "editor/find/find_replace_panel.h"
#include "platform/editor/view/component_builder.h"
#include "platform/editor/view/divider_block_component.h"
#include "platform/editor/view/overlays/context_menu.h"
#include "platform/editor/view/overlays/floating_toolbar.h"
#include "platform/editor/view/overlays/selection_menu.h"
#include "platform/editor/view/placeholder_block_component.h"
#include "platform/editor/view/text_block_component.h"
#include "shell/appearance/document_appearance_cubit.h"
#include "support/async.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>

namespace mofan {
namespace {

using test::paragraphJson;

// The tests here build a document from JSON block strings joined with commas, open it through the
// fixture's openPage, and then look either at the state (blocks and selection) or at the widgets
// (components and overlays). Several tests call openPage more than once, so anything taken from
// the page, such as a component or a menu, is fetched again after each opening. Selections that
// should bring up the floating toolbar go through updateSelectionWithReason, and the other
// selection changes through setSelection. The tests of keys, menus and taps act on the editor
// widget and then compare the document's JSON with the expected blocks.
const std::string kPageEmptyParagraph = paragraphJson("");
const std::string kPageImage = R"({"type":"image","data":{"url":"https://example.com/a.png"}})";

// The raw string is cut around the number, so level 2 gives "level":2 followed by an empty delta.
// The two closing braces end the data and then the block.
std::string pageEmptyHeading(int level)
{
    return R"({"type":"heading","data":{"level":)" + std::to_string(level) + R"(,"delta":[]}})";
}

// A null component or one of another type gives a marker that equals no expected hint. A failed
// cast so appears as a readable mismatch, not as a null dereference, and cannot pass for an empty
// placeholder.
QString pagePlaceholderOf(BlockComponent* component)
{
    auto* text = qobject_cast<TextBlockComponent*>(component);
    return text ? text->placeholder() : QStringLiteral("<not a text block>");
}

class DocumentEditorPageTest : public test::EditorPageTest {};

TEST_F(DocumentEditorPageTest, OpensWithTheCaretWhereNothingIsWrittenYet)
{
    // An unset caret means that the page must open without any selection and must not ask for the
    // focus.
    struct Case {
        const char* what;
        std::string blocks;
        std::optional<Selection> caret;
    };
    // Without written text the caret belongs in the first empty paragraph: {0} for two empty ones,
    // {1} when an image comes first. One block with text is enough to leave the selection unset,
    // even with an empty paragraph after it.
    const std::vector<Case> cases = {
        {"a new document", kPageEmptyParagraph, Selection::collapsed({{0}, 0})},
        {"two empty paragraphs", kPageEmptyParagraph + "," + kPageEmptyParagraph, Selection::collapsed({{0}, 0})},
        {"an empty block beside an image", kPageImage + "," + kPageEmptyParagraph, Selection::collapsed({{1}, 0})},
        {"a document with text", paragraphJson("written") + "," + kPageEmptyParagraph, std::nullopt},
        {"text after an image", kPageImage + "," + paragraphJson("caption"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openPage(c.blocks);
        EXPECT_EQ(selection(), c.caret);
        // The one optional decides both checks, so a page that places a caret without asking for
        // the focus, or the reverse, fails.
        EXPECT_EQ(page->autoFocus(), c.caret.has_value());
        if (c.caret) {
            EXPECT_TRUE(editor()->hasFocus());
        }
    }

    // The screen may ask for the focus on a document with text; the caret
    // it placed stays.
    DocumentEditorPageOptions asked;
    asked.autoFocus = true;
    // The size is spelled out only to reach the fourth argument, the selection. Offset 3 lies
    // inside "written", away from its start 0 and its end 7, so a caret moved to either end by
    // taking the focus would be noticed.
    openPage(paragraphJson("written"), asked, {640, 420}, Selection::collapsed({{0}, 3}));
    EXPECT_TRUE(editor()->hasFocus());
    EXPECT_EQ(selection(), Selection::collapsed({{0}, 3}));
}

TEST_F(DocumentEditorPageTest, OnlyALoneEmptyParagraphShowsTheSlashHint)
{
    const QString hint = i18n("editor.slashPlaceHolder");
    // Guards the cases below: a lookup that hands back its own key would otherwise be accepted as
    // the hint.
    ASSERT_NE(hint, QStringLiteral("editor.slashPlaceHolder")) << "the translation is there";
    // The paragraph sits at {0, 0, 0}: table, cell, paragraph. It is the only child of its cell,
    // so this case shows that having no siblings is not enough for the hint.
    const std::string cell =
        R"({"type":"table","data":{"colsLen":1,"rowsLen":1},"children":[)"
        R"({"type":"table/cell","data":{"colPosition":0,"rowPosition":0},"children":[)" + kPageEmptyParagraph + "]}]}";
    struct Case {
        const char* what;
        std::string blocks;
        Path path;
        QString placeholder;
    };
    const std::vector<Case> cases = {
        {"a new document", kPageEmptyParagraph, {0}, hint},
        {"the first of two", kPageEmptyParagraph + "," + kPageEmptyParagraph, {0}, ""},
        {"the second of two", kPageEmptyParagraph + "," + kPageEmptyParagraph, {1}, ""},
        {"after an image", kPageImage + "," + kPageEmptyParagraph, {1}, ""},
        {"in a table cell", cell, {0, 0, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openPage(c.blocks);
        EXPECT_EQ(pagePlaceholderOf(component(c.path)), c.placeholder);
    }

    // The hint follows the neighbours: a second paragraph takes it away.
    openPage(kPageEmptyParagraph);
    // The page stays open here, unlike in the cases above, so the change has to come from the
    // edit. The count is asserted first because component({1}) needs a second block.
    press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    ASSERT_EQ(state->document().root().childCount(), 2);
    EXPECT_EQ(pagePlaceholderOf(component({0})), "");
    EXPECT_EQ(pagePlaceholderOf(component({1})), "");
}

TEST_F(DocumentEditorPageTest, EachTextBlockHintsWhatItIs)
{
    // The heading hints carry the level, so 2 and 5 must give different texts. They are written
    // out in full to check the filled-in number and not just the lookup of a pattern.
    const std::vector<std::pair<std::string, QString>> cases = {
        {R"({"type":"todo_list","data":{"checked":false,"delta":[]}})", i18n("blockPlaceholders.todoList")},
        {R"({"type":"bulleted_list","data":{"delta":[]}})", i18n("blockPlaceholders.bulletList")},
        {R"({"type":"numbered_list","data":{"delta":[]}})", i18n("blockPlaceholders.numberList")},
        {R"({"type":"quote","data":{"delta":[]}})", i18n("blockPlaceholders.quote")},
        {pageEmptyHeading(2), QStringLiteral("标题 2")},
        {pageEmptyHeading(5), QStringLiteral("标题 5")},
    };
    for (const auto& [block, hint] : cases) {
        SCOPED_TRACE(block);
        // The written paragraph in front puts the tested block at path 1 and shows that these
        // hints, unlike the slash hint, do not depend on the block being alone.
        openPage(paragraphJson("before") + "," + block);
        EXPECT_EQ(pagePlaceholderOf(component({1})), hint);
    }
}

TEST_F(DocumentEditorPageTest, TappingBelowTheDocumentLeavesTheCaretInAnEmptyParagraphAtTheEnd)
{
    // The last block is an image, not an empty paragraph, so the tap has to add one: two blocks
    // become three and the caret lands at {2}.
    openPage(paragraphJson("text") + "," + kPageImage);
    tapBelowTheDocument();
    EXPECT_EQ(blocks(), paragraphJson("text") + "," + kPageImage + "," + kPageEmptyParagraph);
    EXPECT_EQ(selection(), Selection::collapsed({{2}, 0}));
    EXPECT_TRUE(editor()->hasFocus());

    // A second tap reuses that paragraph.
    state->setSelection(Selection::collapsed({{0}, 1}));
    // The caret was moved to block 0 just before, so its return to {2} is the work of this tap and
    // no leftover of the first. The count staying at 3 shows that nothing was added.
    tapBelowTheDocument();
    EXPECT_EQ(state->document().root().childCount(), 3);
    EXPECT_EQ(selection(), Selection::collapsed({{2}, 0}));

    // Only an empty paragraph is reused: an empty heading gets one after it.
    openPage(paragraphJson("text") + "," + pageEmptyHeading(1));
    tapBelowTheDocument();
    EXPECT_EQ(blocks(), paragraphJson("text") + "," + pageEmptyHeading(1) + "," + kPageEmptyParagraph);
    EXPECT_EQ(selection(), Selection::collapsed({{2}, 0}));
}

TEST_F(DocumentEditorPageTest, TextAndHeadingsFollowTheDocumentFontSize)
{
    // A null stored value means that nothing is written to the store, and the expected text size
    // is then the default of 16.
    struct Case {
        const char* what;
        const char* stored;
        qreal text;
    };
    for (const Case& c : {Case{"nothing stored", nullptr, 16}, Case{"20 stored", "20", 20}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        // Each round has a folder of its own, so the stored 20 cannot reach another case. The
        // value has to be written before the cubit is created from the store.
        auto store = std::make_shared<PreferencesKeyValueStore>(folder.filePath("prefs.json"));
        if (c.stored)
            test::runTask(store->write(QString::fromLatin1(DocumentAppearanceCubit::fontSizeKey), QString::fromLatin1(c.stored)));
        auto appearance = DocumentAppearanceCubit::create(store);
        // Waits until the cubit's state holds the wanted size, so that the page opened next takes
        // its fonts from that size and not from a value still being loaded.
        ASSERT_TRUE(test::pumpUntil([&] { return appearance->state().fontSize == c.text; }));
        DocumentEditorPageOptions options;
        options.documentAppearance = appearance;
        openPage(paragraphJson("body") + ","
                     + R"({"type":"heading","data":{"level":1,"delta":[{"insert":"One"}]}},)"
                     + R"({"type":"heading","data":{"level":6,"delta":[{"insert":"Six"}]}},)"
                     + R"({"type":"heading","data":{"level":7,"delta":[{"insert":"Seven"}]}})",
                 options);
        EXPECT_EQ(editor()->style().lineHeight, 1.5);
        // Level 1 adds 16 to the text size, so 16 gives 32 and 20 gives 36. Levels 6 and 7 keep
        // the text size and differ from the body only in their weight of 600.
        const struct {
            Path path;
            qreal size;
            int weight;
        } expected[] = {{{0}, c.text, QFont::Normal}, {{1}, c.text + 16, 600}, {{2}, c.text, 600}, {{3}, c.text, 600}};
        for (const auto& e : expected) {
            auto* text = qobject_cast<TextBlockComponent*>(component(e.path));
            ASSERT_TRUE(text);
            EXPECT_EQ(text->richText().baseFont().pixelSize(), e.size) << pathToString(e.path).toStdString();
            EXPECT_EQ(text->richText().baseFont().weight(), e.weight) << pathToString(e.path).toStdString();
        }
        // One line of body text is one and a half times its size high.
        auto* body = qobject_cast<TextBlockComponent*>(component({0}));
        // A text size of 16 gives a line of 24 and a size of 20 one of 30. The tolerance of 1
        // leaves room for rounding in the font's measures.
        EXPECT_NEAR(body->richText().lineRect(0).height(), c.text * 1.5, 1);
        // Closed while this round's store and its folder still exist.
        appearance->close();
    }
}

TEST_F(DocumentEditorPageTest, RightToLeftLayoutEndsTheFloatingToolbarWithTheTextDirections)
{
    const QStringList directions = {"editor.text_direction_auto", "editor.text_direction_ltr",
                                    "editor.text_direction_rtl"};
    openPage(paragraphJson("some text to select"));
    // Sets the selection again on each call before it reads the layout, since the direction
    // changes between the calls. A missing or hidden toolbar gives an empty list.
    const auto shown = [&] {
        state->updateSelectionWithReason(Selection::single({0}, 0, 4));
        FloatingToolbar* toolbar = page->overlays().floatingToolbar();
        return toolbar && toolbar->isVisible() ? toolbar->shownLayout() : QStringList();
    };
    // Asks for more than three entries, so a toolbar with nothing but the directions does not
    // pass, and compares the last three in order.
    const auto endsWithDirections = [&](const QStringList& layout) {
        return layout.size() > 3 && layout.mid(layout.size() - 3) == directions;
    };
    // Has to hold before the loop below: with no toolbar shown the list is empty, and the checks
    // that it lacks the directions would pass without testing anything.
    ASSERT_FALSE(shown().isEmpty());
    for (const QString& id : directions)
        EXPECT_FALSE(shown().contains(id)) << id.toStdString();

    // The direction is set on the window, not on the page. Qt hands it down to child widgets that
    // have set none of their own, and from there it must reach the editor and its text blocks.
    frame->setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(editor()->layoutDirection(), Qt::RightToLeft);
    auto* text = qobject_cast<TextBlockComponent*>(component({0}));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->textDirection(), Qt::RightToLeft);
    EXPECT_TRUE(endsWithDirections(shown())) << shown().join(' ').toStdString();

    frame->setLayoutDirection(Qt::LeftToRight);
    EXPECT_EQ(text->textDirection(), Qt::LeftToRight);
    for (const QString& id : directions)
        EXPECT_FALSE(shown().contains(id)) << id.toStdString();

    // A page made inside a right-to-left window starts with them.
    frame->setLayoutDirection(Qt::RightToLeft);
    // The old page is deleted first, so that two pages do not work on one state. The frame owns
    // the new one as its Qt parent, and a child added to a window that is already visible stays
    // hidden until show() is called. The shown lambda reads the page member anew, so it sees the
    // new page.
    delete page;
    page = new DocumentEditorPage(*state, {}, frame.get());
    page->setGeometry(frame->rect());
    page->show();
    EXPECT_TRUE(endsWithDirections(shown())) << shown().join(' ').toStdString();
}

TEST_F(DocumentEditorPageTest, SlashOpensTheMenuAndTheFindKeysOpenThePanelWithoutTheReplaceRow)
{
    openPage(kPageEmptyParagraph);
    type("/");
    SelectionMenu* menu = page->overlays().selectionMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->shownNames().first(), i18n("editor.text"));
    EXPECT_TRUE(menu->shownNames().contains(i18n("editor.table")));
    menu->close();
    // Lets whatever the closing has queued run before openPage replaces the page that the menu
    // belongs to.
    test::processPendingEvents();

    // Both keys must open the same kind of panel in the same state. A new page for each keeps the
    // panel opened by the first key from satisfying the checks of the second.
    for (const Qt::Key key : {Qt::Key_F, Qt::Key_H}) {
        SCOPED_TRACE(key == Qt::Key_F ? "ctrl+f" : "ctrl+h");
        openPage(paragraphJson("find me"));
        editor()->setFocus();
        press(key, Qt::ControlModifier);
        auto* panel = qobject_cast<FindReplacePanel*>(page->overlays().findPanel().panel());
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_FALSE(panel->replaceRow()->isVisible());
        EXPECT_TRUE(panel->findField()->hasFocus());
    }
}

TEST_F(DocumentEditorPageTest, TheContextMenuCopiesPastesAndCuts)
{
    // Offsets 5 to 9 of "copy this text" are the word "this".
    openPage(paragraphJson("copy this text"), {}, {640, 420}, Selection::single({0}, 5, 9));
    editor()->setFocus();
    // Emptied first, so that the text found later can only come from the menu's copy.
    QGuiApplication::clipboard()->clear();
    // The event goes to the viewport, the widget of a scroll area that receives the mouse events
    // over its contents. The same point is given in viewport and in global coordinates.
    const auto openMenu = [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(40, 20), editor()->viewport()->mapToGlobal(QPoint(40, 20)));
        QApplication::sendEvent(editor()->viewport(), &event);
        return page->overlays().contextMenu();
    };
    ContextMenu* menu = openMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->shownLabels(), (QStringList{"复制", "粘贴", "剪切"}));
    ASSERT_TRUE(menu->choose(QStringLiteral("复制")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "this");

    // Copying leaves the selection alone, so the cut takes the same 5 to 9. The spaces on both
    // sides of the word stay, hence the two in "copy  text".
    ASSERT_TRUE(openMenu()->choose(QStringLiteral("剪切")));
    EXPECT_EQ(blocks(), paragraphJson("copy  text"));
    state->setSelection(Selection::collapsed({{0}, 0}));
    ASSERT_TRUE(openMenu()->choose(QStringLiteral("粘贴")));
    EXPECT_EQ(blocks(), paragraphJson("thiscopy  text"));
}

// What the AI features would register: one block type and one floating
// toolbar button, recorded so the test sees what the page asks.
class RecordingAiEntries : public DocumentEditorAiEntries {
public:
    BlockComponentBuilders blockBuilders(EditorState& state) const override
    {
        askedState = &state;
        BlockComponentBuilders builders;
        // A divider component is easy to tell from the placeholder box by its type, so the cast in
        // the test shows whether this builder was used.
        builders[QStringLiteral("ai_assistant")] = std::make_shared<ComponentBuilder<DividerBlockComponent>>();
        return builders;
    }
    std::vector<FloatingToolbarItem> floatingToolbarItems() const override
    {
        return {{QStringLiteral("ai_assistant"), 1, {}, [](EditorWidget&, QWidget* parent) { return new QWidget(parent); }}};
    }
    std::unique_ptr<Node> createAiImageBlock(const QString&, const Json*) const override { return nullptr; }
    // Mutable because blockBuilders is const. The pointer owns nothing and is only compared with
    // the fixture's state.
    mutable EditorState* askedState = nullptr;
};

TEST_F(DocumentEditorPageTest, TheAiEntriesComeFirstAndDrawTheirBlocks)
{
    auto ai = std::make_shared<RecordingAiEntries>();
    DocumentEditorPageOptions options;
    options.aiEntries = ai;
    const std::string aiBlock = R"({"type":"ai_assistant","data":{}})";
    openPage(paragraphJson("text to select") + "," + aiBlock, options);
    EXPECT_EQ(ai->askedState, state.get());
    EXPECT_TRUE(qobject_cast<DividerBlockComponent*>(component({1}))) << "drawn by the entries' builder";

    state->updateSelectionWithReason(Selection::single({0}, 0, 4));
    EXPECT_EQ(page->overlays().floatingToolbar()->shownLayout().first(), "ai_assistant");

    // Offset 14 is the end of "text to select", so the slash is typed right after written text and
    // not in an empty paragraph.
    state->setSelection(Selection::collapsed({{0}, 14}));
    type("/");
    ASSERT_TRUE(page->overlays().selectionMenu());
    EXPECT_EQ(page->overlays().selectionMenu()->shownNames().first(), "AI改文");

    // Without the entries the block is a placeholder box.
    openPage(aiBlock);
    EXPECT_TRUE(qobject_cast<PlaceholderBlockComponent*>(component({0})));
}

TEST_F(DocumentEditorPageTest, ARebindingReachesTheOpenPage)
{
    auto shared = std::make_shared<EditorCommandShortcuts>();
    DocumentEditorPageOptions options;
    options.shortcuts = shared;
    openPage(paragraphJson("bold me"), options, {640, 420}, Selection::single({0}, 0, 4));
    const auto& commands = shared->commands();
    // Looked up by key, so the test does not depend on the order of the commands.
    const auto bold = std::find_if(commands.begin(), commands.end(),
                                   [](const CommandShortcut& c) { return c.key() == u"toggle bold"; });
    ASSERT_NE(bold, commands.end());
    // rebind takes the command's place in the list, so the iterator is turned into an index; the
    // assertion above rules out end(). The open page got this same shared object in its options.
    shared->rebind(static_cast<std::size_t>(bold - commands.begin()), QStringLiteral("ctrl+shift+l"));

    editor()->setFocus();
    press(Qt::Key_B, Qt::ControlModifier);
    // The old keys are tried first, while the text is still plain: had they stayed bound next to
    // the new ones, the text would be bold here.
    EXPECT_EQ(blocks(), paragraphJson("bold me")) << "ctrl+b is free now";
    press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(blocks(), test::paragraphBlockJson(test::insertJson("bold", R"({"bold":true})") + ","
                                                 + test::insertJson(" me")));
}

} // namespace
} // namespace mofan
