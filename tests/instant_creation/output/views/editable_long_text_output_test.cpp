// A creation's long text edited in the article editor and saved back: the
// read-only view with its glow and badge, opening the editor (double click,
// badge, or at once for a stored re-edited text), the modified flag with undo
// and redo, Ctrl+S and the save button, the restore question, a stored text
// that cannot be loaded, the editor's height, the footer's actions, and
// height reports that reach the output they belong to.
#include "instant_creation/output/views/editable_long_text_output.h"

#include "instant_creation/output/output_views_env.h"
#include "instant_creation/output/views/long_text_output.h"
#include "instant_creation/output/views/output_editor_page.h"
#include "instant_creation/output/views/output_pieces.h"

#include "instant_creation/actions/services/output_action_api.h"
#include "instant_creation/actions/views/output_actions.h"

#include "editor/page/document_editor_page.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/menu/tooltip_icon_button.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/editor_widget.h"
#include "support/console_capture.h"
#include "support/kit_test_util.h"
#include "support/typed_keys.h"

#include <QScrollArea>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace mofan;
using namespace mofan::test;

namespace {

// The save path as std::string, ready for the test server's calls.
const std::string kEditableReEditorPath = kReEditorTextPath.toStdString();

// Builds a page of one paragraph as JSON text. The text is joined in without escaping, so it must
// hold no quotes, backslashes or line breaks. Spacing and key order matter: one test expects the
// loaded document, written back as text, to equal this string exactly.
std::string storedDocument(const std::string& text)
{
    return R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":")" + text
           + R"("}]}}]}})";
}

class EditableLongTextOutputTest : public OutputViewsEnv {
protected:
    void SetUp() override
    {
        OutputViewsEnv::SetUp();
        RouteHistory::instance().pushRoute(QStringLiteral("/ai_agent"));
        creation_.id = QStringLiteral("42");
        creation_.outputText = QStringLiteral("春天的第一场雨\n\n细雨落在窗前。");
        // The answer is put together anew for each request from creation_ and the current
        // serverText_. creation_ itself is not changed, so it goes on standing for the original.
        server_.handle("POST", kDetailPath, [this](const RecordedRequest&) {
            TDWIMAiRagCreation stored = creation_;
            stored.reEditorText = serverText_;
            return Reply::json(ok(ragCreationToJson(stored)));
        });
        server_.handle("POST", kEditableReEditorPath, [this](const RecordedRequest& request) {
            // A refusal returns before serverText_ is touched, so a later reload still gives the
            // text from before.
            if (!accept_)
                return Reply::json(refused("不行"));
            serverText_ = QString::fromStdString(request.json()["re_editor_text"].get<std::string>());
            return Reply::json(ok(nullptr));
        });
    }

    // The output as the result page builds it; the page hands each reload of
    // the open creation on to it.
    EditableLongTextOutput* output(Nullable<TDWIMAiRagCreation> creation)
    {
        // No text chunks, and a record with an empty list: what the output shows comes from the
        // creation's text.
        auto* view = shown(new EditableLongTextOutput(
            {.textChunks = {}, .record = callRecord(QStringLiteral("rec-1"), "[]"), .creation = creation,
             .services = services()}));
        // The subscription lives in the fixture and can outlast the view, since some tests delete
        // it. The guarded pointer turns null then, and a late state change does nothing.
        QPointer<EditableLongTextOutput> guard(view);
        // There is one field for the subscription, so a second call of output() stores that of the
        // newer view in place of the older one.
        reloads_ = agentBloc_->listen([guard](const AIAgentState& state) {
            // States without an open creation are skipped, so the view is not handed an empty one.
            if (guard && state.openRagCreation)
                guard->setCreation(state.openRagCreation);
        });
        return view;
    }
    // Works on a copy and leaves serverText_ alone. A test whose server should know the text as
    // well has to set both.
    TDWIMAiRagCreation withReEdited(const QString& text) const
    {
        TDWIMAiRagCreation creation = creation_;
        creation.reEditorText = text;
        return creation;
    }

    // The editor page once its document has loaded and faded in.
    OutputEditorPage* loadedEditor(EditableLongTextOutput* view)
    {
        // The fade starts only once the document is loaded, so the wait has to come before the
        // clock is moved. A failed wait does not stop the test here, so the result can be null and
        // callers that depend on it check it.
        EXPECT_TRUE(pumpUntil([&] { return view->editorPage() && view->editorPage()->isLoaded(); }));
        clock().advance(OutputEditorPage::kFadeMs);
        processPendingEvents();
        return view->editorPage();
    }
    OutputEditorPage* openedByDoubleClick(EditableLongTextOutput* view)
    {
        // A double click before the text is ready would have nothing to land on, so this waits
        // first.
        EXPECT_TRUE(pumpUntil([&] { return view->longTextOutput() && view->longTextOutput()->isReady(); }));
        pointerEnters(view->readOnlyFrame());
        // The click goes to the list of text parts inside the frame, not to the frame itself, so
        // it also shows that a double click on the text reaches the output.
        QWidget* text = view->longTextOutput()->partsList();
        QTest::mouseDClick(text, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        return loadedEditor(view);
    }

    // Gives the whole document as JSON text, not just its words. Comparing two results with ==
    // therefore covers the structure too, while contains() finds a typed word inside it.
    static QString documentText(const OutputEditorPage* page)
    {
        return jsonToText(page->editorState()->document().toJson());
    }
    // Types at the end of the first block, as the keyboard does.
    static void typeAtStart(OutputEditorPage* page, const QString& text)
    {
        // The caret is set to offset 0 of block 0 on each call, so the typed text lands in front
        // of what is there: "新" typed into "原来的" gives "新原来的".
        page->editorState()->setSelection(Selection::collapsed({{0}, 0}));
        typeKeysInto(page->editorPage()->editor(), text);
    }
    // Looks only at visible dialogs, since a closed one may still be a child of the window. Null
    // means that no question is open, so tests use it to wait both for a dialog to come and for it
    // to go.
    DecisionDialog* question() const
    {
        for (DecisionDialog* dialog : window_.findChildren<DecisionDialog*>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }
    static bool badgeShown(const OutputEditorPage* page) { return page->modifiedBadge()->isVisible(); }

    // The creation with its original text and no re-edited one. Tests copy it to make variants.
    TDWIMAiRagCreation creation_;
    // The re-edited text as the server holds it. An empty text means that there is none.
    QString serverText_;
    // While false, saves and restores are refused. Set it before the click that sends the request.
    bool accept_ = true;
    // Held as a field so that reloads still reach the view after output() has returned.
    Subscription reloads_;
};

} // namespace

TEST_F(EditableLongTextOutputTest, AnEmptyReEditedTextIsShownReadOnlyAndGlowsUnderThePointer)
{
    // Null and an empty string must count the same. Restoring stores an empty string, so treating
    // it as a text would open the editor on nothing.
    for (const Nullable<QString>& none : {Nullable<QString>(), Nullable<QString>(QString())}) {
        TDWIMAiRagCreation creation = creation_;
        creation.reEditorText = none;
        EditableLongTextOutput* view = output(creation);
        ASSERT_TRUE(pumpUntil([&] { return view->longTextOutput()->isReady(); }));
        EXPECT_FALSE(view->showsEditor());
        EXPECT_TRUE(shownTexts(view).join('\n').contains(QStringLiteral("细雨落在窗前。")));
        EXPECT_FALSE(view->editBadge()->isVisible()) << "no badge while the pointer is elsewhere";

        pointerEnters(view->readOnlyFrame());
        EXPECT_TRUE(view->isHovered());
        EXPECT_TRUE(view->editBadge()->isVisible());
        EXPECT_TRUE(shownTexts(view->editBadge()).contains(QStringLiteral("双击编辑")));
        // The position is measured in the frame, and the box begins 6 inside it. That gives 6 + 12
        // = 18 on both axes.
        const QPoint badgeAt = view->editBadge()->mapTo(view->readOnlyFrame(), QPoint(0, 0));
        EXPECT_EQ(badgeAt, QPoint(6 + 12, 6 + 12)) << "12 from the box's top left corner";
        EXPECT_EQ(view->readOnlyFrame()->cursor().shape(), Qt::PointingHandCursor);
        pointerLeaves(view->readOnlyFrame());
        EXPECT_FALSE(view->editBadge()->isVisible());
        delete view;
    }
}

TEST_F(EditableLongTextOutputTest, TheGlowBreathesBetweenHalfAndFullEveryTwoSeconds)
{
    struct Case {
        qint64 ms;
        double glow;
    };
    // One rise takes 2000 ms and one fall another 2000, so the whole wave repeats after 4000 ms:
    // 6000 is 4000 + 2000 and lands on the peak again.
    for (const Case& c : {Case{0, 0.5}, Case{1000, 0.75}, Case{2000, 1.0}, Case{3000, 0.75}, Case{4000, 0.5},
                          Case{6000, 1.0}}) {
        SCOPED_TRACE(c.ms);
        EXPECT_NEAR(editableOutputGlow(c.ms), c.glow, 1e-9);
    }
    // A straight line would give 0.5 + 0.5 * 500 / 2000 = 0.625 here. The midpoint of 0.75 is the
    // same for both curves, so only a point such as this one can tell them apart.
    EXPECT_LT(editableOutputGlow(500), 0.625) << "eased: slow at the turn";

    // Under the pointer the border is drawn in orange at the glow's strength.
    EditableLongTextOutput* view = output(creation_);
    ASSERT_TRUE(pumpUntil([&] { return view->longTextOutput()->isReady(); }));
    // Taken before the pointer enters, as the picture to compare with.
    const QImage idle = view->readOnlyFrame()->grab().toImage();
    pointerEnters(view->readOnlyFrame());
    // 2000 ms is the peak of the wave, where the border's colour is strongest and easiest to tell.
    clock().advance(2000);
    EXPECT_NEAR(view->glow(), 1.0, 1e-9);
    const QImage lit = view->readOnlyFrame()->grab().toImage();
    // The middle of the top border: the box starts 6 below the frame's top edge.
    const QPoint edge(view->readOnlyFrame()->width() / 2, 6);
    const QColor orange = lit.pixelColor(edge);
    // Compares red with blue by a margin and names no exact colour, so a small change of shade
    // does not break the test.
    EXPECT_GT(orange.red(), orange.blue() + 60) << "an orange border";
    EXPECT_NE(idle.pixelColor(edge), orange);
}

TEST_F(EditableLongTextOutputTest, ADoubleClickOrTheBadgeOpensTheEditorWithCancel)
{
    EditableLongTextOutput* view = output(creation_);
    OutputEditorPage* page = openedByDoubleClick(view);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(view->isEditing());
    // The read-only frame is gone while the editor shows, so a pointer to it must be fetched again
    // after leaving.
    EXPECT_EQ(view->readOnlyFrame(), nullptr);
    // The leave button has two meanings. Without a stored re-edited text it cancels the edit, and
    // with one it offers to restore the original.
    EXPECT_EQ(page->leaveButton()->labelText()->text(), QStringLiteral("取消"));
    EXPECT_FALSE(shownTexts(page).contains(QStringLiteral("还原修改")));
    EXPECT_TRUE(shownTexts(page).contains(QStringLiteral("内容编辑")));
    EXPECT_TRUE(documentText(page).contains(QStringLiteral("细雨落在窗前。"))) << documentText(page).toStdString();
    EXPECT_FALSE(page->isModified());
    EXPECT_EQ(page->fadeOpacity(), 1.0);

    // "取消" drops the edit without asking and without a request.
    typeAtStart(page, QStringLiteral("改"));
    QTest::mouseClick(page->leaveButton(), Qt::LeftButton);
    processPendingEvents();
    EXPECT_FALSE(view->showsEditor());
    EXPECT_EQ(question(), nullptr);
    EXPECT_EQ(server_.requestCount(kEditableReEditorPath), 0u);

    // The badge opens it too.
    ASSERT_TRUE(pumpUntil([&] { return view->longTextOutput()->isReady(); }));
    pointerEnters(view->readOnlyFrame());
    QTest::mouseClick(view->editBadge(), Qt::LeftButton);
    // A new page is fetched, since the one from before went with the cancelled edit.
    page = loadedEditor(view);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(documentText(page).contains(QStringLiteral("改"))) << "a fresh document from the output";
}

TEST_F(EditableLongTextOutputTest, AStoredReEditedTextOpensTheEditorAtOnceWithRestore)
{
    const QString stored = QString::fromStdString(storedDocument("我改过的文字"));
    // Built by hand and not through output(), so that the state straight after the constructor can
    // be checked, before the view is shown or any event has run.
    auto* view = new EditableLongTextOutput({.textChunks = {},
                                             .record = callRecord(QStringLiteral("rec-1"), "[]"),
                                             .creation = withReEdited(stored),
                                             .services = services()});
    ASSERT_TRUE(view->showsEditor()) << "no read-only view first";
    EXPECT_TRUE(view->editorPage()->isBusy());
    // The view is not on screen yet, so isVisible() would be false whatever the page does.
    // isVisibleTo() asks whether the body would show along with the view.
    EXPECT_TRUE(view->editorPage()->loadingBody()->isVisibleTo(view));
    // A widget can have the keyboard focus only in an active window, and the focus is checked
    // further down.
    showActive(&window_);
    shown(view);
    // loadedEditor() would not do here, as it moves the clock past the fade that is checked next.
    ASSERT_TRUE(pumpUntil([&] { return view->editorPage()->isLoaded(); }));
    OutputEditorPage* page = view->editorPage();
    // It fades in over 300 ms and then takes the focus.
    EXPECT_EQ(page->fadeOpacity(), 0.0);
    // Half of the 300 ms. The wide bounds leave the easing open, and the focus must not have moved
    // yet.
    clock().advance(150);
    EXPECT_GT(page->fadeOpacity(), 0.2);
    EXPECT_LT(page->fadeOpacity(), 0.8);
    EXPECT_FALSE(page->hasFocus());
    clock().advance(150);
    processPendingEvents();
    EXPECT_EQ(page->fadeOpacity(), 1.0);
    // Looked up by name: the veil has to be removed after the fade, not just turned transparent.
    EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("outputEditorVeil")), nullptr);
    EXPECT_TRUE(page->hasFocus());
    EXPECT_FALSE(page->isBusy());
    // Loading and writing back give the stored string unchanged, and the saved text matches it as
    // well. That is why a document just opened does not count as modified.
    EXPECT_EQ(documentText(page), stored);
    EXPECT_EQ(page->savedJson(), stored);
    EXPECT_EQ(page->leaveButton()->labelText()->text(), QStringLiteral("还原修改"));
    EXPECT_FALSE(page->saveButton()->isEnabled());
    EXPECT_FALSE(page->canUndo());
    EXPECT_FALSE(page->canRedo());
    EXPECT_FALSE(badgeShown(page));
    EXPECT_EQ(page->editorPage()->editor()->style().padding.left(), 48);
    EXPECT_EQ(page->editorPage()->editor()->style().padding.right(), 60);

    // A reload answered late, from before the text was stored, leaves the
    // open editor and its edit alone.
    typeAtStart(page, QStringLiteral("又"));
    // This creation has no re-edited text, so it looks just like the answer after a restore.
    // Acting on it would throw away what the user is typing.
    view->setCreation(creation_);
    processPendingEvents();
    EXPECT_EQ(view->editorPage(), page);
    EXPECT_TRUE(documentText(page).contains(QStringLiteral("又我改过的文字")));
}

TEST_F(EditableLongTextOutputTest, TypingMarksTheDocumentModifiedAndUndoingBackToTheSavedTextClearsIt)
{
    EditableLongTextOutput* view = output(withReEdited(QString::fromStdString(storedDocument("原来的"))));
    OutputEditorPage* page = loadedEditor(view);
    // Kept to compare with after the undo, since being modified is judged against the saved text
    // and not by whether anything was ever typed.
    const QString saved = documentText(page);

    typeAtStart(page, QStringLiteral("新"));
    EXPECT_TRUE(page->isModified());
    EXPECT_TRUE(badgeShown(page));
    EXPECT_TRUE(shownTexts(page->modifiedBadge()).contains(QStringLiteral("已修改")));
    EXPECT_TRUE(page->saveButton()->isEnabled());
    EXPECT_TRUE(page->canUndo());
    EXPECT_FALSE(page->canRedo());
    EXPECT_TRUE(page->undoButton()->isEnabled());
    EXPECT_FALSE(page->redoButton()->isEnabled());
    EXPECT_EQ(page->undoButton()->tooltip()->message(), QStringLiteral("回退"));
    EXPECT_EQ(page->redoButton()->tooltip()->message(), QStringLiteral("前进"));
    const QRect badge = page->modifiedBadge()->geometry();
    EXPECT_EQ(badge.top(), 8);
    // QRect's right() is the last pixel inside, one less than left plus width, hence the extra 1.
    // In a box 800 wide a badge with right() at 791 leaves 800 - 791 - 1 = 8 free.
    EXPECT_EQ(page->editorBox()->width() - badge.right() - 1, 8);

    // "回退" goes back to the saved text: nothing is modified any more.
    QTest::mouseClick(page->undoButton()->button(), Qt::LeftButton);
    EXPECT_EQ(documentText(page), saved);
    EXPECT_FALSE(page->isModified());
    EXPECT_FALSE(badgeShown(page));
    EXPECT_FALSE(page->saveButton()->isEnabled());
    EXPECT_FALSE(page->canUndo());
    // The undone change is kept for redo although the document now equals the saved text.
    EXPECT_TRUE(page->canRedo()) << "after an undo";
    EXPECT_TRUE(page->redoButton()->isEnabled());

    // "前进" brings the change back, and redo is spent.
    QTest::mouseClick(page->redoButton()->button(), Qt::LeftButton);
    EXPECT_TRUE(documentText(page).contains(QStringLiteral("新原来的")));
    EXPECT_TRUE(page->isModified());
    EXPECT_TRUE(page->canUndo());
    EXPECT_FALSE(page->canRedo());

    // Typing on, each keystroke checked against the saved text.
    clock().advance(typingUndoPauseMs);
    // The pause before this keeps the new typing out of the earlier undo step. The history now
    // holds two steps, "新" and then "ab", so it takes two undos to reach the saved text.
    typeAtStart(page, QStringLiteral("ab"));
    EXPECT_TRUE(page->isModified());
    QTest::mouseClick(page->undoButton()->button(), Qt::LeftButton);
    EXPECT_TRUE(page->isModified()) << "one step back is not yet the saved text";
    EXPECT_TRUE(page->canUndo());
    QTest::mouseClick(page->undoButton()->button(), Qt::LeftButton);
    EXPECT_FALSE(page->isModified());
}

TEST_F(EditableLongTextOutputTest, CtrlSSavesOnlyAChangeThenTheCreationIsReloaded)
{
    // The test waits for the editor to take the focus, which needs an active window.
    showActive(&window_);
    EditableLongTextOutput* view = output(creation_);
    OutputEditorPage* page = openedByDoubleClick(view);
    EXPECT_EQ(page->saveButton()->findChildren<GeneralText*>().size(), 2);
    QStringList saveLabel;
    for (GeneralText* text : page->saveButton()->findChildren<GeneralText*>())
        saveLabel << text->text();
    EXPECT_EQ(saveLabel, (QStringList{QStringLiteral("保存"), QStringLiteral("(Ctrl+S)")}));
    QWidget* editor = page->editorPage()->editor();
    editor->setFocus();
    ASSERT_TRUE(pumpUntil([&] { return editor->hasFocus(); }));

    // The first Ctrl+S comes before any edit. It must send no request and show no toast, not even
    // the one for a save that worked.
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    processPendingEvents();
    EXPECT_EQ(server_.requestCount(kEditableReEditorPath), 0u);
    EXPECT_TRUE(toastTexts().isEmpty()) << "with nothing changed Ctrl+S does nothing";

    typeAtStart(page, QStringLiteral("好"));
    // Read before saving, so the request, the saved text and the reloaded document can all be
    // compared with what was typed.
    const QString edited = documentText(page);
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(pumpUntil([&] { return toastTexts().contains(QStringLiteral("内容已保存")); }));
    ASSERT_EQ(server_.requestCount(kEditableReEditorPath), 1u);
    // Compared as JSON, so the order of the keys in the body does not matter. The document travels
    // as a string inside it.
    EXPECT_EQ(server_.requestsTo(kEditableReEditorPath).front().json(),
              (Json{{"id", "42"}, {"re_editor_text", edited.toStdString()}}));
    EXPECT_FALSE(page->isModified());
    EXPECT_FALSE(page->saveButton()->isEnabled());
    EXPECT_FALSE(badgeShown(page));
    EXPECT_EQ(page->savedJson(), edited);
    EXPECT_EQ(page->leaveButton()->labelText()->text(), QStringLiteral("还原修改")) << "a re-edited text exists now";

    // The open creation is reloaded and handed back: the same page stays,
    // now on the stored text.
    ASSERT_TRUE(pumpUntil([&] { return view->creation()->reEditorText == edited && server_.requestCount(kDetailPath) == 1; }));
    EXPECT_EQ(server_.requestsTo(kDetailPath).front().json(), (Json{{"id", "42"}}));
    processPendingEvents();
    // The reload brings back the very text the editor has just saved. The page must stay the same
    // object, since a new one would begin without the user's place and undo history.
    EXPECT_EQ(view->editorPage(), page);
    EXPECT_EQ(documentText(page), edited);
}

TEST_F(EditableLongTextOutputTest, ARefusedSaveSaysSoAndKeepsTheDocument)
{
    // The flag is shared by pointer because the handler may still be running when a failed
    // assertion ends the test early. It is atomic because the handler waits on it while the test
    // sets it.
    auto released = std::make_shared<std::atomic<bool>>(false);
    // Takes the place of the handler set up for this path, so the answer can be held back while
    // the test looks at the busy page.
    server_.handle("POST", kEditableReEditorPath, [released](const RecordedRequest&) {
        // Held until the test has looked (at most 10 s).
        for (int i = 0; i < 2000 && !released->load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return Reply::json(refused("不行"));
    });
    EditableLongTextOutput* view = output(creation_);
    OutputEditorPage* page = openedByDoubleClick(view);
    typeAtStart(page, QStringLiteral("留"));
    const QString edited = documentText(page);
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);

    // While it is on its way the page is busy: the loading face shows.
    ASSERT_TRUE(pumpUntil([&] { return server_.requestCount(kEditableReEditorPath) == 1; }));
    EXPECT_TRUE(page->isBusy());
    EXPECT_TRUE(page->loadingBody()->isVisible());
    EXPECT_FALSE(page->editorBox()->isVisible());
    EXPECT_TRUE(shownTexts(page).contains(QStringLiteral("正在加载编辑器...")));
    // Lets the handler answer. The checks above had to come first, as the busy state ends with the
    // answer.
    released->store(true);

    ASSERT_TRUE(pumpUntil([&] { return toastTexts().contains(QStringLiteral("保存失败")); }));
    EXPECT_EQ(toastTypes(), QList<ToastType>{ToastType::error});
    EXPECT_TRUE(page->editorBox()->isVisible());
    EXPECT_EQ(documentText(page), edited);
    EXPECT_TRUE(page->isModified());
    EXPECT_TRUE(page->saveButton()->isEnabled());
    EXPECT_FALSE(page->isBusy());
    EXPECT_EQ(page->leaveButton()->labelText()->text(), QStringLiteral("取消"));
    // Nothing was stored, so there is no reason to reload the creation.
    EXPECT_EQ(server_.requestCount(kDetailPath), 0u);
}

TEST_F(EditableLongTextOutputTest, RestoringAsksThenClearsTheReEditedTextAndShowsTheOriginal)
{
    // Server and view start from the same stored text, so a reload in between would not change
    // what the editor shows.
    serverText_ = QString::fromStdString(storedDocument("改过"));
    EditableLongTextOutput* view = output(withReEdited(serverText_));
    OutputEditorPage* page = loadedEditor(view);

    // "取消" in the question changes nothing.
    QTest::mouseClick(page->leaveButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return question() != nullptr; }));
    EXPECT_EQ(question()->titleLabel()->text(), QStringLiteral("确认还原修改"));
    EXPECT_EQ(question()->messageLabel()->text(), QStringLiteral("还原后将恢复到原始内容，已编辑的内容将丢失，确定要还原吗？"));
    EXPECT_EQ(question()->cancelButton()->labelText()->text(), QStringLiteral("取消"));
    EXPECT_EQ(question()->confirmButton()->labelText()->text(), QStringLiteral("还原修改"));
    QTest::mouseClick(question()->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return question() == nullptr; }));
    // Anything that the cancelled question had set off gets its chance to run before the test
    // checks that nothing was sent.
    processPendingEvents();
    EXPECT_EQ(view->editorPage(), page);
    EXPECT_EQ(server_.requestCount(kEditableReEditorPath), 0u);

    // A refusal stays in the editor.
    accept_ = false;
    QTest::mouseClick(page->leaveButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return question() != nullptr; }));
    QTest::mouseClick(question()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return toastTexts().contains(QStringLiteral("撤销失败")); }));
    // After a refusal the server still holds the re-edited text, so leaving the editor would show
    // the original while the change is still stored.
    EXPECT_EQ(view->editorPage(), page);
    EXPECT_FALSE(page->isBusy());

    // Yes: the empty text is sent, the original shows read-only and stays.
    accept_ = true;
    QTest::mouseClick(page->leaveButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return question() != nullptr; }));
    QTest::mouseClick(question()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return toastTexts().contains(QStringLiteral("已恢复原始内容")); }));
    // Restoring uses the same request as saving, with an empty text. The whole body is compared,
    // so the field has to be sent and not left out.
    EXPECT_EQ(server_.requestsTo(kEditableReEditorPath).back().body, R"({"id":"42","re_editor_text":""})");
    EXPECT_FALSE(view->showsEditor());
    // The reload hands back an empty re-edited text. The checks after it make sure that this does
    // not open the editor again.
    ASSERT_TRUE(pumpUntil([&] { return server_.requestCount(kDetailPath) == 1; }));
    processPendingEvents();
    EXPECT_FALSE(view->showsEditor());
    // The read-only output may not exist yet when the wait begins, so the pointer is tested before
    // it is used.
    ASSERT_TRUE(pumpUntil([&] { return view->longTextOutput() && view->longTextOutput()->isReady(); }));
    EXPECT_TRUE(shownTexts(view).join('\n').contains(QStringLiteral("细雨落在窗前。")));
}

TEST_F(EditableLongTextOutputTest, AStoredTextThatCannotBeLoadedLeavesTheReadOnlyViewShowing)
{
    struct Case {
        const char* what;
        Nullable<TDWIMAiRagCreation> creation;
    };
    // Each row fails at a later point than the one before: the text does not parse, it parses to a
    // list, and it is an object that lacks its document.
    const Case cases[] = {
        {"not JSON", withReEdited(QStringLiteral("不是 JSON"))},
        {"a JSON list", withReEdited(QStringLiteral("[1,2]"))},
        {"an object without a document", withReEdited(QStringLiteral(R"({"page":{}})"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each row, so the message logged for one row cannot pass for that of
        // the next.
        ConsoleCapture console;
        EditableLongTextOutput* view = output(c.creation);
        ASSERT_TRUE(pumpUntil([&] { return toastTexts().contains(QStringLiteral("编辑器加载失败")); }));
        EXPECT_TRUE(console.texts().join('\n').contains(QStringLiteral("初始化编辑器失败: ")));
        processPendingEvents();
        EXPECT_FALSE(view->showsEditor()) << "it would only fail again";
        EXPECT_FALSE(view->isEditing());
        ASSERT_TRUE(pumpUntil([&] { return view->longTextOutput() && view->longTextOutput()->isReady(); }));
        EXPECT_TRUE(shownTexts(view).join('\n').contains(QStringLiteral("细雨落在窗前。")));

        // The same text again stays read-only; another stored text opens.
        view->setCreation(c.creation);
        // The text that failed is remembered. Without that, each reload of the creation would open
        // the editor, fail and show the toast again.
        EXPECT_FALSE(view->showsEditor());
        // Only that one text is held back. A different stored text is tried as usual.
        view->setCreation(withReEdited(QString::fromStdString(storedDocument("好的"))));
        EXPECT_NE(loadedEditor(view), nullptr);
        delete view;
        // Toasts belong to the window and not to the view. One left over would end the next row's
        // wait at once, before its own load had failed. The loop runs over a list already
        // gathered, so deleting is fine here.
        for (Toast* toast : window_.findChildren<Toast*>())
            delete toast;
    }

    // A fresh output without its creation cannot be made into a document.
    EditableLongTextOutput* bare = output({});
    // Only waits for the output to exist. Without a creation it has no text, so the test does not
    // ask whether it becomes ready.
    ASSERT_TRUE(pumpUntil([&] { return bare->longTextOutput() != nullptr; }));
    // Starts the edit directly, so no text is needed to double-click on.
    bare->startEditing();
    ASSERT_TRUE(pumpUntil([&] { return toastTexts().contains(QStringLiteral("编辑器加载失败")); }));
    processPendingEvents();
    EXPECT_FALSE(bare->showsEditor());
}

TEST_F(EditableLongTextOutputTest, TheEditorFillsTheWindowBelowItsHeaderButNeverGoesUnder300)
{
    // As the result page lists its outputs: in a scrolled column.
    window_.resize(900, 1000);
    auto* scroll = new QScrollArea;
    // Lets the scroll area size the list to its own width, as a column of outputs needs.
    scroll->setWidgetResizable(true);
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    scroll->setWidget(list);
    shown(scroll);
    // Built by hand, since output() would show the view by itself and this one has to go into the
    // column.
    auto* view = new EditableLongTextOutput({.textChunks = {},
                                             .record = callRecord(QStringLiteral("rec-1"), "[]"),
                                             .creation = withReEdited(QString::fromStdString(storedDocument("高"))),
                                             .services = services()});
    column->addWidget(view);
    OutputEditorPage* page = loadedEditor(view);
    processPendingEvents();
    const int cardTop = page->mapTo(&window_, QPoint(0, 0)).y();
    // The box takes what the window has left below the 52 high header, less 16 at the bottom. With
    // the card at 20 that is 1000 - 72 - 16 = 912.
    EXPECT_EQ(page->editorBox()->height(), 1000 - (cardTop + 52) - 16);
    // 54 of the box's height does not belong to the editor page, so a box of 912 leaves it 858.
    EXPECT_EQ(page->editorPage()->height(), page->editorBox()->height() - 54);

    window_.resize(900, 200);
    processPendingEvents();
    // The same sum would give 200 - 72 - 16 = 112 for a card at 20, so the lower limit of 300
    // takes over.
    EXPECT_EQ(page->editorBox()->height(), 300);
    window_.resize(900, 800);
    processPendingEvents();
    // Growing again must leave the lower limit behind: 800 - 72 - 16 = 712 in the same example.
    // The card's top is the one measured before, as nothing above it has changed.
    EXPECT_EQ(page->editorBox()->height(), 800 - (cardTop + 52) - 16);
}

TEST_F(EditableLongTextOutputTest, TheFooterMakesANewArticleOfTheEditedDocumentAndOffersBothExports)
{
    // Echoes the sent title and content under a new id, so the answer fits whatever the footer
    // sends.
    server_.handle("POST", kCreateViewPath, [](const RecordedRequest& request) {
        const Json sent = request.json();
        return Reply::json(ok(serverView("99", sent["title"].get<std::string>(), sent["content"])));
    });
    EditableLongTextOutput* view = output(creation_);
    OutputEditorPage* page = openedByDoubleClick(view);
    // Leaves an unsaved change in the document, so the new article can show whether it was made
    // from the editor or from the stored text.
    typeAtStart(page, QStringLiteral("未保存的"));
    const QString edited = documentText(page);

    page->actionsRow()->exportButton()->openMenu();
    ASSERT_NE(page->actionsRow()->exportButton()->menu(), nullptr);
    QStringList entries;
    for (GeneralButton* entry : page->actionsRow()->exportButton()->menu()->panel()->findChildren<GeneralButton*>())
        entries << entry->labelText()->text();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("导出 PDF"), QStringLiteral("导出 Word")}));
    page->actionsRow()->exportButton()->choose(0);

    QTest::mouseClick(page->actionsRow()->newArticleButton()->button(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return server_.requestCount(kCreateViewPath) == 1; }));
    settleViewList();
    const Json sent = server_.requestsTo(kCreateViewPath).front().json();
    // The content is sent as a string holding the document's JSON, the same form in which it is
    // saved.
    EXPECT_EQ(sent["content"].get<std::string>(), edited.toStdString()) << "as it is, unsaved";
    EXPECT_EQ(sent["title"], "春天的主题");
    // Making an article must not save the edit on the side.
    EXPECT_EQ(server_.requestCount(kEditableReEditorPath), 0u);
}

TEST_F(EditableLongTextOutputTest, EachOutputHearsItsOwnHeights)
{
    // The texts differ in length so that the two heights differ. With equal heights a report that
    // went to the wrong output would not be noticed.
    TDWIMAiRagCreation longer = creation_;
    longer.outputText = QStringLiteral("一\n\n二\n\n三\n\n四\n\n五\n\n六\n\n七");
    EditableLongTextOutput* first = output(creation_);
    EditableLongTextOutput* second = output(longer);
    ASSERT_TRUE(pumpUntil([&] { return first->longTextOutput()->isReady() && second->longTextOutput()->isReady(); }));
    processPendingEvents();
    // The clock is moved and the events are run again before the heights are read, so that reports
    // still on their way can arrive.
    clock().advance(100);
    processPendingEvents();
    EXPECT_EQ(first->lastHeight(), first->longTextOutput()->height());
    EXPECT_EQ(second->lastHeight(), second->longTextOutput()->height());
    EXPECT_NE(first->lastHeight(), second->lastHeight());

    // The older one still hears its own after the newer was made.
    first->longTextOutput()->setMinimumHeight(int(first->lastHeight()) + 40);
    processPendingEvents();
    clock().advance(100);
    // The 40 added to the first output's minimum height changes that output alone. Its last height
    // can follow only if its reports still reach it and not the newer one.
    EXPECT_EQ(first->lastHeight(), first->longTextOutput()->height());
}
