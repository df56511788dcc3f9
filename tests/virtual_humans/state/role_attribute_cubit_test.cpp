// The role-attribute block's AI fill against the loopback server, without
// widgets: the body, the profile or the reason, and a wait given up while the
// request goes on.
#include "virtual_humans/state/role_attribute_cubit.h"

#include "virtual_humans/virtual_humans_test_env.h"

#include "support/reply_gate.h"

#include <future>

using namespace mofan;
using namespace mofan::test;

namespace {

// Checks generate() and stopWaiting() of RoleAttributeCubit, and the isGenerating flag they share.
// The first test runs one fill at a time against a table of replies. The other two block the reply
// inside the server's handler, so that the test decides when, and in which order, answers arrive.
// Their fills are started without being awaited, and pumpUntil() then runs the event loop until
// the outcome has been stored.
const std::string kRoleCubitTestPath = "/api/v1/ai/generate-virtual-human-property";

class RoleAttributeCubitTest : public VirtualHumansTestEnv {
protected:
    // The first test spells these values out again as the expected body, and the last one picks a
    // gate by the name "李", so a change here has to be made there too.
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
    // Starting from the empty profile keeps its other members readable; the one changed list shows
    // that the reply's data reaches the result.
    Json profile = virtualHumanProfileToJson(emptyVirtualHumanProfile());
    profile["future_plans"] = Json::array({"出书"});
    // The third reply reports success but carries the number 5 where a list belongs, so it fails
    // while being read and not as a refusal.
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
        // creationDomains is the one field whose key is spelled differently, as creation_domains;
        // its domains stay one comma-separated string.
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
    // A shared_future can be copied, which lets the handler keep its own copy and wait on it.
    std::shared_future<void> open = gate.get_future().share();
    server_.handle("POST", kRoleCubitTestPath, [open](const RecordedRequest&) {
        open.wait();
        return Reply::json(Json{{"code", 0}, {"data", virtualHumanProfileToJson(emptyVirtualHumanProfile())}, {"msg", ""}});
    });
    std::optional<RoleAttributeReply> reply;
    // The cubit and the request are parameters and not captures, so the coroutine's frame holds
    // its own copies while it is suspended.
    auto run = [](std::shared_ptr<RoleAttributeCubit> cubit, RoleAttributeRequest r,
                  std::optional<RoleAttributeReply>* out) -> QCoro::Task<> { *out = co_await cubit->generate(r); };
    auto task = run(cubit_, request(), &reply);
    // The flag is up before any event has been processed, since the coroutine runs at once as far
    // as its first suspension.
    EXPECT_TRUE(cubit_->state().isGenerating);
    // Giving up the wait lowers the flag only; the request stays open and generate() still returns
    // its reply.
    cubit_->stopWaiting();
    EXPECT_FALSE(cubit_->state().isGenerating);
    gate.set_value();
    ASSERT_TRUE(pumpUntil([&] { return reply.has_value(); }));
    EXPECT_TRUE(reply->profile.has_value()) << "a late reply still counts";
}

TEST_F(RoleAttributeCubitTest, AFillAskedAfterATimeOutOwnsTheWaitAndAnOlderReplyNeverUndoesIt)
{
    // After the time-out the user asks again ("王") while the first fill ("李") still runs.
    using Outcome = std::shared_ptr<std::optional<RoleAttributeReply>>;
    // The outcome is shared, not a pointer to a local as in the test above: a failed ASSERT may
    // leave the test while a fill is still suspended, and its frame then keeps the target alive.
    auto run = [](std::shared_ptr<RoleAttributeCubit> cubit, RoleAttributeRequest r, Outcome out) -> QCoro::Task<> {
        *out = co_await cubit->generate(r);
    };
    struct Case {
        const char* name;
        bool firstAnswersFirst;
        bool firstCurrent; // the first reply is applied
    };
    const Case cases[] = {
        {"the older reply comes first: both count, in order", true, true},
        {"the older reply comes last: it changes nothing", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cubit_ = std::make_shared<RoleAttributeCubit>();
        auto first = std::make_shared<ReplyGate>();
        auto second = std::make_shared<ReplyGate>();
        // The name in the body chooses the gate and also comes back as the only future plan, so a
        // profile shows which request it answers.
        server_.handle("POST", kRoleCubitTestPath, [first, second](const RecordedRequest& r) {
            const std::string name = r.json()["name"].get<std::string>();
            (name == "李" ? first : second)->wait();
            Json profile = virtualHumanProfileToJson(emptyVirtualHumanProfile());
            profile["future_plans"] = Json::array({name});
            return Reply::json(Json{{"code", 0}, {"data", profile}, {"msg", ""}});
        });
        server_.clearRequests();
        const Outcome one = std::make_shared<std::optional<RoleAttributeReply>>();
        const Outcome two = std::make_shared<std::optional<RoleAttributeReply>>();
        auto firstFill = run(cubit_, request(), one);
        // The first request must be held at the server before the second is sent; otherwise it
        // would be open which of them is the older.
        ASSERT_TRUE(server_.waitForRequestsTo(kRoleCubitTestPath, 1));
        cubit_->stopWaiting();
        RoleAttributeRequest again = request();
        again.name = "王";
        auto secondFill = run(cubit_, again, two);
        ASSERT_TRUE(server_.waitForRequestsTo(kRoleCubitTestPath, 2));
        // stopWaiting() had lowered the flag, and the second fill raised it again.
        EXPECT_TRUE(cubit_->state().isGenerating);

        (c.firstAnswersFirst ? first : second)->open();
        ASSERT_TRUE(pumpUntil([&] { return (c.firstAnswersFirst ? one : two)->has_value(); }));
        // With the older reply first the flag stays up, as the newer fill is still running. With
        // the newer one first it drops at once, although the older request is still open.
        EXPECT_EQ(cubit_->state().isGenerating, c.firstAnswersFirst) << "only the latest fill's end stops it";
        (c.firstAnswersFirst ? second : first)->open();
        ASSERT_TRUE(pumpUntil([&] { return one->has_value() && two->has_value(); }));

        // A reply is current unless a newer fill has answered before it, and last only if no newer
        // fill was asked. The first fill is therefore never last, but it is current when it
        // answers first.
        EXPECT_EQ((*one)->current, c.firstCurrent);
        EXPECT_FALSE((*one)->last);
        EXPECT_TRUE((*two)->current);
        EXPECT_TRUE((*two)->last);
        EXPECT_EQ((*two)->profile->futurePlans, QStringList{"王"});
        EXPECT_FALSE(cubit_->state().isGenerating);
    }
}
