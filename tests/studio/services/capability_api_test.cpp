// The capability endpoints against the loopback server: pages, enables, the
// bodies sent, the checks that stop a request and the failure texts.
#include "studio/services/capability_api.h"

#include "studio/register_studio.h"
#include "studio/studio_test_env.h"

#include "core/api/service_error.h"
#include "core/launch/launch_options.h"
#include "records/text.h"
#include "shell/composition/app_composition.h"
#include "support/reply_gate.h"

#include <atomic>

using namespace mofan;
using namespace mofan::test;

namespace {

// Both the list's GET and the creating POST go to this path, so replies are registered per method
// and the read counters below filter on GET.
const std::string kSoftListPath = "/api/v1/ai/capabilities/virtual-humans/vh1/soft";

// Each test starts with one client, `api_`. Tests about sharing add a local second client and
// expect the two to join one request, so the reads on their way must be known outside any single
// client object. The number of requests the server recorded is what tells a shared read from a
// separate one.
class CapabilityApiTest : public StudioTestEnv {
protected:
    // Ids run from c0 to c(count-1) under one common name, so tests tell one reply from another by
    // its size alone.
    static Json capabilities(int count)
    {
        Json list = Json::array();
        for (int i = 0; i < count; ++i)
            list.push_back(Json{{"id", "c" + std::to_string(i)}, {"name", "能力"}});
        return list;
    }

    CapabilityAPI api_;
};

TEST_F(CapabilityApiTest, PagesAskTheirNumberAndReadABareListAsOnePage)
{
    // The payload is a bare array with no total or paging fields, so everything the page reports
    // beyond its items has to come from the request or the item count.
    server_.replyJson("GET", kSoftListPath, ok(capabilities(5)));
    // Page 2 is asked with a size of 50, yet the request carries page_size=20 and the page reports
    // 20, so a caller cannot count on getting a larger size.
    const auto page = runTask(api_.getVirtualHumanCapabilities("vh1", {2, 50}));
    EXPECT_EQ(server_.lastRequest().target, kSoftListPath + "?page=2&page_size=20");
    EXPECT_EQ(server_.lastRequest().header("Authorization"), kToken);
    EXPECT_EQ(page.capabilities.size(), 5);
    EXPECT_EQ(page.totalCount, 5);
    EXPECT_EQ(page.page, 2);
    EXPECT_EQ(page.pageSize, 20);
    // With no total in the reply, the five items received become the total, and nothing more is
    // announced even though this is not the first page.
    EXPECT_FALSE(page.hasMore);

    runTask(api_.getVirtualHumanCapabilities("vh1", {3, 20}));
    EXPECT_EQ(server_.lastRequest().target, kSoftListPath + "?page=3&page_size=20");

    // A refusal without a message falls back to the operation's own text, and the outer wrapper
    // adds that text again, hence the doubled wording.
    server_.replyJson("GET", kSoftListPath, refused(""));
    EXPECT_EQ(failureOf(api_.getVirtualHumanCapabilities("vh1", {0, 20})),
              "Exception: 获取虚拟人能力模板失败: Exception: 获取虚拟人能力模板失败");
    // Here the reply reports success but its data is a string; the type check fails inside the
    // same wrapper, so callers see the same prefix as for a refusal.
    server_.replyJson("GET", kSoftListPath, ok("text"));
    EXPECT_EQ(failureOf(api_.getVirtualHumanCapabilities("vh1", {0, 20})),
              "Exception: 获取虚拟人能力模板失败: Exception: Unexpected payload type");
}

// QCoro tasks start when they are called, not when they are awaited, so creating two tasks before
// running either puts both reads on their way together. The server's record grows through the
// test: one request, then two, then five.
TEST_F(CapabilityApiTest, ClientsAskingForOnePageAtOnceShareOneRequestUntilAWrite)
{
    CapabilityAPI other;
    server_.replyJson("GET", kSoftListPath, ok(capabilities(3)));
    // Both asked before either is answered: one request, the page for each.
    auto first = api_.getVirtualHumanCapabilities("vh1", {0, 20});
    auto second = other.getVirtualHumanCapabilities("vh1", {0, 20});
    EXPECT_EQ(runTask(std::move(first)).capabilities.size(), 3);
    EXPECT_EQ(runTask(std::move(second)).capabilities.size(), 3);
    // The record is never cleared in this test, so later counts include this request.
    EXPECT_EQ(server_.requestsTo(kSoftListPath).size(), 1u);

    // A failure reaches both, in the same words.
    server_.replyJson("GET", kSoftListPath, refused("忙"));
    auto failing = api_.getVirtualHumanCapabilities("vh1", {0, 20});
    auto sharing = other.getVirtualHumanCapabilities("vh1", {0, 20});
    // Both tasks are run to their end, because a shared failure has to be thrown to every waiting
    // caller, not only to the one that sent the request.
    EXPECT_EQ(failureOf(std::move(failing)), "Exception: 获取虚拟人能力模板失败: Exception: 忙");
    EXPECT_EQ(failureOf(std::move(sharing)), "Exception: 获取虚拟人能力模板失败: Exception: 忙");
    EXPECT_EQ(server_.requestsTo(kSoftListPath).size(), 2u);

    // Another page, or a read asked after a write, goes out on its own.
    server_.replyJson("GET", kSoftListPath, ok(capabilities(2)));
    server_.replyJson("DELETE", "/api/v1/ai/capabilities/soft/c1", ok(nullptr));
    // The order of these four calls is the test. The second differs from the first by page, and
    // the last repeats the first but comes after a write has started. None is awaited in between,
    // so the first read would still be there to join.
    auto before = api_.getVirtualHumanCapabilities("vh1", {0, 20});
    auto nextPage = other.getVirtualHumanCapabilities("vh1", {1, 20});
    auto remove = other.deleteSoftCapability("c1");
    auto after = other.getVirtualHumanCapabilities("vh1", {0, 20});
    runTask(std::move(before));
    runTask(std::move(nextPage));
    runTask(std::move(remove));
    runTask(std::move(after));
    std::size_t reads = 0;
    for (const RecordedRequest& r : server_.requestsTo(kSoftListPath))
        reads += r.method == "GET" ? 1 : 0;
    // Two reads from the steps above plus three here: page 0, page 1, and page 0 again after the
    // deletion.
    EXPECT_EQ(reads, 5u);
}

// The list's reads one after another: the first waits for `first`, the
// second for `second`, each answered with as many capabilities as its number.
class HeldCapabilityReads {
public:
    // The handler captures copies of the shared pointers and not `this`, because it stays
    // registered with the server after this object is gone.
    HeldCapabilityReads(TestServer& server, const std::string& path)
    {
        server.handle("GET", path, [first = first_, second = second_, count = count_](const RecordedRequest&) {
            // The number is taken on arrival, before any waiting, so opening the gates in another
            // order does not change which reply a read gets. It is atomic because a second read
            // can arrive while the first is still held.
            const int number = ++*count;
            if (number == 1)
                first->wait();
            else if (number == 2)
                second->wait();
            // The list's length equals the request's number: a caller holding two items was
            // answered by the second request. A third request would pass both gates and bring
            // three.
            Json list = Json::array();
            for (int i = 0; i < number; ++i)
                list.push_back(Json{{"id", "r" + std::to_string(i)}, {"name", "能力"}});
            return Reply::json(Json{{"code", 0}, {"data", list}, {"msg", ""}});
        });
    }
    // A failed ASSERT leaves the test early, so the gates are opened here as well; otherwise a
    // held handler would wait for ever. Opening a gate that is already open must stay harmless,
    // since tests usually have opened both by now.
    ~HeldCapabilityReads()
    {
        first_->open();
        second_->open();
    }
    void openFirst() { first_->open(); }
    void openSecond() { second_->open(); }

private:
    std::shared_ptr<ReplyGate> first_ = std::make_shared<ReplyGate>();
    std::shared_ptr<ReplyGate> second_ = std::make_shared<ReplyGate>();
    // An atomic cannot be copied into the lambda, so the handler and this object share it through
    // a pointer.
    std::shared_ptr<std::atomic<int>> count_ = std::make_shared<std::atomic<int>>(0);
};

// Counts the reads that really reached the server; callers that joined a read already on its way
// add nothing.
std::size_t capabilityReads(const TestServer& server)
{
    std::size_t reads = 0;
    for (const RecordedRequest& r : server.requestsTo(kSoftListPath))
        reads += r.method == "GET" ? 1 : 0;
    return reads;
}

// Two reads of the same page overlap here, one from before the write and one from after it. When
// the older ends, its cleanup must not remove the newer one from sharing; if it did, `late` would
// send a third request.
TEST_F(CapabilityApiTest, AReadAfterAWriteIsSharedAndTheEarlierReadsEndKeepsItShared)
{
    HeldCapabilityReads reads(server_, kSoftListPath);
    server_.replyJson("DELETE", "/api/v1/ai/capabilities/soft/c1", ok(nullptr));
    CapabilityAPI other;
    auto beforeWrite = api_.getVirtualHumanCapabilities("vh1", {0, 20});
    // Waiting for the arrival makes this read number one, the one held by the first gate, before
    // the write begins.
    ASSERT_TRUE(server_.waitForRequestsTo(kSoftListPath, 1));
    runTask(other.deleteSoftCapability("c1"));
    auto afterWrite = other.getVirtualHumanCapabilities("vh1", {0, 20});
    ASSERT_TRUE(server_.waitForRequestsTo(kSoftListPath, 2)) << "the read after the write goes out on its own";
    // This call comes from the other client and joins the second read, although the older read of
    // the same page is also still unanswered.
    auto sharing = api_.getVirtualHumanCapabilities("vh1", {0, 20});

    reads.openFirst();
    // Running the task to its end also lets the older read finish its bookkeeping before `late` is
    // asked.
    EXPECT_EQ(runTask(std::move(beforeWrite)).capabilities.size(), 1);
    // The read from before the write has ended; the one after it is still on its way.
    auto late = other.getVirtualHumanCapabilities("vh1", {0, 20});
    // The second gate opens only after `late` was asked, so that `late` had a read on its way to
    // join.
    reads.openSecond();
    EXPECT_EQ(runTask(std::move(afterWrite)).capabilities.size(), 2);
    EXPECT_EQ(runTask(std::move(sharing)).capabilities.size(), 2);
    EXPECT_EQ(runTask(std::move(late)).capabilities.size(), 2) << "shares the read after the write";
    // Four callers, two requests: one item for the first caller and two for each of the other
    // three.
    EXPECT_EQ(capabilityReads(server_), 2u);
}

// A read asked while a write is on its way may bring the list from before
// the write: one asked after the write ended goes out on its own, whether
// the write went through or was refused.
TEST_F(CapabilityApiTest, AReadAskedDuringAWriteIsNotSharedOnceTheWriteHasEnded)
{
    const std::string removal = "/api/v1/ai/capabilities/soft/c1";
    for (const bool refusedWrite : {false, true}) {
        SCOPED_TRACE(refusedWrite ? "refused" : "accepted");
        // The server lives through both rounds. Without clearing, the waits for a first request
        // would be met by the round before.
        server_.clearRequests();
        // A new object registers a new handler whose count starts at zero, so the sizes 1 and 2
        // mean the same in each round.
        HeldCapabilityReads reads(server_, kSoftListPath);
        auto writeGate = std::make_shared<ReplyGate>();
        server_.handle("DELETE", removal, [writeGate, refusedWrite](const RecordedRequest&) {
            writeGate->wait();
            return Reply::json(refusedWrite ? refused("忙") : ok(nullptr));
        });
        CapabilityAPI other;
        auto remove = other.deleteSoftCapability("c1");
        // The write must have reached the server before the read is asked, or the read would not
        // fall inside it.
        ASSERT_TRUE(server_.waitForRequestsTo(removal, 1));
        auto during = api_.getVirtualHumanCapabilities("vh1", {0, 20});
        ASSERT_TRUE(server_.waitForRequestsTo(kSoftListPath, 1));
        writeGate->open();
        // failureOf runs the write to its end and gives an empty text on success, so the accepted
        // round expects true and the refused one false. The read below must be asked after this
        // line, once the write is over.
        EXPECT_EQ(failureOf(std::move(remove)).isEmpty(), !refusedWrite);

        // The read from during the write is still held at its gate, so only the rule about ended
        // writes keeps this one from joining it.
        auto after = other.getVirtualHumanCapabilities("vh1", {0, 20});
        ASSERT_TRUE(server_.waitForRequestsTo(kSoftListPath, 2)) << "the read after the write goes out on its own";
        reads.openFirst();
        reads.openSecond();
        EXPECT_EQ(runTask(std::move(during)).capabilities.size(), 1);
        EXPECT_EQ(runTask(std::move(after)).capabilities.size(), 2);
    }
}

// The second user asks for the same path and page while the first user's read is held, so the user
// is the only thing that separates the two reads.
TEST_F(CapabilityApiTest, AReadForAnotherUserNeverSharesTheOneOnItsWay)
{
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kSoftListPath, [gate](const RecordedRequest& request) {
        const std::string token = request.header("Authorization");
        // Only the first user's read is held. The item's id is chosen by the token received, so
        // each page shows whose request brought it.
        if (token == kToken)
            gate->wait();
        const Json item{{"id", token == kToken ? "of-a" : "of-b"}, {"name", "能力"}};
        return Reply::json(Json{{"code", 0}, {"data", Json::array({item})}, {"msg", ""}});
    });
    auto forA = api_.getVirtualHumanCapabilities("vh1", {0, 20});
    ASSERT_TRUE(server_.waitForRequestsTo(kSoftListPath, 1));

    // Another user signs in; a new page's client reads the new token.
    signIn(Json{{"uuid", "u-2"}, {"username", "另一位"}, {"token", "token-of-b"}});
    CapabilityAPI forUserB;
    // This runs to its end with the gate still closed; had it joined the first user's read, it
    // could not finish.
    const auto pageOfB = runTask(forUserB.getVirtualHumanCapabilities("vh1", {0, 20}));
    ASSERT_EQ(pageOfB.capabilities.size(), 1);
    EXPECT_EQ(pageOfB.capabilities[0].id, "of-b");
    EXPECT_EQ(server_.lastRequest().header("Authorization"), "token-of-b");

    gate->open();
    // The first user's caller still gets its own answer after the sign-in.
    const auto pageOfA = runTask(std::move(forA));
    ASSERT_EQ(pageOfA.capabilities.size(), 1);
    EXPECT_EQ(pageOfA.capabilities[0].id, "of-a");
    EXPECT_EQ(capabilityReads(server_), 2u);
}

// No write and no change of user happens here, so the registration alone must end the sharing.
TEST_F(CapabilityApiTest, ALaunchForgetsTheReadsOnTheirWay)
{
    HeldCapabilityReads reads(server_, kSoftListPath);
    auto beforeLaunch = api_.getVirtualHumanCapabilities("vh1", {0, 20});
    ASSERT_TRUE(server_.waitForRequestsTo(kSoftListPath, 1));

    // What every launch runs after the registry's reset, a sign-out's too.
    ServiceRegistry registry;
    AppComposition composition(registry, Environment::unitTest, std::make_shared<LaunchOptions>());
    // Registering again makes later reads ignore the one still held at the first gate; otherwise
    // the next read would join it and get one item instead of two.
    registerStudio(composition);

    CapabilityAPI afterLaunch;
    auto read = afterLaunch.getVirtualHumanCapabilities("vh1", {0, 20});
    ASSERT_TRUE(server_.waitForRequestsTo(kSoftListPath, 2)) << "the read of the new launch goes out on its own";
    reads.openSecond();
    EXPECT_EQ(runTask(std::move(read)).capabilities.size(), 2);
    // The older read is forgotten for sharing but not cancelled: its caller still receives its one
    // item.
    reads.openFirst();
    EXPECT_EQ(runTask(std::move(beforeLaunch)).capabilities.size(), 1);
}

TEST_F(CapabilityApiTest, EnableListsTakeTheirListKeysAndALoneSystemRecord)
{
    // The same single record answers both lists. The soft list reads it as empty, while the system
    // list takes it as its only element.
    const Json lone{{"id", "e1"}, {"studio_id", "s1"}};
    server_.replyJson("GET", kStudiosPath + "/s1/soft-capabilities", ok(lone));
    server_.replyJson("GET", kStudiosPath + "/s1/system-capabilities", ok(lone));
    EXPECT_TRUE(runTask(api_.getStudioSoftCapabilityEnables("s1")).isEmpty());
    const auto system = runTask(api_.getStudioSystemCapabilities("s1"));
    ASSERT_EQ(system.size(), 1);
    EXPECT_EQ(system[0].id, "e1");

    // `enables` holds a string and so is passed over, and the list is taken from `items`.
    server_.replyJson("GET", kStudiosPath + "/s1/soft-capabilities",
                      ok(Json{{"enables", "no"}, {"items", Json::array({Json{{"id", "e2"}}})}}));
    EXPECT_EQ(runTask(api_.getStudioSoftCapabilityEnables("s1")).size(), 1);

    // One element that is not an object fails the whole list; it is not skipped to return the
    // valid one.
    server_.replyJson("GET", kStudiosPath + "/s1/soft-capabilities", ok(Json::array({Json{{"id", "e3"}}, 7})));
    EXPECT_TRUE(failureOf(api_.getStudioSoftCapabilityEnables("s1")).startsWith("Exception: 获取工作室能力启用失败: "));
}

TEST_F(CapabilityApiTest, ChangesSendTheirBodiesAndPrintTheirFailureTwice)
{
    server_.replyJson("PUT", "/api/v1/ai/capabilities/soft/c1", refused("冲突"));
    UpdateCapabilityRequest update;
    update.name = QStringLiteral("新名");
    // Changes wrap the inner error without an operation text of their own, so the printed prefix
    // simply appears twice, unlike the reads above.
    EXPECT_EQ(failureOf(api_.updateSoftCapability("c1", update)), "Exception: Exception: 冲突");

    const std::size_t before = server_.requestCount();
    // The prompt has nine characters, one below the minimum, and the category 51, one above the
    // maximum. Both complaints arrive in one text, joined by a full-width semicolon.
    const CreateCapabilityRequest tooShort{"ab", "", "123456789", {}, QString(51, u'x'), {}};
    EXPECT_EQ(failureOf(api_.createVirtualHumanCapability("vh1", tooShort)),
              "Exception: 提示词(prompt)长度至少10字符；分类(category)长度不得超过50字符");
    UpdateCapabilityRequest shortPrompt;
    shortPrompt.prompt = QStringLiteral("短");
    EXPECT_TRUE(failureOf(api_.updateSoftCapability("c1", shortPrompt)).endsWith("提示词(prompt)长度至少10字符"));
    // The count was taken before both checks, so it covers the refused creation and the refused
    // update alike.
    EXPECT_EQ(server_.requestCount(), before) << "a failed check sends nothing";

    // Success with null data still fails a creation, which needs the new record, and the server's
    // message becomes the error.
    server_.replyJson("POST", kSoftListPath, Json{{"code", 0}, {"data", nullptr}, {"msg", "没有返回"}});
    // This prompt has 13 characters and so passes the minimum of ten.
    const CreateCapabilityRequest good{"写作助手", "", "请帮我写一篇关于科技的文章", {}, "通用", {}};
    EXPECT_EQ(failureOf(api_.createVirtualHumanCapability("vh1", good)), "Exception: Exception: 没有返回");

    // Turning a soft capability off is an update that sends only the flag, and null data is
    // accepted because no record is read back.
    server_.replyJson("PUT", kStudiosPath + "/s1/soft-capabilities/e1", ok(nullptr));
    runTask(api_.disableStudioSoftCapability("s1", "e1"));
    EXPECT_EQ(server_.lastRequest().body, R"({"is_enabled":false})");

    server_.replyJson("POST", kStudiosPath + "/s1/soft-capabilities", ok(Json{{"id", "e9"}}));
    const StudioSoftCapability mounted =
        runTask(api_.enableStudioSoftCapability("s1", {QStringLiteral("vh1"), QStringLiteral("c1"), true, 0, {}, {}, {}}));
    EXPECT_EQ(mounted.id, "e9");
    // Values left empty are sent as explicit nulls. The body is compared as text, so the order of
    // the keys counts too.
    EXPECT_EQ(server_.lastRequest().body,
              R"({"virtual_human_id":"vh1","soft_capability_id":"c1","is_enabled":true,"priority":0,"custom_prompt":null,"custom_config":null,"usage_limits":null})");

    server_.replyJson("DELETE", kStudiosPath + "/*", ok(nullptr));
    // The slash and the question mark inside the ids must be encoded, or they would add a path
    // segment and start a query.
    runTask(api_.disableStudioSystemCapability("s/1", "e?1"));
    EXPECT_EQ(server_.lastRequest().target, kStudiosPath + "/s%2F1/system-capabilities/e%3F1");
}

} // namespace
