// The description fields of the video and Xiaohongshu forms: the word before
// the caret, one debounced search per kind of suggestion with the account's
// cookies, what a failed or refused search leaves, a late answer of an
// earlier word, and the one update sent when the input is left with a changed
// text.
#include "accounts/services/cookie_store.h"
#include "core/clock/fake_clock.h"
#include "core/storage/key_value_store.h"
#include "kit/i18n/localization.h"
#include "kit/focus/focus_node.h"
#include "kit/inputs/text_controller.h"
#include "kit/text/general_text.h"
#include "publishing/forms/publish_content_field.h"
#include "publishing/state/publish_ii_bloc.h"
#include "records/json_read.h"
#include "support/api_env.h"
#include "core/logging/log.h"
#include "support/console_capture.h"
#include "support/strip_ansi.h"
#include "support/udp_log_listener.h"
#include "support/kit_test_util.h"
#include "support/platform_sites_on_loopback.h"
#include "support/reply_gate.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace mofan {
namespace {

// Exercises the description fields from typing to request and back to candidates, with platform
// sites and the app's own API both answered by a local server. Setting the controller's text
// starts a delay on a fake clock; when a test advances that clock, the field takes the word before
// the caret, decrypts the account's cookies and searches. Answers come back on real time, so tests
// advance the clock first and then pump events. Moving focus to a neighbouring input is what makes
// a changed text go out as an update through the bloc.
constexpr char kContentFieldDouyinPath[] = "/web/api/v2/discover/search/";
constexpr char kContentFieldXhsTopicPath[] = "/web_api/sns/v1/search/topic";
constexpr char kContentFieldUpdatePath[] = "/api/v1/update-douyin-view";

// Tests the pure function behind the searches. An empty result means that nothing is to be
// searched, while a bare trigger right before the caret gives a single space, so the two can be
// told apart.
TEST(TopicQueryBeforeCaret, GivesTheWordAfterTheTriggerWithinTwentyCharacters)
{
    struct Case {
        const char* text;
        int caret;
        QChar trigger;
        const char* query;
    };
    // The trigger must lie within the 20 characters before the caret: with the caret at 20, "#"
    // plus 19 letters still gives the word, and with the caret at 21 it gives nothing. A space,
    // tab or line break after the trigger ends the word, but another trigger does not, so "a#b@c"
    // gives "b@c". Text behind the caret is left out: "#abc" at 3 gives "ab". A caret of -1 gives
    // an empty word.
    const Case cases[] = {
        {"abc@de", 6, QLatin1Char('@'), "de"},
        {"abc@d e", 7, QLatin1Char('@'), ""},
        {"x#", 2, QLatin1Char('#'), " "},
        {"x# ", 3, QLatin1Char('#'), ""},
        {"#旅行\t", 4, QLatin1Char('#'), ""},
        {"a#b\nc", 5, QLatin1Char('#'), ""},
        {"#abc", 3, QLatin1Char('#'), "ab"},
        {"#abcdefghijklmnopqrs", 20, QLatin1Char('#'), "abcdefghijklmnopqrs"},
        {"#abcdefghijklmnopqrstu", 21, QLatin1Char('#'), ""},
        {"#abcdefghijklmnopqrstu", 22, QLatin1Char('#'), ""},
        {"abc@de", -1, QLatin1Char('@'), ""},
        {"a#b@c", 5, QLatin1Char('#'), "b@c"},
        {"no trigger", 10, QLatin1Char('#'), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(topicQueryBeforeCaret(c.caret, QString::fromUtf8(c.text), c.trigger), QString::fromUtf8(c.query))
            << c.text << " at " << c.caret;
    }
    EXPECT_EQ(mentionQueryBeforeCaret(6, QStringLiteral("abc@de")), "de");
    EXPECT_EQ(topicQueryBeforeCaret(2, QStringLiteral("x#")), " ") << "the trigger is # unless given";
}

// One entry of Douyin's user_list in the server's own naming; the field exposes it under converted
// names, such as nickName for nickname.
Json contentFieldDouyinUser()
{
    return Json{{"avatar_thumb", Json{{"url_list", Json::array({"https://p/1.jpg"})}}},
                {"aweme_count", 1}, {"follower_count", 2}, {"following_count", 3}, {"nickname", "小明"},
                {"region", "CN"}, {"sec_uid", "s"}, {"short_id", "1"}, {"total_favorited", "0"}, {"uid", "9"},
                {"unique_id", "u"}};
}

// Holds what a field needs from outside: bloc, cookie store, fake clock, and a window that owns
// the fields as their parent. The member order matters: the window is declared after the bloc, the
// store and the clock, so it is destroyed first and takes its fields along while those still
// exist.
class PublishContentFieldTest : public ::testing::Test, protected test::ApiEnv {
protected:
    PublishContentFieldTest()
    {
        // Set before any field is made, because the label is compared as Chinese text.
        Localization::instance().setLocale(AppLocale::zhCN());
        signIn(Json{{"uuid", "1888081167047983104"}, {"username", "作者"}, {"token", "tok-content"}});
        cookies = std::make_shared<CookieStore>(registry_->get<KeyValueStore>(), QByteArray("0123456789abc"));
        // The account carries its cookies encrypted. They are sealed with the same store that the
        // field is given, so that the field can open them again; the names and values here are
        // what the tests look for in the requests.
        const Result<QString> sealed = test::runTask(cookies->encryptCookies(
            QStringLiteral(R"([{"name":"sessionid","value":"s-1"},{"name":"kuaishou.web.cp.api_ph","value":"ph-1"}])")));
        storedCookie = sealed.value();
        bloc = initPublishIIBloc();
        window.resize(500, 400);
        // Gives the focus somewhere to go inside the same window, which is how leave() takes it
        // from the field.
        other = new QLineEdit(&window);
        other->setGeometry(10, 350, 100, 30);
    }
    ~PublishContentFieldTest() override
    {
        // Closing comes first, and the events it leaves behind are delivered while the window, the
        // clock and the store are still alive.
        bloc->close();
        QApplication::processEvents();
    }

    PublishContentFieldParams params() const
    {
        PlatformEntity account;
        account.id = QStringLiteral("acc1");
        account.cookie = Secret(storedCookie);
        return PublishContentFieldParams{.key = QStringLiteral("desc-d1"), .document = ViewEntity(), .account = account};
    }
    PublishContentFieldServices services() const { return {bloc, cookies, clock}; }

    DouyinContentField* douyinField(const QString& text)
    {
        ViewDouyinEntity record;
        record.id = QStringLiteral("d1");
        record.videoDesc = text;
        // The window owns the field, so the raw pointer needs no delete. The window is shown and
        // made active because focus changes depend on it.
        auto* field = new DouyinContentField(record, params(), services(), &window);
        test::showActive(&window);
        return field;
    }

    // Types by setting the text with the caret at its end.
    void type(PublishContentField* field, const QString& text) { field->controller()->setText(text); }
    // The Douyin searches so far: scene 2 topics, scene 1 people.
    std::vector<std::string> douyinScenes() const
    {
        std::vector<std::string> scenes;
        // Gives entries such as "2:旅", so one comparison checks the kind of search, the word, the
        // number of requests and their order.
        for (const test::RecordedRequest& request : server_.requestsTo(kContentFieldDouyinPath))
            scenes.push_back(request.param("scene") + ":" + request.param("keyword"));
        return scenes;
    }
    void leave(PublishContentField* field)
    {
        other->setFocus();
        QApplication::processEvents();
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_FALSE(field->focusNode()->hasFocus());
    }
    // Used before a check that something did not happen. It spends about 100 ms of real time on
    // events, while the fake clock stands still, so no search delay can run out in the meantime.
    static void settle() { (void)test::pumpUntil([] { return false; }, 100); }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<CookieStore> cookies;
    QString storedCookie;
    std::shared_ptr<PublishIIBloc> bloc;
    test::PlatformSitesOnLoopback sites{server_};
    QWidget window;
    QLineEdit* other = nullptr;
};

TEST_F(PublishContentFieldTest, EachKindSearchesOneSecondAfterTheLastChangeWithTheAccountsCookies)
{
    // Both kinds of search share one path and differ by scene, so the handler has to answer by
    // parameter.
    server_.handle("GET", kContentFieldDouyinPath, [](const test::RecordedRequest& request) {
        if (request.param("scene") == "2")
            return test::Reply::json(Json{{"challenge_list", Json::array({Json{{"cha_name", "旅行"}, {"view_count", 5}, {"cid", "c1"}}})}});
        return test::Reply::json(Json{{"status_code", 0}, {"user_list", Json::array({contentFieldDouyinUser()})}});
    });
    DouyinContentField* field = douyinField(QStringLiteral("去"));
    EXPECT_EQ(field->size(), QSize(360, 180));
    EXPECT_EQ(field->label()->text(), "作品描述");
    EXPECT_EQ(field->formKey(), "videoDesc");

    // The second change restarts the delay: typed at 0 and again at 500, the search is due at
    // 1500. At 1499 nothing may have been sent, and the one millisecond that follows sends it,
    // with the later word.
    type(field, QStringLiteral("去 #"));
    clock->advance(500);
    type(field, QStringLiteral("去 #旅"));
    clock->advance(999);
    settle();
    EXPECT_TRUE(douyinScenes().empty()) << "nothing before a second without change";
    clock->advance(1);
    ASSERT_TRUE(test::pumpUntil([&] { return field->topicCandidates().size() == 1; }));
    EXPECT_EQ(douyinScenes(), (std::vector<std::string>{"2:旅"})) << "no @ before the caret: no people search";
    // The candidate has the converted names and an added viewNumFormat, the view count as text for
    // display.
    EXPECT_EQ(field->topicCandidates()[0], (Json{{"chaName", "旅行"}, {"viewCount", 5}, {"cid", "c1"}, {"viewNumFormat", "5"}}));
    // The sealed JSON list arrives as one ordinary cookie header, name=value pairs joined by "; "
    // in their stored order.
    EXPECT_EQ(server_.lastRequest().header("cookie"), "sessionid=s-1; kuaishou.web.cp.api_ph=ph-1");

    // The word after "#" now ends at the space, so the topic list empties without a request and
    // the people search is the one new entry.
    type(field, QStringLiteral("去 #旅 @小"));
    clock->advance(1000);
    ASSERT_TRUE(test::pumpUntil([&] { return field->personCandidates().size() == 1; }));
    EXPECT_TRUE(field->topicCandidates().isEmpty()) << "a space after the # empties the topics";
    EXPECT_EQ(douyinScenes(), (std::vector<std::string>{"2:旅", "1:小"}));
    EXPECT_EQ(readText(field->personCandidates()[0], "nickName"), "小明");

    // Back to the text last saved: no search, whatever is before the caret.
    type(field, QStringLiteral("去"));
    clock->advance(1000);
    // A searchable word is typed and taken back within the same delay. The return to the saved
    // text must also cancel the search that the first change had started.
    type(field, QStringLiteral("去 #旅"));
    type(field, QStringLiteral("去"));
    clock->advance(1000);
    settle();
    // Still the two searches from above.
    EXPECT_EQ(douyinScenes().size(), 2u);
}

TEST_F(PublishContentFieldTest, ALateAnswerForAnEarlierWordChangesNoCandidates)
{
    struct Case {
        const char* name;
        const char* typedNext; // after the first search was sent
        const char* chosen;    // a suggestion chosen after that, or none
        std::vector<std::string> shown;
    };
    // Each row acts while the answer for "旅" is held back: a newer word with its own answer, a
    // word that is gone, and a newer answer whose list was closed by choosing from it. The late
    // answer must not change what is shown in any of them.
    const Case cases[] = {
        {"typed on", "去 #旅行", nullptr, {"旅行话题"}},
        {"the word taken away", "去 ", nullptr, {}},
        {"a suggestion chosen", "去 #旅行", "旅行", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A gate of its own per row, so the handler of one row cannot be released by another.
        auto gate = std::make_shared<test::ReplyGate>();
        server_.handle("GET", kContentFieldDouyinPath, [gate](const test::RecordedRequest& request) {
            const std::string keyword = request.param("keyword");
            // Just the first word is held; "旅行" is answered at once, so the later search overtakes
            // the earlier one.
            if (keyword == "旅")
                gate->wait();
            const Json topic{{"cha_name", keyword + "话题"}, {"view_count", 1}, {"cid", keyword}};
            return test::Reply::json(Json{{"challenge_list", Json::array({topic})}});
        });
        DouyinContentField* field = douyinField(QStringLiteral("去"));
        type(field, QStringLiteral("去 #旅"));
        clock->advance(PublishContentField::kSearchDelayMs);
        // Makes sure the first search is really under way before the text changes; otherwise there
        // would be no late answer to test.
        ASSERT_TRUE(field->isSearching(PublishContentField::SuggestionKind::topic));
        type(field, QString::fromUtf8(c.typedNext));
        clock->advance(PublishContentField::kSearchDelayMs);
        // With "去 " no second search takes place and no candidates will come, so that row passes
        // the wait at once.
        ASSERT_TRUE(test::pumpUntil([&] {
            return !field->topicCandidates().isEmpty() || QString::fromUtf8(c.typedNext) == u"去 "_qs;
        }));
        if (c.chosen)
            field->insertSuggestion(PublishContentField::SuggestionKind::topic, QString::fromUtf8(c.chosen));
        gate->open();
        // The check must wait until the held answer has been dealt with, since the list would look
        // right before that in any case.
        ASSERT_TRUE(test::pumpUntil([&] { return !field->isSearching(PublishContentField::SuggestionKind::topic); }));

        std::vector<std::string> shown;
        for (const Json& candidate : field->topicCandidates())
            shown.push_back(candidate["chaName"].get<std::string>());
        EXPECT_EQ(shown, c.shown);
        // Removed here because the next row makes a new field in the same window.
        delete field;
    }
}

TEST_F(PublishContentFieldTest, AFailedDouyinPeopleSearchIsLoggedAndKeepsTheCandidates)
{
    server_.replyJson("GET", kContentFieldDouyinPath, Json{{"status_code", 0}, {"user_list", Json::array({contentFieldDouyinUser()})}});
    DouyinContentField* field = douyinField(QString());
    type(field, QStringLiteral("@小"));
    clock->advance(1000);
    ASSERT_TRUE(test::pumpUntil([&] { return field->personCandidates().size() == 1; }));

    // Captured from here on, after the successful search, so the text found below belongs to the
    // failing one.
    test::ConsoleCapture console;
    // The refusal is in the body: status_code 2 in place of 0, with the reason that the log line
    // repeats.
    server_.replyJson("GET", kContentFieldDouyinPath, Json{{"status_code", 2}, {"status_msg", "未登录"}});
    type(field, QStringLiteral("@小红"));
    clock->advance(1000);
    // Waits for the log line and not for the candidates, whose count is 1 before and after and so
    // could not tell when the failure was handled.
    ASSERT_TRUE(test::pumpUntil([&] {
        return console.texts().join('\n').contains(QStringLiteral("Failed to load user list: 未登录"));
    }));
    EXPECT_EQ(field->personCandidates().size(), 1) << "the earlier candidates stay";
}

TEST_F(PublishContentFieldTest, LeavingAfterAChangeSendsOneUpdateAndLeavingAgainSendsNothing)
{
    server_.replyJson("POST", kContentFieldUpdatePath, ok(nullptr));
    DouyinContentField* field = douyinField(QStringLiteral("原文"));
    field->focusNode()->requestFocus();
    // Focus comes and goes with the text untouched, which is compared with the last saved text and
    // found equal.
    leave(field);
    settle();
    EXPECT_EQ(server_.requestCount(kContentFieldUpdatePath), 0u) << "no change, no update";

    field->focusNode()->requestFocus();
    type(field, QStringLiteral("原文加一句"));
    leave(field);
    ASSERT_TRUE(server_.waitForRequestsTo(kContentFieldUpdatePath, 1));
    EXPECT_EQ(readText(server_.requestsTo(kContentFieldUpdatePath)[0].json(), "video_desc"), "原文加一句");
    // The sent text becomes the new basis for comparison; this is why leaving once more, below,
    // sends nothing.
    EXPECT_EQ(field->lastSavedText(), "原文加一句");

    field->focusNode()->requestFocus();
    leave(field);
    settle();
    EXPECT_EQ(server_.requestCount(kContentFieldUpdatePath), 1u);

    // The clock has not moved since the typing, so the delay started there runs out here, after
    // the text was saved.
    clock->advance(1000);
    settle();
    EXPECT_EQ(server_.requestCount(kContentFieldDouyinPath), 0u) << "the saved text does not search";
}

TEST_F(PublishContentFieldTest, XhsTopicsComeOnlyFromA200AndAFieldGoneBeforeTheAnswerIsLeftAlone)
{
    // The Xiaohongshu answer has no status field of its own, so success is judged by the HTTP
    // code, as the 403 further down shows.
    const Json topics{{"data", Json{{"topic_info_dtos", Json::array({Json{{"id", "t1"}, {"name", "旅行"}, {"link", "l"}, {"view_num", 3}}})}}}};
    server_.replyJson("POST", kContentFieldXhsTopicPath, topics);
    ViewXhsEntity record;
    record.id = QStringLiteral("x1");
    record.name = QStringLiteral("标题");
    auto* field = new XhsContentField(record, params(), services(), &window);
    EXPECT_EQ(field->size(), QSize(360, 260));
    EXPECT_EQ(field->formKey(), "publishContent");
    type(field, QStringLiteral("#旅"));
    clock->advance(1000);
    ASSERT_TRUE(test::pumpUntil([&] { return field->topicCandidates().size() == 1; }));
    // Xiaohongshu is sent the record's title and the whole description, "#" included, not just the
    // word before the caret.
    EXPECT_EQ(jsonToText(server_.lastRequest().json()["suggest_topic_request"]), R"({"title":"标题","desc":"#旅"})");

    server_.replyJson("POST", kContentFieldXhsTopicPath, Json::object(), 403);
    {
        test::UdpLogListener logs;
        type(field, QStringLiteral("#旅行"));
        clock->advance(1000);
        // Counts from the start of the test: the first search was one, the refused one makes two.
        ASSERT_TRUE(server_.waitForRequestsTo(kContentFieldXhsTopicPath, 2));
        settle();
        EXPECT_EQ(field->topicCandidates().size(), 1) << "a refusal changes nothing";
        logDebug(QStringLiteral("xhs logged"));
        QStringList lines;
        ASSERT_TRUE(test::pumpUntil([&] {
            lines = test::stripAnsi(logs.lines());
            return lines.contains(QStringLiteral("xhs logged"));
        }));
        // A missing line proves something only because the marker, logged later, has already been
        // received.
        EXPECT_FALSE(lines.join('\n').contains(QStringLiteral("话题检索"))) << "and logs nothing";
        // The text change itself is logged, which shows that the listener was picking up this
        // field's lines.
        EXPECT_TRUE(lines.contains(QStringLiteral("PublishContentIIState: #旅行")));
    }

    server_.replyJson("POST", kContentFieldXhsTopicPath, topics);
    type(field, QStringLiteral("#旅行家"));
    clock->advance(1000);
    // The search has just been started and its answer is still outstanding. The wait and the
    // settling below let the answer arrive with the field gone; code that still used the field
    // would fail there.
    delete field;
    ASSERT_TRUE(server_.waitForRequestsTo(kContentFieldXhsTopicPath, 3));
    settle();
}

TEST_F(PublishContentFieldTest, KuaishouPeopleAreTheFriendsWhateverTheQueryAndAnEmptyListKeepsThem)
{
    const Json friend1{{"userName", "老友"}, {"userId", 1}, {"fansCount", 2}, {"headUrl", "h"}};
    server_.replyJson("POST", "/rest/cp/works/v2/video/pc/at/list",
                      Json{{"result", 1}, {"currentTime", 1}, {"message", ""}, {"data", Json{{"list", Json::array({friend1})}}}});
    ViewKuaishouEntity record;
    record.id = QStringLiteral("k1");
    auto* field = new KuaishouContentField(record, params(), services(), &window);
    EXPECT_EQ(field->size(), QSize(360, 132));
    type(field, QStringLiteral("@谁"));
    clock->advance(1000);
    ASSERT_TRUE(test::pumpUntil([&] { return field->personCandidates().size() == 1; }));
    // The friend is called "老友" while the query was "谁": the list is taken as it comes and not
    // filtered by the word.
    EXPECT_EQ(field->personCandidates()[0], friend1);
    // One of the cookies is also needed inside the request body, under its own name, so it has to
    // be picked out of the decrypted list.
    EXPECT_EQ(readText(server_.lastRequest().json(), "kuaishou.web.cp.api_ph"), "ph-1");

    // Result 2 comes without any data; the friends already shown must survive it.
    server_.replyJson("POST", "/rest/cp/works/v2/video/pc/at/list",
                      Json{{"result", 2}, {"currentTime", 1}, {"message", "no"}});
    type(field, QStringLiteral("@谁呢"));
    clock->advance(1000);
    ASSERT_TRUE(server_.waitForRequestsTo("/rest/cp/works/v2/video/pc/at/list", 2));
    settle();
    EXPECT_EQ(field->personCandidates().size(), 1);
}

TEST_F(PublishContentFieldTest, ChannelsSuggestsPeopleOnlyAndKeepsOnlyEntriesWithAUsername)
{
    // The second entry has a nickname but no username and has to be dropped.
    server_.replyJson("POST", "/cgi-bin/mmfinderassistant-bin/helper/helper_search_finder_account",
                      Json{{"errCode", 0},
                           {"data", Json{{"list", Json::array({Json{{"username", "v1"}}, Json{{"nickname", "无"}}})}}}});
    ViewShipinhaoEntity record;
    record.id = QStringLiteral("s1");
    auto* field = new ShipinhaoContentField(record, params(), services(), &window);
    EXPECT_FALSE(field->suggests(PublishContentField::SuggestionKind::topic));
    // Holds both triggers, so a topic search would have had its chance; the field offers none, as
    // suggests() says.
    type(field, QStringLiteral("#话题 @v"));
    clock->advance(1000);
    ASSERT_TRUE(test::pumpUntil([&] { return field->personCandidates().size() == 1; }));
    EXPECT_EQ(field->personCandidates()[0], (Json{{"username", "v1"}}));
    EXPECT_TRUE(field->topicCandidates().isEmpty());
}

} // namespace
} // namespace mofan
