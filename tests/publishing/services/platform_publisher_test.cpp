// The publisher factories pick the class by the record's type; the result of
// a publish has one JSON form; a publisher publishes through the engine of
// its platform.
#include "publishing/services/platform_publisher.h"

#include "publishing/services/publish_engine.h"
#include "records/json.h"
#include "support/async.h"
#include "workspace/models/view_entity.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

// Only the id is set and the other fields keep their defaults, so a test can recognise a record by
// its id alone.
template <class R>
R publisherRecord(const char* id)
{
    R record;
    record.id = QString::fromUtf8(id);
    return record;
}

// Each record goes through the factory as a PublishRecord, and one goes again as a std::any, so
// both overloads are covered. A new publisher must report its platform, hand back an equal record
// and start with no errors.
TEST(PlatformPublisherFactory, EachRecordTypeGetsItsPlatformsPublisher)
{
    struct Case {
        PublishRecord record;
        QString platform;
    };
    const Case cases[] = {
        {publisherRecord<ViewZhihuEntity>("z"), "zhihu"},
        {publisherRecord<ViewXhsEntity>("x"), "xiaohongshu"},
        {publisherRecord<ViewToutiaoEntity>("t"), "toutiao"},
        {publisherRecord<ViewShipinhaoEntity>("s"), "shipinhao"},
        {publisherRecord<ViewKuaishouEntity>("k"), "kuaishou"},
        {publisherRecord<ViewDouyinEntity>("d"), "douyin"},
        {publisherRecord<ViewBjhEntity>("b"), "baijiahao"},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<PlatformPublisher> publisher = createPublisher(c.record);
        ASSERT_TRUE(publisher);
        EXPECT_EQ(publisher->platform(), c.platform);
        // The record is compared as a Nullable because a publisher can also be built without one,
        // as the publish test below does.
        EXPECT_EQ(publisher->publishRecord(), Nullable<PublishRecord>(c.record));
        EXPECT_TRUE(publisher->errors().isEmpty());
    }
    // Through std::any the concrete class matters too: the cast gives access to record(), which
    // returns the typed entity instead of the PublishRecord wrapper.
    const auto douyin = createPublisher(std::any(publisherRecord<ViewDouyinEntity>("d")));
    ASSERT_TRUE(dynamic_cast<DouyinPublisher*>(douyin.get()));
    EXPECT_EQ(dynamic_cast<DouyinPublisher*>(douyin.get())->record()->id, QStringLiteral("d"));
}

TEST(PlatformPublisherFactory, AValueOfAnotherTypeIsRefused)
{
    // Three kinds of wrong value are tried: another entity, a platform's name as plain text, and
    // an any that holds nothing. An exception of another type would leave the loop and fail the
    // test.
    for (const std::any& other : {std::any(ViewEntity{}), std::any(QString("zhihu")), std::any()}) {
        try {
            (void)createPublisher(other);
            ADD_FAILURE() << "no error";
        } catch (const UnknownPublisherType& e) {
            EXPECT_STREQ(e.what(), "Unknown publisher type.");
        }
    }
}

// The list form is more lenient than createPublisher: a value of a foreign type is dropped instead
// of raising UnknownPublisherType. Positions therefore shift, and here the third input becomes
// publisher 1.
TEST(PlatformPublisherFactory, CreatePublishersSkipsOtherValuesAndKeepsOrder)
{
    const QList<std::any> records = {std::any(publisherRecord<ViewDouyinEntity>("d")), std::any(ViewEntity{}),
                                     std::any(publisherRecord<ViewZhihuEntity>("z"))};
    const auto publishers = createPublishers(records);
    ASSERT_EQ(publishers.size(), 2u);
    EXPECT_EQ(publishers[0]->platform(), QStringLiteral("douyin"));
    EXPECT_EQ(publishers[1]->platform(), QStringLiteral("zhihu"));
    EXPECT_EQ(publishers[1]->publishRecord()->id(), QStringLiteral("z"));

    const auto typed = createPublishers(QList<PublishRecord>{publisherRecord<ViewBjhEntity>("b"),
                                                             publisherRecord<ViewXhsEntity>("x")});
    ASSERT_EQ(typed.size(), 2u);
    EXPECT_EQ(typed[0]->platform(), QStringLiteral("baijiahao"));
    EXPECT_EQ(typed[1]->platform(), QStringLiteral("xiaohongshu"));
}

TEST(PublishResultDataJson, FourKeysInOrderWithAbsentValuesAsNull)
{
    PublishResultData onlyId;
    onlyId.publishId = QStringLiteral("p");
    // Comparing the dumped text, not the parsed value, is what fixes the key order and shows that
    // absent fields are written as null instead of being omitted.
    EXPECT_EQ(onlyId.toJson().dump(), R"({"publish_id":"p","doc_id":null,"title":null,"cover":null})");

    const PublishResultData full{QStringLiteral("p"), QStringLiteral("d"), QStringLiteral("标题"), QStringLiteral("c")};
    EXPECT_EQ(full.toJson().dump(), R"({"publish_id":"p","doc_id":"d","title":"标题","cover":"c"})");
}

// Remembers the records it was given and reports nothing.
class RecordingPublishEngine final : public PublishEngine {
public:
    explicit RecordingPublishEngine(QString platform) : platform_(std::move(platform)) {}
    QString platform() const override { return platform_; }
    // The record is taken by value, so the coroutine owns its copy. The callback is ignored, which
    // means a report counted in the tests below could only come from the publisher itself.
    QCoro::Task<void> publish(PublishRecord record, ViewEntity, PublishProgressCallback) override
    {
        received.append(record.id());
        co_return;
    }
    // Ids in the order of the publish calls; the tests read it through their own shared pointer
    // after the engine has been added to the table.
    QStringList received;

private:
    QString platform_;
};

// One run should reach the zhihu engine. The three that follow lack a matching engine, an engine
// table or a record, and each must complete without an exception.
TEST(PlatformPublisherPublish, GoesToTheEngineOfItsPlatformOnly)
{
    auto zhihu = std::make_shared<RecordingPublishEngine>(QStringLiteral("zhihu"));
    auto douyin = std::make_shared<RecordingPublishEngine>(QStringLiteral("douyin"));
    auto engines = std::make_shared<PublishEngines>();
    engines->add(zhihu);
    engines->add(douyin);
    int reports = 0;
    const PublishProgressCallback count = [&reports](const QString&, double, const PublishProgressReport&) { ++reports; };

    const ZhihuPublisher publisher(publisherRecord<ViewZhihuEntity>("z1"));
    test::runTask(publisher.publish(ViewEntity{}, count, engines));
    EXPECT_EQ(zhihu->received, QStringList{u"z1"_qs});
    EXPECT_TRUE(douyin->received.isEmpty());

    // Without an engine of the platform, or without a record, nothing is
    // published and nothing reported.
    test::runTask(KuaishouPublisher(publisherRecord<ViewKuaishouEntity>("k1")).publish(ViewEntity{}, count, engines));
    test::runTask(publisher.publish(ViewEntity{}, count, nullptr));
    test::runTask(ZhihuPublisher().publish(ViewEntity{}, count, engines));
    // Still 1, from the first run only.
    EXPECT_EQ(zhihu->received.size(), 1);
    EXPECT_EQ(reports, 0);
}

TEST(PublishEnginesTable, ALaterEngineOfAPlatformReplacesTheEarlier)
{
    auto first = std::make_shared<RecordingPublishEngine>(QStringLiteral("zhihu"));
    auto second = std::make_shared<RecordingPublishEngine>(QStringLiteral("zhihu"));
    PublishEngines engines;
    engines.add(first);
    engines.add(second);
    // Adding a null engine must neither crash nor remove the engine already stored.
    engines.add(nullptr);
    EXPECT_EQ(engines.find(QStringLiteral("zhihu")), second);
    // A platform without an engine yields an empty pointer, so callers have to test the result
    // before using it.
    EXPECT_FALSE(engines.find(QStringLiteral("douyin")));
}

} // namespace
} // namespace mofan
