// The role-attribute block's AI fill against the loopback server, without
// widgets: the body, the profile or the reason, and a wait given up while the
// request goes on.
#include "virtual_humans/state/role_attribute_cubit.h"

#include "virtual_humans/virtual_humans_test_env.h"

#include <future>

using namespace mofan;
using namespace mofan::test;

namespace {

const std::string kRoleCubitTestPath = "/api/v1/ai/generate-virtual-human-property";

class RoleAttributeCubitTest : public VirtualHumansTestEnv {
protected:
    static RoleAttributeRequest request()
    {
        RoleAttributeRequest r;
        r.name = "李";
        r.age = 30;
        r.gender = "女";
        r.dialogue = "简介";
        r.personality = "幽默";
        r.creationDomains = "科技,美食";
        return r;
    }

    std::shared_ptr<RoleAttributeCubit> cubit_ = std::make_shared<RoleAttributeCubit>();
};

} // namespace

TEST_F(RoleAttributeCubitTest, AFillSendsTheFormAndGivesTheWholeProfileOrWhyNot)
{
    Json profile = virtualHumanProfileToJson(emptyVirtualHumanProfile());
    profile["future_plans"] = Json::array({"出书"});
    const struct {
        const char* name;
        Json reply;
        bool gotProfile;
        QString error; // the start of it
    } cases[] = {
        {"filled", ok(profile), true, ""},
        {"refused", refused("积分不足"), false, "Exception: 积分不足"},
        {"unreadable", ok(Json{{"future_plans", 5}}), false, "JSON member"},
    };
    for (const auto& c : cases) {
        server_.clearRequests();
        server_.replyJson("POST", kRoleCubitTestPath, c.reply);
        const RoleAttributeReply reply = runTask(cubit_->generate(request()));
        EXPECT_EQ(server_.requestsTo(kRoleCubitTestPath).front().json().dump(),
                  (Json{{"name", "李"}, {"age", 30}, {"gender", "女"}, {"dialogue", "简介"}, {"personality", "幽默"},
                        {"creation_domains", "科技,美食"}})
                      .dump())
            << c.name;
        EXPECT_EQ(reply.profile.has_value(), c.gotProfile) << c.name;
        if (c.gotProfile) {
            EXPECT_EQ(reply.profile->futurePlans, QStringList{"出书"}) << c.name;
            EXPECT_TRUE(reply.error.isEmpty()) << c.name;
        } else {
            EXPECT_TRUE(reply.error.startsWith(c.error)) << c.name << ": " << reply.error.toStdString();
        }
        EXPECT_FALSE(cubit_->state().isGenerating) << c.name;
    }
}

TEST_F(RoleAttributeCubitTest, AWaitGivenUpEndsGeneratingWhileTheReplyStillComes)
{
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    server_.handle("POST", kRoleCubitTestPath, [open](const RecordedRequest&) {
        open.wait();
        return Reply::json(Json{{"code", 0}, {"data", virtualHumanProfileToJson(emptyVirtualHumanProfile())}, {"msg", ""}});
    });
    std::optional<RoleAttributeReply> reply;
    auto run = [](std::shared_ptr<RoleAttributeCubit> cubit, RoleAttributeRequest r,
                  std::optional<RoleAttributeReply>* out) -> QCoro::Task<> { *out = co_await cubit->generate(r); };
    auto task = run(cubit_, request(), &reply);
    EXPECT_TRUE(cubit_->state().isGenerating);
    cubit_->stopWaiting();
    EXPECT_FALSE(cubit_->state().isGenerating);
    gate.set_value();
    ASSERT_TRUE(pumpUntil([&] { return reply.has_value(); }));
    EXPECT_TRUE(reply->profile.has_value()) << "a late reply still counts";
}
