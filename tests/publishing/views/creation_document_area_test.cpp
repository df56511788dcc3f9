// The editor of the selected view over the real view list, document service,
// loopback server and SQLCipher file: what it opens, and that every typed
// character reaches the local table whatever happens next.
#include "publishing/views/creation_document_area.h"

#include "core/clock/fake_clock.h"
#include "core/database/sqlite_connection.h"
#include "kit/feedback/toast.h"
#include "editor/commands/document_editor_shortcuts.h"
#include "editor/commands/editor_command_shortcuts.h"
#include "editor/page/document_editor_page.h"
#include "editor/statistics/document_statistics.h"
#include "editor/toolbar/editor_toolbar.h"
#include "editor/toolbar/toolbar_controls.h"
#include "kit/menu/export_menu_button.h"
#include "kit/menu/tooltip_icon_button.h"
#include "workspace/services/document_export.h"
#include "platform/editor/view/overlays/editor_overlays.h"
#include "platform/editor/view/overlays/selection_menu.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/editor_widget.h"
#include "publishing/state/creation_document_cubit.h"
#include "publishing/state/document_saver.h"
#include "publishing/state/document_saver.h"
#include "support/kit_test_util.h"
#include "workspace/services/article_sync.h"
#include "workspace/services/document_service.h"
#include "workspace/state/view_list_bloc.h"
#include "workspace/workspace_test_env.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QTest>

using namespace mofan;
using mofan::test::processPendingEvents;
using mofan::test::pumpUntil;
using mofan::test::runTask;

namespace {


// Each test lists views into bloc_, then opens an area over a cubit that shares that bloc, the
// document service and the fake clock. Typing goes through the real editor, and the results are
// read back from the table with stored() or from the screen with shown(). Time passes only when a
// test advances clock_, so a save that happens without an advance was forced by something else,
// such as a switch, a close or the area's destruction. list() must come before openArea(), which
// takes whatever bloc_ holds at that moment.
class CreationDocumentAreaTest : public mofan::test::WorkspaceTestEnv {
protected:
    void SetUp() override
    {
        // The base set-up goes first because manager_, which the document service is built on,
        // belongs to it.
        WorkspaceTestEnv::SetUp();
        Clock::setInstance(clock_);
        documents_ = std::make_shared<DocumentService>(manager_);
        replyServerCopiesOfViews();
    }
    void TearDown() override
    {
        // The area goes before the cubit it shows, since destroying it can still store typed text.
        // The events left over run while the fake clock is in place, and only then is the shared
        // Clock instance cleared.
        area_.reset();
        cubit_.reset();
        processPendingEvents();
        Clock::setInstance(nullptr);
    }

    // The saver's delay passes.
    void saveDue()
    {
        // Advancing the clock only makes the save due. The write still takes its own time, so
        // settleSave() has to wait for it before a test reads the row.
        clock_->advance(DocumentSaver::kSaveDelayMs);
        settleSave();
    }

    // The save under way, if any, is written and its outcome told.
    void settleSave()
    {
        // Without a cubit there is nothing to wait for, so that counts as settled. A failed ASSERT
        // in these helpers returns from the helper only; the test itself carries on.
        ASSERT_TRUE(pumpUntil([&] { return !cubit_ || !cubit_->isSaving(); }));
        processPendingEvents();
    }

    void list(std::vector<Json> views) { bloc_ = listViews(std::move(views)); }

    // An area showing the document of `id` once it is open.
    void openArea(const QString& id, CreationEditorServices services = {}, int width = 800)
    {
        // A fresh cubit is made for each area, so a second openArea() in one test starts from
        // bloc_ and the local table and not from the earlier page's state.
        cubit_ = CreationDocumentCubit::create(bloc_, documents_, *clock_);
        area_ = std::make_unique<CreationDocumentArea>(AppearanceSettingsState{}, cubit_, std::move(services));
        area_->resize(width, 600);
        mofan::test::showActive(area_.get());
        waitForDocument(id);
    }

    void waitForDocument(const QString& id)
    {
        // Both the id and an editor are required, because tests use area_->editor() straight after
        // this without checking it for null.
        ASSERT_TRUE(pumpUntil([&] { return area_->viewId() == id && area_->editor(); })) << id.toStdString();
        processPendingEvents();
    }

    // Selects through the list bloc and waits until the document opens. It therefore suits only
    // views that can open; an unknown id sends no event and fails in the wait.
    void select(const QString& id)
    {
        for (const ViewEntity& view : QList(bloc_->state().views)) // add() replaces the state
            if (view.id == id)
                bloc_->add(ViewsEventUpdateView{view, ViewUpdateData{{QStringLiteral("isSelected"), true}}});
        waitForDocument(id);
    }

    // Typed through the input method, as Chinese is.
    void type(const QString& text)
    {
        // The whole string is committed as one input event at the caret. A freshly opened document
        // has its caret at the very start, so typing "新" into "服务器1" gives "新服务器1".
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(area_->editor(), &commit);
        processPendingEvents();
    }

    // The texts of the stored document of `id`.
    std::vector<std::string> stored(const QString& id)
    {
        const auto r = row(id);
        // A missing row becomes a readable text, so a comparison fails with "<no row>" in its
        // message and no null row is dereferenced.
        return r ? blockTexts(r->doc) : std::vector<std::string>{"<no row>"};
    }
    std::vector<std::string> shown() const
    {
        // Uses the "type:text" form that the tests also expect from stored(), as in
        // "paragraph:服务器1". Only the direct children of the root are listed.
        std::vector<std::string> texts;
        for (const auto& child : area_->editorState()->document().root().children())
            texts.push_back(child->type().toStdString() + ":" + child->plainText().toStdString());
        return texts;
    }

    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
    std::shared_ptr<ViewListBloc> bloc_;
    std::shared_ptr<DocumentService> documents_;
    std::shared_ptr<CreationDocumentCubit> cubit_;
    std::unique_ptr<CreationDocumentArea> area_;
};

using Texts = std::vector<std::string>;

} // namespace

TEST_F(CreationDocumentAreaTest, OpensTheFirstViewWhenNoneIsSelectedWithTheCaretInItsFirstParagraph)
{
    list({viewJson("1"), viewJson("2")});
    openArea("1");
    EXPECT_TRUE(bloc_->state().views.first().isSelected.valueOr(false)) << "the first view was selected";
    EXPECT_EQ(shown(), (Texts{"paragraph:服务器1"}));
    ASSERT_TRUE(area_->editorState()->selection());
    // Path {0} is the first block and offset 0 the place before its first character. The exact
    // selection matters because the other tests count on typed text landing in front of the
    // server's text.
    EXPECT_EQ(*area_->editorState()->selection(), Selection::collapsed(Position{{0}, 0}));
    EXPECT_TRUE(area_->editor()->hasFocus());
}

TEST_F(CreationDocumentAreaTest, ChangesAreStoredFlaggedAndReachTheListWithinTheDelay)
{
    list({viewJson("1")});
    openArea("1");
    // Versions are checked relative to this one, so the test doesn't depend on the number the row
    // starts with.
    const QString before = row("1")->version;
    type("新");
    // The two half delays show that a second key doesn't start the wait again. "新" starts it, "写"
    // comes halfway, and after the second half both are stored; with a restarted wait, half a
    // delay would still remain.
    clock_->advance(DocumentSaver::kSaveDelayMs / 2);
    type("写");
    EXPECT_EQ(stored("1"), (Texts{"paragraph:服务器1"})) << "not yet";
    clock_->advance(DocumentSaver::kSaveDelayMs / 2);
    processPendingEvents();
    EXPECT_EQ(stored("1"), (Texts{"paragraph:新写服务器1"})) << "both keys, one save";
    EXPECT_EQ(row("1")->syncRemote, 1);
    // Two keys were typed but the version rises by one: it counts saves, not edits. The later save
    // of "作" makes it two.
    EXPECT_EQ(row("1")->version.toInt(), before.toInt() + 1);
    type("作");
    saveDue();
    EXPECT_EQ(stored("1"), (Texts{"paragraph:新写作服务器1"}));
    EXPECT_EQ(row("1")->version.toInt(), before.toInt() + 2);
    // The row is written before the list is sure to show the change, so the list is waited for
    // separately.
    ASSERT_TRUE(pumpUntil([&] { return bloc_->state().views.first().content.valueOr(QString()).contains("新写作"); }));
}

TEST_F(CreationDocumentAreaTest, SwitchingCardsKeepsWhatWasTypedInEach)
{
    list({viewJson("1"), viewJson("2")});
    openArea("1");
    type("一");
    // The clock isn't advanced anywhere in this test. What was typed in view 1 can only have been
    // stored by the switch itself.
    select("2");
    EXPECT_EQ(shown(), (Texts{"paragraph:服务器2"}));
    type("二");
    select("1");
    EXPECT_EQ(shown(), (Texts{"paragraph:一服务器1"})) << "opened from the newer local copy";
    EXPECT_EQ(stored("2"), (Texts{"paragraph:二服务器2"}));
}

TEST_F(CreationDocumentAreaTest, ClosingThePageOrAFailedUploadKeepsTheLatestText)
{
    list({viewJson("1")});
    openArea("1");
    type("草稿");
    area_->close(); // the window closes before the delay is over
    // Read straight after close(), with no pumping between, so the write must be finished by the
    // time close() returns.
    EXPECT_EQ(stored("1"), (Texts{"paragraph:草稿服务器1"}));
    // Closing hides the area but doesn't destroy it, so its editor still takes text. The caret
    // stands after "草稿", which is why the next character lands there.
    type("稿");
    area_.reset(); // the page goes
    EXPECT_EQ(stored("1"), (Texts{"paragraph:草稿稿服务器1"}));

    // The upload is refused: the row keeps its text and stays flagged.
    const Texts typed{"paragraph:草稿稿服务器1"};
    server_.replyJson("POST", kUpdate, refused("busy"));
    runTask(syncLocalDocuments(manager_));
    // The count proves that an upload was really tried. Without it, the flag checked next could
    // still be set merely because nothing had been sent.
    ASSERT_EQ(server_.requestCount(kUpdate), 1u);
    EXPECT_EQ(row("1")->syncRemote, 1);
    EXPECT_EQ(stored("1"), typed);

    // A new page over a list that still has the server's older version opens
    // the local text.
    list({viewJson("1")});
    // The old area is already gone and the list was rebuilt, so the typed text can only come from
    // the local table.
    openArea("1");
    EXPECT_EQ(shown(), typed);
}

TEST_F(CreationDocumentAreaTest, TypingIntoAViewWhoseLocalCopyIsGoneStillStoresIt)
{
    // The second argument is the view's version, 4. The row made anew by the save has to continue
    // from it, so 4 + 1 = 5 is expected below.
    list({viewJson("1", "4")});
    openArea("1");
    // The row is removed while its document is open, so the next save finds nothing to update and
    // has to create it.
    runTask(dao().deleteDocumentRow(*row("1")));
    type("留");
    saveDue();
    ASSERT_TRUE(row("1"));
    EXPECT_EQ(stored("1"), (Texts{"paragraph:留服务器1"}));
    EXPECT_EQ(row("1")->version, "5") << "after the view's own version";
    EXPECT_EQ(row("1")->syncRemote, 1);
}

TEST_F(CreationDocumentAreaTest, AViewThatCannotOpenLeavesThePageAsItWasAndADeletedOneCloses)
{
    list({viewJson("1"), viewJson("x2"), viewJson("3")});
    openArea("1");
    // The pointer is kept to check identity: after the failed opening the page must show the very
    // same editor, not a new one with equal text.
    EditorWidget* editor = area_->editor();
    // The event is sent by hand because select() would wait for x2 to open, which doesn't happen
    // here.
    for (const ViewEntity& view : QList(bloc_->state().views)) // add() replaces the state
        if (view.id == "x2")
            bloc_->add(ViewsEventUpdateView{view, ViewUpdateData{{QStringLiteral("isSelected"), true}}});
    // The first request belonged to view 1. Waiting for the second makes sure that opening x2 was
    // tried before the page is checked for being unchanged.
    ASSERT_TRUE(server_.waitForRequestsTo(kView, 2));
    processPendingEvents();
    EXPECT_EQ(area_->viewId(), "1");
    EXPECT_EQ(area_->editor(), editor);

    // Deleting the open view (not the selected one) takes its editor away.
    server_.replyJson("POST", "/api/v1/delete-workspace-view", ok(nullptr));
    // The first view is "1", which is still open although x2 is now the selected one. The editor
    // has to follow the open document's deletion, not the selection.
    bloc_->add(ViewsEventDeleteView{bloc_->state().views.first()});
    ASSERT_TRUE(pumpUntil([&] { return !area_->editor(); }));
    EXPECT_EQ(area_->viewId(), "");
    EXPECT_TRUE(pumpUntil([&] { return !row("1"); })) << "its local copy went with it";
}

TEST_F(CreationDocumentAreaTest, TheEditorIsTheArticleEditorWithItsKeysMenusAndFindPanel)
{
    list({viewJson("1")});
    openArea("1");
    ASSERT_TRUE(area_->page());
    EditorKeyboard& keyboard = area_->editor()->keyboard();
    // The null arguments are enough here, since these lists serve only for comparing keys,
    // characters and commands and none of their handlers is run.
    const auto characters = documentEditorCharacterShortcuts(nullptr, nullptr);
    const auto commands = documentEditorCommandShortcuts(nullptr, nullptr);
    // These counts fix the size of both tables, so adding or removing a shortcut means changing
    // them. The loops compare index by index, so the order is checked too.
    ASSERT_EQ(keyboard.characterShortcuts().size(), 34u);
    ASSERT_EQ(keyboard.commandShortcuts().size(), 72u);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        EXPECT_EQ(keyboard.characterShortcuts()[i].key, characters[i].key) << i;
        EXPECT_EQ(keyboard.characterShortcuts()[i].character, characters[i].character) << i;
    }
    for (std::size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(keyboard.commandShortcuts()[i].key(), commands[i].key()) << i;
        EXPECT_EQ(keyboard.commandShortcuts()[i].currentCommand(), commands[i].currentCommand()) << i;
    }

    // "/" opens the slash menu, ctrl+f the find panel.
    type("/");
    EXPECT_TRUE(area_->page()->overlays().selectionMenu());
    area_->page()->overlays().selectionMenu()->close();
    processPendingEvents();
    // Closing the menu leaves the typed "/" in the paragraph, so it is deleted before the text is
    // compared.
    QTest::keyClick(area_->editor(), Qt::Key_Backspace);
    EXPECT_EQ(shown(), (Texts{"paragraph:服务器1"}));
    QKeyEvent find(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier);
    QApplication::sendEvent(area_->editor(), &find);
    EXPECT_TRUE(area_->page()->overlays().findPanel().panel());
}

TEST_F(CreationDocumentAreaTest, TheEditorTakesTheUsersKeyBindingsAndARebindingAtOnce)
{
    const auto bindingIn = [](const std::vector<CommandShortcut>& commands, const QString& key) {
        for (const CommandShortcut& command : commands)
            if (command.key() == key)
                return command.currentCommand();
        return QStringLiteral("<none>");
    };
    // An unknown key gives commands.size(), one past the last index, so the names passed to it
    // must match existing shortcuts exactly.
    const auto indexOf = [](const EditorCommandShortcuts& shared, const QString& key) {
        const auto& commands = shared.commands();
        for (std::size_t i = 0; i < commands.size(); ++i)
            if (commands[i].key() == key)
                return i;
        return commands.size();
    };
    auto shared = std::make_shared<EditorCommandShortcuts>();
    // Rebound before the area follows the shared shortcuts, so this covers a binding that was
    // there beforehand. The bold one below is changed while the editor is open.
    shared->rebind(indexOf(*shared, "toggle italic"), "ctrl+shift+i");

    list({viewJson("1"), viewJson("2")});
    openArea("1");
    area_->followShortcuts(shared);
    auto& editorCommands = area_->editor()->keyboard().commandShortcuts();
    EXPECT_EQ(bindingIn(editorCommands, "toggle italic"), "ctrl+shift+i") << "the stored binding";

    shared->rebind(indexOf(*shared, "toggle bold"), "ctrl+shift+l");
    // The list is fetched from the editor again, and nothing is reopened between the rebinding and
    // this check.
    EXPECT_EQ(bindingIn(area_->editor()->keyboard().commandShortcuts(), "toggle bold"), "ctrl+shift+l")
        << "the open editor at once";

    // Opening another view must bring the rebound keys along without a second followShortcuts()
    // call.
    select("2");
    EXPECT_EQ(bindingIn(area_->editor()->keyboard().commandShortcuts(), "toggle bold"), "ctrl+shift+l")
        << "and the next one opened";
}

TEST_F(CreationDocumentAreaTest, TheToolbarStandsAboveTheEditorAndMakesRoomForItsSecondRow)
{
    list({viewJson("1")});
    openArea("1", {}, 900);
    EditorToolbar* toolbar = area_->toolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->geometry(), QRect(0, 0, 900, EditorToolbar::kRowHeight));
    // The page gets what the toolbar leaves of the 600 pixel height: it starts at kRowHeight and
    // is 600 - kRowHeight high.
    EXPECT_EQ(area_->page()->geometry(), QRect(0, EditorToolbar::kRowHeight, 900, 600 - EditorToolbar::kRowHeight));
    // "服务器1" has three Chinese characters and one digit, and each counts as one: four in all.
    EXPECT_EQ(toolbar->statistics()->characterText(), "4字");

    QTest::mouseClick(toolbar->toggleButton()->button(), Qt::LeftButton);
    processPendingEvents();
    EXPECT_EQ(area_->page()->geometry().top(), 2 * EditorToolbar::kRowHeight);
    // QRect::bottom() is top + height - 1, so a page reaching the end of a 600 pixel area gives
    // 599. The second row must shrink the page, not push it out.
    EXPECT_EQ(area_->page()->geometry().bottom(), 599);
}

TEST_F(CreationDocumentAreaTest, TheToolbarExportsTheDocumentUnderTheViewsName)
{
    // Shared between the callback, which is moved into the area with the services, and the test,
    // which goes on reading the names it collects.
    auto proposed = std::make_shared<QStringList>();
    const QString target = dir_.filePath(QStringLiteral("out.docx"));
    CreationEditorServices services;
    // Stands in for the file dialog: it notes the proposed name and answers at once with a path in
    // the test's own directory.
    services.chooseExportTarget = [proposed, target](QString name) -> QCoro::Task<QString> {
        *proposed << name;
        QString path = target; // a copy: co_return moves from what it is given
        co_return path;
    };
    list({viewJson("1")});
    openArea("1", std::move(services));
    ExportMenuButton* menu = area_->toolbar()->exportButton();

    // The server answers with the file in base64. The file on disk must hold the decoded bytes
    // "DOCX-BYTES", not the encoded text.
    server_.replyJson("POST", kExportWordPath, ok(QByteArray("DOCX-BYTES").toBase64().toStdString()));
    menu->choose(kExportWordMenuValue);
    ASSERT_TRUE(pumpUntil([&] { return QFile::exists(target); }));
    EXPECT_EQ(*proposed, QStringList{QStringLiteral("文档1.docx")});
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("DOCX-BYTES"));
    // The request must carry the document's text, so the export isn't satisfied by the canned
    // answer alone.
    EXPECT_NE(server_.requestsTo(kExportWordPath).at(0).json()["content"].get<std::string>().find("服务器1"),
              std::string::npos);
    ASSERT_TRUE(pumpUntil([&] { return mofan::test::visibleToasts(area_.get()).contains("导出 Word 完成"); }));

    // A renamed view exports under its new name; an unreadable answer is a toast.
    server_.replyJson("POST", kUpdate, ok(Json::object()));
    for (const ViewEntity& view : QList(bloc_->state().views))
        bloc_->add(ViewsEventUpdateView{view, ViewUpdateData{{QStringLiteral("name"), QStringLiteral("新的名字")}}});
    // The rename has to reach the list's state before the second export, or the old name could
    // still be proposed.
    ASSERT_TRUE(pumpUntil([&] { return bloc_->state().views.first().name == u"新的名字"; }));
    server_.replyJson("POST", kExportWordPath, ok("not base64 !!"));
    menu->choose(kExportWordMenuValue);
    // A second entry shows that this export asked for a target as well, and last() is then the
    // name proposed after the rename.
    ASSERT_TRUE(pumpUntil([&] { return proposed->size() == 2; }));
    EXPECT_EQ(proposed->last(), QStringLiteral("新的名字.docx"));
    EXPECT_TRUE(pumpUntil([&] { return mofan::test::visibleToasts(area_.get()).contains("导出失败，请稍后重试！"); }));
}

TEST_F(CreationDocumentAreaTest, AFailingSaveShowsOneLineAndOneToastUntilASaveWorks)
{
    list({viewJson("1")});
    openArea("1");
    // As a read-only file does.
    database_->runAndWait([](SqliteConnection& c) { c.execute("PRAGMA query_only = ON"); });
    type("一");
    saveDue();
    ASSERT_TRUE(pumpUntil([&] { return area_->saveNotice() != nullptr; }));
    EXPECT_TRUE(area_->saveNotice()->isVisible());
    EXPECT_LT(area_->saveNotice()->y(), area_->page()->y()) << "above the editor";
    // A second key and a retry both run into the same failure, which gives two more chances for a
    // repeated toast before the count below.
    type("二");
    saveDue();
    clock_->advance(DocumentSaver::kFirstRetryMs);
    settleSave();
    EXPECT_EQ(area_->findChildren<Toast*>().size(), 1) << "one toast, not one per key";

    database_->runAndWait([](SqliteConnection& c) { c.execute("PRAGMA query_only = OFF"); });
    // By now the first retry delay has passed without success. Twice that delay leaves room for a
    // longer second wait, and no key is typed, so the save that works is a retry.
    clock_->advance(2 * DocumentSaver::kFirstRetryMs);
    ASSERT_TRUE(pumpUntil([&] { return area_->saveNotice() == nullptr; }));
    // Text from both failed saves arrives together: the retry stores the current document, not
    // just the last change.
    EXPECT_EQ(stored("1"), (Texts{"paragraph:一二服务器1"}));
}
