// How the two AI blocks start and end inside the editor: the assistant
// prompt's length, the service entries each block gives back when it goes,
// and the polls that stop with the views that run them, even when nothing
// told them the task had ended.
#include "ai_editing/assistant/ai_assistant_block_builder.h"
#include "ai_editing/assistant/ai_assistant_block_view.h"
#include "ai_editing/assistant/ai_processing_view.h"
#include "ai_editing/assistant/ai_prompt_box.h"
#include "ai_editing/assistant/ai_task_poller.h"
#include "ai_editing/image/ai_image_generating_view.h"
#include "ai_editing/image/ai_image_views_fixture.h"
#include "platform/editor/state/transaction.h"
#include "support/console_capture.h"
#include "support/typed_keys.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>

using namespace mofan;

namespace {

// Puts an assistant or an image block into an editor document, ends it by deleting or rewriting
// its node, and checks what is left behind. Service entries are read from the registries before
// and after a deletion. Polls are watched through the scripted server's request counts while the
// test clock moves on. The prompt tests type into the same assistant block to check how its length
// is counted and limited.
const std::string kLifecycleRecordPath = AiTaskPoller::kTaskRecordPath.toStdString();

// Adds an assistant document to the image block's fixture. The block stands at path {1}, after one
// paragraph, and the helpers count on that. openAssistant() only prepares the document;
// showInEditor() has to follow before assistantView() can find a view.
class AiBlockLifecyclesTest : public test::AiImageViewTest {
protected:
    // "a" and an AI assistant block holding `attributes`.
    void openAssistant(const std::string& attributes)
    {
        // The old host goes and its queued events run before a new editor state replaces the one
        // it was showing.
        host.reset();
        test::processPendingEvents();
        host = std::make_unique<QWidget>();
        host->resize(760, 900);
        // `attributes` is a run of raw JSON members without braces, joined on with a comma only
        // when there are any, so an empty string still gives valid JSON.
        editor = std::make_shared<EditorState>(
            test::documentWith(test::paragraphBlockJson(test::insertJson("a"))
                               + R"(,{"type":"ai_assistant","data":{"nodeScenario":"documentWithoutSelection")"
                               + (attributes.empty() ? "" : "," + attributes) + "}}"),
            *clock);
    }
    AiAssistantBlockView* assistantView() const
    {
        Node* node = editor->getNodeAtPath({1});
        // Null when the node is gone or when another kind of component shows it.
        auto* component = node ? qobject_cast<AiAssistantBlockComponent*>(widget->componentFor(*node)) : nullptr;
        return component ? component->view() : nullptr;
    }
    void deleteBlockAt(const Path& path)
    {
        Transaction transaction;
        // The node is dereferenced without a check, so the path must exist.
        transaction.deleteNode(*editor->getNodeAtPath(path));
        editor->apply(std::move(transaction));
        // Both waits are needed for the callers, which look at the registries right after and
        // expect the block's view to have ended.
        settle();
        test::processPendingEvents();
    }
    // An edit that does not pass through the block's service.
    void writeDirectly(const Json& changes)
    {
        Transaction transaction;
        transaction.updateNode(*editor->getNodeAtPath({1}), changes);
        editor->apply(std::move(transaction));
        settle();
        test::processPendingEvents();
    }
};

} // namespace

TEST_F(AiBlockLifecyclesTest, TheAssistantPromptCountsUtf16Units)
{
    openAssistant("");
    showInEditor();
    settle();
    ASSERT_NE(assistantView(), nullptr);
    AiPromptBox* prompt = assistantView()->promptBox();
    ASSERT_NE(prompt, nullptr);
    QLineEdit* field = prompt->field();
    field->setFocus();
    test::typeKeysInto(field, QStringLiteral("写一首诗"));
    // Each of these characters is one UTF-16 unit, so characters and units agree here; the emoji
    // below sets them apart.
    EXPECT_EQ(prompt->length(), 4);
    EXPECT_EQ(prompt->counterText(), "4/1000");

    field->clear();
    QInputMethodEvent emoji;
    // The emoji lies outside the basic plane and takes a surrogate pair, so one visible character
    // counts as 2.
    emoji.setCommitString(QStringLiteral("😀"));
    QApplication::sendEvent(field, &emoji);
    EXPECT_EQ(field->text(), QStringLiteral("😀"));
    EXPECT_EQ(prompt->length(), 2);
    EXPECT_EQ(prompt->counterText(), "2/1000");
}

TEST_F(AiBlockLifecyclesTest, TheAssistantPromptRefusesWhatGoesPastItsLimitWholeCharactersAtATime)
{
    openAssistant("");
    showInEditor();
    settle();
    AiPromptBox* prompt = assistantView()->promptBox();
    QLineEdit* field = prompt->field();
    // One unit left: an emoji (two) does not fit, a letter does.
    field->setText(QString(999, u'字'));
    QInputMethodEvent emoji;
    emoji.setCommitString(QStringLiteral("😀"));
    QApplication::sendEvent(field, &emoji);
    // 999 + 2 would be 1001. Nothing is inserted at all, since taking one unit would leave half a
    // surrogate pair in the text.
    EXPECT_EQ(field->text(), QString(999, u'字'));
    EXPECT_EQ(prompt->counterText(), "999/1000");
    test::typeKeysInto(field, QStringLiteral("x"));
    EXPECT_EQ(prompt->counterText(), "1000/1000");

    // Pasting over a selection of a full field replaces the selection with
    // what fits in its room.
    field->setText(QString(1000, u'字'));
    field->setSelection(10, 5);
    // insert() replaces the selection: 1000 - 5 leaves room for 5, so the first five of the seven
    // characters go in and the rest is cut.
    field->insert(QStringLiteral("一二三四五六七"));
    EXPECT_EQ(field->text().size(), 1000);
    EXPECT_EQ(field->text().mid(10, 5), QStringLiteral("一二三四五"));
    EXPECT_EQ(prompt->counterText(), "1000/1000");
}

TEST_F(AiBlockLifecyclesTest, DeletingAnAssistantBlockGivesBackOnlyItsNodeEntry)
{
    openAssistant(R"("operationType":"summarize","title":"总结")");
    showInEditor();
    settle();
    ASSERT_NE(assistantView(), nullptr);
    // Read before the deletion, as the node is not there to ask afterwards.
    const QString id = editor->getNodeAtPath({1})->id();
    const std::shared_ptr<AiNodeService> served = assistantView()->service();
    ASSERT_NE(served, nullptr);
    // One service is registered under two keys, the node's and the operation's. Only the first
    // belongs to the block; the second must outlive it.
    EXPECT_EQ(assistants->keys(), QStringList({"node:" + id, "operation:summarize"}));

    test::ConsoleCapture console;
    deleteBlockAt({1});
    EXPECT_EQ(console.texts().count("清理服务实例, 服务ID: " + id), 1);
    EXPECT_EQ(assistants->keys(), QStringList{"operation:summarize"});
    EXPECT_EQ(assistants->defaultService(), served);

    // A block added afterwards is served by the same service.
    Transaction transaction;
    // The new block names no operation, so it gets the default service, which is still the one the
    // deleted block used.
    transaction.insertNode({1}, Node::create("ai_assistant", Json{{"nodeScenario", "emptyDocument"}}));
    editor->apply(std::move(transaction));
    settle();
    ASSERT_NE(assistantView(), nullptr);
    EXPECT_EQ(assistantView()->service(), served);
}

TEST_F(AiBlockLifecyclesTest, AnImageBlocksEndGivesBackOnlyItsNodeEntrySilently)
{
    open(Json{{"status", "idle"}, {"prompt", "猫"}, {"engineType", "huoshan"}});
    showInEditor();
    const QString id = block()->id();
    EXPECT_EQ(registry->keys(), QStringList({"engine:huoshan", "node:" + id}));

    test::ConsoleCapture console;
    deleteBlockAt({1});
    EXPECT_EQ(registry->keys(), QStringList{"engine:huoshan"});
    EXPECT_EQ(registry->defaultService(), service);
    // Unlike the assistant block, which logs its clean-up once, the image block must not name its
    // id in the console.
    for (const QString& line : console.texts())
        EXPECT_FALSE(line.contains(id)) << line.toStdString();
}

TEST_F(AiBlockLifecyclesTest, TheImagePollStopsWhenTheCardReplacesTheGeneratingView)
{
    // The answer stays \"processing\", so the poll gets no reason from the server to end by
    // itself.
    server_.replyJson("POST", test::kAiImageViewsPollPath,
                      ok(Json{{"status_list", Json::array({Json{{"status", "processing"}}})}}));
    open(Json{{"status", "generating"}, {"id", "r1"}, {"prompt", "猫"}});
    showInEditor();
    ASSERT_TRUE(server_.waitForRequestsTo(test::kAiImageViewsPollPath, 1));
    QPointer<AiImageGeneratingView> polling = view()->generatingView();
    ASSERT_TRUE(polling && polling->isPolling());
    // Waits for the running request to be answered, so that it cannot be mistaken for a new one
    // later.
    test::pumpUntil([&] { return !polling->isAsking(); });

    // Completed by an edit the view is not told of (undo, another window).
    writeDirectly(Json{{"status", "completed"}, {"resultImageUrl", server_.baseUrl().toStdString() + "/p.png"}});
    EXPECT_EQ(view()->content(), AiImageGeneratorBlockView::Content::result);
    // The QPointer turns null when the view is destroyed, which shows that it is gone and not just
    // hidden.
    EXPECT_TRUE(polling.isNull());
    const std::size_t asked = server_.requestCount(test::kAiImageViewsPollPath);
    clock->advance(9000);
    settle();
    // Waits 300 ms for one more request, and the expected outcome is that none comes.
    EXPECT_FALSE(server_.waitForRequestsTo(test::kAiImageViewsPollPath, asked + 1, 300));
}

TEST_F(AiBlockLifecyclesTest, TheAssistantTaskPollStopsWithTheProcessingViewBeforeItSawTheTaskEnd)
{
    Json record{{"id", "c1"},         {"user_id", "u1"}, {"card_id", ""},       {"status", "running"},
                {"theme", ""},        {"like", 0},       {"valid_generate_chars", 0},
                {"final_deduction_power", 0.0},          {"raw_request", ""},   {"raw_response", "[]"},
                {"created_at", "2025-01-01T00:00:00Z"}};
    server_.replyJson("POST", kLifecycleRecordPath, ok(record));
    // A block left processing: its view follows the task on the server.
    openAssistant(R"("isProcessing":true,"taskId":"t1","resultText":"")");
    showInEditor();
    settle();
    ASSERT_NE(assistantView(), nullptr);
    ASSERT_EQ(assistantView()->content(), AiAssistantBlockView::Content::processing);
    // The shared pointer keeps the poller alive after its view goes, so it can still be asked
    // whether it is polling.
    const std::shared_ptr<AiTaskPoller> poller = assistantView()->processingView()->poller();
    ASSERT_TRUE(server_.waitForRequestsTo(kLifecycleRecordPath, 1));
    ASSERT_TRUE(test::pumpUntil([&] { return !poller->isAsking(); }));
    // The second request shows that moving the clock by 5000 ms does bring a new poll. Without it,
    // the silence after the edit would prove nothing.
    clock->advance(5000);
    ASSERT_TRUE(server_.waitForRequestsTo(kLifecycleRecordPath, 2));
    ASSERT_TRUE(test::pumpUntil([&] { return !poller->isAsking(); }));
    EXPECT_TRUE(poller->isPolling());

    // The block leaves processing by an edit the poll does not make.
    writeDirectly(Json{{"isProcessing", false}});
    EXPECT_NE(assistantView()->content(), AiAssistantBlockView::Content::processing);
    EXPECT_FALSE(poller->isPolling());
    const std::size_t asked = server_.requestCount(kLifecycleRecordPath);
    // Three times the step that brought a request before, so a poll still running would have asked
    // again.
    clock->advance(15000);
    settle();
    EXPECT_FALSE(server_.waitForRequestsTo(kLifecycleRecordPath, asked + 1, 300));
}
