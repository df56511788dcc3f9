// The re-editor's side of a creation's text: saving the edited document as
// the re-edited text (and only when it changed), restoring the original with
// its question, Ctrl+S, its own "创建新爆文" and the export menu.
#include "instant_creation/actions/views/output_actions.h"

#include "instant_creation/actions/output_actions_env.h"
#include "instant_creation/actions/services/output_action_api.h"
#include "instant_creation/engine/models/tdwim_ai_rag_creation.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/text/general_text.h"
#include "core/state/run_detached.h"
#include "platform/editor/state/editor_state.h"
#include "support/console_capture.h"
#include "support/kit_test_util.h"

#include <QFile>
#include <QLabel>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace mofan;
using namespace mofan::test;

namespace {

// Runs the editor's save, restore, shortcut, new-article and export actions against a test server
// that keeps the re-edited text in a member. A test sets up the host's editor status, runs an
// action, and then compares the requests, toasts, exits and editor flags. A successful save or
// restore posts the text first and then reloads the open creation through the detail path, so the
// reloaded text shows that the server really took the change. Actions that stop for a question or
// a held reply run detached, and a shared flag tells the test when they have ended.
const std::string kReEditorPath = kReEditorTextPath.toStdString();
const std::string kWordPath = kExportWordPath;

// A document of one paragraph, as stored.
std::string reEditorDocumentJson(const std::string& text)
{
    // The text is put into the JSON without escaping, so it must hold no quotes, backslashes or
    // control characters.
    return R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":")" + text
           + R"("}]}}]}})";
}

// Sets the flag after the restore has ended, whether it left the editor or not. Both pointers are
// taken by value, so the coroutine keeps them alive while it is suspended. If the restore threw,
// the flag would stay false and the waiting test would fail.
QCoro::Task<> restoreAndNote(std::shared_ptr<OutputActionHost> host, std::shared_ptr<bool> done)
{
    co_await restoreOriginalCreationText(std::move(host));
    *done = true;
}

// The editor opens on a changed text while the saved content is the original. SetUp leaves
// `isModified` alone, so each test that needs an unsaved edit raises the flag itself.
class ReEditorActionsTest : public OutputActionsEnv {
protected:
    void SetUp() override
    {
        OutputActionsEnv::SetUp();
        RouteHistory::instance().pushRoute(QStringLiteral("/ai_agent"));
        creation_.id = QStringLiteral("42");
        creation_.outputText = QStringLiteral("原文");
        host_->creation = creation_;
        host_->editorState =
            std::make_shared<EditorState>(Document::fromJsonText(reEditorDocumentJson("改过的文字")));
        host_->editor.savedContent = QString::fromStdString(reEditorDocumentJson("原文"));
        // The creation as the server gives it back after the change.
        server_.handle("POST", kDetailPath, [this](const RecordedRequest&) {
            // The reply is built when the request comes in, so a reload after a save carries the
            // text that save stored.
            TDWIMAiRagCreation stored = creation_;
            stored.reEditorText = serverReEditorText_;
            return Reply::json(ok(ragCreationToJson(stored)));
        });
        // A refusal returns before the text is stored, so the server's copy changes only on an
        // accepted request.
        server_.handle("POST", kReEditorPath, [this](const RecordedRequest& request) {
            if (!acceptReEditor_)
                return Reply::json(refused("不行"));
            serverReEditorText_ = QString::fromStdString(request.json()["re_editor_text"].get<std::string>());
            return Reply::json(ok(nullptr));
        });
    }

    // The document in its stored form, for comparing with what was sent or saved.
    QString editorText() const { return jsonToText(host_->editorState->document().toJson()); }

    // Gives nullopt both when no creation is open and when the open one has no re-edited text. An
    // empty text still counts as a value, which is how a finished restore is told from a creation
    // that was not reloaded.
    std::optional<QString> openReEditorText() const
    {
        const auto& open = agentBloc_->state().openRagCreation;
        if (!open || !open->reEditorText)
            return std::nullopt;
        return *open->reEditorText;
    }

    DecisionDialog* restoreQuestion() const
    {
        const auto dialogs = window_.findChildren<DecisionDialog*>();
        // Only a visible dialog counts, since an answered one may still be a child of the window
        // for a while.
        for (DecisionDialog* dialog : dialogs)
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }

    // Starts a restore, answers its question (when one comes) and waits for it.
    void restoreAnswering(std::optional<bool> answer)
    {
        // Shared with the coroutine, because a failed ASSERT returns from this helper while the
        // restore may still be running.
        auto done = std::make_shared<bool>(false);
        runDetached(restoreAndNote(host_, done));
        // With nullopt no question is expected. If one came anyway, nobody would answer it, the
        // flag would stay false and the last wait would fail.
        if (answer) {
            ASSERT_TRUE(pumpUntil([&] { return restoreQuestion() != nullptr; }));
            DecisionDialog* question = restoreQuestion();
            QTest::mouseClick(*answer ? question->confirmButton() : question->cancelButton(), Qt::LeftButton);
        }
        ASSERT_TRUE(pumpUntil([&] { return *done; }));
    }

    TDWIMAiRagCreation creation_;
    QString serverReEditorText_;
    bool acceptReEditor_ = true;
};

} // namespace

TEST_F(ReEditorActionsTest, AnUnchangedDocumentIsNotSent)
{
    // The document differs from the saved content here, yet nothing is sent: the decision rests on
    // the `isModified` flag, not on comparing the texts.
    runTask(saveReEditedText(host_));
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("内容未变更，无需保存")});
    EXPECT_EQ(toastTypes(), QList<ToastType>{ToastType::info});
    EXPECT_EQ(server_.requestCount(kReEditorPath), 0u);

    // Now the flag is up but there is no document. The save ends without a request and without a
    // second toast, so the toast count stays at 1.
    host_->editorState.reset();
    host_->editor.isModified = true;
    runTask(saveReEditedText(host_));
    EXPECT_EQ(server_.requestCount(kReEditorPath), 0u) << "nothing before the editor has loaded";
    EXPECT_EQ(toastTexts().size(), 1);
}

TEST_F(ReEditorActionsTest, AChangedDocumentIsStoredTheOpenCreationReloadedAndASecondSaveSendsNothing)
{
    host_->editor.isModified = true;
    // Taken before the save, as the reference for the request body, the saved content and the
    // reloaded creation.
    const QString content = editorText();
    runTask(saveReEditedText(host_));

    ASSERT_EQ(server_.requestCount(kReEditorPath), 1u);
    EXPECT_EQ(server_.requestsTo(kReEditorPath).front().json(),
              (Json{{"id", "42"}, {"re_editor_text", content.toStdString()}}));
    EXPECT_EQ(server_.requestsTo(kReEditorPath).front().header("Authorization"), "tok-1");
    // Both flags are down again and the saved content is exactly the text that was sent.
    EXPECT_EQ(host_->editor, (ReEditorStatus{false, false, content}));
    EXPECT_GE(rebuilds_, 2) << "saving shown, then saved";
    // The save can end before the reload has arrived, so the reloaded text is waited for and not
    // checked at once.
    ASSERT_TRUE(pumpUntil([&] { return openReEditorText() == content; }));
    EXPECT_EQ(server_.requestsTo(kDetailPath).front().json(), (Json{{"id", "42"}}));
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("内容已保存")});

    // The first save lowered `isModified`, so this one takes the unchanged path: the request count
    // stays at 1 and only a toast is added.
    runTask(saveReEditedText(host_));
    EXPECT_EQ(server_.requestCount(kReEditorPath), 1u);
    EXPECT_EQ(toastTexts(), (QStringList{QStringLiteral("内容已保存"), QStringLiteral("内容未变更，无需保存")}));
}

// The saving counterpart of `restoreAndNote`: the flag goes up once the save has ended, and both
// pointers live in the coroutine.
QCoro::Task<> saveAndNote(std::shared_ptr<OutputActionHost> host, std::shared_ptr<bool> done)
{
    co_await saveReEditedText(std::move(host));
    *done = true;
}

TEST_F(ReEditorActionsTest, TypingWhileTheSaveIsOnItsWayLeavesTheNewerTextUnsaved)
{
    // The handler sleeps while the test goes on typing, so the two run on different threads and
    // the flag must be atomic. The handler holds its own pointer to it.
    auto released = std::make_shared<std::atomic<bool>>(false);
    server_.handle("POST", kReEditorPath, [released](const RecordedRequest&) {
        // Held until the test has typed (at most 10 s).
        for (int i = 0; i < 2000 && !released->load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return Reply::json(Json{{"code", 0}, {"data", nullptr}, {"msg", ""}});
    });
    host_->editor.isModified = true;
    const QString sent = editorText();
    auto done = std::make_shared<bool>(false);
    // Run detached because the reply is released only further down. Waiting for the save here
    // would hold the test until the handler gave up.
    runDetached(saveAndNote(host_, done));
    // Once the request has arrived, its text is fixed. Typing before this point could end up in
    // the request and the test would prove nothing.
    ASSERT_TRUE(pumpUntil([&] { return server_.requestCount(kReEditorPath) == 1; }));
    EXPECT_TRUE(host_->editor.isSaving);
    // A second save while the first is on its way sends nothing.
    runTask(saveReEditedText(host_));

    // Puts one character at the start of the first paragraph, so the document no longer equals the
    // text on its way.
    Transaction typing;
    typing.insertText(*host_->editorState->document().root().childAt(0), 0, QStringLiteral("又"));
    host_->editorState->apply(std::move(typing));
    released->store(true);
    ASSERT_TRUE(pumpUntil([&] { return *done; }));

    EXPECT_EQ(server_.requestCount(kReEditorPath), 1u);
    EXPECT_EQ(QString::fromStdString(server_.requestsTo(kReEditorPath).front().json()["re_editor_text"].get<std::string>()),
              sent);
    // The saved content becomes the text that was sent, not the text now in the editor. Taking the
    // current document would mark the new character as saved and the next save would skip it.
    EXPECT_EQ(host_->editor.savedContent, sent);
    EXPECT_TRUE(host_->editor.isModified) << "the text typed meanwhile is not saved yet";
    EXPECT_FALSE(host_->editor.isSaving);
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("内容已保存")});
}

TEST_F(ReEditorActionsTest, ARefusedOrFailedSaveKeepsTheEditAndSaysSo)
{
    host_->editor.isModified = true;
    // First failure: the server answers but refuses. The edit stays marked as modified so that it
    // can be saved again.
    acceptReEditor_ = false;
    runTask(saveReEditedText(host_));
    EXPECT_EQ(host_->editor.isModified, true);
    EXPECT_EQ(host_->editor.isSaving, false);
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("保存失败")});
    EXPECT_EQ(toastTypes(), QList<ToastType>{ToastType::error});

    ConsoleCapture console;
    // Second failure: without a stored user the save fails before any request goes out. It shows
    // the same toast but also prints the error.
    storage_.storeUser(QString());
    runTask(saveReEditedText(host_));
    EXPECT_EQ(host_->editor.isSaving, false);
    EXPECT_EQ(toastTexts(), (QStringList{QStringLiteral("保存失败"), QStringLiteral("保存失败")}));
    EXPECT_TRUE(console.texts().join('\n').contains(QStringLiteral("保存编辑内容失败: "))) << "printed";
    // The one request is the refused save from above, and neither failure reloads the creation.
    EXPECT_EQ(server_.requestCount(kReEditorPath), 1u);
    EXPECT_EQ(server_.requestCount(kDetailPath), 0u);
}

TEST_F(ReEditorActionsTest, CtrlSSavesOnlyWhileModified)
{
    installReEditorSaveShortcut(view_, host_);
    // The window is made active and the view focused before any key is sent, as Qt shortcuts
    // depend on both.
    showActive(&window_);
    view_->setFocusPolicy(Qt::StrongFocus);
    view_->setFocus();
    ASSERT_TRUE(pumpUntil([&] { return view_->hasFocus(); }));

    // `isModified` is still down. Unlike calling `saveReEditedText` directly, the shortcut does
    // not even show the "unchanged" toast.
    QTest::keyClick(view_, Qt::Key_S, Qt::ControlModifier);
    processPendingEvents();
    EXPECT_EQ(server_.requestCount(kReEditorPath), 0u);
    EXPECT_TRUE(toastTexts().isEmpty()) << "with nothing changed the keys do nothing";

    host_->editor.isModified = true;
    QTest::keyClick(view_, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(pumpUntil([&] { return toastTexts().contains(QStringLiteral("内容已保存")); }));
    EXPECT_EQ(server_.requestCount(kReEditorPath), 1u);
    ASSERT_TRUE(pumpUntil([&] { return openReEditorText().has_value(); })) << "the open creation reloaded";
}

TEST_F(ReEditorActionsTest, RestoringWithNothingEditedOnlyLeaves)
{
    // No edit and no stored re-edited text means there is nothing to lose, so the restore leaves
    // without a question or a request.
    restoreAnswering(std::nullopt);
    EXPECT_EQ(exits_, 1);
    EXPECT_EQ(restoreQuestion(), nullptr);
    EXPECT_EQ(server_.requestCount(), 0u);

    // The optional now holds a value, but an empty one. It must be treated like a missing text, so
    // the exit count goes from 1 to 2.
    host_->creation->reEditorText = QString();
    restoreAnswering(std::nullopt);
    EXPECT_EQ(exits_, 2) << "an empty re-edited text is none";
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(ReEditorActionsTest, RestoringAsksFirstAndANoChangesNothing)
{
    // An unsaved edit alone is enough to bring the question, even though the creation has no
    // stored re-edited text.
    host_->editor.isModified = true;
    auto done = std::make_shared<bool>(false);
    runDetached(restoreAndNote(host_, done));
    ASSERT_TRUE(pumpUntil([&] { return restoreQuestion() != nullptr; }));
    DecisionDialog* question = restoreQuestion();
    EXPECT_EQ(question->titleLabel()->text(), QStringLiteral("确认还原修改"));
    EXPECT_EQ(question->messageLabel()->text(), QStringLiteral("还原后将恢复到原始内容，已编辑的内容将丢失，确定要还原吗？"));
    EXPECT_EQ(question->cancelButton()->labelText()->text(), QStringLiteral("取消"));
    EXPECT_EQ(question->confirmButton()->labelText()->text(), QStringLiteral("还原修改"));
    QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return *done; }));

    // Cancelling must leave everything as it was: no exit, no request, and the edit still marked
    // as modified.
    EXPECT_EQ(exits_, 0);
    EXPECT_EQ(server_.requestCount(), 0u);
    EXPECT_TRUE(host_->editor.isModified);
}

TEST_F(ReEditorActionsTest, AYesClearsTheReEditedTextReloadsAndLeaves)
{
    // This is the other reason to ask: `isModified` is not raised here, and the stored re-edited
    // text alone brings the question.
    creation_.reEditorText = QString::fromStdString(reEditorDocumentJson("改过的文字"));
    host_->creation = creation_;
    restoreAnswering(true);

    ASSERT_EQ(server_.requestCount(kReEditorPath), 1u);
    // The raw body is compared, so the field must be sent as an empty string and not as null or
    // left out.
    EXPECT_EQ(server_.requestsTo(kReEditorPath).front().body, R"({"id":"42","re_editor_text":""})");
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("已恢复原始内容")});
    EXPECT_EQ(exits_, 1);
    EXPECT_FALSE(host_->editor.isSaving);
    // The reload brings back an empty text. A creation that had not been reloaded would still give
    // the old one, so this wait proves the reload.
    ASSERT_TRUE(pumpUntil([&] { return openReEditorText() == QString(); }));
}

TEST_F(ReEditorActionsTest, ARefusedRestoreStaysInTheEditor)
{
    host_->editor.isModified = true;
    acceptReEditor_ = false;
    // The answer is yes, but the server refuses. The editor must stay open, since leaving would
    // drop the edit while the server still has its old text.
    restoreAnswering(true);
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("撤销失败")});
    EXPECT_EQ(exits_, 0);
    EXPECT_FALSE(host_->editor.isSaving);

    ConsoleCapture console;
    // Without a stored user the question still comes, but the restore then fails with an error
    // that is printed as well as shown.
    storage_.storeUser(QString());
    restoreAnswering(true);
    EXPECT_EQ(toastTexts(), (QStringList{QStringLiteral("撤销失败"), QStringLiteral("撤销失败")}));
    EXPECT_TRUE(console.texts().join('\n').contains(QStringLiteral("还原修改失败: ")));
    EXPECT_EQ(exits_, 0);
    EXPECT_EQ(server_.requestCount(kDetailPath), 0u);
}

TEST_F(ReEditorActionsTest, TheEditorsNewArticleTakesTheDocumentAsItIs)
{
    // Echoes the sent title and content back as view "99", so the list and the page show what the
    // action really sent.
    server_.handle("POST", kCreateViewPath, [](const RecordedRequest& request) {
        const Json sent = request.json();
        return Reply::json(ok(serverView("99", sent["title"].get<std::string>(), sent["content"])));
    });
    createArticleFromEditedResult(host_);
    // The new view stands first and selected, ahead of the existing "7".
    ASSERT_TRUE(pumpUntil([&] { return listing() == QStringLiteral("99* 7"); }));
    settleViewList();

    const Json sent = server_.requestsTo(kCreateViewPath).at(0).json();
    // The content is the editor's own serialized document, sent without a trip through plain text.
    EXPECT_EQ(sent["content"].get<std::string>(), editorText().toStdString());
    EXPECT_EQ(sent["title"], "春天的主题");
    EXPECT_EQ(currentRoute(), QStringLiteral("/creationII"));
    EXPECT_FALSE(appearance_->state().isGridView);
    EXPECT_FALSE(loadingDialogOpen());

    // Without a view list the article cannot be made. The single toast at the end also shows that
    // the successful run before it displayed none.
    host_->services.newArticle.viewList = [] { return std::shared_ptr<ViewListBloc>(); };
    createArticleFromEditedResult(host_);
    EXPECT_FALSE(loadingDialogOpen());
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("创建新爆文失败，请稍后重试！")});
}

TEST_F(ReEditorActionsTest, TheExportMenuWritesPdfOrWordUnderTheTheme)
{
    // The lambda holds its own pointers to both values, so the test can change the answer later by
    // writing to `chosenPath`.
    auto proposedNames = std::make_shared<QStringList>();
    auto chosenPath = std::make_shared<QString>();
    host_->services.chooseExportTarget = [proposedNames, chosenPath](QString name) -> QCoro::Task<QString> {
        *proposedNames << name;
        QString path = *chosenPath; // a copy: co_return moves from what it is given
        co_return path;
    };
    // A reference, so later checks see each name added since.
    const QStringList& proposed = *proposedNames;
    // The PDF is asked for under the theme (cancelled in the dialog here).
    runTask(exportEditedResult(host_, kExportPdfMenuValue));
    EXPECT_EQ(proposed, QStringList{QStringLiteral("春天的主题.pdf")});

    // Other values do nothing.
    runTask(exportEditedResult(host_, 5));
    EXPECT_EQ(proposed.size(), 1);

    const QString target = dir_.filePath(QStringLiteral("out.docx"));
    *chosenPath = target;
    // The server sends the Word file as base64 text, and the file on disk must hold the decoded
    // bytes.
    server_.replyJson("POST", kWordPath, ok(QByteArray("DOCX-BYTES").toBase64().toStdString()));
    runTask(exportEditedResult(host_, kExportWordMenuValue));
    EXPECT_EQ(proposed.last(), QStringLiteral("春天的主题.docx"));
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("DOCX-BYTES"));
    // The request must carry the edited text, not the original still held in `savedContent`.
    EXPECT_NE(server_.requestsTo(kWordPath).at(0).json()["content"].get<std::string>().find("改过的文字"),
              std::string::npos);
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("导出 Word 完成")});

    // A reply that is not valid base64 must end in the failure toast, not in a second success.
    server_.replyJson("POST", kWordPath, ok("not base64 !!"));
    runTask(exportEditedResult(host_, kExportWordMenuValue));
    EXPECT_EQ(toastTexts(), (QStringList{QStringLiteral("导出 Word 完成"), QStringLiteral("导出失败，请稍后重试！")}));
}
