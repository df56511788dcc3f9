// The shared reads of the Toutiao and Zhihu forms' server settings: forms
// asking at once and later share one request per sign-in, a failed or
// unreadable read is asked again, and another sign-in or a new launch's
// reads ask anew.
#include "publishing/services/publish_form_config_api.h"

#include "core/state/run_detached.h"
#include "support/api_env.h"
#include "support/reply_gate.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace mofan {
namespace {

// What each read gave, in the order they ended.
struct ConfigAnswers {
    // An entry is kept even for a read that gave nothing, so the length of each vector counts the
    // reads that have ended. The wait in the sharing test relies on this.
    std::vector<std::optional<ZhihuConfig>> zhihu;
    std::vector<std::optional<ToutiaoConfig>> toutiao;
};

// Both pointers are taken by value so that the coroutine holds its own copies while it is
// suspended. It is started detached, so nothing else would keep them alive for it; references here
// could dangle before the answer comes.
QCoro::Task<> keepZhihuAnswer(std::shared_ptr<PublishFormConfigs> configs, std::shared_ptr<ConfigAnswers> answers)
{
    QCoro::Task<std::optional<ZhihuConfig>> reading = configs->zhihu();
    const std::optional<ZhihuConfig> config = co_await std::move(reading);
    answers->zhihu.push_back(config);
}

QCoro::Task<> keepToutiaoAnswer(std::shared_ptr<PublishFormConfigs> configs, std::shared_ptr<ConfigAnswers> answers)
{
    QCoro::Task<std::optional<ToutiaoConfig>> reading = configs->toutiao();
    const std::optional<ToutiaoConfig> config = co_await std::move(reading);
    answers->toutiao.push_back(config);
}

// configs_ is initialised before the constructor body signs in, so the reads are made with no user
// given by this fixture. Which sign-in a read belongs to has to be found when a form asks, not
// when the object is created.
class PublishFormConfigsTest : public ::testing::Test, protected test::ApiEnv {
protected:
    PublishFormConfigsTest()
    {
        signIn(Json{{"uuid", "u-forms"}, {"username", "作者"}, {"token", "tok-forms"}});
        replyZhihu("剧透");
        server_.replyJson("GET", kToutiaoConfigPath,
                          ok(Json{{"disclaimers", Json{{"network", "取材网络"}}}, {"apis", Json::object()}}));
    }
    // Replaces the answer the server gives from now on. Changing it between two reads shows where
    // a value came from: the new text means a new request, the old text means what was read
    // earlier was given again.
    void replyZhihu(const char* spoiler)
    {
        server_.replyJson("GET", kZhihuConfigPath,
                          ok(Json{{"disclaimers", Json{{"spoiler", spoiler}}}, {"apis", Json::object()}}));
    }
    // Runs the read to its end before returning, so two calls never overlap. Forms asking at the
    // same time need the detached helpers above.
    std::optional<ZhihuConfig> zhihu(const std::shared_ptr<PublishFormConfigs>& configs)
    {
        return test::runTask(configs->zhihu());
    }
    // Gives null both for a failed read and for settings without a spoiler text, so a comparison
    // with a real text also shows that the read succeeded.
    static Nullable<QString> spoilerOf(const std::optional<ZhihuConfig>& config)
    {
        return config ? config->spoiler : Nullable<QString>();
    }

    std::shared_ptr<PublishFormConfigs> configs_ = PublishFormConfigs::create();
};

TEST_F(PublishFormConfigsTest, FormsAskingWhileItIsReadAndLaterShareOneRequestPerPath)
{
    // The answer is held until every form has asked.
    auto gate = std::make_shared<test::ReplyGate>();
    const Json answer = ok(Json{{"disclaimers", Json{{"spoiler", "剧透"}}}, {"apis", Json::object()}});
    // Takes the place of the constructor's answer for this path. The handler blocks until the gate
    // opens, and it captures the gate and the answer by value because the server keeps it beyond
    // this statement.
    server_.handle("GET", kZhihuConfigPath, [gate, answer](const test::RecordedRequest&) {
        gate->wait();
        return test::Reply::json(answer);
    });
    auto answers = std::make_shared<ConfigAnswers>();
    for (int i = 0; i < 3; ++i)
        runDetached(keepZhihuAnswer(configs_, answers));
    runDetached(keepToutiaoAnswer(configs_, answers));
    // Both requests have to arrive while the Zhihu answer is still held, so the Toutiao read
    // cannot be waiting for the Zhihu one.
    ASSERT_TRUE(server_.waitForRequestsTo(kZhihuConfigPath, 1));
    ASSERT_TRUE(server_.waitForRequestsTo(kToutiaoConfigPath, 1));
    gate->open();
    // Detached tasks hand back nothing to wait on, so the event loop is run until all four
    // answers, three and one, have been stored.
    ASSERT_TRUE(test::pumpUntil([&] { return answers->zhihu.size() == 3 && answers->toutiao.size() == 1; }));
    for (const std::optional<ZhihuConfig>& config : answers->zhihu)
        EXPECT_EQ(spoilerOf(config), Nullable<QString>(QStringLiteral("剧透")));
    // Asserted rather than expected, because the next line dereferences the optional.
    ASSERT_TRUE(answers->toutiao[0]);
    EXPECT_EQ(answers->toutiao[0]->network, Nullable<QString>(QStringLiteral("取材网络")));

    // A form made later takes what was read.
    EXPECT_EQ(spoilerOf(zhihu(configs_)), Nullable<QString>(QStringLiteral("剧透")));
    EXPECT_TRUE(test::runTask(configs_->toutiao()));
    // Four Zhihu asks, three together and one later, made one request; the two Toutiao asks made
    // one as well.
    EXPECT_EQ(server_.requestCount(kZhihuConfigPath), 1u);
    EXPECT_EQ(server_.requestCount(kToutiaoConfigPath), 1u);
}

TEST_F(PublishFormConfigsTest, AFailedOrUnreadableReadIsAskedAgainByTheNextForm)
{
    // The first reply is a refusal by the server. The second is a successful reply whose
    // disclaimers are a text instead of an object, so it fails only when it is read.
    const struct {
        const char* name;
        Json reply;
    } failures[] = {
        {"refused", refused("稍后再试")},
        {"unreadable", ok(Json{{"disclaimers", "none"}, {"apis", Json::object()}})},
    };
    std::size_t asked = 0;
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        server_.replyJson("GET", kZhihuConfigPath, failure.reply);
        EXPECT_FALSE(zhihu(configs_));
        // The count goes to 1 after the refusal and 2 after the unreadable reply: a failure is not
        // remembered, and one ask does not retry by itself.
        EXPECT_EQ(server_.requestCount(kZhihuConfigPath), ++asked);
    }
    replyZhihu("剧透");
    EXPECT_EQ(spoilerOf(zhihu(configs_)), Nullable<QString>(QStringLiteral("剧透")));
    // Once a read has succeeded, a changed reply goes unseen: the old text comes back and the
    // count stays at 3, the two failures plus one.
    replyZhihu("不再读");
    EXPECT_EQ(spoilerOf(zhihu(configs_)), Nullable<QString>(QStringLiteral("剧透")));
    EXPECT_EQ(server_.requestCount(kZhihuConfigPath), asked + 1);
}

TEST_F(PublishFormConfigsTest, AnotherSignInAndANewLaunchReadAnew)
{
    EXPECT_EQ(spoilerOf(zhihu(configs_)), Nullable<QString>(QStringLiteral("剧透")));
    replyZhihu("另一位");
    signIn(Json{{"uuid", "u-other"}, {"username", "别人"}, {"token", "tok-other"}});
    EXPECT_EQ(spoilerOf(zhihu(configs_)), Nullable<QString>(QStringLiteral("另一位")));
    EXPECT_EQ(server_.requestCount(kZhihuConfigPath), 2u);

    // The same user signed in again has a new token: another sign-in.
    replyZhihu("再次登录");
    // Only the token differs from the sign-in before. Reads told apart by user id alone would
    // still give the previous text and leave the count at 2.
    signIn(Json{{"uuid", "u-other"}, {"username", "别人"}, {"token", "tok-other-2"}});
    EXPECT_EQ(spoilerOf(zhihu(configs_)), Nullable<QString>(QStringLiteral("再次登录")));
    EXPECT_EQ(server_.requestCount(kZhihuConfigPath), 3u);

    // A new launch makes new reads.
    replyZhihu("新启动");
    EXPECT_EQ(spoilerOf(zhihu(PublishFormConfigs::create())), Nullable<QString>(QStringLiteral("新启动")));
    EXPECT_EQ(server_.requestCount(kZhihuConfigPath), 4u);
    // The older object still gives the text it read itself, not the newest reply, so the two
    // objects share no reads.
    EXPECT_EQ(spoilerOf(zhihu(configs_)), Nullable<QString>(QStringLiteral("再次登录")));
}

} // namespace
} // namespace mofan
