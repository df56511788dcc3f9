/*
 * Checks the commands that need the surrounding view: opening links, link menus, scrolling, the
 * clipboard and the context menu. ViewRecord fills the hooks with lambdas that write down each
 * request, and the tests press keys on an editor holding those hooks and compare the records. The
 * clipboard hooks read and write the same two fields, so a copy or cut can be pasted back, and a
 * test can also plant its own content. A key result of "ignored" means the command passed the key
 * on.
 */
#include "platform/editor/commands/clipboard_commands.h"
#include "platform/editor/commands/context_menu_item.h"
#include "platform/editor/commands/editor_command_hooks.h"
#include "platform/editor/state/editor_scroll_service.h"
#include "support/editor_fixtures.h"

#include <gtest/gtest.h>

using namespace mofan;
using namespace mofan::test;

namespace {

// Hooks as the view fills them, recording what the commands ask of it.
struct ViewRecord {
    // Shared between this record and the editors made from it, so a hook can still be set or
    // replaced through the record by a test.
    std::shared_ptr<EditorCommandHooks> hooks = std::make_shared<EditorCommandHooks>();
    std::vector<QString> opened;
    std::vector<int> pages;
    std::vector<std::pair<Selection, bool>> linkMenus;
    QString clipboardText;
    QString clipboardHtml;
    // One JSON dump for each document handed to the HTML encoder.
    std::vector<std::string> encoded;

    ViewRecord()
    {
        // This lambda and the ones below capture the record's address. The record must therefore
        // stay where it was built and outlive the use of its hooks; a copied or moved record would
        // share lambdas that still write to the first one.
        hooks->openUrl = [this](const QUrl& url) { opened.push_back(url.toString()); };
        hooks->scrollByPage = [this](int direction) { pages.push_back(direction); };
        hooks->showLinkMenu = [this](EditorState&, const Selection& selection, bool isLink) {
            linkMenus.emplace_back(selection, isLink);
        };
        hooks->writeClipboard = [this](const QString& text, const QString& html) {
            clipboardText = text;
            clipboardHtml = html;
        };
        hooks->readClipboardText = [this] { return clipboardText; };
        hooks->readClipboardHtml = [this] { return clipboardHtml; };
        // Keeps the document as JSON before returning a fixed text, so a test can check what was
        // to be encoded apart from the encoding. The decodeHtml hook is not filled here; the paste
        // test sets its own.
        hooks->encodeHtml = [this](const Document& document) {
            encoded.push_back(writeEditorDocument(document).dump());
            return QStringLiteral("<p>html</p>");
        };
    }

    TypingEditor editor(const std::string& blocks, std::optional<Selection> selection) const
    {
        return standardEditor(blocks, std::move(selection), hooks);
    }
};

// The text is "go here now" with the link on offsets 3 to 7. The address is inserted unescaped, so
// it must be free of quotes.
std::string linkParagraph(const char* href)
{
    return std::string(R"({"type":"paragraph","data":{"delta":[{"insert":"go "},{"insert":"here","attributes":{"href":")") + href
        + R"("}},{"insert":" now"}]}})";
}

// Records the block indexes asked for and ignores scrolling by offset.
class JumpRecorder : public EditorScrollService {
public:
    void jumpTo(int index) override { jumps.push_back(index); }
    void scrollTo(double) override {}
    std::vector<int> jumps;
};

} // namespace

TEST(ViewHooks, LinksOpenOnlyForWebAndMailAddresses)
{
    struct Case {
        const char* href;
        std::vector<QString> opened;
    };
    const std::vector<Case> cases = {
        {"https://a.org/x?y=1", {QStringLiteral("https://a.org/x?y=1")}},
        {"www.a.org", {QStringLiteral("https://www.a.org")}},
        {"mailto:me@a.org", {QStringLiteral("mailto:me@a.org")}},
        {"javascript:alert(1)", {}},
        {"file:///etc/passwd", {}},
        {"ms-msdt:/id PCWDiagnostic", {}},
    };
    for (const auto& c : cases) {
        ViewRecord view;
        auto editor = view.editor(linkParagraph(c.href), caretAt({0}, 5));
        EXPECT_EQ(editor.press("alt+enter"), ShortcutResult::handled) << c.href;
        EXPECT_EQ(view.opened, c.opened) << c.href;
    }

    ViewRecord view;
    // Three links are selected but the first address comes twice. It is opened once, and the order
    // is that of first appearance.
    auto editor = view.editor(linkParagraph("https://a.org") + "," + linkParagraph("https://b.org") + "," + linkParagraph("https://a.org"),
                              Selection{{{0}, 0}, {{2}, 10}});
    EXPECT_EQ(editor.press("alt+shift+enter"), ShortcutResult::handled);
    EXPECT_EQ(view.opened, (std::vector<QString>{QStringLiteral("https://a.org"), QStringLiteral("https://b.org")}));
    // A caret outside any link opens nothing and passes the key on.
    auto plain = view.editor(paragraphJson("abc"), caretAt({0}, 1));
    EXPECT_EQ(plain.press("alt+enter"), ShortcutResult::ignored);
}

TEST(ViewHooks, MenusAndScrolling)
{
    ViewRecord view;
    auto editor = view.editor(linkParagraph("https://a.org") + "," + paragraphJson("x"), caretAt({0}, 1));
    // A caret selects no text to link, so the key is passed on and no menu is recorded.
    EXPECT_EQ(editor.press("ctrl+k"), ShortcutResult::ignored);
    editor.state->setSelection(Selection::single({0}, 3, 7));
    EXPECT_EQ(editor.press("ctrl+k"), ShortcutResult::handled);
    // Selected backwards from 7 to 1, but the menu receives 1 to 7. The range also takes in plain
    // text before the link, so the flag is false, unlike for 3 to 7, which is exactly the link.
    editor.state->setSelection(Selection::single({0}, 7, 1));
    editor.press("ctrl+k");
    const std::vector<std::pair<Selection, bool>> menus = {{Selection::single({0}, 3, 7), true}, {Selection::single({0}, 1, 7), false}};
    EXPECT_EQ(view.linkMenus, menus);

    editor.press("page down");
    editor.press("page up");
    EXPECT_EQ(view.pages, (std::vector<int>{1, -1}));

    // Without a scroll service there is nothing to jump with, so the key is passed on.
    EXPECT_EQ(editor.press("ctrl+end"), ShortcutResult::ignored);
    JumpRecorder scroll;
    editor.state->setScrollService(&scroll);
    editor.press("ctrl+end");
    editor.press("ctrl+home");
    // The document has two top-level blocks, so its end is index 1 and its start index 0.
    EXPECT_EQ(scroll.jumps, (std::vector<int>{1, 0}));
    // The recorder was declared after the editor and is destroyed first. Clearing the pointer
    // keeps the state from holding one to a dead object.
    editor.state->setScrollService(nullptr);
}

TEST(ViewHooks, CopyCutAndPaste)
{
    ViewRecord view;
    const std::string blocks = paragraphJson("Hello") + R"(,{"type":"bulleted_list","children":[)" + paragraphJson("sub")
        + R"(],"data":{"delta":[{"insert":"item"}]}},)" + paragraphJson("tail");
    auto editor = view.editor(blocks, caretAt({0}, 2));
    EXPECT_EQ(editor.press("ctrl+c"), ShortcutResult::ignored);

    // The selection runs backwards, from offset 2 of the nested "sub" up to offset 3 of "Hello".
    // Copying still yields document order: "lo", the whole "item", then "su".
    editor.state->setSelection(Selection{{{1, 0}, 2}, {{0}, 3}});
    EXPECT_EQ(editor.press("ctrl+c"), ShortcutResult::handled);
    EXPECT_EQ(view.clipboardText, QStringLiteral("lo\nitem\nsu"));
    EXPECT_EQ(view.clipboardHtml, QStringLiteral("<p>html</p>"));
    // The selected blocks, cut to the selection, as their own document.
    ASSERT_EQ(view.encoded.size(), 1u);
    EXPECT_EQ(view.encoded[0], R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"lo"}]}},)"
                               R"({"type":"bulleted_list","children":[{"type":"paragraph","data":{"delta":[{"insert":"su"}]}}],)"
                               R"("data":{"delta":[{"insert":"item"}]}}]}})");

    // The list item that held the end keeps its place, without its text.
    const std::string emptyItem = R"({"type":"bulleted_list","data":{"delta":[]}})";
    // The copy left the selection in place, so the cut takes the same range. What remains of the
    // first and last block, "Hel" and "b", joins into "Helb" with the caret at the seam, offset 3.
    EXPECT_EQ(editor.press("ctrl+x"), ShortcutResult::handled);
    EXPECT_EQ(editor.blocks(), paragraphJson("Helb") + "," + emptyItem + "," + paragraphJson("tail"));
    EXPECT_EQ(editor.selection(), caretAt({0}, 3));

    // Without HTML the plain text is pasted line by line.
    view.clipboardHtml.clear();
    // Mixes both line endings; "\r\n" must count as one break and leave no "\r" in the text.
    view.clipboardText = QStringLiteral("one\r\ntwo\nthree");
    EXPECT_EQ(editor.press("ctrl+v"), ShortcutResult::handled);
    // The first line joins the text before the caret and the last line the text after it, giving
    // "Helone", "two" and "threeb". The caret ends behind "three", at offset 5.
    EXPECT_EQ(editor.blocks(), paragraphJson("Helone") + "," + paragraphJson("two") + "," + paragraphJson("threeb") + ","
                                   + emptyItem + "," + paragraphJson("tail"));
    EXPECT_EQ(editor.selection(), caretAt({2}, 5));
    // The whole paste, with its two added blocks, is one undo step.
    editor.press("ctrl+z");
    EXPECT_EQ(editor.blocks(), paragraphJson("Helb") + "," + emptyItem + "," + paragraphJson("tail"));

    // HTML goes through the converter; an empty paragraph is replaced.
    view.clipboardHtml = QStringLiteral("<h1>T</h1><p>x</p>");
    // The result does not depend on the HTML passed in, so the test covers the pasting and not the
    // parsing.
    view.hooks->decodeHtml = [](const QString&) {
        return std::optional<Document>(readEditorDocumentText(
            R"({"document":{"type":"page","children":[{"type":"heading","data":{"delta":[{"insert":"T"}],"level":1}},)"
            R"({"type":"paragraph","data":{"delta":[{"insert":"x"}]}}]}})"));
    };
    auto empty = view.editor(paragraphJson("a") + "," + paragraphJson(""), caretAt({1}, 0));
    empty.press("ctrl+v");
    EXPECT_EQ(empty.blocks(), paragraphJson("a") + R"(,{"type":"heading","data":{"delta":[{"insert":"T"}],"level":1}},)" + paragraphJson("x"));
    EXPECT_EQ(empty.selection(), caretAt({2}, 1));
    // Paste as plain text ignores the HTML; with no selection paste passes the key on.
    empty.press("ctrl+shift+v");
    // The plain text is still the three lines set earlier. The caret stood behind "x", so the
    // first line continues it as "xone".
    EXPECT_EQ(empty.blocks(), paragraphJson("a") + R"(,{"type":"heading","data":{"delta":[{"insert":"T"}],"level":1}},)"
                                  + paragraphJson("xone") + "," + paragraphJson("two") + "," + paragraphJson("three"));
    empty.state->setSelection(std::nullopt);
    EXPECT_EQ(empty.press("ctrl+v"), ShortcutResult::ignored);
}

TEST(ViewHooks, ContextMenuRunsTheStandardCopyPasteAndCut)
{
    ViewRecord view;
    auto editor = view.editor(paragraphJson("abc"), Selection::single({0}, 0, 2));
    const ContextMenuGroups groups = standardContextMenuGroups(view.hooks);
    ASSERT_EQ(groups.size(), 1u);
    QStringList names;
    for (const auto& item : groups[0])
        names << item.name();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Copy"), QStringLiteral("Paste"), QStringLiteral("Cut")}));
    // The indexes rely on the order of names checked above: 2 is Cut and 1 is Paste.
    groups[0][2].onPressed(*editor.state);
    EXPECT_EQ(view.clipboardText, QStringLiteral("ab"));
    EXPECT_EQ(editor.blocks(), paragraphJson("c"));
    // No decodeHtml hook is set in this record, so the paste uses the plain "ab", which lands
    // before "c" and restores the paragraph.
    groups[0][1].onPressed(*editor.state);
    EXPECT_EQ(editor.blocks(), paragraphJson("abc"));
}
