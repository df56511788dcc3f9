// The capability endpoints against the loopback server: pages, enables, the
// bodies sent, the checks that stop a request and the failure texts.
#include "studio/services/capability_api.h"

#include "studio/studio_test_env.h"

#include "core/api/service_error.h"
#include "records/text.h"

using namespace mofan;
using namespace mofan::test;

namespace {

const std::string kSoftListPath = "/api/v1/ai/capabilities/virtual-humans/vh1/soft";

class CapabilityApiTest : public StudioTestEnv {
protected:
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
    server_.replyJson("GET", kSoftListPath, ok(capabilities(5)));
    const auto page = runTask(api_.getVirtualHumanCapabilities("vh1", {2, 50}));
    EXPECT_EQ(server_.lastRequest().target, kSoftListPath + "?page=2&page_size=20");
    EXPECT_EQ(server_.lastRequest().header("Authorization"), kToken);
    EXPECT_EQ(page.capabilities.size(), 5);
    EXPECT_EQ(page.totalCount, 5);
    EXPECT_EQ(page.page, 2);
    EXPECT_EQ(page.pageSize, 20);
    EXPECT_FALSE(page.hasMore);

    runTask(api_.getVirtualHumanCapabilities("vh1", {3, 20}));
    EXPECT_EQ(server_.lastRequest().target, kSoftListPath + "?page=3&page_size=20");

    server_.replyJson("GET", kSoftListPath, refused(""));
    EXPECT_EQ(failureOf(api_.getVirtualHumanCapabilities("vh1", {0, 20})),
              "Exception: 获取虚拟人能力模板失败: Exception: 获取虚拟人能力模板失败");
    server_.replyJson("GET", kSoftListPath, ok("text"));
    EXPECT_EQ(failureOf(api_.getVirtualHumanCapabilities("vh1", {0, 20})),
              "Exception: 获取虚拟人能力模板失败: Exception: Unexpected payload type");
}

TEST_F(CapabilityApiTest, ClientsAskingForOnePageAtOnceShareOneRequestUntilAWrite)
{
    CapabilityAPI other;
    server_.replyJson("GET", kSoftListPath, ok(capabilities(3)));
    // Both asked before either is answered: one request, the page for each.
    auto first = api_.getVirtualHumanCapabilities("vh1", {0, 20});
    auto second = other.getVirtualHumanCapabilities("vh1", {0, 20});
    EXPECT_EQ(runTask(std::move(first)).capabilities.size(), 3);
    EXPECT_EQ(runTask(std::move(second)).capabilities.size(), 3);
    EXPECT_EQ(server_.requestsTo(kSoftListPath).size(), 1u);

    // A failure reaches both, in the same words.
    server_.replyJson("GET", kSoftListPath, refused("忙"));
    auto failing = api_.getVirtualHumanCapabilities("vh1", {0, 20});
    auto sharing = other.getVirtualHumanCapabilities("vh1", {0, 20});
    EXPECT_EQ(failureOf(std::move(failing)), "Exception: 获取虚拟人能力模板失败: Exception: 忙");
    EXPECT_EQ(failureOf(std::move(sharing)), "Exception: 获取虚拟人能力模板失败: Exception: 忙");
    EXPECT_EQ(server_.requestsTo(kSoftListPath).size(), 2u);

    // Another page, or a read asked after a write, goes out on its own.
    server_.replyJson("GET", kSoftListPath, ok(capabilities(2)));
    server_.replyJson("DELETE", "/api/v1/ai/capabilities/soft/c1", ok(nullptr));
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
    EXPECT_EQ(reads, 5u);
}

TEST_F(CapabilityApiTest, EnableListsTakeTheirListKeysAndALoneSystemRecord)
{
    const Json lone{{"id", "e1"}, {"studio_id", "s1"}};
    server_.replyJson("GET", kStudiosPath + "/s1/soft-capabilities", ok(lone));
    server_.replyJson("GET", kStudiosPath + "/s1/system-capabilities", ok(lone));
    EXPECT_TRUE(runTask(api_.getStudioSoftCapabilityEnables("s1")).isEmpty());
    const auto system = runTask(api_.getStudioSystemCapabilities("s1"));
    ASSERT_EQ(system.size(), 1);
    EXPECT_EQ(system[0].id, "e1");

    server_.replyJson("GET", kStudiosPath + "/s1/soft-capabilities",
                      ok(Json{{"enables", "no"}, {"items", Json::array({Json{{"id", "e2"}}})}}));
    EXPECT_EQ(runTask(api_.getStudioSoftCapabilityEnables("s1")).size(), 1);

    server_.replyJson("GET", kStudiosPath + "/s1/soft-capabilities", ok(Json::array({Json{{"id", "e3"}}, 7})));
    EXPECT_TRUE(failureOf(api_.getStudioSoftCapabilityEnables("s1")).startsWith("Exception: 获取工作室能力启用失败: "));
}

TEST_F(CapabilityApiTest, ChangesSendTheirBodiesAndPrintTheirFailureTwice)
{
    server_.replyJson("PUT", "/api/v1/ai/capabilities/soft/c1", refused("冲突"));
    UpdateCapabilityRequest update;
    update.name = QStringLiteral("新名");
    EXPECT_EQ(failureOf(api_.updateSoftCapability("c1", update)), "Exception: Exception: 冲突");

    const std::size_t before = server_.requestCount();
    const CreateCapabilityRequest tooShort{"ab", "", "123456789", {}, QString(51, u'x'), {}};
    EXPECT_EQ(failureOf(api_.createVirtualHumanCapability("vh1", tooShort)),
              "Exception: 提示词(prompt)长度至少10字符；分类(category)长度不得超过50字符");
    UpdateCapabilityRequest shortPrompt;
    shortPrompt.prompt = QStringLiteral("短");
    EXPECT_TRUE(failureOf(api_.updateSoftCapability("c1", shortPrompt)).endsWith("提示词(prompt)长度至少10字符"));
    EXPECT_EQ(server_.requestCount(), before) << "a failed check sends nothing";

    server_.replyJson("POST", kSoftListPath, Json{{"code", 0}, {"data", nullptr}, {"msg", "没有返回"}});
    const CreateCapabilityRequest good{"写作助手", "", "请帮我写一篇关于科技的文章", {}, "通用", {}};
    EXPECT_EQ(failureOf(api_.createVirtualHumanCapability("vh1", good)), "Exception: Exception: 没有返回");

    server_.replyJson("PUT", kStudiosPath + "/s1/soft-capabilities/e1", ok(nullptr));
    runTask(api_.disableStudioSoftCapability("s1", "e1"));
    EXPECT_EQ(server_.lastRequest().body, R"({"is_enabled":false})");

    server_.replyJson("POST", kStudiosPath + "/s1/soft-capabilities", ok(Json{{"id", "e9"}}));
    const StudioSoftCapability mounted =
        runTask(api_.enableStudioSoftCapability("s1", {QStringLiteral("vh1"), QStringLiteral("c1"), true, 0, {}, {}, {}}));
    EXPECT_EQ(mounted.id, "e9");
    EXPECT_EQ(server_.lastRequest().body,
              R"({"virtual_human_id":"vh1","soft_capability_id":"c1","is_enabled":true,"priority":0,"custom_prompt":null,"custom_config":null,"usage_limits":null})");

    server_.replyJson("DELETE", kStudiosPath + "/*", ok(nullptr));
    runTask(api_.disableStudioSystemCapability("s/1", "e?1"));
    EXPECT_EQ(server_.lastRequest().target, kStudiosPath + "/s%2F1/system-capabilities/e%3F1");
}

} // namespace
