// Renders the publish page of the composed app to PNG files for a person to
// look at (MOFAN_SCREENSHOT_DIR, default "screenshots" under the working
// folder): three articles in the list, the first open in the editor, light
// and dark; the grid overview, a card's menu, the narrow sidebar with the
// new-document kinds, a video document without its video, the result view
// of a run under way, and the page in the smallest window.
#include "support/layout_checks.h"
#include "support/screenshots.h"
#include "publish_flow_env.h"

#include "accounts/models/platform_entity.h"
#include "editor/statistics/document_statistics.h"
#include "editor/toolbar/editor_toolbar.h"
#include "editor/toolbar/toolbar_controls.h"
#include "kit/theme/spacing_steps.h"
#include "platform/editor/view/editor_widget.h"
#include "publishing/models/view_zhihu_entity.h"
#include "publishing/services/publish_engine.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/views/creation_document_area.h"
#include "publishing/views/publish_coordinator.h"
#include "publishing/views/publish_video_area.h"
#include "publishing/views/publish_work_area.h"
#include "shell/appearance/appearance_settings_cubit.h"
#include "shell/main_frame/home_setting_bloc.h"

#include <QDir>

using namespace mofan;
using namespace mofan::test;

namespace {


// Builds one document node, with the text as a single insert in data.delta. block("heading", "x")
// gives type "heading", data.delta [{"insert": "x"}] and data.level 2; a paragraph gets no level.
Json block(const char* type, const char* text)
{
    Json node = Json::object();
    node["type"] = type;
    node["data"]["delta"] = Json::array({Json{{"insert", text}}});
    // The std::string makes this a comparison of text; two const char pointers would be compared
    // by address.
    if (std::string(type) == "heading")
        node["data"]["level"] = 2;
    return node;
}

// Puts the blocks, in the order given, under one page node and returns the whole as text, because
// a view's "content" carries its document as a JSON string and not as a nested object.
std::string article(std::vector<Json> blocks)
{
    Json page = Json::object();
    page["type"] = "page";
    page["children"] = Json(std::move(blocks));
    return Json{{"document", page}}.dump();
}

// One picture to take. The list at the end of the file fills this aggregate by position, so the
// order of the fields is part of every entry: in Shot{file, light, false, false, false, true} the
// sixth value is video. A new field belongs at the end with a default, or the later values of
// existing entries shift.
struct Shot {
    // Also the name of the PNG, so two shots with the same name would overwrite each other.
    const char* file;
    ThemeMode mode;
    bool grid = false;
    bool cardMenu = false; // the second card's menu open
    bool narrow = false;   // the sidebar at its narrowest, the kinds menu open
    bool video = false;    // the video document chosen
    bool publishing = false; // a run of the open article under way
    // 960x640 does more than size the window: the test compares against it to decide whether to
    // run the layout checks.
    QSize size = QSize(1280, 800);
};

// A Zhihu account and its record of the open document.
void addZhihuAccount(PublishIIState& state, const char* id, const char* user)
{
    PlatformEntity account;
    account.id = QString::fromLatin1(id);
    account.platform = QStringLiteral("zhihu");
    // The user name is Chinese text in UTF-8, which fromLatin1 would garble; the ids are plain
    // ASCII.
    account.platformUsername = QString::fromUtf8(user);
    state.platforms.append(account);
    ViewZhihuEntity record;
    record.id = QStringLiteral("z-") + account.id;
    record.name = QStringLiteral("春天的第一场雨");
    ViewZhihuCookieEntity cookie;
    cookie.platform = account.platform;
    cookie.platformUsername = account.platformUsername;
    cookie.platformEntity = account;
    record.viewZhihuCookies = QList<ViewZhihuCookieEntity>{cookie};
    // Keyed by the record's own id, "z-a1" for account "a1", whereas the progress entries of the
    // run are keyed by the bare account id.
    state.zhihuViews.insert(record.id, record);
}

// The error code follows from the response, not from the status: no response gives 0 and an empty
// text, any other response gives 1. A "failed" entry therefore needs a response to carry an error
// code.
Json progressEntry(const char* status, const char* user, double progress, const QString& response = {})
{
    return Json{{"status", status},          {"platform", "zhihu"}, {"platform_avatar", ""},
                {"platform_username", user}, {"progress", progress}, {"error_code", response.isEmpty() ? 0 : 1},
                {"response", response.toStdString()}};
}

class PublishPageScreenshots : public PublishFlowEnv, public ::testing::WithParamInterface<Shot> {};

} // namespace

// Each shot goes through a launch of its own: the server's replies are prepared, article 3 is
// opened, the flags bring the page into its state, the app clock is moved on until that state has
// settled, and the window is grabbed.
TEST_P(PublishPageScreenshots, ThreeArticlesOneOpen)
{
    const Shot& shot = GetParam();
    // Fixed before the launch, so that whatever is drawn from the app clock is the same in each
    // run.
    clock->setNow(QDateTime(QDate(2024, 5, 13), QTime(9, 0)));
    const std::map<std::string, std::string> contents = {
        {"3", article({block("heading", "春天的第一场雨"),
                       block("paragraph", "清晨推开窗，空气里有泥土的味道。楼下的玉兰开了，雨点落在花瓣上，"
                                          "像是有人轻轻敲门。"),
                       block("paragraph", "这篇文章记下三件小事：一杯热茶，一本旧书，和一段没有写完的信。")})},
        {"2", article({block("paragraph", "本周选题：如何用十分钟写出一篇有温度的短文。")})},
        {"1", article({block("paragraph", "读书笔记：慢下来，才能看见。")})},
    };
    // The order here is relied on below: the first view is the one that opens, the second gets the
    // older date and the menu, and the last is the video.
    std::vector<Json> views;
    const std::pair<const char*, const char*> names[] = {{"3", "春天的第一场雨"}, {"2", "周选题：十分钟短文"},
                                                         {"1", "读书笔记"}};
    // Goes by the array and not by the map, whose keys would sort as 1, 2, 3. An id without an
    // entry in contents makes at() throw instead of sending an article without text.
    for (const auto& [id, name] : names) {
        Json view = serverView(id, "1", name);
        view["content"] = contents.at(id);
        views.push_back(view);
    }
    // Article 2 gets a date in the year before the clock's 2024, so the list shows an older
    // document too.
    views[1]["created_at_format"] = "2023/11/20 09:30";
    Json video = serverView("4", "1", "三分钟看懂春耕");
    video["view_type"] = "video";
    video["content"] = article({block("paragraph", "视频简介：田间地头的一天。")});
    views.push_back(video);
    replyProfile(Json::array({Json{{"id", "1"}, {"name", "默认"}, {"uuid", "w-1"}}}));
    server_.replyJson("POST", kPaginate, ok(Json{{"data", Json(views)}, {"has_more", true}}));
    // The handler keeps its own copy of the views, as it is called later, while the test goes on.
    // It looks the document up by the requested id and answers with null data when there is none.
    server_.handle("POST", kView, [views](const RecordedRequest& request) {
        for (const Json& view : views)
            if (view["id"] == request.json()["view_id"])
                return Reply::json(ok(view));
        return Reply::json(ok(nullptr));
    });
    MainFrame* frame = launch();
    ASSERT_TRUE(frame);
    // Size and theme are set before the route is pushed, so the publish page opens with them
    // already in place.
    root_->resize(shot.size);
    root_->appearanceSettings()->setThemeMode(shot.mode);
    RouteHistory::instance().pushRoute(routes::creationII);
    ASSERT_TRUE(pumpUntil([&] { return editorOpenOn("3"); }));
    if (shot.grid)
        root_->appearanceSettings()->setGridView(true);
    if (shot.video) {
        auto list = frame->holders().read<ViewListBloc>();
        // Picks the video by its place at the end of the list, which holds as long as it is the
        // last view the server sends.
        list->add(selectViewEvent(list->state().views.back()));
        ASSERT_TRUE(pumpUntil([&] {
            // Until the switch is complete the cast may give null, the area may still show article
            // 3, or the video part may be absent; each is checked before the wait ends.
            auto* work = qobject_cast<PublishWorkArea*>(page()->documentArea());
            return work && work->viewId() == "4" && work->videoArea();
        }));
    }
    if (shot.publishing) {
        // Changes a copy of the current state and emits it directly. This shows the result view
        // without starting a run, and the fields not set here keep their values.
        PublishIIState state = page()->publishBloc()->state();
        state.isPublishing = true;
        ViewEntity open = frame->holders().read<ViewListBloc>()->state().views.front();
        state.selectView = open;
        addZhihuAccount(state, "a1", "知乎作者一号");
        addZhihuAccount(state, "a2", "知乎作者二号");
        addZhihuAccount(state, "a3", "知乎作者三号");
        // The keys must equal the account ids added above, so that each account finds its
        // progress. The three entries cover a finished account, one at 45 and a failed one.
        state.publishCallbackData.insert(QStringLiteral("a1"), progressEntry("success", "知乎作者一号", 100));
        state.publishCallbackData.insert(QStringLiteral("a2"), progressEntry("pending", "知乎作者二号", 45));
        state.publishCallbackData.insert(
            QStringLiteral("a3"),
            progressEntry("failed", "知乎作者三号", 100, publishingUnavailableText(QStringLiteral("zhihu"))));
        page()->publishBloc()->emit(state);
    }
    if (shot.narrow) {
        // The events of a drag of the sidebar's edge, in the order a drag sends them. The negative
        // offset makes the sidebar narrower, and the isWide() check further down confirms that the
        // change of layout was reached.
        frame->homeSettings()->add(HomeSettingEventEditPanelResizeStart{});
        frame->homeSettings()->add(HomeSettingEventEditPanelResized{-146});
        frame->homeSettings()->add(HomeSettingEventEditPanelResizeEnd{});
    }
    // Lets animations that run on the app clock finish before a card or button is pressed; the
    // same wait after the presses lets an opened menu finish appearing.
    advance(1000);
    processPendingEvents();
    if (shot.cardMenu) {
        auto* panel = qobject_cast<WorksPanel*>(page()->worksPanel());
        // The press of the right button is enough to open the menu, so no release is sent.
        QTest::mousePress(panel->list()->cards().at(1), Qt::RightButton, {}, QPoint(60, 50));
    }
    if (shot.narrow) {
        auto* control = frame->findChild<NewDocumentButtons*>();
        ASSERT_TRUE(control);
        EXPECT_FALSE(control->isWide());
        QTest::mouseClick(control->arrowButton(), Qt::LeftButton);
    }
    advance(1000);
    processPendingEvents();
    if (shot.size == QSize(960, 640)) {
        // The works panel gives its room to the document; nothing overlaps,
        // no text is lower than its lines.
        auto* work = qobject_cast<PublishWorkArea*>(page()->documentArea());
        ASSERT_TRUE(work && work->articleArea() && work->coordinator());
        EXPECT_FALSE(page()->worksPanel()->isVisible());
        EXPECT_GE(work->articleArea()->width(), 360);
        // The helpers return what they found wrong, so an empty result means a pass; joining the
        // entries below puts the offending names into the failure message.
        EXPECT_EQ(overlapsIn(page(), {{"document", work->articleArea()}, {"accounts", work->coordinator()}}),
                  QStringList());
        EXPECT_EQ(cutTextsIn(work).join(u"; ").toStdString(), "");
        // The toolbar's main row scrolls sideways; its toggle stays in view,
        // and the title shows whole.
        EditorToolbar* toolbar = work->articleArea()->toolbar();
        ASSERT_TRUE(toolbar && toolbar->toggleButton()->isVisible());
        const QList<std::pair<QString, const QWidget*>> ends = {{"toggle", toolbar->toggleButton()},
                                                                {"statistics", toolbar->statistics()}};
        EXPECT_EQ(clippedIn(page(), ends).join(u"; ").toStdString(), "");
        EXPECT_EQ(overlapsIn(toolbar, ends).join(u"; ").toStdString(), "");
        EXPECT_EQ(cutInputsIn(work).join(u"; ").toStdString(), "");
        // The cover settings under the editor stand a step below its end,
        // clear of its last line.
        QWidget* settings = work->articleArea()->underEditor();
        ASSERT_TRUE(settings);
        const QWidget* heading = settings->findChild<QWidget*>(QStringLiteral("headingText"));
        ASSERT_TRUE(heading);
        // The heading and the editor's viewport have different parents, so both rectangles are
        // converted to the page's coordinates before they are compared.
        EXPECT_GE(rectIn(heading, page()).top() - rectIn(work->articleArea()->editor()->viewport(), page()).bottom(),
                  spaceStep::kLg);
    }
    const QImage image = root_->grab().toImage();
    // Fails when the window could not take the requested size, and also on a scaled display, since
    // the image is measured in device pixels: at a scale of 2, 1280x800 would come out as
    // 2560x1600.
    EXPECT_EQ(image.size(), shot.size);
    EXPECT_TRUE(image.save(QDir(mofan::test::screenshotDir()).filePath(QLatin1String(shot.file))));
    // Turns the grid off again whichever shot ran. The theme needs no such step, because each shot
    // sets its own.
    root_->appearanceSettings()->setGridView(false);
}

// The tests are named by their index in this list, so an entry put in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Shots, PublishPageScreenshots,
                         ::testing::Values(Shot{"publish_page_light.png", ThemeMode::light},
                                           Shot{"publish_page_dark.png", ThemeMode::dark},
                                           Shot{"publish_page_grid_light.png", ThemeMode::light, true},
                                           Shot{"publish_page_grid_dark.png", ThemeMode::dark, true},
                                           Shot{"publish_page_menu_light.png", ThemeMode::light, false, true},
                                           Shot{"publish_page_menu_dark.png", ThemeMode::dark, false, true},
                                           Shot{"publish_page_narrow_light.png", ThemeMode::light, false, false, true},
                                           Shot{"publish_page_narrow_dark.png", ThemeMode::dark, false, false,
                                                true},
                                           Shot{"publish_page_video_light.png", ThemeMode::light, false, false,
                                                false, true},
                                           Shot{"publish_page_video_dark.png", ThemeMode::dark, false, false, false,
                                                true},
                                           Shot{"publish_page_result_light.png", ThemeMode::light, false, false,
                                                false, false, true},
                                           Shot{"publish_page_result_dark.png", ThemeMode::dark, false, false, false,
                                                false, true},
                                           // The window at its least size.
                                           Shot{"publish_page_smallest_light.png", ThemeMode::light, false, false,
                                                false, false, false, QSize(960, 640)},
                                           Shot{"publish_page_smallest_dark.png", ThemeMode::dark, false, false,
                                                false, false, false, QSize(960, 640)}));
