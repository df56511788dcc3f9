// Renders the form of each of the seven platforms filled from a record (its
// pictures from the loopback server, the statements' configurations loaded)
// in light and dark, to PNG files for a person to look at
// (MOFAN_SCREENSHOT_DIR).
#include "kit/forms/image_slot_view.h"
#include "kit/forms/publish_image_slot_row.h"
#include "kit/forms/publish_declaration_field.h"
#include "kit/focus/focus_node.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "media/views/publish_category_field.h"
#include "media/views/publish_cover_field.h"
#include "publishers/publish_forms_fixture.h"
#include "publishers/zhihu/zhihu_topics_field.h"
#include "support/platform_sites_on_loopback.h"
#include "support/screenshots.h"
#include "support/typed_keys.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QScrollArea>

namespace mofan {
namespace {

// Runs the one test below once for each brightness. The environment is a base class, so its
// refusing replies are already in place when this constructor replaces them with loaded
// configurations.
class PublishFormsScreenshots : public ::testing::Test,
                                protected test::PublishFormsEnv,
                                public testing::WithParamInterface<Brightness> {
protected:
    PublishFormsScreenshots()
    {
        server.replyJson("GET", "/api/v1/get-toutiao-config",
                         okReply(Json{{"disclaimers", Json{{"network", "取材网络"}, {"personal_creation", "个人原创"},
                                                           {"ai_creation", "AI 辅助创作"}, {"no", "不声明"}}},
                                      {"apis", Json::object()}}));
        server.replyJson("GET", "/api/v1/get-zhihu-config",
                         okReply(Json{{"disclaimers", Json{{"spoiler", "包含剧透"}, {"medical_advice", "医疗建议"},
                                                           {"fictional_creation", "虚构创作"}, {"contain_finance", "理财内容"},
                                                           {"ai_creation", "AI 辅助创作"}, {"no", "无需声明"}}},
                                      {"apis", Json::object()}}));
        // A tree with a single path, 旅游 then 国内游 then 华东, each option given as value, text and
        // children. It matches the levels stored in the Baijiahao record below, so all three
        // dropdowns can show their choice.
        lookups.categories = [](PublishRecord) -> QCoro::Task<std::optional<QList<SelectOption>>> {
            co_return QList<SelectOption>{{"旅游", "旅游", {{"国内游", "国内游", {{"华东", "华东", {}}}}}}};
        };
        // Gives the same three topics whatever is typed; the test waits for exactly three offered
        // values.
        lookups.zhihuTopics = [](QString) -> QCoro::Task<OrderedMap<QString, QString>> {
            co_return OrderedMap<QString, QString>{{"t1", "旅行"}, {"t2", "杭州"}, {"t3", "摄影"}};
        };
        // GetParam() can be read in the constructor because googletest sets the parameter before
        // it creates the fixture. The theme is set before any form exists, so each form is built
        // under it.
        frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    }

    // The server answers any name under /u1/ with the same 160×120 picture, so the names only keep
    // the addresses apart.
    QString picture(const char* name) const { return server.baseUrl() + "/u1/" + name; }

    template <class Media>
    QList<Media> pictures(const QString& recordId, std::initializer_list<const char*> names) const
    {
        // Works for each platform's media type, as they share these member names. The order counts
        // from 0 in the order of the names: "one.png" becomes id "m-one.png" with order 0,
        // "two.png" has order 1.
        QList<Media> media;
        int order = 0;
        for (const char* name : names) {
            Media item;
            item.id = QStringLiteral("m-") + QString::fromLatin1(name);
            item.mediaType = QStringLiteral("image");
            item.mediaURL = picture(name);
            item.sortOrder = order++;
            media.append(item);
        }
        Q_UNUSED(recordId)
        return media;
    }
    template <class Media>
    QList<Media> videoWithCover(const QString& recordId) const
    {
        // The cover comes along so that the form has a picture to show and does not try to capture
        // a frame from the video, whose path names no real file.
        QList<Media> media = pictures<Media>(recordId, {"cover.png"});
        Media video;
        video.id = QStringLiteral("m-video");
        video.mediaType = QStringLiteral("video");
        video.mediaURL = QStringLiteral("/videos/西湖.mp4");
        media.prepend(video);
        return media;
    }

    // Waits until every picture slot of the form shows its picture.
    void waitForPictures(PlatformPublishForm* form)
    {
        // The slots are looked up anew in each round, as a rebuild may replace them. A slot
        // without an image does not hold the wait up, and a form with no slots passes at once.
        EXPECT_TRUE(test::pumpUntil([&] {
            for (ImageSlotView* slot : form->findChildren<ImageSlotView*>())
                if (slot->slot().image && !slot->showsPicture())
                    return false;
            return true;
        })) << form->platform().toStdString();
    }
    void save(PlatformPublishForm* form, const QString& suffix = QString())
    {
        waitForPictures(form);
        test::processPendingEvents();
        // The height is taken from the scrolled column rather than from the visible area, so the
        // form is made tall enough to show all its fields without scrolling.
        QWidget* column = form->scrollArea()->widget();
        const int height = column->sizeHint().height();
        // The component starts at 16 and is 4 wider than the column, so it ends at the column
        // width plus 20; the frame's extra 36 leaves the same margin of 16 on the right, and
        // likewise below.
        shown->setGeometry(16, 16, PlatformPublishForm::kColumnWidth + 4, height + 4);
        frame.resize(PlatformPublishForm::kColumnWidth + 36, height + 36);
        // Lets the layout take the new sizes before the grab, which would otherwise catch the old
        // geometry.
        test::processPendingEvents();
        const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
        // For example "publish-form-douyin-suggestions-dark.png"; the suffix keeps the second
        // Douyin picture from overwriting the first.
        const QString name = "publish-form-" + form->platform() + suffix + "-" + mode + ".png";
        EXPECT_TRUE(frame.grab().toImage().save(QDir(test::screenshotDir()).filePath(name)));
    }
};

// Takes eight pictures in each mode: one for each platform and a second of Douyin with its
// suggestions open. Each open() replaces the form before it, so a form is saved before the next
// record is opened, and pointers into the old form are fetched again.
TEST_P(PublishFormsScreenshots, EveryPlatformsFormFilledFromItsRecord)
{
    ViewBjhEntity bjh;
    bjh.id = QStringLiteral("b1");
    bjh.name = QStringLiteral("春日西湖一日游：苏堤白堤全攻略");
    bjh.coverType = 3;
    bjh.viewBjhMedia = pictures<ViewBjhMedia>(bjh.id, {"one.png", "two.png", "three.png"});
    bjh.categorys = QStringLiteral(R"({"cate_d1":"旅游","cate_d2":"国内游","cate_d3":"华东"})");
    bjh.delayAt = QStringLiteral("2025-03-09 08:00:00");
    PlatformPublishForm* form = open(PublishRecord(bjh));
    auto* category = fieldOf<PublishCategoryField>(form, "muldropdown");
    // The tree arrives asynchronously; saving earlier could show the category without its levels.
    ASSERT_TRUE(test::pumpUntil([&] { return category->isLoaded(); }));
    save(form);

    ViewToutiaoEntity toutiao;
    toutiao.id = QStringLiteral("t1");
    toutiao.name = QStringLiteral("三月的西湖，比想象中更美");
    toutiao.coverType = 1;
    toutiao.viewToutiaoMedia = pictures<ViewToutiaoMedia>(toutiao.id, {"one.png"});
    toutiao.location = QStringLiteral(R"({"city_code":"330100","city":"杭州"})");
    toutiao.creationDeclare = QStringLiteral("personal_creation");
    toutiao.claimOrigin = 1;
    form = open(PublishRecord(toutiao));
    auto* statement = fieldOf<PublishDeclarationField>(form, "statement");
    // The record stores the key "personal_creation"; its text comes with the server's
    // configuration, so the text appearing shows that the configuration has arrived.
    ASSERT_TRUE(test::pumpUntil([&] { return statement->dropdown()->currentText() == "个人原创"; }));
    save(form);

    ViewXhsEntity xhs;
    xhs.id = QStringLiteral("x1");
    xhs.name = QStringLiteral("西湖春日限定｜三月桃花开");
    xhs.publishContent = QStringLiteral("周末去了趟西湖，苏堤的桃花全开了\n早上七点前人少，光线也最柔和。\n#西湖 #春日出游 @小红薯");
    xhs.coverType = -1;
    xhs.viewXhsMedia = pictures<ViewXhsMedia>(xhs.id, {"one.png", "two.png", "three.png"});
    xhs.location = QStringLiteral(R"({"poiOid":"p1","name":"杭州西湖风景名胜区"})");
    xhs.delayAt = QStringLiteral("2025-03-09 08:00:00");
    save(open(PublishRecord(xhs)));

    ViewZhihuEntity zhihu;
    zhihu.id = QStringLiteral("z1");
    zhihu.name = QStringLiteral("杭州西湖春天有哪些值得去的地方？一份本地人的私藏路线");
    // Zhihu keeps its cover as a plain address on the record, not as an entry in a media list.
    zhihu.cover = picture("cover.png");
    zhihu.creationDeclare = QStringLiteral("no");
    zhihu.event = QStringLiteral(R"({"question":{"id":"q1","title":"杭州西湖春天有哪些值得去的地方？"}})");
    form = open(PublishRecord(zhihu));
    statement = fieldOf<PublishDeclarationField>(form, "statement");
    ASSERT_TRUE(test::pumpUntil([&] { return statement->dropdown()->currentText() == "无需声明"; }));
    auto* topics = fieldOf<ZhihuTopicsField>(form, "topics");
    // The record holds no topics, so two are chosen as a user would: focus, type, let the delay
    // pass, then pick from the offered values.
    topics->field()->focusNode()->requestFocus();
    test::typeKeysInto(topics->field()->editorWidget(), QStringLiteral("杭"));
    // The search delay runs on the fixture's clock, so no search starts until the test moves it on
    // by the whole delay.
    storage.clock->advance(TagAutocompleteField::kSearchDelayMs);
    ASSERT_TRUE(test::pumpUntil([&] { return topics->offeredValues().size() == 3; }));
    topics->chooseOption(QStringLiteral("旅行"));
    topics->chooseOption(QStringLiteral("杭州"));
    // Removes the typed 杭 and then takes the focus away, so that the picture shows the two chosen
    // topics and no half-finished search.
    qobject_cast<QLineEdit*>(topics->field()->editorWidget())->clear();
    form->setFocus();
    save(form);

    ViewDouyinEntity douyin;
    douyin.id = QStringLiteral("d1");
    douyin.name = QStringLiteral("春日西湖 | 苏堤骑行");
    douyin.videoDesc = QStringLiteral("沿着苏堤骑一圈，桃花和柳树都刚刚好 #西湖 #春日出游 @小明");
    douyin.viewDouyinMedia = videoWithCover<ViewDouyinMedia>(douyin.id);
    douyin.location = QStringLiteral(R"({"poi_id":"p9","poi_name":"西湖·苏堤春晓"})");
    douyin.collection = QStringLiteral(R"({"mix_id":"m1","mix_name":"杭州周末去哪儿"})");
    douyin.delayAt = QStringLiteral("2025-03-09 08:00:00");
    save(open(PublishRecord(douyin)));

    // The topics found for the word after "#", under the description.
    test::PlatformSitesOnLoopback sites {server};
    // Three view counts of different size, two above ten thousand and one below, so that the
    // picture shows both ways a count is written.
    server.replyJson("GET", "/web/api/v2/discover/search/",
                     Json{{"challenge_list", Json::array({Json{{"cha_name", "西湖"}, {"view_count", 12345678}, {"cid", "c1"}},
                                                          Json{{"cha_name", "西湖醋鱼"}, {"view_count", 56789}, {"cid", "c2"}},
                                                          Json{{"cha_name", "西湖音乐节"}, {"view_count", 980}, {"cid", "c3"}}})}});
    // The same record again in a new form, opened after the platform's site has been pointed at
    // the loopback server, since the search below goes there.
    form = open(PublishRecord(douyin));
    auto* described = fieldOf<DescribedContent>(form, "desc");
    described->field()->focusNode()->requestFocus();
    described->field()->controller()->setText(douyin.videoDesc + QStringLiteral(" #西"));
    storage.clock->advance(PublishContentField::kSearchDelayMs);
    // The list does not exist until there are candidates, so its presence is awaited first; its
    // rows are filled in afterwards and awaited separately.
    ASSERT_TRUE(test::pumpUntil([&] { return described->suggestions() != nullptr; }));
    storage.clock->advance(0);
    ASSERT_TRUE(test::pumpUntil([&] { return described->suggestions()->rows().size() == 3; }));
    save(form, "-suggestions");

    // This form has no title field, so the record gets no name and the description carries the
    // text.
    ViewKuaishouEntity kuaishou;
    kuaishou.id = QStringLiteral("k1");
    kuaishou.videoDesc = QStringLiteral("西湖边的清晨，游客还没来 #西湖 #早起");
    kuaishou.viewKuaishouMedia = videoWithCover<ViewKuaishouMedia>(kuaishou.id);
    kuaishou.location = QStringLiteral(R"({"id":55,"title":"杭州·西湖"})");
    kuaishou.collection = QStringLiteral(R"({"collectionId":12,"photoSize":3,"title":"春日合集"})");
    kuaishou.individualize = QStringLiteral(R"({"downloadType":true,"disableNearbyShow":false,"allowSameFrame":true})");
    // Publishes at once, where the other video records carry a delay, so both states of the time
    // field appear among the pictures.
    kuaishou.immediatelyPublish = true;
    save(open(PublishRecord(kuaishou)));

    ViewShipinhaoEntity channels;
    channels.id = QStringLiteral("s1");
    channels.name = QStringLiteral("西湖的春天");
    channels.videoDesc = QStringLiteral("三月的杭州，适合慢慢走 @西湖文旅");
    channels.viewShipinhaoMedia = videoWithCover<ViewShipinhaoMedia>(channels.id);
    channels.location = QStringLiteral(R"({"uid":"u1","name":"西湖风景名胜区"})");
    channels.collection = QStringLiteral(R"({"id":"c1","name":"城市漫步"})");
    channels.event =
        QStringLiteral(R"({"eventTopicId":"e1","eventCreatorNickname":"杭州文旅","eventName":"春日西湖随手拍"})");
    channels.delayAt = QStringLiteral("2025-03-09 08:00:00");
    save(open(PublishRecord(channels)));
}

// The last argument names each run "light" or "dark" instead of by index, so one mode can be
// picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Modes, PublishFormsScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });

} // namespace
} // namespace mofan
