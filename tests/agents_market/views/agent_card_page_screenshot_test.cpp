// Renders the market page in the composed main frame to PNG files for a
// person to look at (MOFAN_SCREENSHOT_DIR, default "screenshots" under the
// working folder), light and dark: the home with the category list open,
// a chosen card with the agent list beside its run page, the warning before
// leaving a generating card, and the empty market.
#include "agents_market/views/agent_card_page_env.h"

#include "support/screenshots.h"

#include <QDir>

using namespace mofan;
using namespace mofan::test;

namespace {

// One parameter set of the suite. The name labels the test, while the file's suffix is worked out
// from the mode.
struct MarketShot {
    const char* name;
    ThemeMode mode;
};

// A market of eight cards in three categories, with icons from the assets.
Json screenshotMarket()
{
    // Builds a card on top of marketCardJson, so it keeps the fixed price of 2 unless changed
    // below.
    const auto card = [](const std::string& id, const std::string& title, const std::string& category,
                         const std::string& icon, const std::string& description) {
        Json json = marketCardJson(id, title, category);
        json["icon"] = "assets/images/emoji/" + icon + ".svg";
        json["description"] = description;
        // Derives the counts from the id, so they look varied yet stay the same from run to run.
        // For a1 the seed is 97 * 31 + 49 = 3056, which gives 200 + 3072 = 3272 uses and 12 + 128
        // = 140 likes.
        const auto seed = std::size_t(id[0]) * 31 + std::size_t(id[1]);
        json["generate_count"] = 200 + seed * 37 % 5000;
        json["like_count"] = 12 + seed * 13 % 300;
        return json;
    };
    // The one card priced by length, 5 for 1000 characters, so the pictures show both ways of
    // paying.
    Json perChars = card("b1", "长文扩写", "cat-w", "panda", "把一段提纲扩写成结构完整的长文，保留你的观点和语气。");
    perChars["pay_mode"] = "per_chars";
    perChars["pay_power"] = 5;
    perChars["unit_chars"] = 1000;
    Json writing = agentCategoryJson(
        "cat-w", "写作",
        {card("a1", "小红书爆款文案", "cat-w", "star", "输入主题和卖点，生成带表情和话题标签的小红书笔记。"),
         card("a2", "公众号标题优化", "cat-w", "smile", "给出十个更吸引点击的公众号标题，并说明各自的亮点。"), perChars,
         card("a3", "自定义撰写", "cat-w", "robot", "按你的要求写任何内容：通知、邮件、演讲稿都可以。")});
    writing["icon"] = "assets/images/emoji/grin.svg";
    writing["description"] = "文章、文案与标题";
    Json video = agentCategoryJson(
        "cat-v", "短视频",
        {card("v1", "抖音脚本", "cat-v", "cool", "分镜、台词与拍摄提示一次写好，适合一分钟竖屏视频。"),
         card("v2", "口播稿润色", "cat-v", "wink", "让口播稿读起来更自然，更有节奏感。")});
    video["icon"] = "assets/images/emoji/cool.svg";
    video["description"] = "脚本、口播与分镜";
    Json marketing = agentCategoryJson(
        "cat-m", "营销",
        {card("m1", "活动策划", "cat-m", "cat", "从目标到执行清单，生成一份完整的线上活动方案。"),
         card("m2", "评论回复助手", "cat-m", "frog", "针对用户评论生成得体、有温度的回复。")});
    marketing["icon"] = "assets/images/emoji/cat.svg";
    marketing["description"] = "活动、推广与用户运营";
    return Json::array({writing, video, marketing});
}

// Runs each picture once per theme on the page environment, with the richer market in place of the
// two-category one.
class AgentCardPageScreenshots : public AgentCardPageEnv, public ::testing::WithParamInterface<MarketShot> {
protected:
    void SetUp() override
    {
        AgentCardPageEnv::SetUp();
        // Replaces the base's reply, so it has to follow the base's SetUp. The market is not
        // requested before openMarket().
        server_.replyJson("GET", kAgentCategoriesPath, ok(screenshotMarket()));
    }
    // Writes what the root view shows right now, for example agent-market-home-dark.png. The mode
    // in the name keeps the two runs from overwriting each other.
    void save(const QString& name)
    {
        const QString mode = GetParam().mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        const QImage image = root_->grab().toImage();
        EXPECT_TRUE(image.save(QDir(screenshotDir()).filePath(name + "-" + mode + ".png")));
    }
};

} // namespace

// The list is opened after the theme is set and the banner has finished typing, so the picture
// shows a settled page.
TEST_P(AgentCardPageScreenshots, TheHomeWithTheCategoryListOpen)
{
    openMarket({1280, 860});
    setTheme(GetParam().mode);
    settle(MarketWelcomeBanner::typingMs());
    click(bar()->chooser());
    // A little more than the opening animation, so the list is caught fully open.
    settle(MarketSearchBar::kListOpenMs + 100);
    // Stops before saving, so a page in the wrong state leaves no misleading picture.
    ASSERT_TRUE(bar()->isListOpen());
    save(QStringLiteral("agent-market-home"));
}

TEST_P(AgentCardPageScreenshots, AChosenCardWithTheAgentList)
{
    openMarket({1280, 860});
    setTheme(GetParam().mode);
    tapTile("小红书爆款文案");
    settle();
    ASSERT_NE(panel(), nullptr);
    // The panel's rows are built after the panel itself, so the row is awaited before anything
    // points at it.
    ASSERT_TRUE(pumpUntil([this] { return panel()->rowFor("a1") != nullptr; }));
    // The run page's history comes from the server in its own time.
    ASSERT_TRUE(pumpUntil([this] { return runPage() && !runPage()->showsLoadingIndicator(); }));
    QTest::mouseMove(panel()->rowFor("v1"));
    // Sends the enter event next to the mouse move, so the row shows its hover look without a real
    // pointer over the window.
    pointerEnters(panel()->rowFor("v1"));
    // Gives the hover change time on the fake clock before the picture is taken.
    settle(300);
    save(QStringLiteral("agent-card-page-list"));
}

TEST_P(AgentCardPageScreenshots, TheWarningBeforeLeavingAGeneratingCard)
{
    openMarket({1280, 860});
    setTheme(GetParam().mode);
    tapTile("小红书爆款文案");
    settle();
    // The stream stays open, which keeps the card generating. Without that, choosing another card
    // would raise no warning.
    auto reply = startRun("t1");
    tapRow("m1");
    ASSERT_NE(dialog(), nullptr);
    // Ticks the box so that the picture shows it checked. The dialog is cancelled afterwards, so
    // the choice is not confirmed.
    click(dialog()->dontAskAgainRow());
    settle(400);
    save(QStringLiteral("agent-switch-warning"));
    // The dialog goes before the stream ends, so the run does not finish behind an open warning.
    closeDialog();
    reply->close();
}

TEST_P(AgentCardPageScreenshots, AnEmptyMarket)
{
    // Set before openMarket(), which is when the categories are fetched, so it wins over the reply
    // from SetUp.
    server_.replyJson("GET", kAgentCategoriesPath, ok(Json::array()));
    openMarket({1280, 860});
    setTheme(GetParam().mode);
    settle(MarketWelcomeBanner::typingMs());
    ASSERT_TRUE(body()->showsEmpty());
    save(QStringLiteral("agent-market-empty"));
}

INSTANTIATE_TEST_SUITE_P(Modes, AgentCardPageScreenshots,
                         ::testing::Values(MarketShot{"light", ThemeMode::light}, MarketShot{"dark", ThemeMode::dark}),
                         [](const ::testing::TestParamInfo<MarketShot>& info) { return std::string(info.param.name); });
