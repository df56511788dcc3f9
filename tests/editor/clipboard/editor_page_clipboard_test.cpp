// Copy, cut and paste with formatting through the article editor's keys.
#include "editor/editor_page_fixture.h"

#include "platform/clipboard/editor_clipboard.h"
#include "platform/editor/commands/editor_keyboard.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace mofan;
using namespace mofan::test;

namespace {

// Drives copy, cut and paste through the editor's keys and compares what ends up in the document,
// on the system clipboard and in the selection. Key presses take the whole route, while run()
// calls one command directly so that its ShortcutResult can be checked. The clipboard is shared by
// the whole process, so a test that needs known content on it puts it there first.
class EditorPageClipboardTest : public EditorPageTest {
protected:
    ShortcutResult run(const char* command)
    {
        for (const CommandShortcut& shortcut : editor()->keyboard().commandShortcuts()) {
            if (shortcut.key() == QLatin1String(command))
                return shortcut.handle(*state);
        }
        // Without this failure an unknown command name would return ignored, the very value
        // expected of copy at a caret.
        ADD_FAILURE() << "no command " << command;
        return ShortcutResult::ignored;
    }
    void offerText(const QString& text)
    {
        EditorClipboardData data;
        data.plainText = text;
        writeEditorClipboard(data);
    }
};

} // namespace

TEST_F(EditorPageClipboardTest, CopiedCodeBlockPastesBackWithItsLanguage)
{
    const std::string code = blockJson("code", insertJson("x := 1"), R"(,"language":"go")");
    // The empty paragraph at path 1 is where the paste goes. The block pasted there takes its
    // place, so two code blocks are expected and no paragraph.
    openPage(code + "," + paragraphJson(""), {}, {640, 420}, Selection::single({0}, 0, 6));
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "x := 1");

    state->updateSelectionWithReason(caretAt({1}, 0));
    press(Qt::Key_V, Qt::ControlModifier);
    processPendingEvents();
    EXPECT_EQ(blocks(), code + "," + code);
}

TEST_F(EditorPageClipboardTest, AtACaretCopyLetsTheKeyGoOnAndCutChangesNothing)
{
    openPage(paragraphJson("abc"), {}, {640, 420}, caretAt({0}, 1));
    offerText("kept");
    // Ignored leaves the key to other handlers; cut reports handled although it has nothing to
    // remove.
    EXPECT_EQ(run("copy the selected content"), ShortcutResult::ignored);
    EXPECT_EQ(run("cut the selected content"), ShortcutResult::handled);
    EXPECT_EQ(blocks(), paragraphJson("abc"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

TEST_F(EditorPageClipboardTest, CutPutsTheRangeOnTheClipboardAndDeletesIt)
{
    // Offsets 1 to 3 hold "bc". Pasting it back at offset 1 puts the caret at 1 + 2 = 3.
    openPage(paragraphJson("abcd"), {}, {640, 420}, Selection::single({0}, 1, 3));
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(blocks(), paragraphJson("ad"));
    const EditorClipboardData cut = readEditorClipboard();
    EXPECT_EQ(cut.plainText, "bc");
    EXPECT_EQ(cut.inAppJson, QString::fromStdString(R"({"document":{"type":"page","children":[)" + paragraphJson("bc") + "]}}"));

    press(Qt::Key_V, Qt::ControlModifier);
    processPendingEvents();
    EXPECT_EQ(blocks(), paragraphJson("abcd"));
    EXPECT_EQ(selection(), caretAt({0}, 3));
}
