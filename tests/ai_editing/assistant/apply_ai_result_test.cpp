// Putting an AI answer into the document: appended after the block or
// pasted over the selection stored at insertion, the block then removed and
// released; refusals leave everything as it was.
#include "ai_editing/assistant/apply_ai_result.h"

#include "ai_editing/assistant/ai_node_service.h"
#include "editor/ai/ai_assistant_node.h"
#include "platform/editor/model/selection.h"
#include "support/api_env.h"
#include "support/editor_fixtures.h"
#include "support/recording_toast_presenter.h"

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::paragraphJson;
using mofan::test::pumpUntil;
using mofan::test::runTask;

namespace {

// Offsets 6 to 11 of "Hello world" cover "world", which is also the text stored beside them.
const std::string kApplySelection =
    R"("selectionBackup":{"selection":{"start":{"path":[0],"offset":6},"end":{"path":[0],"offset":11}},"text":"world"})";

// `more` is a run of JSON members without a leading comma; the comma is added here, and only if
// there is something to add.
std::string applyAiBlock(const std::string& more)
{
    return R"({"type":"ai_assistant","data":{"title":"内容润色","resultText":"AI","isProcessing":false,)"
           R"("isCompleted":true,"hasError":false,"nodeScenario":"selectedText","operationType":"contentPolish")"
        + (more.empty() ? "" : "," + more) + "}}";
}

class ApplyAiResultTest : public ::testing::Test, protected test::ApiEnv {
protected:
    // "Hello world", "Second", the AI block with `more`, "After".
    void open(const std::string& more = kApplySelection)
    {
        editor_ = std::make_shared<EditorState>(
            test::documentWith(paragraphJson("Hello world") + "," + paragraphJson("Second") + "," + applyAiBlock(more)
                               + "," + paragraphJson("After")));
    }
    // By index, since "After" follows the block. Once an answer is applied, index 2 holds
    // something else, so a test that needs the block's id must take it before.
    Node& block() const { return *editor_->document().root().childAt(2); }
    void apply(AiApplyMode mode, const QString& text)
    {
        runTask(applyAiResult(service_, block(), mode, text, editor_));
    }
    // The top-level blocks as JSON joined by commas, so they compare directly with strings built
    // from paragraphJson().
    std::string blocks() const { return test::blocksOf(*editor_); }

    std::shared_ptr<test::RecordingToastPresenter> toasts_ = std::make_shared<test::RecordingToastPresenter>();
    std::shared_ptr<AiNodeService> service_ = std::make_shared<AiNodeService>(toasts_);
    std::shared_ptr<EditorState> editor_;
};

} // namespace

TEST_F(ApplyAiResultTest, AppendPutsTheBlocksInTheBlocksPlaceAndReleasesIt)
{
    signIn(Json{{"uuid", "u1"}, {"token", "tok-1"}});
    open();
    // A run still reading for the block, with its task id known.
    auto stream = server_.openStream("POST", AiNodeService::kWorkflowPath.toStdString());
    // One server-sent event: the blank line ends it, and it stands in an ordinary literal because
    // a raw one would send the backslashes as they are. The stream stays open afterwards, so the
    // run is still reading when the answer is applied.
    stream->push(
        R"(data: {"event":"workflow_started","task_id":"t9","workflow_run_id":"r1","data":{"id":"r1","workflow_id":"w1","sequence_number":1,"created_at":1700000000}})"
        "\n\n");
    runTask(service_->runAiNode(editor_, block()));
    // The task id arrives with the pushed event, so it has to be waited for; otherwise the later
    // check that it is gone would prove nothing.
    ASSERT_TRUE(pumpUntil([&] { return service_->taskIds().contains(block().id()); }));
    const QString id = block().id();

    // Markdown with a paragraph and a fenced block becomes two blocks. They land between "Second"
    // and "After", where the AI block stood, and not at the end of the document.
    apply(AiApplyMode::append, QStringLiteral("第一段\n\n```go\nx := 1\n```"));

    EXPECT_EQ(blocks(), paragraphJson("Hello world") + "," + paragraphJson("Second") + "," + paragraphJson("第一段")
                            + R"(,{"type":"code","data":{"delta":[{"insert":"x := 1"}],"language":"go"}},)"
                            + paragraphJson("After"));
    EXPECT_FALSE(service_->hasSubscription(id));
    EXPECT_FALSE(service_->taskIds().contains(id));
    EXPECT_TRUE(toasts_->warnings.isEmpty());
    // Closed only after the checks, so the subscription is known to have ended through the apply
    // and not because the stream ran out.
    stream->close();
}

TEST_F(ApplyAiResultTest, ReplacePastesOverTheStoredSelection)
{
    struct Case {
        const char* name;
        std::string backup;
        std::string first;
        std::string second;
    };
    // In the first case "world" at 6 to 11 gives way to "AI", which leaves "Hello AI". In the
    // second the start has no offset, so 0 to 6 covers the whole of "Second" and the paragraph
    // becomes just "AI".
    const std::vector<Case> cases = {
        // The JSON form a reopened document holds.
        {"stored in JSON form", kApplySelection, paragraphJson("Hello AI"), paragraphJson("Second")},
        {"an absent offset reads as 0",
         R"("selectionBackup":{"selection":{"start":{"path":[1]},"end":{"path":[1],"offset":6}},"text":"Second"})",
         paragraphJson("Hello world"), paragraphJson("AI")},
    };
    for (const Case& c : cases) {
        open(c.backup);
        apply(AiApplyMode::replace, QStringLiteral("AI"));
        EXPECT_EQ(blocks(), c.first + "," + c.second + "," + paragraphJson("After")) << c.name;
    }
    EXPECT_TRUE(toasts_->warnings.isEmpty());
}

// The guards of a replace are tried one by one: a selection that is absent, one that no longer
// fits the document, and an answer that cannot stand inside a line of text.
TEST_F(ApplyAiResultTest, RefusalsLeaveTheBlockAndTheDocument)
{
    struct Case {
        const char* name;
        std::string more;
        AiApplyMode mode;
        QString text;
        QString warning;
    };
    // The document has blocks 0 to 3, so path [7] does not exist. "Hello world" has 11 characters,
    // so offset 40 is past its end. Path [2] is the AI block itself, which has no text to paste
    // over.
    const std::vector<Case> cases = {
        {"no backup", "", AiApplyMode::replace, QStringLiteral("AI"), kAiApplySelectionLost},
        {"a backup without selection", R"("selectionBackup":{"text":"world"})", AiApplyMode::replace,
         QStringLiteral("AI"), kAiApplySelectionLost},
        // The document changed since: no paste over other text.
        {"a path that is gone",
         R"("selectionBackup":{"selection":{"start":{"path":[7],"offset":0},"end":{"path":[7],"offset":2}}})",
         AiApplyMode::replace, QStringLiteral("AI"), kAiApplySelectionLost},
        {"an offset beyond the text",
         R"("selectionBackup":{"selection":{"start":{"path":[0],"offset":6},"end":{"path":[0],"offset":40}}})",
         AiApplyMode::replace, QStringLiteral("AI"), kAiApplySelectionLost},
        {"a block without text",
         R"("selectionBackup":{"selection":{"start":{"path":[2],"offset":0},"end":{"path":[2],"offset":0}}})",
         AiApplyMode::replace, QStringLiteral("AI"), kAiApplySelectionLost},
        {"an empty text", kApplySelection, AiApplyMode::append, QString(), kAiApplyEmptyText},
        // An answer that is no text cannot stand inside "Hello world": the
        // selection and the answer in its block stay.
        {"a divider answer over the selection", kApplySelection, AiApplyMode::replace, QStringLiteral("---"),
         kAiApplyNotReplaceable},
        {"a table answer over the selection", kApplySelection, AiApplyMode::replace,
         QStringLiteral("| a | b |\n|---|---|\n| 1 | 2 |"), kAiApplyNotReplaceable},
        {"an image answer over the selection", kApplySelection, AiApplyMode::replace,
         QStringLiteral("![](https://a.example/p.png)"), kAiApplyNotReplaceable},
        {"an image answer at a caret",
         R"("selectionBackup":{"selection":{"start":{"path":[0],"offset":5},"end":{"path":[0],"offset":5}}})",
         AiApplyMode::replace, QStringLiteral("![](https://a.example/p.png)"), kAiApplyNotReplaceable},
    };
    for (const Case& c : cases) {
        open(c.more);
        // Taken with the AI block in it, so equality afterwards also shows that the block was not
        // removed.
        const std::string before = blocks();
        // The presenter is shared by all the cases, so an old warning would spoil the comparison
        // with a list of exactly one.
        toasts_->warnings.clear();
        apply(c.mode, c.text);
        EXPECT_EQ(blocks(), before) << c.name;
        EXPECT_EQ(toasts_->warnings, QStringList{c.warning}) << c.name;
    }
}

TEST_F(ApplyAiResultTest, StoredSelectionIsReadOnlyWhileItFitsTheDocument)
{
    open();
    const std::optional<Selection> stored = storedAiSelection(block(), *editor_);
    ASSERT_TRUE(stored.has_value());
    // The JSON stored in the block comes back as a Selection with the same path and offsets as in
    // kApplySelection.
    EXPECT_EQ(*stored, Selection::single({0}, 6, 11));
}
