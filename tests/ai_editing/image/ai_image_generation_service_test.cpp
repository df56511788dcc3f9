// The AI image block's service against the loopback server: creating the
// task, polling it, the finished picture's actions, the download and the
// registry that hands blocks their service.
#include "ai_editing/image/ai_image_generation_service.h"

#include "ai_editing/image/ai_image_node.h"
#include "core/clock/fake_clock.h"
#include "platform/editor/state/editor_state.h"
#include "platform/files/file_picker_service.h"
#include "records/json_read.h"
#include "support/api_env.h"
#include "support/chosen_folder.h"
#include "support/console_capture.h"
#include "support/editor_fixtures.h"
#include "support/recording_toast_presenter.h"
#include "support/reply_gate.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace mofan;
using mofan::test::insertJson;
using mofan::test::paragraphBlockJson;
using mofan::test::runTask;

namespace {

const std::string kAiImageCreatePath = AiImageGenerationService::kCreatePath.toStdString();
const std::string kAiImagePollPath = AiImageGenerationService::kPollPath.toStdString();

// Answers the folder dialog with the folder the test set ("" cancels).
using AiImageFolderPicker = test::ChosenFolder;

// Each test starts signed in, with an idle AI block at path {1} between two paragraphs. The
// service writes to the editor, and two listeners record what comes of it: announced_ keeps the
// ids the service announces, and transactions_ counts the edits of the document.
class AiImageServiceTest : public ::testing::Test, protected test::ApiEnv {
protected:
    void SetUp() override
    {
        // The token comes back in the Authorization header of the create request.
        signIn(Json{{"uuid", "u1"}, {"token", "tok-1"}});
        open(Json{{"title", "AI生图"}, {"prompt", "猫"}, {"engineType", "huoshan"}, {"resolution", "volc_1_1"},
                  {"useSuperResolution", true}, {"status", "idle"}});
    }

    // "a", the AI image block holding `attributes`, "b".
    void open(const Json& attributes)
    {
        // A new editor replaces the old one, so references to nodes taken before an open() must
        // not be used after it.
        editor_ = std::make_shared<EditorState>(
            test::documentWith(paragraphBlockJson(insertJson("a")) + R"(,{"type":"ai_image_generator","data":)"
                               + attributes.dump() + "}," + paragraphBlockJson(insertJson("b"))),
            *clock_);
        // The counts start again with each open(), so a test with several cases can check them per
        // case.
        announced_.clear();
        transactions_ = 0;
        // Assigning the subscription ends the one from the last open(). With both alive each id
        // would be recorded twice.
        updates_ = service_->nodeUpdates().listen([this](const Node& node) { announced_ << node.id(); });
        edits_ = editor_->transactionStream().listen([this](const TransactionEvent&) { ++transactions_; });
    }

    // Looked up by path on each call, because open() and some actions put another node there. A
    // block must exist at {1}; the result is not checked.
    Node& block() const { return *editor_->getNodeAtPath({1}); }
    // Gives the raw value, which is null when the attribute is missing; status() and
    // errorMessage() read theirs as text.
    Json attribute(const char* key) const { return block().attribute(key); }
    QString status() const { return readText(block().attributes(), aiImageNode::kStatus); }
    QString errorMessage() const { return readText(block().attributes(), aiImageNode::kErrorMessage); }

    // Runs the coroutine to its end, so the checks after it see the final state of the block.
    void generate() { runTask(service_->generateImageForNode(editor_, block())); }
    // Asks about the task "r1". The block must hold the same id and still be generating for the
    // answer to count.
    void poll() { runTask(service_->applyImagePollResult(editor_, block(), QStringLiteral("r1"))); }
    void act(const char* action)
    {
        runTask(service_->handleImageResultAction(editor_, block(), QString::fromLatin1(action)));
    }

    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
    std::shared_ptr<test::RecordingToastPresenter> toasts_ = std::make_shared<test::RecordingToastPresenter>();
    std::shared_ptr<AiImageFolderPicker> picker_ = std::make_shared<AiImageFolderPicker>();
    // Declared after the toasts, the picker and the clock, because members are initialised in
    // order and this one is built from them.
    std::shared_ptr<AiImageGenerationService> service_ =
        std::make_shared<AiImageGenerationService>(toasts_, picker_, clock_);
    std::shared_ptr<EditorState> editor_;
    QStringList announced_;
    int transactions_ = 0;
    // The subscriptions come last and so are destroyed first, before the editor, the service and
    // the counters their callbacks touch.
    Subscription updates_;
    Subscription edits_;
};

// A complete answer to a create request. Its prompt differs from the block's on purpose of the
// checks: the block has to keep its own. Without the prompt the record counts as unreadable, as a
// failure case shows.
const Json kAiImageCreated{{"id", "r1"}, {"image_id", "i"}, {"prompt", "p"}, {"status", "pending"}};

} // namespace

TEST_F(AiImageServiceTest, CreatingPostsTheChoiceAndMarksTheBlockGenerating)
{
    server_.replyJson("POST", kAiImageCreatePath, ok(kAiImageCreated));
    generate();
    ASSERT_EQ(server_.requestCount(kAiImageCreatePath), 1u);
    const auto request = server_.requestsTo(kAiImageCreatePath).front();
    // Compared as text, so the order of the keys matters too. The node's "huoshan" is sent as the
    // engine's API value, and the size as its id.
    EXPECT_EQ(request.body, R"({"prompt":"猫","image_generation_resolution":"volc_1_1",)"
                            R"("image_generation_engine":"ImageEngine.volcEngine","image_generation_use_sr":true})");
    // The token is sent as it is, with no scheme in front.
    EXPECT_EQ(request.header("Authorization"), "tok-1");

    EXPECT_EQ(status(), "generating");
    EXPECT_EQ(attribute(aiImageNode::kId), "r1");
    EXPECT_EQ(attribute(aiImageNode::kProgress), 0);
    // The time comes from the fake clock, which stands still here, so it can be compared exactly.
    EXPECT_EQ(attribute(aiImageNode::kLastPollTime), clock_->nowMs());
    // Still the block's own prompt, not the "p" from the server's record.
    EXPECT_EQ(attribute(aiImageNode::kPrompt), "猫");
    // One undoable update, announced, and announced once more for the poller.
    EXPECT_EQ(transactions_, 1);
    EXPECT_EQ(announced_, QStringList({block().id(), block().id()}));
}

TEST_F(AiImageServiceTest, ANodeWithoutEngineOrKnownSizeSendsTheFallbacks)
{
    // The request is built from the stored attributes, with other fallbacks than the input's
    // choice: here stepfun, square_512 and no super resolution, whereas imageChoiceFromNode turns
    // the same node into huoshan, volc_1_1 and super resolution on.
    open(Json{{"prompt", "p"}, {"resolution", "giant"}, {"status", "idle"}});
    server_.replyJson("POST", kAiImageCreatePath, ok(kAiImageCreated));
    generate();
    ASSERT_EQ(server_.requestCount(kAiImageCreatePath), 1u);
    EXPECT_EQ(server_.requestsTo(kAiImageCreatePath).front().body,
              R"({"prompt":"p","image_generation_resolution":"square_512",)"
              R"("image_generation_engine":"ImageEngine.stepsCipher","image_generation_use_sr":false})");
}

TEST_F(AiImageServiceTest, APromptOfSpacesFailsWithoutARequest)
{
    AiImageChoice choice = imageChoiceFromNode(block());
    // Three spaces are an empty prompt. The failure is written as one edit, and neither a request
    // nor an announcement follows.
    runTask(service_->startImageGeneration(editor_, block(), QStringLiteral("   "), choice));
    EXPECT_EQ(status(), "error");
    EXPECT_EQ(errorMessage(), "请输入有效提示词");
    EXPECT_EQ(server_.requestCount(), 0u);
    EXPECT_EQ(transactions_, 1);
    EXPECT_TRUE(announced_.isEmpty());
}

TEST_F(AiImageServiceTest, StartingWritesTheChoiceThenCreatesTheTask)
{
    server_.replyJson("POST", kAiImageCreatePath, ok(kAiImageCreated));
    AiImageChoice choice = imageChoiceFromNode(block());
    choice.resolution = *findResolutionById("volc_16_9");
    choice.useSuperResolution = false;
    // The spaces around the prompt are sent unchanged; they are ignored only when deciding whether
    // the prompt is empty. The choice is passed in, so its size and switch replace those the node
    // was opened with.
    runTask(service_->startImageGeneration(editor_, block(), QStringLiteral(" 狗 "), choice));
    EXPECT_EQ(server_.requestsTo(kAiImageCreatePath).front().body,
              R"({"prompt":" 狗 ","image_generation_resolution":"volc_16_9",)"
              R"("image_generation_engine":"ImageEngine.volcEngine","image_generation_use_sr":false})");
    EXPECT_EQ(status(), "generating");
    // Starting leaves an empty message, so nothing of an earlier failure can be shown.
    EXPECT_EQ(attribute(aiImageNode::kErrorMessage), "");
    EXPECT_EQ(attribute(aiImageNode::kResolution), "volc_16_9");
    EXPECT_EQ(attribute(aiImageNode::kId), "r1");
}

TEST_F(AiImageServiceTest, CreateFailuresMarkTheBlockFailed)
{
    struct Case {
        const char* name;
        Json reply;
        std::string expected;
    };
    // A refusal shows the server's own message, or a fixed text when that is empty. An accepted
    // reply that cannot be read gives a prefix with details after it, which is why only the
    // beginning is compared.
    const Case cases[] = {
        {"refusal", refused("X"), "X"},
        {"refusal without message", refused(""), "创建任务失败"},
        {"record without prompt", ok(Json{{"id", "r1"}, {"image_id", "i"}, {"status", "pending"}}), "服务请求失败: "},
    };
    for (const Case& c : cases) {
        open(Json{{"prompt", "猫"}, {"engineType", "huoshan"}, {"status", "idle"}});
        server_.replyJson("POST", kAiImageCreatePath, c.reply);
        generate();
        EXPECT_EQ(status(), "error") << c.name;
        EXPECT_TRUE(errorMessage().startsWith(QString::fromStdString(c.expected)))
            << c.name << ": " << errorMessage().toStdString();
        // The prompt survives a failure, so the user can try again without typing it anew.
        EXPECT_EQ(attribute(aiImageNode::kPrompt), "猫") << c.name;
        // The failure is written as a single edit, and it is announced once, unlike a success,
        // which is announced twice.
        EXPECT_EQ(transactions_, 1) << c.name;
        EXPECT_EQ(announced_.size(), 1) << c.name;
    }
    // This still reads the last case, the unreadable record: some detail has to follow the prefix.
    EXPECT_GT(errorMessage().size(), QStringLiteral("服务请求失败: ").size());

    // Nothing to describe: no request at all.
    const std::size_t before = server_.requestCount();
    open(Json{{"prompt", "  "}, {"status", "idle"}});
    generate();
    // Generating from the node has its own text for an empty prompt, different from the one
    // startImageGeneration writes.
    EXPECT_EQ(errorMessage(), "提示词不能为空");
    EXPECT_EQ(server_.requestCount(), before);
}

TEST_F(AiImageServiceTest, PollingWritesOnlyADecision)
{
    struct Case {
        const char* name;
        Json reply;
        const char* status;
        const char* detail; // resultImageUrl when completed, errorMessage when failed
        int transactions;
    };
    // A decision is a success with an address or a failure. A list is searched past "processing"
    // items, and without a decision nothing is written, so a later poll can ask again. A refused
    // query also leaves the block generating, whereas an answer of the wrong shape marks it
    // failed.
    const Case cases[] = {
        {"processing then success",
         ok(Json{{"status_list", Json::array({Json{{"status", "processing"}, {"image_url", nullptr}},
                                              Json{{"status", "success"}, {"image_url", "u"}}})}}),
         "completed", "u", 1},
        {"empty list", ok(Json{{"status_list", Json::array()}}), "generating", "", 0},
        {"failed without message",
         ok(Json{{"status_list", Json::array({Json{{"status", "failed"}, {"error_msg", nullptr}}})}}), "error",
         "任务执行出错", 1},
        {"failed with message",
         ok(Json{{"status_list", Json::array({Json{{"status", "failed"}, {"error_msg", "违规"}}})}}), "error", "违规",
         1},
        {"success without url", ok(Json{{"status_list", Json::array({Json{{"status", "success"}}})}}), "generating",
         "", 0},
        {"refused query", refused("busy"), "generating", "", 0},
        {"malformed list", ok(Json{{"status_list", "x"}}), "error", "查询任务失败", 1},
        {"item without status", ok(Json{{"status_list", Json::array({Json{{"image_url", "u"}}})}}), "error",
         "查询任务失败", 1},
    };
    for (const Case& c : cases) {
        open(Json{{"prompt", "猫"}, {"status", "generating"}, {"id", "r1"}});
        server_.replyJson("POST", kAiImagePollPath, c.reply);
        poll();
        EXPECT_EQ(status(), c.status) << c.name;
        // Zero means the poll left the document untouched, and one that status and detail were
        // written together.
        EXPECT_EQ(transactions_, c.transactions) << c.name;
        // The detail stands for another attribute in each outcome. Rows that stay "generating"
        // have none, so neither check applies to them.
        if (std::string(c.status) == "completed") {
            EXPECT_EQ(attribute(aiImageNode::kResultImageUrl), c.detail) << c.name;
        }
        if (std::string(c.status) == "error") {
            EXPECT_EQ(errorMessage(), c.detail) << c.name;
        }
    }
    EXPECT_EQ(server_.requestsTo(kAiImagePollPath).front().body, R"({"id":"r1"})");
}

TEST_F(AiImageServiceTest, ActionsNeedACompletedBlockWithAPicture)
{
    // The fixture's block is idle, so this is turned down for its status. The next one is
    // completed but has no address, which gives the second warning.
    act("insert");
    open(Json{{"status", "completed"}});
    act("download");
    EXPECT_EQ(toasts_->warnings, QStringList({"图片尚未生成完成或生成出错", "找不到生成的图片"}));
    EXPECT_EQ(transactions_, 0);
    // The folder dialog is not opened when there is no picture to save.
    EXPECT_EQ(picker_->asked, 0);
}

TEST_F(AiImageServiceTest, InsertPutsAnImageBlockInItsPlace)
{
    open(Json{{"status", "completed"}, {"resultImageUrl", "https://cdn.example.com/gen/cat.png"}});
    act("insert");
    // The address moves into the new image block, and nothing else of the AI block remains. The
    // whole document is compared, so the neighbours are covered as well.
    EXPECT_EQ(test::blocksOf(*editor_), paragraphBlockJson(insertJson("a"))
                                            + R"(,{"type":"image","data":{"url":"https://cdn.example.com/gen/cat.png"}},)"
                                            + paragraphBlockJson(insertJson("b")));
}

TEST_F(AiImageServiceTest, RegenerateClearsTheResultBeforeTheNewTask)
{
    // The block carries all the traces of a finished task: the old id, progress, both addresses
    // and a message.
    open(Json{{"prompt", "猫"}, {"engineType", "huoshan"}, {"resolution", "volc_3_4"}, {"status", "completed"},
              {"id", "old"}, {"progress", 0}, {"resultImageUrl", "https://x/a.png"}, {"thumbnailUrl", "t"},
              {"errorMessage", ""}});
    // Null until the first announcement. The listener keeps that one and passes over later ones,
    // which catches the block after the clearing and before the new task's result.
    Json seen;
    Subscription first = service_->nodeUpdates().listen([&](const Node& node) {
        if (seen.is_null())
            seen = node.attributes();
    });
    // A refusal brings no new id or picture, so whatever the block holds at the end was not put
    // there by a new task.
    server_.replyJson("POST", kAiImageCreatePath, refused("余额不足"));
    act("regenerate");
    // The prompt, the engine and the size stay, the status returns to "idle", and the keys of the
    // old result are gone rather than empty.
    EXPECT_EQ(seen.dump(), R"({"prompt":"猫","engineType":"huoshan","resolution":"volc_3_4","status":"idle"})");
    EXPECT_EQ(status(), "error");
    EXPECT_EQ(errorMessage(), "余额不足");
    EXPECT_EQ(attribute(aiImageNode::kPrompt), "猫");
    // A missing attribute reads as null, so this shows the old picture has not come back with the
    // failure.
    EXPECT_TRUE(attribute(aiImageNode::kResultImageUrl).is_null());
    // The last field is false because the node stores no super resolution switch, and the request
    // treats a missing one as off.
    EXPECT_EQ(server_.requestsTo(kAiImageCreatePath).front().body,
              R"({"prompt":"猫","image_generation_resolution":"volc_3_4",)"
              R"("image_generation_engine":"ImageEngine.volcEngine","image_generation_use_sr":false})");
}

TEST_F(AiImageServiceTest, DownloadCopiesThePictureIntoTheChosenFolderOnce)
{
    QTemporaryDir folder;
    const std::string picture = "PNGDATA";
    // The bytes need not be a real image, since the test only compares what was served with what
    // was saved.
    server_.reply("GET", "/gen/cat.png", test::Reply::text(picture, 200, "image/png"));
    const QString address = server_.baseUrl() + "/gen/cat.png";
    open(Json{{"status", "completed"}, {"resultImageUrl", address.toStdString()}});

    // A cancelled picker does nothing.
    act("download");
    EXPECT_EQ(picker_->asked, 1);
    // The picture is not fetched before a folder has been chosen.
    EXPECT_EQ(server_.requestCount("/gen/cat.png"), 0u);
    EXPECT_TRUE(toasts_->successes.isEmpty() && toasts_->warnings.isEmpty() && toasts_->infos.isEmpty());

    picker_->folder = folder.path();
    act("download");
    EXPECT_EQ(toasts_->successes, QStringList{"下载成功"});
    // The file takes the last part of the address's path as its name.
    QFile saved(QDir(folder.path()).filePath("cat.png"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().toStdString(), picture);
    saved.close();

    // Again: the file there is left as it is.
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.write("mine");
    saved.close();
    act("download");
    // A file of the same name is reported as information and not as a warning.
    EXPECT_EQ(toasts_->infos, QStringList{"文件已存在，跳过下载"});
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "mine");
    saved.close();

    // A picture that cannot be fetched.
    server_.reply("GET", "/gen/gone.png", test::Reply::empty(404));
    open(Json{{"status", "completed"}, {"resultImageUrl", (server_.baseUrl() + "/gen/gone.png").toStdString()}});
    act("download");
    // Exactly one warning: the cancelled, the finished and the skipped download gave none.
    ASSERT_EQ(toasts_->warnings.size(), 1);
    EXPECT_TRUE(toasts_->warnings.front().startsWith("下载图片出错：")) << toasts_->warnings.front().toStdString();
    EXPECT_GT(toasts_->warnings.front().size(), QStringLiteral("下载图片出错：").size());
    // A failed fetch leaves no file behind under the picture's name.
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath("gone.png")));
}

TEST(AiImageDownloadNameTest, OnlyTheLastPathSegmentMadeSafe)
{
    struct Case {
        const char* address;
        const char* name;
    };
    // The query and fragment are dropped and the escapes decoded before the last segment is taken:
    // "..%2F..%2Fevil.png" becomes "../../evil.png" and leaves "evil.png". Characters such as ":",
    // "*", "\" and a tab each turn into "_". When the result is empty, "." or "..", the number
    // passed in gives the name "image_42.png".
    for (const Case& c : {Case{"https://cdn.example.com/u1/gen/cat.png", "cat.png"},
                          Case{"https://cdn.example.com/a/cat.png?x=1#f", "cat.png"},
                          Case{"https://cdn.example.com/a/..%2F..%2Fevil.png", "evil.png"},
                          Case{"https://cdn.example.com/a/b%3Ac%2A%3F%22%3C%3E%7C.png", "b_c______.png"},
                          Case{"https://cdn.example.com/a/b%5Cc%09d.png", "b_c_d.png"},
                          Case{"https://cdn.example.com/a/..", "image_42.png"},
                          Case{"https://cdn.example.com/", "image_42.png"},
                          Case{"https://cdn.example.com/a/%2E", "image_42.png"}}) {
        EXPECT_EQ(downloadedImageFileName(QString::fromLatin1(c.address), 42), c.name) << c.address;
    }
}

TEST_F(AiImageServiceTest, DeletingTheBlockIsOneTransaction)
{
    deleteAiImageBlock(block(), *editor_);
    EXPECT_EQ(test::blocksOf(*editor_), paragraphBlockJson(insertJson("a")) + "," + paragraphBlockJson(insertJson("b")));
    // Removing the block is a single edit, so it does not pass through a half-changed document.
    EXPECT_EQ(transactions_, 1);
}

TEST_F(AiImageServiceTest, EveryUpdateIsOneUndoableTransactionAndAnnounced)
{
    service_->updateImageNodeAttributes(block(), Json{{"prompt", "狗"}}, *editor_);
    EXPECT_EQ(attribute(aiImageNode::kPrompt), "狗");
    EXPECT_EQ(transactions_, 1);
    EXPECT_EQ(announced_, QStringList{block().id()});
    // One step back is enough to restore the old prompt, as the update was one transaction.
    editor_->undo();
    EXPECT_EQ(attribute(aiImageNode::kPrompt), "猫");
}

TEST(AiImageServiceRegistryTest, TheFirstServiceServesEveryBlock)
{
    // Counts how often the factory runs; three nodes and the default must share its first result.
    int made = 0;
    AiImageServiceRegistry registry([&] {
        ++made;
        // The service gets no collaborators, which is enough here because the test only compares
        // pointers and starts no work.
        return std::make_shared<AiImageGenerationService>(nullptr, nullptr, nullptr);
    });
    const auto one = createAiImageGeneratorNode("a", initialImageResolution(), nullptr);
    const auto two = Node::create("ai_image_generator", Json{{"engineType", "huoshan"}});
    const auto three = Node::create("ai_image_generator");
    const auto service = registry.serviceForImageNode(*one);
    EXPECT_EQ(registry.serviceForImageNode(*two), service);
    EXPECT_EQ(registry.serviceForImageNode(*three), service);
    EXPECT_EQ(registry.defaultService(), service);
    EXPECT_EQ(made, 1);
    // The first node leaves a key for an engine and one for itself. The two later nodes, one of
    // which names huoshan, get the same service without adding keys.
    EXPECT_EQ(registry.keys(), QStringList({"engine:stepfun", "node:" + one->id()}));
    // Only the node's own key goes. The engine's key still holds the service, so the same node
    // gets the same one again.
    registry.removeNode(one->id());
    EXPECT_EQ(registry.keys(), QStringList{"engine:stepfun"});
    EXPECT_EQ(registry.serviceForImageNode(*one), service);
}

TEST_F(AiImageServiceTest, AnAnswerForATaskTheBlockHasLeftWritesNothing)
{
    // The server says the task succeeded, but only once the test lets it.
    const auto holdPolls = [this](const std::shared_ptr<test::ReplyGate>& gate) {
        // Setting the handler anew for each case gives it that case's own gate; one opened earlier
        // would let the answer through at once.
        server_.handle("POST", kAiImagePollPath, [gate](const test::RecordedRequest&) {
            gate->wait();
            return test::Reply::json(
                ok(Json{{"status_list", Json::array({Json{{"status", "success"}, {"image_url", "u"}}})}}));
        });
    };
    struct Case {
        const char* name;
        Json meanwhile; // what the block became while the poll waited
    };
    // The block can leave the task in three ways: by its status, by losing the id, or by taking up
    // another task. In the last row the status is still "generating", so comparing the status
    // alone would not be enough.
    const Case cases[] = {
        {"failed", Json{{"status", "error"}, {"errorMessage", "超时"}}},
        {"regenerated", Json{{"status", "idle"}, {"id", nullptr}}},
        {"another task", Json{{"status", "generating"}, {"id", "r2"}}},
    };
    for (const Case& c : cases) {
        const auto gate = std::make_shared<test::ReplyGate>();
        holdPolls(gate);
        open(Json{{"prompt", "猫"}, {"status", "generating"}, {"id", "r1"}});
        // Polls of the earlier cases are included in the count, so the wait below looks for one
        // more than this.
        const std::size_t asked = server_.requestCount(kAiImagePollPath);
        // The coroutine starts with the call and pauses at the request. The task is kept so that
        // it can be finished after the block has changed.
        QCoro::Task<> poll = service_->applyImagePollResult(editor_, block(), QStringLiteral("r1"));
        // The request must have arrived before the block is changed; otherwise the poll might not
        // be waiting when the change happens.
        ASSERT_TRUE(server_.waitForRequestsTo(kAiImagePollPath, asked + 1)) << c.name;
        service_->updateImageNodeAttributes(block(), c.meanwhile, *editor_);
        // Taken after the change, so a difference later can only come from the held answer.
        const std::string before = test::blocksOf(*editor_);
        const int written = transactions_;
        // The gate opens before the task is run to its end, which would otherwise wait for an
        // answer that is still held back.
        gate->open();
        runTask(std::move(poll));
        EXPECT_EQ(test::blocksOf(*editor_), before) << c.name;
        EXPECT_EQ(transactions_, written) << c.name;
    }
}

TEST_F(AiImageServiceTest, TheTypedPromptIsSavedButNotUndoneOrAnnounced)
{
    // Typing goes through its own function: the edit still counts as a transaction, but it adds no
    // undo step and tells no listener, in contrast to updateImageNodeAttributes.
    service_->writeImageNodePrompt(block(), QStringLiteral("一只狗"), *editor_);
    EXPECT_EQ(attribute(aiImageNode::kPrompt), "一只狗");
    EXPECT_EQ(transactions_, 1);
    EXPECT_TRUE(announced_.isEmpty());
    EXPECT_FALSE(editor_->canUndo());

    // A node that is not the document's is not written.
    test::ConsoleCapture console;
    // A node of the right type that was never inserted, so the document has no place to write to.
    const auto stray = createAiImageGeneratorNode("x", initialImageResolution(), nullptr);
    service_->writeImageNodePrompt(*stray, QStringLiteral("y"), *editor_);
    // Still the one edit from above; the stray node is reported on the console and otherwise
    // ignored.
    EXPECT_EQ(transactions_, 1);
    EXPECT_TRUE(console.texts().contains("更新节点属性失败: 节点不在文档中"));
}

TEST_F(AiImageServiceTest, DeletingABlockThatIsNotThereSaysSoAndChangesNothing)
{
    const std::string before = test::blocksOf(*editor_);
    test::ConsoleCapture console;
    // The id form and the node form are both tried, each with a block the document does not have,
    // and each writes the message once.
    deleteAiImageBlock(QStringLiteral("no-such-block"), *editor_);
    const auto stray = createAiImageGeneratorNode("x", initialImageResolution(), nullptr);
    deleteAiImageBlock(*stray, *editor_);
    EXPECT_EQ(console.texts().count("删除节点失败: 节点不在文档中"), 2);
    EXPECT_EQ(test::blocksOf(*editor_), before);
    EXPECT_EQ(transactions_, 0);

    // The id form with a block that does exist removes it in one edit, so the silence above was
    // due to the unknown id.
    deleteAiImageBlock(block().id(), *editor_);
    EXPECT_EQ(test::blocksOf(*editor_), paragraphBlockJson(insertJson("a")) + "," + paragraphBlockJson(insertJson("b")));
    EXPECT_EQ(transactions_, 1);
}
