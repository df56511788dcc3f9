// The document's general publish settings against the loopback server: the
// article's cover layout and images, the video's title, description and
// cover, and the video cover's first frame taken from a real clip made by
// the system's FFmpeg. Every change is posted at once and the document is
// read again; the settings follow the view list.
#include "publishing/views/general_publish_settings.h"

#include "core/cloud/image_cache_service.h"
#include "core/database/database_manager.h"
#include "core/images/image_slot.h"
#include "core/state/run_detached.h"
#include "editor/page/video_description_editor.h"
#include "kit/forms/cover_type_radio_group.h"
#include "kit/forms/publish_image_picker.h"
#include "kit/forms/publish_image_slot_row.h"
#include "kit/forms/tappable_choice.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "kit/forms/image_slot_view.h"
#include "media/media_test_env.h"
#include "media/views/publish_cover_field.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/editor_widget.h"
#include "publishing/views/work_title_field.h"
#include "records/json_read.h"
#include "support/async.h"
#include "support/editor_fixtures.h"
#include "support/images.h"
#include "support/kit_test_util.h"
#include "support/screenshots.h"
#include "support/signed_in_storage.h"
#include "support/strip_ansi.h"
#include "support/test_server.h"
#include "support/udp_log_listener.h"
#include "workspace/services/document_service.h"
#include "workspace/services/view_media_service.h"
#include "workspace/services/workspace_view_api.h"
#include "workspace/state/view_list_bloc.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace mofan {
namespace {

// The paths come from the service classes, so the stubbed replies and the request counts below
// follow the same strings that the services define.
const std::string kSettingsPaginate = WorkspaceViewApi::kPaginatePath;
const std::string kSettingsUpdateView = WorkspaceViewApi::kUpdatePath;
const std::string kSettingsFetchView = WorkspaceViewApi::kViewPath;
const std::string kSettingsAddMedia = ViewMediaService::kAddPath;
const std::string kSettingsUpdateMedia = ViewMediaService::kUpdatePath;
const std::string kSettingsDeleteMedia = ViewMediaService::kDeletePath;

// The signed-in user "u1" of the storage fixture owns the local database.
QCoro::Task<std::optional<QString>> settingsUserId()
{
    co_return QStringLiteral("u1");
}

// Wraps data in the server's reply envelope. Code 0 stands for success here, and a refusal is
// written out by hand with code 1. Passing nullptr gives "data": null, which is enough where a
// test needs only the success.
Json settingsOk(Json data)
{
    return Json {{"code", 0}, {"data", std::move(data)}, {"msg", ""}};
}

// One media item of view "5", the id that settingsView uses. The url may be a key such as
// "u1/a.png", a full address on the test server or a local clip path; the caller picks what its
// test needs. The order decides which image counts as the first.
Json settingsMedia(const std::string& id, const std::string& type, const std::string& url, int order)
{
    return Json {{"id", id},         {"user_workspace_id", "ws-1"}, {"uuid", "uu-" + id}, {"view_id", "5"},
                 {"media_type", type}, {"media_url", url},          {"description", ""},   {"sort_order", order}};
}

// The id is fixed at "5", so a view built by a later call stands for the same document in a newer
// state. The name has five characters, which is where the counter text "5/30" in the video test
// comes from. Without media the list is an empty array, not null.
Json settingsView(const std::string& type, int coverType, Json media = Json::array())
{
    return Json {{"id", "5"},
                 {"user_workspace_id", "ws-1"},
                 {"version", "1"},
                 {"name", "周末的旅行"},
                 {"created_at_format", "2024/05/06 10:00"},
                 {"view_type", type},
                 {"cover_type", coverType},
                 {"view_media", std::move(media)},
                 {"status", "draft"}};
}

// Builds the settings on a real view list, document service and database, with only the server
// replaced by a stub. A test calls open() with the view the list shall load, sets the replies for
// what comes next, then acts on the widgets. A change goes out as a post, the document is fetched
// again through kSettingsFetchView, and the new view reaches the settings through the list. Tests
// therefore call serverHolds() before the change, so that the fetch finds the new state.
class GeneralPublishSettingsTest : public ::testing::Test {
protected:
    GeneralPublishSettingsTest()
    {
        storage.acceptUploads();
        // Any image below /u1/ answers with the same 133 by 100 picture, so tests can name files
        // freely without a stub for each.
        server.reply("GET", "/u1/*",
                     test::Reply::text(test::pngOf(QColor(0xe0, 0x70, 0x30), QSize(133, 100)).toStdString(), 200,
                                       "image/png"));
        // Updates succeed unless a test sets another reply for this path.
        server.replyJson("POST", kSettingsUpdateView, settingsOk(nullptr));
        frame.resize(520, 900);
    }
    ~GeneralPublishSettingsTest() override
    {
        // The settings go before the list is closed, since they follow it. Left to the frame,
        // their parent, they would be destroyed only after this body has closed the list. If a
        // test has already deleted them, the QPointer is null and the delete does nothing.
        delete settings;
        test::processPendingEvents();
        if (bloc)
            bloc->close();
    }

    // The view list holding `view`, and the settings made for it.
    GeneralPublishSettings* open(const Json& view)
    {
        // This reply must stand before the list is created, because the list loads its views on
        // its own; has_more false marks this as the only page.
        server.replyJson("POST", kSettingsPaginate, settingsOk(Json {{"data", Json::array({view})}, {"has_more", false}}));
        bloc = ViewListBloc::create(UserWorkspace {"ws-1", "我的空间", "ws-uuid", {}, {}, true}, manager);
        EXPECT_TRUE(test::pumpUntil([&] { return !bloc->state().views.isEmpty(); }));
        // From here a page request brings no views, so a changed document seen by a test has come
        // through the fetch of the single view.
        server.replyJson("POST", kSettingsPaginate, settingsOk(nullptr));
        GeneralPublishSettingsServices services;
        services.viewList = bloc;
        services.documents = std::make_shared<DocumentService>(manager);
        // The image cache writes to a temporary directory of this test; the two other image
        // services are left null.
        services.images = {std::make_shared<ImageCacheService>(cache.path()), nullptr, nullptr};
        // The frame owns the settings as their parent, while the fixture only watches them through
        // a QPointer.
        settings = new GeneralPublishSettings(editorState, bloc->state().views.first(), services, &frame);
        // Leaves a margin of 20 on each side of the frame: 20 + 480 + 20 = 520 wide and 20 + 860 +
        // 20 = 900 high.
        settings->setGeometry(20, 20, 480, 860);
        settings->show();
        test::showActive(&frame);
        // Request counts in the tests start here; what was sent while opening is not part of them.
        server.clearRequests();
        return settings;
    }

    // The server's copy of the view from now on.
    void serverHolds(const Json& view) { server.replyJson("POST", kSettingsFetchView, settingsOk(view)); }

    // A heading that is not found reads as "<missing>", so the comparison fails with a readable
    // value instead of a null pointer being followed.
    static QString headingText(QWidget* settings, const char* heading)
    {
        QWidget* row = settings->findChild<QWidget*>(heading);
        return row ? row->findChild<GeneralText*>("headingText")->text() : QString("<missing>");
    }
    static QString headingTooltip(QWidget* settings, const char* heading)
    {
        QWidget* row = settings->findChild<QWidget*>(heading);
        return row ? row->findChild<HoverTooltip*>("headingTooltip")->message() : QString("<missing>");
    }

    // The order of these members matters: each is built after the ones above it and destroyed
    // before them. The storage takes the server, and the database manager takes the path of its
    // directory, so both of those must come first.
    test::UdpLogListener logs;
    test::TestServer server;
    test::SignedInStorage storage {server};
    QTemporaryDir databaseDir;
    QTemporaryDir cache;
    // The callback makes a new task on each call and captures nothing, so it does not depend on
    // the lifetime of the fixture.
    std::shared_ptr<DatabaseManager> manager = DatabaseManager::create(
        {databaseDir.path(), QByteArray("0123456789abcdef0123456789ABCDEF01234567"), [] { return settingsUserId(); }});
    // The video's description edits this very state, not a copy, and its address also serves as
    // the cover field's key while there is no video.
    std::shared_ptr<EditorState> editorState = std::make_shared<EditorState>(test::documentWith(
        R"({"type":"paragraph","data":{"delta":[{"insert":"沿着海边骑行的一天"}]}})"));
    std::shared_ptr<ViewListBloc> bloc;
    ThemedFrame frame;
    // Turns null when the settings are deleted, by a test or by the frame, so a test may delete
    // them and call open() again.
    QPointer<GeneralPublishSettings> settings;
};

TEST_F(GeneralPublishSettingsTest, TheDocumentsTypeChoosesTheSettings)
{
    const struct {
        const char* type;
        bool article;
        bool video;
    } cases[] = {{"article", true, false}, {"video", false, true}, {"note", false, false}};
    for (const auto& c : cases) {
        open(settingsView(c.type, 1));
        EXPECT_EQ(settings->articleSettings() != nullptr, c.article) << c.type;
        EXPECT_EQ(settings->videoSettings() != nullptr, c.video) << c.type;
        // open() overwrites both members, so the old settings and list are ended first, in the
        // same order as in the destructor.
        delete settings;
        bloc->close();
    }
}

TEST_F(GeneralPublishSettingsTest, AnArticleOffersOneThreeOrNoCoversAndReadsAnUnknownLayoutAsOne)
{
    open(settingsView("article", 2));
    ArticleCoverSettings* article = settings->articleSettings();
    ASSERT_TRUE(article);
    EXPECT_EQ(headingText(article, "articleCoverHeading"), "作品封面");
    EXPECT_EQ(headingTooltip(article, "articleCoverHeading"), "通用的作品封面，每个平台根据各自封面数量进行匹配");
    PublishImagePicker* field = article->imageField();
    EXPECT_EQ(field->mode(), CoverType::Single) << "cover_type 2 reads as one image";
    QStringList labels;
    // The order of the choices counts: later tests click them by index, 1 for three images and 2
    // for no cover.
    for (TappableChoice* choice : field->coverTypes()->choices())
        labels << choice->label()->text();
    EXPECT_EQ(labels, QStringList({"单图", "三图", "不设置封面"})) << "no free list here";
    EXPECT_EQ(field->titleRow(), nullptr);
    EXPECT_EQ(field->width(), 400);
    // 48 for the part above the images and 100 for the row of slots; without a cover only the 48
    // remain, as the next test shows.
    EXPECT_EQ(field->height(), 48 + 100);
    ASSERT_EQ(field->slotRow()->slotViews().size(), 1);
    EXPECT_EQ(field->slotRow()->slotViews()[0]->height(), 100);
    // A slot and its gap together take 133, so three of them need 3 * 133 = 399 and fit the
    // field's width of 400.
    EXPECT_EQ(field->slotRow()->slotViews()[0]->width() + ArticleCoverSettings::kSlotGap, 133)
        << "133 with the gap after it";
    EXPECT_FALSE(field->controller()->slots()[0]->image) << "no image items, an empty field";
}

TEST_F(GeneralPublishSettingsTest, ChoosingThreeCoversPostsTheLayoutAndShowsThreeEmptySlotsAfterTheReload)
{
    open(settingsView("article", 1));
    // Set before the click, because the fetch follows the post without a further step by the test.
    serverHolds(settingsView("article", 3));
    PublishImagePicker* field = settings->articleSettings()->imageField();
    QTest::mouseClick(field->coverTypes()->choices()[1], Qt::LeftButton);

    ASSERT_TRUE(server.waitForRequestsTo(kSettingsUpdateView, 1));
    // Comparing the whole text also pins the order of the keys and shows that no other field is
    // sent along.
    EXPECT_EQ(server.requestsTo(kSettingsUpdateView).front().json().dump(), R"({"view_id":"5","cover_type":3})");
    ASSERT_TRUE(test::pumpUntil([&] { return settings->document().coverType == 3; })) << "read again";
    EXPECT_EQ(server.requestsTo(kSettingsFetchView).front().json()["view_id"], "5");
    EXPECT_EQ(bloc->state().views.first().coverType, 3);
    ASSERT_EQ(field->slotRow()->slotViews().size(), 3);
    // QRect::right() is the last pixel inside, hence the + 1. The third slot ends at 399 less the
    // gap, since no gap is counted after the last one.
    EXPECT_EQ(field->slotRow()->slotViews()[2]->geometry().right() + 1, 3 * 133 - ArticleCoverSettings::kSlotGap)
        << "three slots fit the field of 400";
    for (const auto& slot : field->controller()->slots())
        EXPECT_FALSE(slot->image);
    EXPECT_EQ(field->height(), 48 + 100);

    // A refused layout is not read again.
    server.clearRequests();
    server.replyJson("POST", kSettingsUpdateView, Json {{"code", 1}, {"data", nullptr}, {"msg", "no"}});
    QTest::mouseClick(field->coverTypes()->choices()[2], Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequestsTo(kSettingsUpdateView, 1));
    // The wait above ends once the request has arrived. Handling the pending events lets the
    // refusal come in, so a wrong fetch has a chance to show before the count is checked.
    test::processPendingEvents();
    EXPECT_EQ(server.requestCount(kSettingsFetchView), 0u);
    // The picker keeps the clicked choice on screen even though the server refused it.
    EXPECT_EQ(field->height(), 48) << "no slots without a cover";
}

TEST_F(GeneralPublishSettingsTest, AnAddedCoverTakesTheIdOfTheRepliesFirstItemAndRemovingSendsIt)
{
    // The stored value -1 reads as the free list, unlike the unknown 2, which falls back to one
    // image.
    open(settingsView("article", -1));
    EXPECT_EQ(settings->articleSettings()->imageField()->mode(), CoverType::Custom)
        << "a stored free list still shows, only the choice is not offered";
    delete settings;
    bloc->close();

    open(settingsView("article", 3));
    serverHolds(settingsView("article", 3, Json::array({settingsMedia("m-1", "image", "u1/a.png", 0)})));
    // Two items come back for one added image, so the test can tell that the id is taken from the
    // first, "m-1", and not from the last.
    server.replyJson("POST", kSettingsAddMedia, settingsOk(Json::array({Json {{"id", "m-1"}}, Json {{"id", "m-2"}}})));
    server.replyJson("POST", kSettingsDeleteMedia, settingsOk(nullptr));
    const std::shared_ptr<ImageSlotsController> controller = settings->articleSettings()->imageField()->controller();
    // The first slot is the target, which gives the sort_order 0 in the posted body.
    test::runTask(controller->addCloudImages(controller->slots().first(), {"u1/a.png"}, {"u1/a.png"}));

    ASSERT_EQ(controller->images().size(), 1);
    EXPECT_EQ(controller->images()[0].id, "m-1");
    ASSERT_EQ(server.requestCount(kSettingsAddMedia), 1u);
    EXPECT_EQ(server.requestsTo(kSettingsAddMedia).front().json().dump(),
              R"({"view_id":"5","user_workspace_id":"ws-1","media_url":["u1/a.png"],"sort_order":0})");
    // Waits until the fetched document holds the cover, so that the removal starts from a settled
    // state.
    ASSERT_TRUE(test::pumpUntil([&] { return documentCoverImages(settings->document()).size() == 1; }));

    test::runTask(controller->removeSlotImage(controller->slots().first()));
    ASSERT_TRUE(server.waitForRequestsTo(kSettingsDeleteMedia, 1));
    EXPECT_EQ(server.requestsTo(kSettingsDeleteMedia).front().json().dump(), R"({"id":"m-1"})");
}

TEST_F(GeneralPublishSettingsTest, AVideoShowsTitleDescriptionAndCoverWithTheirTooltips)
{
    open(settingsView("video", 1));
    VideoWorkSettings* video = settings->videoSettings();
    ASSERT_TRUE(video);
    EXPECT_EQ(headingText(video, "videoTitleHeading"), "作品标题");
    EXPECT_EQ(headingTooltip(video, "videoTitleHeading"), "这是可选的属性，部分平台支持显示标题");
    EXPECT_EQ(headingText(video, "videoDescriptionHeading"), "作品描述");
    EXPECT_EQ(headingTooltip(video, "videoDescriptionHeading"),
              "1.这是通用的作品描述，大部分视频平台都需要。\n2.请确保描述与标题内容不同。");
    EXPECT_EQ(headingText(video, "videoCoverHeading"), "作品封面");
    EXPECT_EQ(headingTooltip(video, "videoCoverHeading"),
              "1.上传视频后，系统会自动截取首帧作为默认封面。\n"
              "2.你可以手动截取新的封面或上传本地图片进行替换。\n"
              "3.如果已有封面，重新上传视频时不会覆盖原来的封面。");

    EXPECT_EQ(video->titleField()->input()->text(), "周末的旅行");
    EXPECT_EQ(video->titleField()->maxLength(), 30);
    EXPECT_EQ(video->titleField()->counterText(), "5/30");
    VideoDescriptionEditor* description = video->descriptionEditor();
    ASSERT_TRUE(description);
    EXPECT_EQ(description->height(), 220);
    EXPECT_EQ(description->editor()->style().padding.left(), 4);
    EXPECT_EQ(description->editor()->style().padding.right(), 4);
    // Compares addresses, not contents: typing in this editor must change the document itself.
    EXPECT_EQ(&description->editor()->state(), editorState.get()) << "the document's own text";

    // No video: an empty path, keyed by the editor state, and no cover taken.
    EXPECT_EQ(video->coverVideoPath(), "");
    EXPECT_EQ(video->coverFieldKey(), VideoWorkSettings::editorStateKey(editorState.get()));
    EXPECT_FALSE(video->coverField()->cover());
    // Gives a capture or an upload the chance to begin, without which the two zero counts would
    // prove little.
    test::processPendingEvents();
    EXPECT_EQ(server.requestCount("/api/v1/add-resource-check"), 0u);
    EXPECT_EQ(server.requestCount(kSettingsAddMedia), 0u);
}

TEST_F(GeneralPublishSettingsTest, AVideoWithTwoImagesShowsTheFirstAsItsCoverAndNeverCapturesAFrame)
{
    const QString clip = test::makeMediaClip(cache.filePath("clip.mp4"), 2);
    ASSERT_FALSE(clip.isEmpty()) << "FFmpeg makes the test clip";
    // Kept in a variable because the same view is served again after each change below. The clip
    // comes first in the order, yet only items of type image count as covers, so "c-1" is the
    // first.
    const Json view = settingsView("video", 1,
                                   Json::array({settingsMedia("v-1", "video", clip.toStdString(), 0),
                                                settingsMedia("c-1", "image", "u1/first.png", 1),
                                                settingsMedia("c-2", "image", "u1/second.png", 2)}));
    open(view);
    VideoWorkSettings* video = settings->videoSettings();
    EXPECT_EQ(video->coverVideoPath(), clip);
    EXPECT_EQ(video->coverFieldKey(), clip);
    ASSERT_TRUE(video->coverField()->cover());
    EXPECT_EQ(*video->coverField()->cover(), (ViewMediaItem {"c-1", "u1/first.png"}));
    test::processPendingEvents();
    QTest::qWait(300); // room for a capture that must not come
    EXPECT_EQ(server.requestCount("/api/v1/add-resource-check"), 0u) << "a cover is there: no frame is taken";
    EXPECT_EQ(server.requestCount(kSettingsAddMedia), 0u);

    // Replacing and removing the cover name its item.
    server.replyJson("POST", kSettingsUpdateMedia, settingsOk(nullptr));
    server.replyJson("POST", kSettingsDeleteMedia, settingsOk(nullptr));
    serverHolds(view); // the same video: the field stays
    PublishCoverField* field = video->coverField();
    test::runTask(field->imageField()->controller()->replaceWithCloudImage(0, {"u1/new.png"}, {"u1/new.png"}));
    ASSERT_TRUE(server.waitForRequestsTo(kSettingsUpdateMedia, 1));
    EXPECT_EQ(server.requestsTo(kSettingsUpdateMedia).front().json().dump(), R"({"id":"c-1","media_url":"u1/new.png"})");
    // Replacing changed only the picture's address: the item is still "c-1", and the removal must
    // name that id.
    test::runTask(field->imageField()->controller()->removeSlotImage(field->imageField()->controller()->slots().first()));
    ASSERT_TRUE(server.waitForRequestsTo(kSettingsDeleteMedia, 1));
    EXPECT_EQ(server.requestsTo(kSettingsDeleteMedia).front().json().dump(), R"({"id":"c-1"})");
}

TEST_F(GeneralPublishSettingsTest, AVideoWithoutCoverGetsItsFirstFrameUploadedAndAddedOnce)
{
    const QString clip = test::makeMediaClip(cache.filePath("clip.mp4"), 2);
    ASSERT_FALSE(clip.isEmpty()) << "FFmpeg makes the test clip";
    // The upload's file name is built from the clock, so a fixed time makes it predictable:
    // cover_1717171717171.jpg.
    storage.clock->setNow(QDateTime::fromMSecsSinceEpoch(1717171717171));
    // Both replies must be in place before open(), because the capture starts by itself once the
    // settings show a video without a cover.
    server.replyJson("POST", kSettingsAddMedia, settingsOk(nullptr));
    serverHolds(settingsView("video", 1,
                             Json::array({settingsMedia("v-1", "video", clip.toStdString(), 0),
                                          settingsMedia("c-9", "image", "u1/cover.png", 1)})));
    open(settingsView("video", 1, Json::array({settingsMedia("v-1", "video", clip.toStdString(), 0)})));
    VideoWorkSettings* video = settings->videoSettings();
    EXPECT_EQ(video->coverFieldKey(), clip);

    // Waits longer than the other tests, as FFmpeg has to decode the frame and the picture has to
    // be uploaded before the media is added.
    ASSERT_TRUE(server.waitForRequestsTo(kSettingsAddMedia, 1, 20000));
    const auto registered = server.requestsTo("/api/v1/add-resource");
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered.front().json()["filename"], "cover_1717171717171.jpg");
    const Json added = server.requestsTo(kSettingsAddMedia).front().json();
    EXPECT_EQ(added["user_workspace_id"], "ws-1");
    EXPECT_EQ(added["view_id"], "5");
    ASSERT_EQ(added["media_url"].size(), 1u);
    // The stored address is a full one on the server, unlike the short keys that the article test
    // passes in.
    const QString url = QString::fromStdString(added["media_url"][0].get<std::string>());
    EXPECT_TRUE(url.startsWith(server.baseUrl() + "/u1/")) << url.toStdString();
    EXPECT_FALSE(added.contains("sort_order")) << "a video's cover has no place";
    // The id in the expected line is empty because the add reply carried null data and so named no
    // item. The list is searched for the whole line, with the colour codes removed first.
    ASSERT_TRUE(test::pumpUntil([&] {
        return test::stripAnsi(logs.lines()).contains("视频第一帧封面上传完成，id: , url: " + url);
    })) << test::stripAnsi(logs.lines()).join('\n').toStdString();
    ASSERT_TRUE(test::pumpUntil([&] { return documentCoverImages(settings->document()).size() == 1; }))
        << "read again";
    EXPECT_EQ(video->coverField(), settings->videoSettings()->coverField()) << "the same video keeps its field";
    // The document read again now has the cover "c-9", which must keep a second capture from
    // starting; the wait gives a wrong one time to show.
    QTest::qWait(300);
    EXPECT_EQ(server.requestCount(kSettingsAddMedia), 1u) << "once";
    EXPECT_EQ(server.requestCount("/api/v1/add-resource"), 1u);
}

class GeneralPublishSettingsScreenshots : public GeneralPublishSettingsTest,
                                          public testing::WithParamInterface<Brightness> {};

TEST_P(GeneralPublishSettingsScreenshots, AnArticleWithTwoCoversAndAVideoWithItsCover)
{
    const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
    frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    // The covers here carry full addresses on the test server, so their pictures are loaded
    // through the /u1/ reply.
    const std::string base = server.baseUrl().toStdString();

    open(settingsView("article", 3,
                      Json::array({settingsMedia("c-1", "image", base + "/u1/one.png", 0),
                                   settingsMedia("c-2", "image", base + "/u1/two.png", 1)})));
    // Replaces the tall size from open() with one that fits the article's few rows, and the frame
    // keeps its margin: 20 + 220 + 20 = 260.
    settings->setGeometry(20, 20, 480, 220);
    frame.resize(520, 260);
    PublishImagePicker* field = settings->articleSettings()->imageField();
    // Pictures load asynchronously, so a grab made at once could catch empty slots. The size is
    // checked first, which keeps the indexing within the list.
    ASSERT_TRUE(test::pumpUntil([&] {
        const auto views = field->slotRow()->slotViews();
        return views.size() == 3 && views[0]->showsPicture() && views[1]->showsPicture();
    }));
    EXPECT_FALSE(field->slotRow()->slotViews()[2]->showsPicture());
    test::processPendingEvents();
    // The mode is part of the file name, so the light and the dark run do not overwrite each
    // other's picture.
    EXPECT_TRUE(frame.grab().toImage().save(
        QDir(test::screenshotDir()).filePath("general-publish-settings-article-" + mode + ".png")));
    delete settings;
    bloc->close();

    const QString clip = test::makeMediaClip(cache.filePath("clip.mp4"), 2);
    ASSERT_FALSE(clip.isEmpty());
    open(settingsView("video", 1,
                      Json::array({settingsMedia("v-1", "video", clip.toStdString(), 0),
                                   settingsMedia("c-1", "image", base + "/u1/cover.png", 1)})));
    // Back to the tall size, since the video shows a title, a description and a cover below each
    // other.
    settings->setGeometry(20, 20, 480, 860);
    frame.resize(520, 900);
    PublishCoverField* cover = settings->videoSettings()->coverField();
    ASSERT_TRUE(test::pumpUntil([&] {
        const auto views = cover->imageField()->slotRow()->slotViews();
        return !views.isEmpty() && views[0]->showsPicture();
    }));
    test::processPendingEvents();
    EXPECT_TRUE(frame.grab().toImage().save(
        QDir(test::screenshotDir()).filePath("general-publish-settings-video-" + mode + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Modes, GeneralPublishSettingsScreenshots,
                         testing::Values(Brightness::light, Brightness::dark),
                         [](const testing::TestParamInfo<Brightness>& info) {
                             // Names the two runs light and dark instead of 0 and 1. GoogleTest
                             // needs these names to be unique and made of letters, digits or
                             // underscores.
                             return info.param == Brightness::dark ? "dark" : "light";
                         });

} // namespace
} // namespace mofan
