// The AI assistant block as the user meets it: what it shows for its flags,
// the prompt box with its hint, tag and counter, the operation menus, what
// choosing an operation or sending a prompt asks the server, the actions
// handed to the result view, and what its end releases.
#include "ai_editing/assistant/ai_assistant_block_view.h"

#include "ai_editing/assistant/ai_node_service_registry.h"
#include "ai_editing/assistant/ai_operation_choice.h"
#include "ai_editing/assistant/ai_operation_menu.h"
#include "ai_editing/assistant/ai_processing_view.h"
#include "ai_editing/assistant/ai_prompt_box.h"
#include "ai_editing/assistant/ai_result_view.h"
#include "ai_editing/assistant/ai_scenario_submenu.h"
#include "ai_editing/assistant/ai_views_fixture.h"
#include "core/account/points_bloc.h"
#include "core/user/user_info.h"
#include "platform/editor/state/editor_state.h"
#include "records/json.h"
#include "shell/main_frame/main_frame.h"
#include "support/console_capture.h"
#include "support/kit_test_util.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace mofan;

namespace {

// The stub reply and the request checks share this one constant, so they stay on the same path if
// the service's path changes.
const std::string kBlockWorkflowPath = AiNodeService::kWorkflowPath.toStdString();

// Stands in for the points balance of the main frame and counts the refresh events that reach its
// handler. A test compares the count before and after a change.
class AiBlockCountingPointsBloc : public PointsBloc {
public:
    AiBlockCountingPointsBloc()
    {
        on<UserEventRefresh>([this](const UserEventRefresh&) { ++refreshes; });
    }
    int refreshes = 0;
};

// Hands the main frame a ready user with one workspace. It awaits nothing, so the profile needs no
// request to the server.
QCoro::Task<Result<Ref<UserInfo>>> aiBlockFrameProfile()
{
    const Json json{{"uuid", "u1"},
                    {"username", "作者"},
                    {"user_workspaces", Json::array({Json{{"id", "1"}, {"name", "默认"}, {"uuid", "w-1"}}})}};
    co_return Result<Ref<UserInfo>>::right(makeRef<UserInfo>(UserInfo::fromJson(json)));
}

// Most tests call show(), which writes a document through openBlock() and builds a view on it
// through make(). They then act through tapRow() or the view's own widgets, and read the outcome
// from requestsSent() or attribute(). The server's record and the registry last for the whole
// test, while document and view are replaced by each show().
class AiAssistantBlockViewTest : public test::AiBlockViewTest {
protected:
    AiAssistantBlockViewTest()
    {
        // The workflow answers with nothing: a run ends at once.
        server_.reply("POST", kBlockWorkflowPath, test::Reply::text("", 200, "text/event-stream"));
    }
    ~AiAssistantBlockViewTest() override
    {
        // The body of a destructor runs before the members are destroyed, so the view goes while
        // the registry and editor it was given still exist. The pending events then run what the
        // deletion left queued.
        delete view;
        test::processPendingEvents();
    }

    // The block alone (an empty document) or after "Hello world".
    void openBlock(const std::string& attributes, const std::string& scenario, bool withText = true)
    {
        // The attributes are a bare JSON fragment without braces or a leading comma, and the comma
        // is added only when there are some. With selectedText and "isCompleted":true the data
        // becomes {"nodeScenario":"selectedText","isCompleted":true}.
        const std::string block = R"({"type":"ai_assistant","data":{"nodeScenario":")" + scenario + "\""
            + (attributes.empty() ? "" : "," + attributes) + "}}";
        editor = std::make_shared<EditorState>(
            test::documentWith(withText ? test::paragraphJson("Hello world") + "," + block : block));
    }
    AiAssistantBlockView* make()
    {
        delete view;
        view = new AiAssistantBlockView(block(), *editor, registry, host.get());
        // The view needs a real size, because the tests click at positions inside it and its rows.
        view->resize(600, 480);
        test::showActive(host.get());
        // Until its first frame the view shows the loading box, so callers get it back only once
        // that has passed.
        settle();
        return view;
    }
    AiAssistantBlockView* show(const std::string& attributes, const std::string& scenario = "selectedText",
                               bool withText = true)
    {
        openBlock(attributes, scenario, withText);
        return make();
    }
    // The requests the block's runs sent, once `count` have arrived.
    std::vector<Json> requestsSent(std::size_t count)
    {
        // The server's record grows over the whole test, so the count is a running total: a test's
        // second run waits for 2, not 1. All bodies come back in order, the newest last.
        EXPECT_TRUE(test::pumpUntil([&] { return server_.requestsTo(kBlockWorkflowPath).size() >= count; }));
        std::vector<Json> bodies;
        for (const test::RecordedRequest& request : server_.requestsTo(kBlockWorkflowPath))
            bodies.push_back(request.json());
        return bodies;
    }
    void tapRow(AIOperationType operation)
    {
        QWidget* row = view->anchorOf(operation);
        // A failed ASSERT in a helper leaves only the helper, so the test goes on after a missing
        // row, already marked as failed.
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row, Qt::LeftButton);
        settle();
    }
    std::string attribute(const char* key) const
    {
        const Json& value = block().attribute(key);
        return value.is_string() ? value.get<std::string>() : value.is_null() ? "<none>" : value.dump();
    }

    std::shared_ptr<AiNodeServiceRegistry> registry =
        std::make_shared<AiNodeServiceRegistry>([this] { return service; });
    AiAssistantBlockView* view = nullptr;
};

} // namespace

TEST_F(AiAssistantBlockViewTest, TheFlagsChooseWhatTheBlockShowsOnceItHasItsService)
{
    struct Case {
        std::string flags;
        AiAssistantBlockView::Content content;
    };
    // The first row sets both flags and still expects the processing view: a run under way wins
    // over a completed one. With neither flag the prompt is shown.
    const std::vector<Case> cases = {
        {R"("isProcessing":true,"isCompleted":true)", AiAssistantBlockView::Content::processing},
        {R"("isProcessing":true,"isCompleted":false)", AiAssistantBlockView::Content::processing},
        {R"("isProcessing":false,"isCompleted":true,"resultText":"好")", AiAssistantBlockView::Content::result},
        {R"("isProcessing":false,"isCompleted":false)", AiAssistantBlockView::Content::input},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        openBlock(c.flags, "selectedText");
        delete view;
        view = new AiAssistantBlockView(block(), *editor, registry, host.get());
        // Before the first frame it has no service yet: the spinner box.
        EXPECT_EQ(view->content(), AiAssistantBlockView::Content::loading);
        EXPECT_EQ(view->heightForWidth(600), AiAssistantBlockView::kLoadingHeight);
        test::showActive(host.get());
        settle();
        EXPECT_EQ(view->content(), c.content);
        // The three checks together say that only the view for the current content exists. The
        // getters of the other two return null, so callers must test them.
        EXPECT_EQ(view->processingView() != nullptr, c.content == AiAssistantBlockView::Content::processing);
        EXPECT_EQ(view->resultView() != nullptr, c.content == AiAssistantBlockView::Content::result);
        EXPECT_EQ(view->promptBox() != nullptr, c.content == AiAssistantBlockView::Content::input);
    }
}

TEST_F(AiAssistantBlockViewTest, WithoutAServiceTheBlockKeepsItsSpinnerAndRetryDoesNothing)
{
    // The registry is swapped before show(), since the view takes it when it is built. This
    // factory hands out a null service, and the view then stays in its loading state past the
    // first frame.
    registry = std::make_shared<AiNodeServiceRegistry>([] { return std::shared_ptr<AiNodeService>(); });
    show(R"("isProcessing":false,"isCompleted":true,"resultText":"好")");
    EXPECT_EQ(view->content(), AiAssistantBlockView::Content::loading);
    // The block is completed and has a result, so a retry would normally have something to run.
    // Unchanged attributes show that it stops before it marks the block as processing.
    const std::string before = block().attributes().dump();
    view->retry();
    settle();
    EXPECT_EQ(block().attributes().dump(), before);
    EXPECT_TRUE(server_.requestsTo(kBlockWorkflowPath).empty());
}

TEST_F(AiAssistantBlockViewTest, TheHintFollowsTheScenarioAndTheChosenOperation)
{
    struct Case {
        std::string attributes;
        std::string scenario;
        bool withText;
        QString hint;
    };
    // The scenario picks the hint unless the operation has one of its own: brainStorm replaces the
    // hint of selectedText, summarize does not, and an unknown name falls back to the scenario's.
    const std::vector<Case> cases = {
        {"", "documentWithoutSelection", true, "基于全文告诉AI如何处理"},
        {"", "selectedText", true, "选择下列场景或告诉AI如何编辑"},
        {"", "emptyDocument", false, "AI帮我写什么"},
        {R"("operationType":"summarize")", "selectedText", true, "选择下列场景或告诉AI如何编辑"},
        {R"("operationType":"brainStorm")", "selectedText", true, "AI帮我写什么"},
        {R"("operationType":"unknown")", "documentWithoutSelection", true, "基于全文告诉AI如何处理"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario + " " + c.attributes);
        show(c.attributes, c.scenario, c.withText);
        ASSERT_NE(view->promptBox(), nullptr);
        EXPECT_EQ(view->promptBox()->hint(), c.hint);
        // An operation type by itself shows no tag, not even brainStorm, whose hint does change.
        EXPECT_FALSE(view->promptBox()->isTagShown());
    }

    // Choosing "写文章" in an empty document: a tag on its gradient, the same hint.
    show("", "emptyDocument", false);
    tapRow(AIOperationType::writeArticle);
    ASSERT_NE(view->promptBox(), nullptr);
    EXPECT_EQ(view->promptBox()->hint(), "AI帮我写什么");
    EXPECT_TRUE(view->promptBox()->isTagShown());
    EXPECT_EQ(view->promptBox()->tagText(), "写文章");
    // Comparing with the lookup by name ties the tag to the shared mapping, and the next check
    // fixes which group that is.
    EXPECT_EQ(view->promptBox()->tagGroup(), operationGradientGroup(u"writeArticle"));
    EXPECT_EQ(view->promptBox()->tagGroup(), OperationGradientGroup::writing);
}

TEST_F(AiAssistantBlockViewTest, TheCounterFollowsEachKeystrokeAndTheThousandAndFirstCharacterIsRefused)
{
    show("", "documentWithoutSelection");
    AiPromptBox* prompt = view->promptBox();
    QLineEdit* field = prompt->field();
    field->setFocus();
    QTest::keyClicks(field, "ab");
    EXPECT_EQ(prompt->counterText(), "2/1000");
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(prompt->counterText(), "1/1000");

    // Setting 999 characters at once leaves room for exactly one more key: x fills the field to
    // 1000 and y is refused.
    field->setText(QString(999, u'字'));
    EXPECT_EQ(prompt->counterText(), "999/1000");
    QTest::keyClick(field, 'x');
    EXPECT_EQ(prompt->counterText(), "1000/1000");
    QTest::keyClick(field, 'y');
    EXPECT_EQ(prompt->counterText(), "1000/1000");
    EXPECT_EQ(field->text().size(), 1000);
    // Ending in x shows that the refused key did not push out or replace the last character.
    EXPECT_TRUE(field->text().endsWith(u'x'));
}

TEST_F(AiAssistantBlockViewTest, EnterOrTheSendButtonSendsAPromptAndAnEmptyOneNothing)
{
    show("", "documentWithoutSelection");
    QLineEdit* field = view->promptBox()->field();
    field->setFocus();
    // The field is still empty, so both ways of sending are tried without text. Neither may start
    // a run or leave the input view.
    QTest::keyClick(field, Qt::Key_Return);
    QTest::mouseClick(view->promptBox()->sendButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(view->content(), AiAssistantBlockView::Content::input);
    EXPECT_TRUE(server_.requestsTo(kBlockWorkflowPath).empty());

    QTest::keyClicks(field, "shorter");
    QTest::keyClick(field, Qt::Key_Return);
    const std::vector<Json> sent = requestsSent(1);
    EXPECT_EQ(sent.front().value("content", ""), "shorter");
    // No operation was chosen, so the type comes from the scenario: customEdit here, writeFree in
    // the empty document below. The prompt is also stored in the block as its input text.
    EXPECT_EQ(sent.front().value("type", ""), "customEdit");
    EXPECT_EQ(attribute(aiNode::kInputText), "shorter");

    // The send button, in an empty document.
    show("", "emptyDocument", false);
    QTest::keyClicks(view->promptBox()->field(), "poem");
    QTest::mouseClick(view->promptBox()->sendButton(), Qt::LeftButton);
    // The first prompt is still in the server's record, so this waits for two requests and reads
    // the last.
    const std::vector<Json> again = requestsSent(2);
    EXPECT_EQ(again.back().value("content", ""), "poem");
    EXPECT_EQ(again.back().value("type", ""), "writeFree");
}

TEST_F(AiAssistantBlockViewTest, BackspaceOrDeleteInTheEmptyFieldRemoveTheTagInOneStep)
{
    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete}) {
        show(R"("title":"写文章","operationType":"writeArticle","promptPrefix":"写文章")", "emptyDocument", false);
        ASSERT_TRUE(view->promptBox()->isTagShown());
        QLineEdit* field = view->promptBox()->field();
        field->setFocus();
        // In a field with text the key only edits it.
        QTest::keyClicks(field, "ab");
        QTest::keyClick(field, Qt::Key_Left);
        // After Left the caret stands between a and b. Backspace then removes the a and Delete the
        // b, so with either key one character is left and the tag must stay.
        QTest::keyClick(field, key);
        settle();
        EXPECT_EQ(field->text().size(), 1);
        EXPECT_TRUE(view->promptBox()->isTagShown());
        EXPECT_EQ(attribute(aiNode::kPromptPrefix), "写文章");

        field->clear();
        QTest::keyClick(field, key);
        settle();
        // The title goes back to its default text, while the operation type and prefix are removed
        // rather than set to empty.
        EXPECT_EQ(attribute(aiNode::kTitle), "AI改文");
        EXPECT_EQ(attribute(aiNode::kOperationType), "<none>");
        EXPECT_EQ(attribute(aiNode::kPromptPrefix), "<none>");
        EXPECT_FALSE(block().attributes().contains(aiNode::kOperationType));
        EXPECT_FALSE(view->promptBox()->isTagShown());
        // One step: a single undo brings all three back.
        editor->undo();
        EXPECT_EQ(attribute(aiNode::kTitle), "写文章");
        EXPECT_EQ(attribute(aiNode::kOperationType), "writeArticle");
        EXPECT_EQ(attribute(aiNode::kPromptPrefix), "写文章");
    }
}

TEST_F(AiAssistantBlockViewTest, FocusingThePromptClearsTheSelectionAfterTheFrameAndATapPutsTheCaretAtTheBlock)
{
    show("", "documentWithoutSelection");
    // A caret in the paragraph gives the focus change something to clear.
    editor->setSelection(test::caretAt({0}, 3));
    view->promptBox()->focusField();
    QApplication::processEvents();
    ASSERT_TRUE(view->promptBox()->field()->hasFocus());
    // Handling the focus event alone must leave the selection in place. It is cleared only once
    // the view settles, which is why the two checks stand on either side of settle().
    EXPECT_TRUE(editor->selection().has_value());
    settle();
    EXPECT_FALSE(editor->selection().has_value());

    // A tap beside the controls (the card's padding).
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(editor->selection().has_value());
    // The selection was empty just before, so this caret can only come from the tap. It stands at
    // the block's own path, offset 0.
    EXPECT_EQ(*editor->selection(), test::caretAt(block().path(), 0));
}

TEST_F(AiAssistantBlockViewTest, TheMenuShowsTheGroupsOfTheScenarioInOrder)
{
    show("", "emptyDocument", false);
    AiOperationMenu* menu = view->operationMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->groupCount(), 3);
    const std::vector<std::pair<QString, bool>> groups = {{"常用写作", true}, {"办公写作", false}, {"更多场景", false}};
    const QList<AIOperationGroup> expected = scenarioOperationGroups(AINodeScenario::emptyDocument);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(menu->groupTitle(i), groups[i].first);
        EXPECT_EQ(menu->isExpanded(i), groups[i].second);
        // Titles and first states are written out above, but the items are compared with the
        // scenario's own list, so a change to that list needs no change here.
        EXPECT_EQ(menu->operations(i), expected[i].items);
        for (const AIOperationType operation : expected[i].items)
            EXPECT_EQ(menu->row(operation)->isVisibleTo(view), groups[i].second);
    }
    // A tap on a closed group's title opens it.
    QTest::mouseClick(menu->groupHeader(1), Qt::LeftButton);
    EXPECT_TRUE(menu->isExpanded(1));
    EXPECT_TRUE(menu->row(AIOperationType::writeSpeech)->isVisibleTo(view));

    show("", "selectedText");
    // show() has deleted the earlier view, so the menu must be fetched again. The old pointer is
    // dead.
    menu = view->operationMenu();
    ASSERT_EQ(menu->groupCount(), 2);
    EXPECT_EQ(menu->groupTitle(0), "编辑所选内容");
    EXPECT_EQ(menu->groupTitle(1), "按所选内容写作");
    for (const AIOperationType operation : {AIOperationType::continueWriting, AIOperationType::summarize,
                                            AIOperationType::translate, AIOperationType::explain,
                                            AIOperationType::contentPolish, AIOperationType::switchStyle}) {
        // Only these two operations need a further choice, a language or a style, so only they
        // carry the chevron that announces a submenu.
        const bool chevron = operation == AIOperationType::translate || operation == AIOperationType::switchStyle;
        EXPECT_EQ(menu->hasChevron(operation), chevron) << enumName(operation).toStdString();
        EXPECT_EQ(menu->label(operation), aiOperationLabel(operation));
    }
}

TEST_F(AiAssistantBlockViewTest, InAnEmptyDocumentEveryItemOnlySetsTheTagAndTheFirstPromptRunsWithIt)
{
    // Each operation gets a fresh block, so no tag is left from the one before. The three groups
    // hold 4, 4 and 5 operations, 13 in all.
    for (const AIOperationGroup& group : scenarioOperationGroups(AINodeScenario::emptyDocument)) {
        for (const AIOperationType operation : group.items) {
            SCOPED_TRACE(enumName(operation).toStdString());
            show("", "emptyDocument", false);
            // Only the first group starts open, and a row in a closed group is hidden and cannot
            // be clicked, so all three are opened first.
            view->operationMenu()->setExpanded(0, true);
            view->operationMenu()->setExpanded(1, true);
            view->operationMenu()->setExpanded(2, true);
            tapRow(operation);
            const QString label = aiOperationLabel(operation);
            EXPECT_EQ(attribute(aiNode::kTitle), label.toStdString());
            // Title and prefix both take the label the user sees, while the operation type takes
            // the name of the enum value, which is what a request later sends.
            EXPECT_EQ(attribute(aiNode::kPromptPrefix), label.toStdString());
            EXPECT_EQ(attribute(aiNode::kOperationType), enumName(operation).toStdString());
            EXPECT_EQ(view->content(), AiAssistantBlockView::Content::input);
            ASSERT_NE(view->promptBox(), nullptr);
            // The focus has to come back to the field after the choice, so that the user can type
            // the prompt at once.
            EXPECT_TRUE(view->promptBox()->field()->hasFocus());
        }
    }
    // Checked after the whole loop, so a run started by any of the 13 choices would show here.
    EXPECT_TRUE(server_.requestsTo(kBlockWorkflowPath).empty());

    // The last one chosen (请假理由) is the type of the prompt sent.
    view->promptBox()->field()->insert(QStringLiteral("下周二"));
    QTest::keyClick(view->promptBox()->field(), Qt::Key_Return);
    const std::vector<Json> sent = requestsSent(1);
    EXPECT_EQ(sent.front().value("type", ""), "writeLeave");
    EXPECT_EQ(sent.front().value("content", ""), "下周二");
}

TEST_F(AiAssistantBlockViewTest, ContinueWritingInAPageBlockRunsAtOnceWithTheDocument)
{
    show("", "documentWithoutSelection");
    tapRow(AIOperationType::continueWriting);
    const std::vector<Json> sent = requestsSent(1);
    EXPECT_EQ(sent.front().value("type", ""), "continueWriting");
    // No prompt was typed, so content is empty. The text to continue travels as original_content,
    // taken from the paragraph beside the block.
    EXPECT_EQ(sent.front().value("content", ""), "");
    EXPECT_EQ(sent.front().value("original_content", ""), "Hello world");
    EXPECT_EQ(attribute(aiNode::kTitle), "内容续写");
    // The operation sets the title but no prefix, since the prefix belongs to a tag on a prompt
    // still to be written.
    EXPECT_FALSE(block().attributes().contains(aiNode::kPromptPrefix));

    // Retry sends the same request again.
    ASSERT_TRUE(test::pumpUntil([&] { return view->content() == AiAssistantBlockView::Content::result; }));
    view->retry();
    const std::vector<Json> again = requestsSent(2);
    // Whole bodies are compared, so a retry that lost the type or the document's text would fail.
    EXPECT_EQ(again[1], again[0]);
}

TEST_F(AiAssistantBlockViewTest, AnImmediateItemInAPageBlockOfAnEmptyDocumentDoesNothing)
{
    // The scenario still offers the page operations, but the document holds nothing besides the
    // block. Compare the test above, where the same tap with "Hello world" in the document starts
    // a run.
    show("", "documentWithoutSelection", false);
    const std::string before = block().attributes().dump();
    tapRow(AIOperationType::continueWriting);
    tapRow(AIOperationType::summarize);
    // Nothing at all may be written, neither a title nor a processing flag, or the block would
    // leave its input state without a run behind it.
    EXPECT_EQ(block().attributes().dump(), before);
    EXPECT_EQ(view->content(), AiAssistantBlockView::Content::input);
    EXPECT_TRUE(server_.requestsTo(kBlockWorkflowPath).empty());
}

TEST_F(AiAssistantBlockViewTest, TheSubmenusRunSwitchStyleAndTranslateWithTheChosenOption)
{
    struct Case {
        AIOperationType operation;
        QString option;
        std::string key;
    };
    const std::vector<Case> cases = {
        {AIOperationType::switchStyle, "更专业", "style_type"},
        {AIOperationType::translate, "英文", "language_type"},
    };
    std::size_t runs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        show(R"("selectedText":"原来的句子")", "selectedText");
        tapRow(c.operation);
        // The submenu is searched for from the window, since it need not be a child of the view.
        // Its options are found by object name, such as "aiSubmenuOption_英文".
        QWidget* option = view->window()->findChild<QWidget*>(QStringLiteral("aiSubmenuOption_") + c.option);
        ASSERT_NE(option, nullptr);
        QTest::mouseClick(option, Qt::LeftButton);
        settle();
        // The server counts over both cases, so the first waits for one request and the second for
        // two, and back() is the request of the current case.
        const std::vector<Json> sent = requestsSent(++runs);
        EXPECT_EQ(sent.back().value("type", ""), enumName(c.operation).toStdString());
        // The option's text is sent as it stands, under the key that belongs to the operation. A
        // new wording in the menu therefore changes the request too.
        EXPECT_EQ(sent.back().value(c.key, ""), c.option.toStdString());
        EXPECT_EQ(sent.back().value("selected_text", ""), "原来的句子");
    }
}

TEST_F(AiAssistantBlockViewTest, CopyPutsTheAnswerWithoutReasoningOnTheClipboard)
{
    show(R"("isCompleted":true,"resultText":"<details><summary>Thinking...</summary>想一想</details>\n\n答案")");
    // A known text on the clipboard makes it visible when a copy leaves it alone.
    QGuiApplication::clipboard()->setText("before");
    // copy() works on the text it is given: with an empty one it does nothing, although the block
    // holds an answer.
    view->copy(QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    EXPECT_TRUE(toasts->infos.isEmpty());
    view->copy(QStringLiteral("<details><summary>Thinking...</summary>想一想</details>\n\n答案"));
    // Both the reasoning section and the blank line after it are gone, so the copied text starts
    // with the answer itself.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "答案");
    EXPECT_EQ(toasts->infos, QStringList{"已复制到剪贴板"});
}

TEST_F(AiAssistantBlockViewTest, DiscardDeletesTheBlock)
{
    show(R"("isCompleted":true,"resultText":"答案")");
    const QString id = block().id();
    view->discard();
    EXPECT_EQ(editor->document().root().childCount(), 1);
    EXPECT_EQ(editor->document().root().lastChild()->type(), "paragraph");
    // The view outlives its node here, so node() returns null after a discard and has to be
    // checked before use.
    EXPECT_EQ(view->node(), nullptr);
    EXPECT_FALSE(id.isEmpty());
}

TEST_F(AiAssistantBlockViewTest, ItsEndReleasesTheNodeEntryAndTheNextBlockGetsTheSameService)
{
    show("", "documentWithoutSelection");
    const QString id = block().id();
    EXPECT_TRUE(registry->keys().contains("node:" + id));
    EXPECT_EQ(view->service(), service);
    {
        // The capture must exist before the delete, because the message is written while the view
        // is being destroyed.
        test::ConsoleCapture console;
        delete view;
        // Cleared at once, since show() and the fixture's destructor both delete whatever this
        // points to.
        view = nullptr;
        EXPECT_TRUE(console.texts().contains("清理服务实例, 服务ID: " + id));
    }
    EXPECT_FALSE(registry->keys().contains("node:" + id));

    show("", "emptyDocument", false);
    EXPECT_NE(block().id(), id);
    // Only the entry under the node's id was dropped. The new block has another id, and the
    // factory returns the same service for it.
    EXPECT_EQ(view->service(), service);
}

TEST_F(AiAssistantBlockViewTest, EachAnnouncedCompletedChangeRefreshesThePoints)
{
    // The block in a main frame whose points balance counts its reloads.
    auto points = std::make_shared<AiBlockCountingPointsBloc>();
    openBlock(R"("isProcessing":true)", "documentWithoutSelection");
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    // The view is built on a page of its own, which becomes the content of the main frame, so that
    // it can reach the points of that frame.
    view = new AiAssistantBlockView(block(), *editor, registry, page);
    column->addWidget(view);
    MainFrameOptions options;
    options.loadProfile = [] { return aiBlockFrameProfile(); };
    options.extensions.holders.push_back([points](MainFrame& frame, const Ref<UserInfo>&) {
        // The lambda holds a shared pointer to the same bloc as the test, so the count read below
        // is the one the frame's events raise.
        std::shared_ptr<PointsBloc> held = points;
        frame.holders().provide<PointsBloc>([held] { return held; });
    });
    auto* layout = new QVBoxLayout(host.get());
    layout->addWidget(new MainFrame(page, std::move(options)));
    host->resize(1200, 800);
    test::showActive(host.get());
    settle();
    // The frame first loads its profile, so the view is waited for rather than expected after a
    // single settle().
    ASSERT_TRUE(test::pumpUntil([&] { return view->content() == AiAssistantBlockView::Content::processing; }));
    // The count starts from here, so refreshes made while the frame was loading do not matter.
    const int before = points->refreshes;

    test::ConsoleCapture console;
    update(Json{{aiNode::kResultText, "写作中"}});
    settle();
    EXPECT_EQ(points->refreshes, before);
    // The two flags change in separate updates, and each one refreshes the points: once when the
    // block is completed, and once more when processing ends. The new result text before them
    // refreshed nothing.
    update(Json{{aiNode::kIsCompleted, true}});
    settle();
    EXPECT_EQ(points->refreshes, before + 1);
    update(Json{{aiNode::kIsProcessing, false}});
    settle();
    EXPECT_EQ(points->refreshes, before + 2);
    EXPECT_EQ(view->content(), AiAssistantBlockView::Content::result);
    EXPECT_EQ(console.texts().count("✅ 已刷新用户积分"), 2);
    // Resetting the host deletes the frame with the page and the view in it. The pointer must then
    // be null, or the fixture's destructor would delete the view a second time.
    host.reset();
    view = nullptr;
}

TEST_F(AiAssistantBlockViewTest, ARunStartedFromTheMenuDropsTheTaskOfAnEarlierRun)
{
    // Undone back to its input state, the block still names its old task.
    show(R"("taskId":"old-task")", "documentWithoutSelection");
    tapRow(AIOperationType::summarize);
    requestsSent(1);
    settle();
    // No request for a task record means that the new run did not pick up the old task.
    EXPECT_TRUE(server_.requestsTo("/api/v1/llm/ai-get-task-record").empty());
    // Whether the attribute is gone or already names another task is left open. It just may not be
    // the old one.
    EXPECT_NE(attribute(aiNode::kTaskId), "old-task");
}
