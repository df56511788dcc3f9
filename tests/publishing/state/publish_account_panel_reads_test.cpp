// What the account panel reads of the publish state: the open record at the
// open index, a record's errors as lines, and the accounts the records hold.
#include "publishing/state/publish_account_panel_reads.h"

#include "publishing/views/publish_account_panel_env.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

using test::panelAccount;
using test::panelRecord;
using test::panelStateWith;

// Builds publish states in memory from helper records, with no bloc and no server, and checks what
// plain functions read from them. The open record follows from three parts of the state together:
// the open platform, the index stored for that platform and the order of its records. The bound
// account is then read from that open record. Error reads go by record id, and account reads
// gather ids over the records of the platforms asked for.
TEST(PublishAccountPanelReads, TheOpenRecordIsTheOneAtTheOpenIndexWhileItLiesInsideTheRecords)
{
    PublishIIState state = panelStateWith(PublishIIState{}, {panelRecord("zhihu", "r1", panelAccount("1", "zhihu")),
                                                            panelRecord("zhihu", "r2", std::nullopt)});
    EXPECT_FALSE(openRecordOf(state)) << "no open platform";
    state.openPlatform = "zhihu";
    const struct {
        std::optional<std::int64_t> index;
        const char* record;
    } cases[] = {{std::nullopt, "r1"}, {0, "r1"}, {1, "r2"}, {2, nullptr}, {-1, nullptr}};
    for (const auto& c : cases) {
        PublishIIState at = state;
        // A null index stores nothing, and r1 is still open, so a missing index counts as 0. With
        // two records, 2 is already one past the end and gives none.
        if (c.index)
            at.openIndexPerPlatform.insert("zhihu", *c.index);
        const Nullable<PublishRecord> open = openRecordOf(at);
        SCOPED_TRACE(c.index.value_or(-99));
        EXPECT_EQ(open ? open->id() : QString(), QString::fromLatin1(c.record ? c.record : ""));
    }
    state.openIndexPerPlatform.insert("zhihu", 0);
    ASSERT_TRUE(openBoundAccountOf(state));
    EXPECT_EQ(openBoundAccountOf(state)->platformUsername, "用户1");
    state.openIndexPerPlatform.insert("zhihu", 1);
    EXPECT_FALSE(openBoundAccountOf(state)) << "a record without an account";
}

TEST(PublishAccountPanelReads, ErrorsReadAsLinesOfMessagesAndOfCodes)
{
    PublishIIState state;
    state.validateErrors.insert("r1", {{"title", "标题太短"}, {"login_status_error", "账号登录已失效"}});
    state.validateErrors.insert("r2", {});
    EXPECT_TRUE(hasValidateErrors(state, "r1"));
    EXPECT_FALSE(hasValidateErrors(state, "r2")) << "an empty entry is no error";
    EXPECT_FALSE(hasValidateErrors(state, "r3"));
    EXPECT_EQ(validateErrorMessagesOf(state, "r1"), "标题太短\n账号登录已失效");
    EXPECT_EQ(validateErrorCodesOf(state, "r1"), "title\nlogin_status_error");
    EXPECT_EQ(validateErrorMessagesOf(state, "r3"), "");
    EXPECT_EQ(validateErrorCodesOf(state, "r3"), "");
}

TEST(PublishAccountPanelReads, TheChosenAccountsAreEveryBoundAccountOfEveryRecordPerPanelPlatform)
{
    ViewZhihuEntity twoAccounts = *panelRecord("zhihu", "r1", panelAccount("1", "zhihu")).as<ViewZhihuEntity>();
    // Cloning the record's own cookie and changing only fromCookieID gives one record two
    // accounts, and the 7 read back below comes from that field.
    ViewZhihuCookieEntity second = twoAccounts.viewZhihuCookies->first();
    second.fromCookieID = "7";
    twoAccounts.viewZhihuCookies->append(second);
    const PublishIIState state = panelStateWith(
        PublishIIState{}, {PublishRecord(twoAccounts), panelRecord("zhihu", "r2", panelAccount("3", "zhihu")),
                           panelRecord("zhihu", "r3", std::nullopt), panelRecord("douyin", "r4", panelAccount("4", "douyin"))});
    EXPECT_EQ(boundAccountIdsOf(PublishRecord(twoAccounts), "zhihu"), (QList<QString>{"1", "7"}));
    EXPECT_EQ(boundAccountIdsOf(PublishRecord(twoAccounts), "toutiao"), QList<QString>{}) << "another platform's key";

    const OrderedMap<QString, QList<QString>> chosen =
        boundAccountIdsByPlatform(state, {"toutiao", "zhihu", "baijiahao"});
    // r1 gives 1 and 7, r2 gives 3 and r3 nothing. Account 4 is left out because douyin was not
    // asked for, while an asked platform without accounts keeps an empty list.
    EXPECT_EQ(toString(chosen), "{toutiao: [], zhihu: [1, 7, 3], baijiahao: []}");
}

} // namespace
} // namespace mofan
