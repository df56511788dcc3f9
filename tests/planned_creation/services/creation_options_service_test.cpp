// The creation options of a planned task from the loopback server.
#include "planned_creation/services/creation_options_service.h"

#include "planned_creation/planned_creation_test_env.h"

#include "core/api/service_error.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

class CreationOptionsServiceTest : public test::PlannedCreationTestEnv {};

} // namespace

TEST_F(CreationOptionsServiceTest, TheOptionsAreReadInReplyOrder)
{
    // The slider's default is sent as text while its lower limit is a number, and both forms must
    // be read without an error.
    replyOptions(Json::array({test::switchOption("deep", true), test::sliderOption("length", 300, "1200")}));
    const Result<QList<CreationConfigField>> options = test::runTask(fetchCreationOptions());
    ASSERT_TRUE(options.isRight());
    ASSERT_EQ(options.value().size(), 2);
    EXPECT_EQ(options.value()[0].key, "deep");
    // A boolean default is a switch's default, not a broken configuration.
    EXPECT_EQ(options.value()[0].defaultValue, Nullable<Json>(Json(true)));
    EXPECT_EQ(options.value()[1].min, Nullable<double>(300.0));
    EXPECT_EQ(server_.lastRequest().param("card_id"), "1888081167047983104");
}

TEST_F(CreationOptionsServiceTest, ARefusalIsAFailureAndAWrongFormAnError)
{
    // A refusal by the server comes back as a value with the server's own message, so the caller
    // can show it. An answer of the wrong shape throws instead.
    server_.replyJson("GET", test::kPlannedConfigPath, refused("配置不存在"));
    const Result<QList<CreationConfigField>> refusal = test::runTask(fetchCreationOptions());
    ASSERT_TRUE(refusal.isLeft());
    EXPECT_EQ(refusal.failure().msg, "配置不存在");

    // The type is a number where a text is expected, so reading this field fails.
    server_.replyJson("GET", test::kPlannedConfigPath,
                      ok(Json{{"config", Json::array({Json{{"key", "k"}, {"type", 3}}})}, {"fee_rate_rules", Json::array()}}));
    EXPECT_THROW(test::runTask(fetchCreationOptions()), JsonReadError);

    // The options are a valid empty list here. The fee rules alone break the reading, although the
    // result doesn't contain them.
    server_.replyJson("GET", test::kPlannedConfigPath, ok(Json{{"config", Json::array()}, {"fee_rate_rules", "none"}}));
    EXPECT_THROW(test::runTask(fetchCreationOptions()), JsonReadError);
}

TEST_F(CreationOptionsServiceTest, NobodySignedInAsksNothing)
{
    // Signing in again without a token replaces the user from SetUp. The call must fail before it
    // sends anything, which the request count of 0 confirms.
    signIn(Json{{"uuid", "u-1"}});
    EXPECT_THROW(test::runTask(fetchCreationOptions()), ServiceError);
    EXPECT_EQ(server_.requestCount(test::kPlannedConfigPath), 0u);
}
