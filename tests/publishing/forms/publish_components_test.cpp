// The publish component of each platform: its one log line, the Toutiao and
// Zhihu configurations loaded without waiting, the chosen items read again
// from the record, and the Kuaishou individual switches.
#include "kit/dropdown/dropdown_item_model.h"
#include "publishing/forms/kuaishou_individualize_field.h"
#include "publishing/forms/publish_components.h"
#include "publishing/services/publish_form_config_api.h"
#include "support/api_env.h"
#include "core/logging/log.h"
#include "support/strip_ansi.h"
#include "support/udp_log_listener.h"

#include <gtest/gtest.h>

#include <memory>

namespace mofan {
namespace {

// Checks the platform publish components, and the functions that turn stored JSON text into chosen
// items, against a local test server. The fixture signs a user in and lets both configuration
// paths refuse, so a test that needs a real answer replaces the reply before it makes the
// component. Toutiao and Zhihu components ask a shared PublishFormConfigs while they are being
// made; the answer is taken in later, when the test pumps events, and refreshed then reports it.
// The last test needs neither server nor fixture and drives the Kuaishou switches alone.
constexpr char kComponentsToutiaoConfigPath[] = "/api/v1/get-toutiao-config";
constexpr char kComponentsZhihuConfigPath[] = "/api/v1/get-zhihu-config";

// Gives a record that has an id and is otherwise default-made, so a test sets just the field it is
// about. The type cannot be deduced from the id and must be named in the call, as in
// componentRecord<ViewXhsEntity>("x1").
template <class Record>
Record componentRecord(const char* id)
{
    Record record;
    record.id = QString::fromLatin1(id);
    return record;
}

class PublishComponentsTest : public ::testing::Test, protected test::ApiEnv {
protected:
    PublishComponentsTest()
    {
        signIn(Json{{"uuid", "u-comp"}, {"username", "作者"}, {"token", "tok-comp"}});
        // Refusal is the starting answer for both paths: a component still sends its request,
        // which a test can count, but ends up with no configuration.
        server_.replyJson("GET", kComponentsToutiaoConfigPath, refused("no"));
        server_.replyJson("GET", kComponentsZhihuConfigPath, refused("no"));
    }
    // The lines logged so far, read up to a marker logged last.
    QStringList loggedLines()
    {
        // The marker gives the wait below a definite end, which also makes it possible to say that
        // some other line was not logged.
        logDebug(QStringLiteral("components logged"));
        // Each poll replaces the whole list, so the snapshot that contains the marker is the one
        // returned. The colour codes are stripped first because contains and count compare whole
        // lines exactly.
        QStringList lines;
        EXPECT_TRUE(test::pumpUntil([&] {
            lines = test::stripAnsi(logs.lines());
            return lines.contains(QStringLiteral("components logged"));
        }));
        return lines;
    }

    test::UdpLogListener logs;
    std::shared_ptr<PublishFormConfigs> configs_ = PublishFormConfigs::create();
};

TEST_F(PublishComponentsTest, EachComponentLogsItsOpeningWithTheRecordOnceAndNotOnANewRecord)
{
    ViewEntity document;
    std::vector<std::unique_ptr<QWidget>> made;
    auto bjh = std::make_unique<BjhPublishComponent>(componentRecord<ViewBjhEntity>("b1"), document);
    // A second record with another id would show up as a "b2" line if setRecord logged the opening
    // again; Douyin gets the same treatment with "d2".
    bjh->setRecord(componentRecord<ViewBjhEntity>("b2"));
    made.push_back(std::move(bjh));
    auto douyin = std::make_unique<DouyinPublishComponent>(componentRecord<ViewDouyinEntity>("d1"), document);
    douyin->setRecord(componentRecord<ViewDouyinEntity>("d2"));
    made.push_back(std::move(douyin));
    made.push_back(std::make_unique<KuaishouPublishComponent>(componentRecord<ViewKuaishouEntity>("k1"), document));
    made.push_back(std::make_unique<ShipinhaoPublishComponent>(componentRecord<ViewShipinhaoEntity>("s1"), document));
    made.push_back(std::make_unique<ToutiaoPublishComponent>(componentRecord<ViewToutiaoEntity>("t1"), document, configs_));
    made.push_back(std::make_unique<XhsPublishComponent>(componentRecord<ViewXhsEntity>("x1"), document));
    made.push_back(std::make_unique<ZhihuPublishComponent>(componentRecord<ViewZhihuEntity>("z1"), document, configs_));

    const struct {
        const char* line;
    } expected[] = {
        {"【初始化百家号发布组件】【百家号ViewID: b1】"}, {"【初始化抖音发布组件】【抖音ViewID: d1】"},
        {"【初始化快手发布组件】【快手ViewID: k1】"},     {"【初始化视频号发布组件】【视频号ViewID: s1】"},
        {"【初始化头条发布组件】【头条ViewID: t1】"},     {"【初始化小红书发布组件】【小红书ViewID: x1】"},
        {"【初始化知乎发布组件】【知乎ViewID: z1】"},
    };
    const QStringList lines = loggedLines();
    // A count of exactly 1 covers both directions: 0 means the component did not log, 2 means that
    // it logged the same record twice.
    for (const auto& e : expected)
        EXPECT_EQ(lines.count(QString::fromUtf8(e.line)), 1) << e.line;
    // Joined into one text, this finds the id inside a longer line too, whatever words stand
    // around it.
    EXPECT_FALSE(lines.join('\n').contains(QStringLiteral("ViewID: b2")));
    EXPECT_FALSE(lines.join('\n').contains(QStringLiteral("ViewID: d2")));
    // Both requests follow from construction alone, since nothing above asks for a configuration.
    ASSERT_TRUE(server_.waitForRequestsTo(kComponentsToutiaoConfigPath, 1));
    ASSERT_TRUE(server_.waitForRequestsTo(kComponentsZhihuConfigPath, 1));
}

TEST_F(PublishComponentsTest, ToutiaoLoadsItsConfigurationWithoutWaitingAndAFailureLeavesTheLabelsEmpty)
{
    ToutiaoPublishComponent failing(componentRecord<ViewToutiaoEntity>("t1"), ViewEntity(), configs_);
    // A refused answer changes nothing that could be waited for. So the test first makes sure the
    // request went out, then pumps events for 100 ms with a condition that is never true, to give
    // the refusal time to arrive.
    ASSERT_TRUE(server_.waitForRequestsTo(kComponentsToutiaoConfigPath, 1));
    (void)test::pumpUntil([] { return false; }, 100);
    EXPECT_FALSE(failing.config().has_value());
    for (const auto& [key, label] : failing.statementLabels())
        EXPECT_EQ(label, "") << key.toStdString();
    // Without this size check the loop above would also pass on an empty map: the five keys are
    // present even when no configuration came, each with an empty label.
    EXPECT_EQ(failing.statementLabels().size(), 5u);

    // The same configs_ object is used again after the refusal, so this part also shows that a
    // failed load is not remembered and the next component asks anew.
    server_.replyJson("GET", kComponentsToutiaoConfigPath,
                      ok(Json{{"disclaimers", Json{{"network", "取材网络"}, {"personal_creation", "个人原创"}, {"ai_creation", "AI生成"},
                                           {"no", "不声明"}, {"quote_instation", "引用站内"}}},
                              {"apis", Json{{"bind_location", "/x"}}}}));
    ToutiaoPublishComponent loading(componentRecord<ViewToutiaoEntity>("t2"), ViewEntity(), configs_);
    EXPECT_FALSE(loading.config().has_value()) << "the component is made before the answer";
    int refreshes = 0;
    // Connecting after construction is early enough, because no events are pumped between the two
    // and the answer is still outstanding.
    QObject::connect(&loading, &PublishComponent::refreshed, [&] { ++refreshes; });
    ASSERT_TRUE(test::pumpUntil([&] { return loading.config().has_value(); }));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(loading.statementLabels().value(QStringLiteral("personal_creation")), "个人原创");
    EXPECT_EQ(loading.statementLabels().value(QStringLiteral("no")), "不声明");
    EXPECT_EQ(loading.statementLabels().value(QStringLiteral("quote_instation")), "引用站内");

    // The replies use the server's names and the configuration its own, so bind_topics is read
    // back as bindTopics.
    server_.replyJson("GET", kComponentsZhihuConfigPath,
                      ok(Json{{"disclaimers", Json{{"spoiler", "剧透"}}}, {"apis", Json{{"bind_topics", "/topics"}}}}));
    ZhihuPublishComponent zhihu(componentRecord<ViewZhihuEntity>("z1"), ViewEntity(), configs_);
    ASSERT_TRUE(test::pumpUntil([&] { return zhihu.config().has_value(); }));
    EXPECT_EQ(zhihu.config()->spoiler, Nullable<QString>(QStringLiteral("剧透")));
    EXPECT_EQ(zhihu.config()->bindTopics, Nullable<QString>(QStringLiteral("/topics")));
}

TEST_F(PublishComponentsTest, TheChosenItemsAreReadAgainFromEachRecordAndBadTextsGiveNone)
{
    ViewXhsEntity xhs = componentRecord<ViewXhsEntity>("x1");
    XhsPublishComponent xhsComponent(xhs, ViewEntity());
    // The component was made from the record without a location, so whatever it selects now comes
    // from setRecord.
    xhs.location = QStringLiteral(R"({"poiOid":"p1","name":"西湖"})");
    xhsComponent.setRecord(xhs);
    ASSERT_EQ(xhsComponent.selectedLocation().size(), 1);
    // With no poiOuterId in the text, poiOid serves as the id. The first row of the table below
    // has both, and there poiOuterId wins: "o1", not "p1".
    EXPECT_EQ(xhsComponent.selectedLocation()[0].id, Json("p1"));
    EXPECT_EQ(xhsComponent.selectedLocation()[0].label, "西湖");
    // The item keeps the complete stored object behind a pointer, not just the id and label taken
    // from it.
    EXPECT_EQ(*xhsComponent.selectedLocation()[0].data, (Json{{"poiOid", "p1"}, {"name", "西湖"}}));
    xhs.location = QStringLiteral("not json");
    // An unreadable text must clear the earlier choice; otherwise the place of the previous record
    // would stay selected.
    xhsComponent.setRecord(xhs);
    EXPECT_TRUE(xhsComponent.selectedLocation().isEmpty());

    // One stored text, the function that reads it and the single item expected. A null id means no
    // item at all, while an empty id means an item whose id has an empty text form.
    struct Case {
        const char* stored;
        PublishSelection (*read)(const Nullable<QString>&);
        const char* id; // nullptr: no item
        const char* label;
    };
    // The readers differ on a missing id: Xiaohongshu still gives an item for a bare name, and
    // Zhihu gives one with an empty id and label for {"other":1}, but the Channels collection
    // gives none. A label of the wrong type, an array instead of an object and broken JSON also
    // give none.
    const Case cases[] = {
        {R"({"poiOuterId":"o1","poiOid":"p1","name":"西湖"})", &xhsLocationSelection, "o1", "西湖"},
        {R"({"name":"无编号"})", &xhsLocationSelection, "", "无编号"},
        {R"({"collectionId":12,"photoSize":3,"title":"合集"})", &kuaishouCollectionSelection, "12", "合集"},
        {R"({"collectionId":"12","title":"合集"})", &kuaishouCollectionSelection, nullptr, nullptr},
        {R"({"id":55,"title":"杭州"})", &kuaishouLocationSelection, "55", "杭州"},
        {R"({"id":"c1","name":"合集"})", &channelsCollectionSelection, "c1", "合集"},
        {R"({"name":"无id"})", &channelsCollectionSelection, nullptr, nullptr},
        {R"({"uid":"u1","name":"上海"})", &channelsLocationSelection, "u1", "上海"},
        {R"({"eventTopicId":"e1","eventCreatorNickname":"主办","eventName":"活动"})", &channelsEventSelection, "e1", "主办 · 活动"},
        {R"({"city_code":"330100","city":"杭州"})", &toutiaoLocationSelection, "330100", "杭州"},
        {R"({"city_code":"330100","city":3})", &toutiaoLocationSelection, nullptr, nullptr},
        {R"({"question":{"id":"q1","title":"为什么"}})", &zhihuQuestionSelection, "q1", "为什么"},
        {R"({"other":1})", &zhihuQuestionSelection, "", ""},
        {R"({"mix_id":"m1","mix_name":"合集"})", &douyinCollectionSelection, "m1", "合集"},
        {R"({"poi_id":"p9","poi_name":"外滩"})", &douyinLocationSelection, "p9", "外滩"},
        {R"([1,2])", &toutiaoLocationSelection, nullptr, nullptr},
        {"{", &zhihuQuestionSelection, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const PublishSelection selection = c.read(Nullable<QString>(QString::fromUtf8(c.stored)));
        if (!c.id) {
            EXPECT_TRUE(selection.isEmpty()) << c.stored;
            continue;
        }
        ASSERT_EQ(selection.size(), 1) << c.stored;
        // Ids may be numbers or texts in the stored JSON, so they are compared in text form: 55
        // from the Kuaishou location matches "55".
        EXPECT_EQ(jsonTextForm(selection[0].id), QString::fromUtf8(c.id)) << c.stored;
        EXPECT_EQ(selection[0].label, QString::fromUtf8(c.label)) << c.stored;
    }
    // A value that was never stored counts as no choice, just like an unreadable one.
    EXPECT_TRUE(kuaishouLocationSelection(Nullable<QString>()).isEmpty());

    ViewDouyinEntity douyin = componentRecord<ViewDouyinEntity>("d1");
    douyin.location = QStringLiteral(R"({"poi_id":"p9","poi_name":"外滩"})");
    DouyinPublishComponent douyinComponent(douyin, ViewEntity());
    EXPECT_EQ(douyinComponent.selectedLocation().size(), 1) << "Douyin reads its record when made";
    EXPECT_TRUE(douyinComponent.selectedCollection().isEmpty());
    // The first page differs by platform: the Douyin cursor starts at 0 and the Channels one,
    // below, at 1.
    EXPECT_EQ(douyinComponent.collectionCursor, 0);
    ShipinhaoPublishComponent channels(componentRecord<ViewShipinhaoEntity>("s1"), ViewEntity());
    EXPECT_EQ(channels.collectionCursor, 1);
}

TEST(KuaishouIndividualizeField, TheStoredSwitchesReplaceTheFirstOnesKeyByKey)
{
    struct Case {
        const char* stored; // nullptr: none stored
        bool download, nearby, sameFrame;
    };
    // With nothing stored, or a text that is not JSON, the defaults hold: off, off, on. A readable
    // object takes the place of the whole set, so {"downloadType": true} leaves allowSameFrame off
    // although its default is on.
    const Case cases[] = {
        {nullptr, false, false, true},
        {R"({"downloadType": true})", true, false, false},
        {R"({"downloadType": false, "disableNearbyShow": true, "allowSameFrame": true})", false, true, true},
        {"not json", false, false, true},
    };
    for (const Case& c : cases) {
        ViewKuaishouEntity record;
        if (c.stored)
            record.individualize = QString::fromUtf8(c.stored);
        KuaishouIndividualizeField field(record);
        EXPECT_EQ(field.isOn(QStringLiteral("downloadType")), c.download) << (c.stored ? c.stored : "none");
        EXPECT_EQ(field.isOn(QStringLiteral("disableNearbyShow")), c.nearby) << (c.stored ? c.stored : "none");
        EXPECT_EQ(field.isOn(QStringLiteral("allowSameFrame")), c.sameFrame) << (c.stored ? c.stored : "none");
    }
    // Braces are needed here: with parentheses the line would declare a function instead of a
    // field.
    KuaishouIndividualizeField field{ViewKuaishouEntity()};
    int changes = 0;
    QObject::connect(&field, &KuaishouIndividualizeField::switchesChanged, [&] { ++changes; });
    // Three calls, one change: the second sets the value already there, and the third names a
    // switch the field does not have, which is neither added nor reported.
    field.setSwitch(QStringLiteral("downloadType"), true);
    field.setSwitch(QStringLiteral("downloadType"), true);
    field.setSwitch(QStringLiteral("other"), true);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(field.switches().size(), 3u);
}

} // namespace
} // namespace mofan
