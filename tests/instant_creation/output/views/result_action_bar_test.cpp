// The row under a finished AI text, pressed as a user presses it: the cost
// line and its rules, like and dislike against the loopback server, the
// copy read back from the clipboard, the Markdown switch, the export menu
// with a refused and a broken Word export, and the new article.
#include "instant_creation/output/views/result_action_bar.h"

#include "instant_creation/output/output_views_env.h"
#include "instant_creation/output/views/output_pieces.h"

#include "instant_creation/actions/services/output_action_api.h"

#include "ai_editing/shared/char_count_rules.h"
#include "kit/buttons/animated_like_button.h"
#include "kit/buttons/general_button.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "workspace/views/export_document.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

// Presses go to the real buttons and the results are read from the loopback server, the clipboard,
// the toasts and the route.
class ResultActionBarTest : public OutputViewsEnv {
protected:
    // Builds a new bar from its own record on each call, so one test can compare several. With the
    // defaults there is no like, no counted characters and no cost.
    ResultActionBar* bar(qint64 like = 0, qint64 chars = 0, double power = 0, QString content = QStringLiteral("正文"))
    {
        TDWIMAiCardCallRecord record = callRecord(QStringLiteral("rec-1"), "[]", like);
        record.validGenerateChars = chars;
        record.finalDeductionPower = power;
        OutputViewServices s = services();
        // Stands in for the file dialog, so that an export goes on to its request without a person
        // choosing a path.
        s.actions.chooseExportTarget = [path = dir_.filePath("out.docx")](QString) -> QCoro::Task<QString> {
            co_return path;
        };
        return shown(new ResultActionBar({.record = record,
                                          .content = std::move(content),
                                          .onToggleView = [this] { ++toggles_; },
                                          .creation = {},
                                          .services = s.actions}));
    }

    static void press(TooltipIconButton* button) { QTest::mouseClick(button->button(), Qt::LeftButton); }
    // A like stays in its waiting state until the server has answered, so the helper waits for
    // that before the caller looks at the colours or the request. An ASSERT that fails here
    // returns from the helper only, and the calling test goes on.
    static void press(AnimatedLikeButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(pumpUntil([&] { return !button->isWaiting(); }));
    }
    // Needs at least one like request to have been sent, since back() on an empty list is
    // undefined.
    std::string lastLikeSent() const { return server_.requestsTo(kCallRecordLikePath.toStdString()).back().body; }

    // Counts the calls of the bar's toggle callback, to show that each press gives exactly one.
    int toggles_ = 0;
};

} // namespace

TEST_F(ResultActionBarTest, TheCostLineGivesTheRulesOnlyWhenCharactersWereCounted)
{
    // A cost of 2.5 shows as 3, so halves round up and not to the nearest even number; 10.4 below
    // shows as 10. With no characters counted, both the count and the tooltip are left out.
    ResultActionBar* plain = bar(0, 0, 2.5);
    EXPECT_EQ(plain->costText()->text(), QStringLiteral("（消耗 3 积分）"));
    EXPECT_EQ(plain->costTooltip(), nullptr);

    ResultActionBar* counted = bar(0, 1200, 10.4);
    EXPECT_EQ(counted->costText()->text(), QStringLiteral("（1200 字，消耗 10 积分）"));
    // The next line reads the message through this pointer, so a missing tooltip must stop the
    // test here.
    ASSERT_NE(counted->costTooltip(), nullptr);
    EXPECT_EQ(counted->costTooltip()->message(),
              QStringLiteral("字数计算的具体规则如下：\n 1、中文、特殊符号、表情等算 1 个字符。\n2、英文，数字，符号算 0.5 个字符。\n"
                             "3、空白字符不计入。\n4、推理内容不计入字数。"));
}

TEST_F(ResultActionBarTest, LikeThenDislikeMovesTheOneTableAndARefusalChangesNothing)
{
    // Starts at liked, which the requests below write as 1. The presses then go 1 to 0, 0 to 2 and
    // 2 to 1, and the last press asks for 2 but is refused, so the state stays at 1. Both buttons
    // are views of this one value, which is why they cannot be lit together.
    ResultActionBar* row = bar(kCallRecordLiked);
    EXPECT_EQ(row->likeButton()->objectName(), QStringLiteral("like_button_rec-1"));
    EXPECT_EQ(row->dislikeButton()->objectName(), QStringLiteral("unlike_button_rec-1"));
    EXPECT_TRUE(row->likeButton()->isLiked());
    EXPECT_FALSE(row->dislikeButton()->isLiked());
    EXPECT_EQ(row->likeButton()->currentColor(), themeOf(row).colors.primary);
    EXPECT_EQ(row->dislikeButton()->currentColor(), themeOf(row).colors.text);

    server_.replyJson("POST", kCallRecordLikePath.toStdString(), ok(nullptr));
    // Pressing the button that is already lit takes the like back, so 0 is sent and not 1.
    press(row->likeButton());
    EXPECT_EQ(lastLikeSent(), R"({"id":"rec-1","like":0})");
    EXPECT_FALSE(row->likeButton()->isLiked());
    EXPECT_EQ(row->likeState(), kCallRecordLikeNone);

    press(row->dislikeButton());
    EXPECT_EQ(lastLikeSent(), R"({"id":"rec-1","like":2})");
    EXPECT_TRUE(row->dislikeButton()->isLiked());
    EXPECT_FALSE(row->likeButton()->isLiked());
    EXPECT_TRUE(row->dislikeButton()->isBursting()) << "pressing in plays the burst";
    // The burst ends by the test clock, after exactly its own length.
    clock().advance(AnimatedLikeButton::kBurstMs);
    EXPECT_FALSE(row->dislikeButton()->isBursting());

    // Liking while disliked moves straight to 1.
    press(row->likeButton());
    EXPECT_EQ(lastLikeSent(), R"({"id":"rec-1","like":1})");
    EXPECT_TRUE(row->likeButton()->isLiked());
    EXPECT_FALSE(row->dislikeButton()->isLiked());

    // Replaces the accepting reply for the presses that follow. The request is still sent with 2,
    // but both buttons and the like state must read as they did before the press.
    server_.replyJson("POST", kCallRecordLikePath.toStdString(), refused("不行"));
    press(row->dislikeButton());
    EXPECT_EQ(lastLikeSent(), R"({"id":"rec-1","like":2})");
    EXPECT_TRUE(row->likeButton()->isLiked());
    EXPECT_FALSE(row->dislikeButton()->isLiked());
    EXPECT_EQ(row->likeState(), kCallRecordLiked);
    EXPECT_TRUE(toastTexts().isEmpty()) << "likes show no toast";
}

TEST_F(ResultActionBarTest, WithoutASignedInUserAPressChangesNothing)
{
    ResultActionBar* row = bar();
    // The user is cleared after the bar was built, so the sign-in check has to happen at the
    // press. The count of zero shows that it comes before any request.
    storage_.storeUser(QString());
    press(row->likeButton());
    EXPECT_FALSE(row->likeButton()->isLiked());
    EXPECT_EQ(server_.requestCount(kCallRecordLikePath.toStdString()), 0u);
    EXPECT_TRUE(toastTexts().isEmpty());
}

TEST_F(ResultActionBarTest, CopyLeavesTheImagePlaceholderOutAndTheSwitchFlipsItsLabel)
{
    ResultActionBar* row = bar(0, 0, 0, QStringLiteral("a[type:image,id:1,prompt:cat]b"));
    // Puts a known text in the clipboard first, so that "ab" can only have come from this copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    press(row->copyButton());
    ASSERT_TRUE(pumpUntil([&] { return !toastTexts().isEmpty(); }));
    // The whole bracketed placeholder goes, prompt included, and the texts on either side close up
    // with nothing between them.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ab"));
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("复制成功")});

    EXPECT_TRUE(row->markdownShown());
    // The label names what the next press will show and not what is shown now: while Markdown is
    // on, it offers the original text.
    EXPECT_EQ(row->viewToggleButton()->tooltip()->message(), QStringLiteral("显示原文"));
    press(row->viewToggleButton());
    EXPECT_FALSE(row->markdownShown());
    EXPECT_EQ(toggles_, 1);
    EXPECT_EQ(row->viewToggleButton()->tooltip()->message(), QStringLiteral("显示 Markdown"));
    press(row->viewToggleButton());
    EXPECT_TRUE(row->markdownShown());
    EXPECT_EQ(toggles_, 2);
    EXPECT_EQ(row->viewToggleButton()->tooltip()->message(), QStringLiteral("显示原文"));
}

TEST_F(ResultActionBarTest, ExportingWordShowsTheServersRefusalOrTheGeneralFailure)
{
    struct Case {
        const char* name;
        Json reply;
        QString toast;
    };
    // The first reply is a refusal whose message is passed on to the user. The second is a success
    // whose data is the number 5, where a file is expected, so there is no message to show and the
    // general text is used.
    const Case cases[] = {
        {"refused", refused("转换失败"), QStringLiteral("导出失败：转换失败")},
        {"no file in the reply", ok(5), QStringLiteral("导出失败，请稍后重试！")},
    };
    for (const Case& c : cases) {
        ResultActionBar* row = bar(0, 0, 0, QStringLiteral("# 标题\n\n正文"));
        // The requests of the previous round are forgotten, so the count of one below holds for
        // each case by itself.
        server_.clearRequests();
        server_.replyJson("POST", kExportWordPath, c.reply);
        // The menu and its panel exist only while open, so the entry can be looked up only after
        // this call.
        row->exportButton()->openMenu();
        ASSERT_NE(row->exportButton()->menu(), nullptr) << c.name;
        auto* word = row->exportButton()->menu()->panel()->findChild<GeneralButton*>(QStringLiteral("导出 Word"));
        ASSERT_NE(word, nullptr) << c.name;
        QTest::mouseClick(word, Qt::LeftButton);
        ASSERT_TRUE(pumpUntil([&] { return !toastTexts().isEmpty(); })) << c.name;
        EXPECT_EQ(toastTexts(), QStringList{c.toast}) << c.name;
        ASSERT_EQ(server_.requestCount(kExportWordPath), 1u) << c.name;
        EXPECT_NE(server_.lastRequest().json()["content"].get<std::string>().find("正文"), std::string::npos);
        EXPECT_EQ(row->exportButton()->menu(), nullptr) << "a choice closes the menu";
        // The next round waits for any toast at all, so one left over would end that wait before
        // the new export had answered. findChildren returns a list of its own, which deleting the
        // toasts does not change.
        for (Toast* toast : window_.findChildren<Toast*>())
            delete toast;
        delete row;
    }
}

TEST_F(ResultActionBarTest, ANewArticleIsMadeFirstAndSelectedOrItsFailureIsShown)
{
    RouteHistory::instance().pushRoute(QStringLiteral("/ai_market"));
    // The first half uses a bar without a view list: the failure must show its toast, leave the
    // route alone and close the loading dialog again.
    ResultActionBar* failing = bar();
    // A bar whose page has no view list cannot make one.
    failing->host()->services.newArticle.viewList = [] { return std::shared_ptr<ViewListBloc>(); };
    press(failing->newArticleButton());
    ASSERT_TRUE(pumpUntil([&] { return !toastTexts().isEmpty(); }));
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("创建新爆文失败，请稍后重试！")});
    EXPECT_EQ(currentRoute(), QStringLiteral("/ai_market"));
    EXPECT_FALSE(loadingDialogOpen());

    // Echoes the title and the content under the id 99, so the listing can tell the new view from
    // the existing 7.
    server_.handle("POST", kCreateViewPath, [](const RecordedRequest& request) {
        const Json sent = request.json();
        return Reply::json(ok(serverView("99", sent["title"].get<std::string>(), sent["content"])));
    });
    // A second bar is needed because the change to the view list was made on the first bar's own
    // host; this one still has the fixture's list.
    press(bar()->newArticleButton());
    ASSERT_TRUE(pumpUntil([&] { return listing() == QStringLiteral("99* 7"); })) << listing().toStdString();
    // Lets the work that follows the new listing finish before the route, the grid setting and the
    // dialog are read.
    settleViewList();
    EXPECT_EQ(server_.requestsTo(kCreateViewPath).front().json()["title"], "春天的主题");
    // Making the article must also leave the grid view, in addition to moving to the creation
    // page.
    EXPECT_FALSE(appearance_->state().isGridView);
    EXPECT_EQ(currentRoute(), QStringLiteral("/creationII"));
    EXPECT_FALSE(loadingDialogOpen());
}
