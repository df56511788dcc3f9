// The platform-key functions over PublishIIState: which records each
// platform has, which platforms suit a document, which records a run
// publishes and whose account each record is.
#include "publishing/state/publish_platform_keys.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

// The username is built from the id, so account "a" is called "name-a".
// FirstBoundAccountOfTheRecordsOwnPlatform checks exactly that string, so the prefix here and the
// one in keysDouyinRecord must stay the same.
PlatformEntity keysAccount(const QString& id, const QString& platform)
{
    PlatformEntity account;
    account.id = id;
    account.platform = platform;
    account.platformUsername = QStringLiteral("name-") + id;
    return account;
}

ViewEntity keysDocument(const QString& viewType)
{
    ViewEntity view;
    view.id = QStringLiteral("v1");
    view.viewType = viewType;
    return view;
}

// An empty accountId gives a record whose cookie list is set but empty. That differs from a record
// whose viewDouyinCookies was never assigned, and the last test needs both.
ViewDouyinEntity keysDouyinRecord(const QString& id, const QString& accountId)
{
    ViewDouyinEntity record;
    record.id = id;
    QList<ViewDouyinCookieEntity> bound;
    if (!accountId.isEmpty()) {
        ViewDouyinCookieEntity cookie;
        cookie.platform = QStringLiteral("douyin");
        cookie.platformUsername = QStringLiteral("name-") + accountId;
        cookie.platformEntity = keysAccount(accountId, QStringLiteral("douyin"));
        bound.append(cookie);
    }
    record.viewDouyinCookies = bound;
    return record;
}

ViewZhihuEntity keysZhihuRecord(const QString& id)
{
    ViewZhihuEntity record;
    record.id = id;
    return record;
}

// Keys come out in the order the map iterates them, so comparing the result with a list checks the
// order as well as the contents.
QStringList keysOf(const auto& map)
{
    QStringList keys;
    for (const auto& entry : map)
        keys.append(entry.first);
    return keys;
}

TEST(PublishPlatformKeys, BoundAccountsOfReadsTheRecordMapOfTheKey)
{
    PublishIIState state;
    state.douyinViews.insert(QStringLiteral("d2"), keysDouyinRecord(QStringLiteral("d2"), QStringLiteral("a")));
    // d2 goes in before d1, so the expectations below hold only for insertion order; a result
    // sorted by id would fail them.
    state.douyinViews.insert(QStringLiteral("d1"), keysDouyinRecord(QStringLiteral("d1"), QStringLiteral("b")));
    state.zhihuViews.insert(QStringLiteral("z1"), keysZhihuRecord(QStringLiteral("z1")));

    const QList<PublishRecord> douyin = boundAccountsOf(state, QStringLiteral("douyin"));
    ASSERT_EQ(douyin.size(), 2);
    EXPECT_EQ(douyin[0].id(), QStringLiteral("d2"));
    EXPECT_EQ(douyin[1].id(), QStringLiteral("d1"));
    EXPECT_EQ(boundAccountsOf(state, QStringLiteral("zhihu")).size(), 1);
    // "Douyin" shows that the key is matched with its case: the state holds two douyin records,
    // yet none come back for the capitalised spelling.
    for (const char* key : {"weixin", "", "xhs", "bjh", "Douyin"})
        EXPECT_TRUE(boundAccountsOf(state, QString::fromUtf8(key)).isEmpty()) << key;
}

TEST(PublishPlatformKeys, AccountsForViewTypeKeepsTheDocumentsPlatformsInInputOrder)
{
    // Video and article platforms are mixed on purpose. The video case expects shipinhao before
    // douyin, which is input order and not alphabetical, and weibo is kept by no case.
    OrderedMap<QString, QList<PlatformEntity>> accounts;
    for (const char* platform : {"zhihu", "shipinhao", "douyin", "weibo", "kuaishou", "toutiao"})
        accounts.insert(QString::fromUtf8(platform), {keysAccount(QString::fromUtf8(platform), QString::fromUtf8(platform))});

    // The cases include a view of a type that keeps nothing and a null view; both must give an
    // empty map.
    struct Case {
        Nullable<ViewEntity> view;
        QStringList kept;
    };
    const Case cases[] = {
        {keysDocument(QStringLiteral("video")), {"shipinhao", "douyin", "kuaishou"}},
        {keysDocument(QStringLiteral("article")), {"zhihu", "toutiao"}},
        {keysDocument(QStringLiteral("audio")), {}},
        {Nullable<ViewEntity>(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keysOf(accountsForViewType(accounts, c.view)), c.kept);
    EXPECT_TRUE(accountsForViewType({}, keysDocument(QStringLiteral("video"))).isEmpty());
}

TEST(PublishPlatformKeys, GroupsAccountsByPlatformInOrderOfFirstAppearance)
{
    // Account 3 arrives after another platform's account and must join the douyin group already
    // there, neither starting a second group nor moving douyin behind zhihu.
    const auto groups = groupAccountsByPlatform({keysAccount("1", "douyin"), keysAccount("2", "zhihu"),
                                                 keysAccount("3", "douyin")});
    EXPECT_EQ(keysOf(groups), (QStringList{"douyin", "zhihu"}));
    ASSERT_EQ(groups.value(QStringLiteral("douyin")).size(), 2);
    EXPECT_EQ(groups.value(QStringLiteral("douyin"))[1].id, QStringLiteral("3"));
}

TEST(PublishPlatformKeys, BoundAccountsByPlatformNeedsAnAccountARecordAndTheRightType)
{
    PublishIIState state;
    // douyin: account and records; kuaishou: account, no records;
    // shipinhao: records, no account; zhihu: both but not a video platform.
    state.platforms = {keysAccount("k", "kuaishou"), keysAccount("a", "douyin"), keysAccount("z", "zhihu")};
    state.douyinViews.insert(QStringLiteral("d1"), keysDouyinRecord(QStringLiteral("d1"), QStringLiteral("a")));
    ViewShipinhaoEntity shipinhao;
    shipinhao.id = QStringLiteral("s1");
    state.shipinhaoViews.insert(shipinhao.id, shipinhao);
    state.zhihuViews.insert(QStringLiteral("z1"), keysZhihuRecord(QStringLiteral("z1")));

    const auto video = boundAccountsByPlatform(state, keysDocument(QStringLiteral("video")));
    EXPECT_EQ(keysOf(video), QStringList{"douyin"});
    EXPECT_EQ(video.value(QStringLiteral("douyin")).first().id(), QStringLiteral("d1"));
    // The state is the same and only the document type differs, so zhihu was left out above
    // because of its type and not for want of an account or a record.
    EXPECT_EQ(keysOf(boundAccountsByPlatform(state, keysDocument(QStringLiteral("article")))), QStringList{"zhihu"});
    EXPECT_TRUE(boundAccountsByPlatform(state, Nullable<ViewEntity>()).isEmpty());
}

TEST(PublishPlatformKeys, FirstBoundAccountOfTheRecordsOwnPlatform)
{
    const PublishRecord bound(keysDouyinRecord(QStringLiteral("d1"), QStringLiteral("a")));
    // The result is nullable and holds a nullable platformEntity, hence the two ASSERT_TRUE checks
    // that stop the test before either is dereferenced.
    const Nullable<BoundPublishAccount> account = firstBoundAccountOf(bound, QStringLiteral("douyin"));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->platformUsername, QStringLiteral("name-a"));
    ASSERT_TRUE(account->platformEntity);
    EXPECT_EQ(account->platformEntity->id, QStringLiteral("a"));

    // The list is set but holds no cookie: the answer is a null account, not a default-built one.
    EXPECT_FALSE(firstBoundAccountOf(PublishRecord(keysDouyinRecord(QStringLiteral("d2"), QString())),
                                     QStringLiteral("douyin")));
    // Here viewDouyinCookies is never assigned, and the answer must be the same as for an empty
    // list.
    ViewDouyinEntity noList;
    noList.id = QStringLiteral("d3");
    EXPECT_FALSE(firstBoundAccountOf(PublishRecord(noList), QStringLiteral("douyin")));
    // The record does have a bound account, so these keys fail only because they are not the
    // record's own platform.
    for (const char* key : {"zhihu", "weixin", ""})
        EXPECT_FALSE(firstBoundAccountOf(bound, QString::fromUtf8(key))) << key;
}

} // namespace
} // namespace mofan
