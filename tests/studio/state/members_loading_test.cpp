// When the members panel loads its studio's members again, and the load it
// starts through the time-limited handler.
#include "studio/state/members_loading.h"

#include "studio/state/ai_studio_cubit.h"
#include "studio/studio_services.h"

#include "studio/studio_test_env.h"

using namespace mofan;
using namespace mofan::test;

namespace {

class MembersLoadingTest : public StudioTestEnv {};

// Each state is s1's and differs in one field, so a row shows which field holds a load back. An
// error counts as something held: a failed load isn't repeated by itself, which would otherwise
// ask again on every call.
TEST_F(MembersLoadingTest, OnlyAnotherStudioAnEmptyIdleStateOrForceLoadsAgain)
{
    VirtualMemberState loaded;
    loaded.studioId = QStringLiteral("s1");
    loaded.members.append(AIStudioMember::fromJson(memberJson("m1", "vh1")));
    VirtualMemberState loading;
    loading.studioId = QStringLiteral("s1");
    loading.isLoading = true;
    VirtualMemberState failed;
    failed.studioId = QStringLiteral("s1");
    failed.errorMessage = QStringLiteral("x");
    VirtualMemberState empty;
    empty.studioId = QStringLiteral("s1");
    struct Case {
        const char* what;
        VirtualMemberState state;
        QString studioId;
        bool force;
        bool loads;
    };
    // Another studio and force win over held members. The start state has no studio id, so s1
    // counts as another studio there.
    const Case cases[] = {
        {"members held", loaded, "s1", false, false},
        {"loading", loading, "s1", false, false},
        {"error held", failed, "s1", false, false},
        {"nothing held", empty, "s1", false, true},
        {"another studio", loaded, "s2", false, true},
        {"forced", loaded, "s1", true, true},
        {"start state", VirtualMemberState{}, "s1", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(membersNeedLoading(c.state, c.studioId, c.force), c.loads) << c.what;
}

TEST_F(MembersLoadingTest, AForcedLoadAsksTheServerAgain)
{
    auto cubit = newStudioCubit();
    server_.replyJson("GET", kStudiosPath + "/s1/members", ok(Json::array({memberJson("m1", "vh1")})));
    ensureDataLoaded(cubit, "s1", *clock_);
    ASSERT_TRUE(pumpUntil([&] { return cubit->memberCubit()->state().members.size() == 1; }));
    // Members of s1 are held by now, so this call asks nothing. The forced one after it does,
    // which makes two requests out of three calls.
    ensureDataLoaded(cubit, "s1", *clock_);
    ensureDataLoaded(cubit, "s1", *clock_, true);
    ASSERT_TRUE(server_.waitForRequestsTo(kStudiosPath + "/s1/members", 2));
    // Lets the forced load finish before the requests are counted and the test ends.
    ASSERT_TRUE(pumpUntil([&] { return !cubit->memberCubit()->state().isLoading; }));
    EXPECT_EQ(server_.requestCount(kStudiosPath + "/s1/members"), 2u);
}

} // namespace
