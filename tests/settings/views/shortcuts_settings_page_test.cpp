/*
 * Drives the shortcuts settings page inside the test frame and compares three views of a binding:
 * the text on the page, the JSON file on disk and the in-memory command list that editors take
 * their shortcuts from. A test may first write the file, then opens the page, which loads it
 * through a store and a cubit; clicking a binding opens a dialog that records keys and submits on
 * Enter. Loading and saving finish asynchronously, so the tests wait for a condition or settle
 * before they look at results. A restart is imitated by loading the same file into a fresh command
 * list.
 */
#include "settings/views/shortcuts_settings_page.h"

#include "editor/commands/editor_command_shortcuts.h"
#include "kit/menu/text_action_button.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/text/general_text.h"
#include "platform/editor/commands/editor_keyboard.h"
#include "records/json_read.h"
#include "settings/services/editor_shortcuts_loader.h"
#include "settings/models/shortcuts_file.h"
#include "settings/services/shortcuts_store.h"
#include "settings/state/shortcuts_cubit.h"
#include "settings/views/shortcut_edit_dialog.h"
#include "settings_view_env.h"
#include "support/editor_fixtures.h"

#include <QFile>
#include <QRegularExpression>
#include <QLineEdit>
#include <QTest>

using namespace mofan;

namespace {

// The page is given the same commands_ object the tests read, so a saved change shows up through
// bindingOf without a reload. page_ stays null until openPage runs, so that call has to come
// before editBindingOf and waitForSaved.
class ShortcutsPageTest : public test::SettingsViewEnv {
protected:
    QString file() const { return QDir(data_.path()).filePath("shortcuts/shortcuts.json"); }
    // Makes the parent directory as well, because a test calls this before any page has opened. A
    // failed ASSERT returns only from this helper, not from the test that called it.
    void writeFile(const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(file()).path());
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    // An absent file gives "<missing>" and an empty one gives "", so a test can tell "nothing was
    // created" from "created but never filled".
    QByteArray readFile() const
    {
        QFile in(file());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }
    // Every stored entry as "key=command".
    QStringList storedEntries() const
    {
        // Entries keep the order the parser returns and are not deduplicated; the reset test
        // compares that order, and the copy test counts the entries of one key.
        QStringList out;
        for (const ShortcutEntry& entry : parseShortcutsFile(readFile()))
            out << entry.key + "=" + entry.command;
        return out;
    }
    // Returns the first match only. Two commands can share a key, and then the later one is not
    // seen here.
    QString bindingOf(const EditorCommandShortcuts& commands, const QString& key) const
    {
        for (const CommandShortcut& command : commands.commands())
            if (command.key() == key)
                return command.currentCommand();
        return "<none>";
    }
    ShortcutsSettingsPage* openPage()
    {
        page_ = new ShortcutsSettingsPage(
            ShortcutsCubit::create(std::make_shared<ShortcutsStore>(std::make_shared<test::FixedDataPath>(data_.path())),
                                   commands_));
        frame_.layout()->addWidget(page_);
        test::showActive(&frame_);
        // EXPECT is used because the ASSERT macros need a function that returns void. Without the
        // wait the tests would read the page while it is still loading.
        EXPECT_TRUE(test::pumpUntil([this] { return !page_->isWaiting(); }));
        return page_;
    }
    ShortcutEditDialog* editBindingOf(const QString& key)
    {
        TextActionButton* button = page_->bindingButton(key);
        EXPECT_TRUE(button);
        if (!button)
            return nullptr;
        button->click();
        settle(400);
        // Searches by type among the frame's descendants, so a previous dialog has to be gone
        // before another is opened, or the old one could be returned.
        auto* dialog = frame_.findChild<ShortcutEditDialog*>();
        EXPECT_TRUE(dialog);
        return dialog;
    }
    void waitForSaved()
    {
        ASSERT_TRUE(test::pumpUntil([this] { return page_->cubit()->state().status == ShortcutsStatus::success; }));
    }

    // The platform is fixed so that expected texts such as "ctrl+b" do not depend on the machine
    // running the tests.
    std::shared_ptr<EditorCommandShortcuts> commands_ = std::make_shared<EditorCommandShortcuts>(KeyPlatform::windowsLinux);
    ShortcutsSettingsPage* page_ = nullptr;
};

} // namespace

TEST_F(ShortcutsPageTest, AFreshInstallListsEveryCommandOnceByKeyWithItsBuiltInBinding)
{
    openPage();
    EXPECT_EQ(readFile(), "") << "an empty file is made";
    QStringList rawKeys;
    // Raw keys come from the cubit because the page shows a different text: the key "toggle bold"
    // is listed as "Toggle bold".
    for (const CommandShortcutRow& row : page_->cubit()->state().commandShortcutEvents)
        rawKeys << row.key;
    // is_sorted accepts equal neighbours, so a repeated key would pass here; the count of the copy
    // command below covers that.
    EXPECT_TRUE(std::is_sorted(rawKeys.begin(), rawKeys.end())) << "by key, in plain text order";
    const QStringList keys = page_->shownKeys();
    EXPECT_EQ(keys.size(), rawKeys.size());
    EXPECT_EQ(keys.count("Copy the selected content"), 1);
    EXPECT_TRUE(keys.contains("Toggle bold"));
    EXPECT_EQ(page_->bindingButton("toggle bold")->label()->text(), "ctrl+b");
    EXPECT_EQ(page_->bindingButton("shift + tab to delete two spaces at the line start in code block")->label()->text(),
              "shift+tab");
}

TEST_F(ShortcutsPageTest, UnknownKeysAndUnchangedBindingsInTheFileChangeNothing)
{
    // One key no command has, one binding equal to the built-in one and one real change: only
    // "toggle code" may end up different.
    writeFile(R"({"commandShortcuts":[{"key":"fly to the moon","command":"ctrl+m"},{"key":"toggle italic","command":"ctrl+i"},{"key":"toggle code","command":"alt+c"}]})");
    openPage();
    EXPECT_EQ(bindingOf(*commands_, "toggle italic"), "ctrl+i");
    EXPECT_EQ(bindingOf(*commands_, "toggle code"), "alt+c");
    EXPECT_FALSE(page_->bindingButton("fly to the moon"));
    // Compares by index, which relies on commands() and defaults() having the same order. A lookup
    // by key could not tell apart two commands that share one.
    for (std::size_t i = 0; i < commands_->commands().size(); ++i) {
        if (commands_->commands()[i].key() != "toggle code") {
            EXPECT_EQ(commands_->commands()[i].currentCommand(), commands_->defaults()[i].command)
                << commands_->commands()[i].key().toStdString();
        }
    }
}

TEST_F(ShortcutsPageTest, RecordingCtrlShiftLStoresItAppliesItToEditorsAtOnceAndAfterARestart)
{
    openPage();
    ShortcutEditDialog* dialog = editBindingOf("toggle bold");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->field()->text(), "ctrl+b");
    QTest::keyClick(dialog, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialog->field()->text(), "ctrl+shift+l");
    // Enter without modifiers submits the recorded text instead of being recorded itself.
    QTest::keyClick(dialog, Qt::Key_Return);
    waitForSaved();
    settle(400);
    EXPECT_FALSE(frame_.findChild<ShortcutEditDialog*>());
    EXPECT_TRUE(storedEntries().contains("toggle bold=ctrl+shift+l"));
    EXPECT_EQ(page_->bindingButton("toggle bold")->label()->text(), "ctrl+shift+l");

    // An editor takes the shared binding at once.
    EXPECT_EQ(bindingOf(*commands_, "toggle bold"), "ctrl+shift+l");
    // Starts from the built-in bindings, so ctrl+shift+l can reach this list only through applyTo.
    std::vector<CommandShortcut> editorList = EditorCommandShortcuts(KeyPlatform::windowsLinux).commands();
    commands_->applyTo(editorList);
    test::TypingEditor editor(test::paragraphJson("bold me"), Selection::single({0}, 0, 4), {},
                              std::move(editorList));
    // The old keys must be ignored: a rebinding replaces the built-in binding rather than adding a
    // second one.
    EXPECT_EQ(editor.press("ctrl+b"), ShortcutResult::ignored);
    EXPECT_EQ(editor.press("ctrl+shift+l"), ShortcutResult::handled);

    // The next run reads it back.
    auto nextRun = std::make_shared<EditorCommandShortcuts>(KeyPlatform::windowsLinux);
    test::runTask(loadShortcuts(std::make_shared<ShortcutsStore>(std::make_shared<test::FixedDataPath>(data_.path())),
                                nextRun));
    EXPECT_EQ(bindingOf(*nextRun, "toggle bold"), "ctrl+shift+l");
}

TEST_F(ShortcutsPageTest, ARebindingOfAKeyTwoCommandsShareSurvivesARestart)
{
    openPage();
    ShortcutEditDialog* dialog = editBindingOf("copy the selected content");
    ASSERT_TRUE(dialog);
    QTest::keyClick(dialog, Qt::Key_C, Qt::AltModifier);
    QTest::keyClick(dialog, Qt::Key_Return);
    waitForSaved();
    // The pattern runs from the start of the entry to the "=", so only this exact key matches, and
    // the list must hold a single entry although two commands have the key.
    EXPECT_EQ(storedEntries().filter(QRegularExpression("^copy the selected content=")),
              QStringList{"copy the selected content=alt+c"});

    auto nextRun = std::make_shared<EditorCommandShortcuts>(KeyPlatform::windowsLinux);
    test::runTask(loadShortcuts(std::make_shared<ShortcutsStore>(std::make_shared<test::FixedDataPath>(data_.path())),
                                nextRun));
    EXPECT_EQ(bindingOf(*nextRun, "copy the selected content"), "alt+c") << "the copy with formatting";
}

TEST_F(ShortcutsPageTest, ConflictsAreReportedOnlyWithinAGroup)
{
    openPage();
    struct Case {
        const char* name;
        const char* edited;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* conflict; // nullptr: accepted
    };
    // Ordinary and code-block commands form separate groups. Ctrl+B is refused for "toggle italic"
    // because "toggle bold" has it, while Shift+Enter is accepted although a code-block command
    // uses it. The cases share one page, so an accepted binding stays in force for the cases after
    // it.
    const Case cases[] = {
        {"another ordinary command", "toggle italic", Qt::Key_B, Qt::ControlModifier, "toggle bold"},
        {"a code-block binding for an ordinary command", "toggle italic", Qt::Key_Return, Qt::ShiftModifier, nullptr},
        {"an ordinary binding for a code-block command", "paste in codeblock", Qt::Key_K, Qt::ControlModifier, nullptr},
        {"another code-block command", "paste in codeblock", Qt::Key_Tab, Qt::NoModifier,
         "tab to insert two spaces at the line start in code block"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShortcutEditDialog* dialog = editBindingOf(c.edited);
        ASSERT_TRUE(dialog);
        QTest::keyClick(dialog, c.key, c.modifiers);
        // Read before Enter is pressed, because an accepted binding closes the dialog.
        const QString recorded = dialog->field()->text();
        QTest::keyClick(dialog, Qt::Key_Return);
        if (c.conflict) {
            EXPECT_TRUE(dialog->error()->isVisible());
            EXPECT_EQ(dialog->error()->text(), "settings.shortcuts.shortcutIsAlreadyUsed");
            // The group is derived from the key's text: "paste in codeblock" contains "code",
            // "toggle italic" does not.
            const CommandShortcutRow edited{.key = c.edited, .command = {}, .codeBlock = QString(c.edited).contains("code")};
            EXPECT_EQ(page_->cubit()->shortcutConflict(edited, recorded),
                      std::optional<QString>(c.conflict));
            QTest::keyClick(dialog, Qt::Key_Escape);
            settle(400);
            EXPECT_NE(bindingOf(*commands_, c.edited), recorded) << "nothing changed";
        } else {
            waitForSaved();
            EXPECT_EQ(bindingOf(*commands_, c.edited), recorded);
        }
        // Lets the dialog go away before the next case searches for one by type.
        settle(400);
        EXPECT_FALSE(frame_.findChild<ShortcutEditDialog*>());
    }
}

TEST_F(ShortcutsPageTest, EnterOnTheUnchangedBindingClosesWithoutSaving)
{
    openPage();
    ShortcutEditDialog* dialog = editBindingOf("toggle bold");
    ASSERT_TRUE(dialog);
    QTest::keyClick(dialog, Qt::Key_Return);
    settle(400);
    EXPECT_FALSE(frame_.findChild<ShortcutEditDialog*>());
    // The empty file made on opening is still empty, so Enter wrote nothing.
    EXPECT_EQ(readFile(), "");
}

TEST_F(ShortcutsPageTest, ResetWritesTheBuiltInBindingsInListOrder)
{
    writeFile(R"({"commandShortcuts":[{"key":"toggle bold","command":"alt+b"}]})");
    openPage();
    EXPECT_EQ(bindingOf(*commands_, "toggle bold"), "alt+b");
    page_->resetButton()->click();
    // The file starts with only "alt+b" in it, so finding "ctrl+b" shows that the write made by
    // the reset has landed, which the status alone would not tell.
    ASSERT_TRUE(test::pumpUntil([&] {
        return page_->cubit()->state().status == ShortcutsStatus::success && readFile().contains("ctrl+b");
    }));
    // Built from defaults() in its own order, which is not the sorted order the page lists.
    QStringList expected;
    for (const ShortcutEntry& entry : entriesOf(commands_->defaults()))
        expected << entry.key + "=" + entry.command;
    EXPECT_EQ(storedEntries(), expected);
    EXPECT_TRUE(expected.first().startsWith("insert a new paragraph next to the code block="));
    EXPECT_EQ(bindingOf(*commands_, "toggle bold"), "ctrl+b");
    EXPECT_EQ(page_->bindingButton("toggle bold")->label()->text(), "ctrl+b");
}

TEST_F(ShortcutsPageTest, AnUnreadableFileShowsTheLoadErrorAndTheRetryLoadsAgain)
{
    writeFile("not json");
    openPage();
    EXPECT_EQ(page_->errorText(), "settings.shortcuts.couldNotLoadErrorMsg");
    ASSERT_TRUE(page_->retryButton());
    // A failed load leaves the built-in bindings in force.
    EXPECT_EQ(bindingOf(*commands_, "toggle bold"), "ctrl+b");

    writeFile(R"({"commandShortcuts":[]})");
    // The cast relies on the retry button being a TooltipIconButton; the click is sent to the
    // button inside it.
    QTest::mouseClick(static_cast<TooltipIconButton*>(page_->retryButton())->button(), Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return page_->bindingButton("toggle bold") != nullptr; }));
}
