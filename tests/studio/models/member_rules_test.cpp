// How a failed removal is worded, a member with another status and the
// member that stands for one being added.
#include "studio/models/member_rules.h"

#include "studio/studio_test_env.h"

using namespace mofan;
using namespace mofan::test;

namespace {

// The environment supplies clock_; the comparisons of ids and times rely on it standing still
// during a test.
class MemberRulesTest : public StudioTestEnv {};

TEST_F(MemberRulesTest, ARemovalFailureIsWordedByWhatItMentions)
{
    struct Case {
        const char* error;
        const char* shown;
    };
    // Nested prefixes are stripped until the inner reason is left, here "boom". Keywords match in
    // either language and regardless of case. Their order counts: a text with both "network" and
    // "timeout" gets the network wording, so testing for the time-out first would break that case.
    const Case cases[] = {
        {"Exception: 从工作室移除虚拟人失败: Exception: boom", "boom"},
        {"Exception: 删除虚拟人失败: 已锁定", "已锁定"},
        {"Exception: 没有权限", "没有删除该成员的权限"},
        {"Permission denied", "没有删除该成员的权限"},
        {"network unreachable after timeout", "网络连接失败，请检查网络后重试"},
        {"Request Timeout", "请求超时，请稍后重试"},
        {"请求超时", "请求超时，请稍后重试"},
        {"Exception: 成员未找到", "该成员可能已经被删除或不存在"},
        {"Member NOT FOUND", "该成员可能已经被删除或不存在"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describeMemberRemovalError(QString::fromUtf8(c.error)), QString::fromUtf8(c.shown)) << c.error;
}

TEST_F(MemberRulesTest, ATemporaryMemberIsOnlineWithNothingButTheRequest)
{
    const AddStudioMemberRequest request{QStringLiteral("vh9"), QStringLiteral("小编"), QStringLiteral("编辑"), {}};
    const AIStudioMember member = buildTemporaryMember(QStringLiteral("s1"), request, clock_->now());
    // Built from the virtual human's id and the clock's milliseconds, so the expected value is
    // computed from the same clock.
    EXPECT_EQ(member.id, "temp_vh9_" + QString::number(clock_->nowMs()));
    EXPECT_TRUE(isTemporaryMember(member));
    EXPECT_EQ(member.studioId, "s1");
    EXPECT_EQ(member.nickname, QStringLiteral("小编"));
    EXPECT_EQ(member.customRole, QStringLiteral("编辑"));
    EXPECT_EQ(member.status, AIStudioMemberStatus::online);
    EXPECT_EQ(member.permissions, MemberPermissions{});
    EXPECT_EQ(member.joinedAt, clock_->now());
    EXPECT_EQ(member.lastActiveAt, clock_->now());
    EXPECT_FALSE(member.virtualHuman);
    EXPECT_FALSE(member.studio);

    AIStudioMember offline = withMemberStatus(member, AIStudioMemberStatus::offline);
    EXPECT_EQ(offline.status, AIStudioMemberStatus::offline);
    // With the status put back, the comparison of whole records can fail only through another
    // field that was changed.
    offline.status = member.status;
    EXPECT_EQ(offline, member) << "every other field kept";
}

} // namespace
