// The holders of the create, edit and one-click generation screens against
// the loopback server, without widgets: the domains to choose from, the
// bodies sent and what a refusal or a failure gives back.
#include "virtual_humans/state/virtual_human_form_cubit.h"
#include "virtual_humans/state/virtual_human_generation_cubit.h"

#include "virtual_humans/virtual_humans_test_env.h"

using namespace mofan;
using namespace mofan::test;

namespace {

// Runs the two cubits behind the screens and compares the bodies they send and the outcomes they
// return with tables of cases. submit() and generate() both return an empty optional for success
// and the text of the failure otherwise. Each cubit loads the domains into its own state, though
// both ask the same path. The tests that submit or generate finish with settle(), so that nothing
// else still holds the cubit when they end.
const std::string kFormCubitTestCreatePath = "/api/v1/ai/create-simple-virtual-human";
const std::string kFormCubitTestUpdatePath = "/api/v1/ai/update-simple-virtual-human";
const std::string kFormCubitTestGeneratePath = "/api/v1/ai/generate-complete-virtual-human";

class VirtualHumanFormCubitTest : public VirtualHumansTestEnv {
protected:
    // A count of one means that only the caller's pointer is left, so the caller must hold exactly
    // one. A failed ASSERT here leaves this helper but not the test that called it.
    template <class H>
    void settle(const std::shared_ptr<H>& holder)
    {
        ASSERT_TRUE(pumpUntil([&] { return holder.use_count() == 1; }));
    }

    static Json twoDomains() { return Json::array({Json{{"id", "d1"}, {"name", "科技"}}, Json{{"id", "d2"}, {"name", "美食"}}}); }
};

} // namespace

TEST_F(VirtualHumanFormCubitTest, DomainsLoadForBothScreensAndAFailedLoadLeavesNone)
{
    const QList<DomainOption> loaded{{"d1", "科技"}, {"d2", "美食"}};
    for (const bool answered : {true, false}) {
        server_.replyJson("GET", kDomainsPath, answered ? ok(twoDomains()) : refused("稍后再试"));
        auto form = std::make_shared<VirtualHumanFormCubit>();
        auto generation = std::make_shared<VirtualHumanGenerationCubit>();
        runTask(form->loadDomains());
        runTask(generation->loadDomains());
        // A failed load leaves the options without a value, which is not the same as an empty list
        // of domains.
        EXPECT_EQ(form->state().domainOptions.optional(), answered ? std::optional(loaded) : std::nullopt);
        EXPECT_EQ(generation->state().domainOptions.optional(), answered ? std::optional(loaded) : std::nullopt);
    }
}

TEST_F(VirtualHumanFormCubitTest, ACreateOrAnUpdateSendsTheDraftAndARefusalSaysWhy)
{
    auto form = std::make_shared<VirtualHumanFormCubit>();
    VirtualHumanDraft draft;
    draft.avatar = "assets/a.json";
    draft.name = "李";
    draft.sex = "女";
    draft.age = 7;
    // The ids are out of order and the dialogue has blanks around it on purpose: both must be sent
    // just as they stand.
    draft.domainIds = {"d3", "d1"};
    draft.dialogue = " 简介 ";
    draft.personality = "幽默";
    draft.property = emptyVirtualHumanProfile();
    // The profile goes out as JSON text inside a string, not as a nested object.
    const std::string property = jsonToText(virtualHumanProfileToJson(draft.property)).toStdString();
    const Json created{{"avatar", "assets/a.json"}, {"name", "李"},           {"sex", "女"},
                       {"age", 7},                  {"domain_ids", {"d3", "d1"}}, {"dialogue", " 简介 "},
                       {"personality", "幽默"},     {"property", property}};
    // An update sends the same members as a create plus the id, which is put in first because the
    // bodies are compared as text below.
    Json updated = Json{{"id", "7"}};
    updated.update(created);

    // The id alone decides the path: without one the draft is created, with "7" it is updated.
    const struct {
        const char* name;
        std::optional<QString> id;
        std::string path;
        Json reply;
        Json body;
        std::optional<QString> failure;
    } cases[] = {
        {"create", std::nullopt, kFormCubitTestCreatePath, ok(nullptr), created, std::nullopt},
        {"update", QString("7"), kFormCubitTestUpdatePath, ok(nullptr), updated, std::nullopt},
        {"refused", std::nullopt, kFormCubitTestCreatePath, refused("名字重复"), created,
         QStringLiteral("Exception: 名字重复")},
    };
    for (const auto& c : cases) {
        server_.clearRequests();
        server_.replyJson("POST", c.path, c.reply);
        VirtualHumanDraft sent = draft;
        sent.id = c.id;
        EXPECT_EQ(runTask(form->submit(sent)), c.failure) << c.name;
        ASSERT_EQ(server_.requestCount(c.path), 1u) << c.name;
        const auto request = server_.requestsTo(c.path).front();
        EXPECT_EQ(request.json().dump(), c.body.dump()) << c.name << ": the keys in their order";
        EXPECT_EQ(request.header("Authorization"), kToken) << c.name;
    }

    // The cubit was made while a user was signed in and still refuses now, so the sign-in is
    // checked at each submit and not once at the start.
    signOut();
    EXPECT_EQ(runTask(form->submit(draft)), QStringLiteral("Exception: 用户未登录")) << "nothing sent without a user";
    settle(form);
}

TEST_F(VirtualHumanFormCubitTest, AGenerationKeepsThePersonaOrSaysWhyNot)
{
    auto generation = std::make_shared<VirtualHumanGenerationCubit>();
    std::vector<bool> generating;
    // The listener hears changes only, not the state at the time it is added; otherwise the list
    // below would start with an extra false.
    Subscription watch = generation->listen(
        [&](const VirtualHumanGenerationState& state) { generating.push_back(state.isGenerating); });

    Json made = persona("9", "摄影师小林");
    server_.replyJson("POST", kFormCubitTestGeneratePath, ok(made));
    EXPECT_EQ(runTask(generation->generate("一位摄影师", "assets/a.json", {"d2", "d1"})), std::nullopt);
    EXPECT_EQ(server_.requestsTo(kFormCubitTestGeneratePath).front().json().dump(),
              (Json{{"description", "一位摄影师"}, {"avatar", "assets/a.json"}, {"domain_ids", {"d2", "d1"}}}).dump());
    EXPECT_EQ(generating, (std::vector<bool>{true, false}));
    ASSERT_TRUE(generation->state().generated);
    EXPECT_EQ(generation->state().generated->name, "摄影师小林");

    // A refusal's own message is returned bare, without the "Exception: " that submit() puts
    // before it. An empty message falls back to the general text, and data that is not an object
    // adds the reason it could not be read.
    const struct {
        Json reply;
        QString failure;
    } failures[] = {
        {refused("描述不合规"), "描述不合规"},
        {refused(""), "生成失败"},
        {ok("不是对象"), "生成失败：JSON member \"data\" is not an object"},
    };
    for (const auto& f : failures) {
        server_.replyJson("POST", kFormCubitTestGeneratePath, f.reply);
        const std::optional<QString> failure = runTask(generation->generate("描述", "a", {"d1"}));
        ASSERT_TRUE(failure.has_value());
        EXPECT_TRUE(failure->startsWith(f.failure)) << failure->toStdString();
        EXPECT_FALSE(generation->state().isGenerating);
        // The persona comes from the successful run above; a failure lowers the flag and leaves it
        // in place.
        EXPECT_EQ(generation->state().generated->name, "摄影师小林") << "the last persona stays";
    }
    settle(generation);
}
