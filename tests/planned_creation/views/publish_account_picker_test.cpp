// The publish section of the task editor: the platforms offered, the account
// tiles grouped by platform, the rules shown beside them and the logos.
#include "planned_creation/views/task_editor_view_env.h"

#include "planned_creation/views/task_editor_parts.h"

#include "core/config/asset_path.h"
#include "kit/forms/toggle_switch.h"

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::plannedAccount;
using mofan::test::plannedHuman;

namespace {

// Flattens groups into "platform:id" strings, such as "toutiao:t1", so that one comparison covers
// the order of the groups, the order inside them and which accounts were left out.
QStringList accountIdsOf(const QList<PlatformAccountGroup>& groups)
{
    QStringList ids;
    for (const PlatformAccountGroup& group : groups)
        for (const PlatformEntity& account : group.accounts)
            ids << group.platform + ":" + account.id;
    return ids;
}

// Opens the editor on an existing task with publishing already on, so most tests can go straight
// to the account tiles.
class PublishAccountPickerTest : public test::TaskEditorViewEnv {
protected:
    // An empty images value means that the choice was never made, which is a different state from
    // an explicit false; tests use both.
    PublishAccountPicker* openPublishing(QStringList chosen, Nullable<bool> images = {})
    {
        TaskDraft draft = existingDraft();
        draft.shouldPublish = true;
        draft.targetAccountIds = std::move(chosen);
        draft.imageGenerationEnabled = images;
        open(draft, {plannedHuman("vh1")});
        return form()->publishPicker();
    }
    // Asks the form for its picker each time and searches the texts now shown, so it can be used
    // again after a click has changed the section.
    bool shows(const QString& text) { return test::showsText(form()->publishPicker(), text); }
};

} // namespace

TEST(PublishAccountGroups, PlatformsGroupInTheOrderTheyFirstOccur)
{
    const QList<PlatformEntity> accounts{plannedAccount("x1", "xiaohongshu"), plannedAccount("t1", "toutiao"),
                                         plannedAccount("x2", "xiaohongshu"), plannedAccount("w1", "wechat"),
                                         plannedAccount("t2", "toutiao", true), plannedAccount("z1", "zhihu"),
                                         plannedAccount("t3", "toutiao"),       plannedAccount("T1", "Toutiao")};
    // x1 comes first, so xiaohongshu leads and x2 joins it although t1 stands between them. Four
    // accounts drop out or never form a group of their own: w1 has a platform that is not offered,
    // t2 is marked invalid, and T1 differs from "toutiao" in case.
    EXPECT_EQ(accountIdsOf(groupEditorAccountsByPlatform(accounts)),
              (QStringList{"xiaohongshu:x1", "xiaohongshu:x2", "toutiao:t1", "toutiao:t3", "zhihu:z1"}));
}

TEST(PublishAccountGroups, NamesAndLogosOfThePlatforms)
{
    EXPECT_EQ(editorPlatformKeys(), (QStringList{"toutiao", "xiaohongshu", "zhihu", "baijiahao", "douyin", "kuaishou",
                                                 "shipinhao", "weibo"}));
    EXPECT_EQ(editorPlatformDisplayName("xiaohongshu"), "小红书");
    EXPECT_EQ(editorPlatformDisplayName("shipinhao"), "视频号");
    // A platform without a display name of its own is shown by its key.
    EXPECT_EQ(editorPlatformDisplayName("wechat"), "wechat");
    EXPECT_EQ(platformLogoAsset("douyin"), "assets/images/platform_logos/douyin.png");
    // Keys are matched by exact case, so "Douyin" is unknown and gets the default picture.
    EXPECT_EQ(platformLogoAsset("Douyin"), "assets/images/platform_logos/default.png");
}

TEST(PublishAccountGroups, ChosenIdsCountOnlyForListedValidAccounts)
{
    const QList<PlatformEntity> accounts{plannedAccount("t1", "toutiao"), plannedAccount("x1", "xiaohongshu"),
                                         plannedAccount("x2", "xiaohongshu", true)};
    struct Case {
        QStringList ids;
        bool xiaohongshu;
        bool toutiao;
    };
    // The last case has two ids and still finds no platform: "gone" is not listed, and x2 is
    // listed but invalid.
    for (const Case& c : std::vector<Case>{{{}, false, false},
                                           {{"t1"}, false, true},
                                           {{"x1"}, true, false},
                                           {{"t1", "x1"}, true, true},
                                           {{"gone", "x2"}, false, false}}) {
        const ChosenPlatforms chosen = chosenPlatformsOf(c.ids, accounts);
        EXPECT_EQ(chosen.hasXiaohongshu, c.xiaohongshu) << c.ids.join(",").toStdString();
        EXPECT_EQ(chosen.hasToutiao, c.toutiao) << c.ids.join(",").toStdString();
    }
}

TEST_F(PublishAccountPickerTest, PublishingOffShowsOnlyTheHeader)
{
    TaskDraft editing = existingDraft();
    // An account is already chosen, which shows that the switch alone decides whether the section
    // opens, not the ids kept in the draft.
    editing.targetAccountIds = {"a2"};
    open(editing, {plannedHuman("vh1")});
    PublishAccountPicker* picker = form()->publishPicker();
    EXPECT_FALSE(picker->publishSwitch()->isOn());
    EXPECT_EQ(picker->grid(), nullptr);
    EXPECT_FALSE(shows(PublishAccountPicker::kChooseAccounts));
    EXPECT_FALSE(shows(PublishAccountPicker::kXiaohongshuNeedsImages));

    // The header row and the switch inside it both toggle publishing; one is used to turn it on
    // and the other to turn it off.
    click(picker->headerRow());
    EXPECT_TRUE(draft().shouldPublish);
    EXPECT_TRUE(picker->publishSwitch()->isOn());
    EXPECT_TRUE(shows(PublishAccountPicker::kChooseAccounts));
    click(picker->publishSwitch());
    EXPECT_FALSE(draft().shouldPublish);
}

TEST_F(PublishAccountPickerTest, WithoutUsableAccountsOnlyTheNoteShows)
{
    // The accounts have to be replaced before the editor opens. One is on a platform that is not
    // offered and the other is invalid, so neither leaves a tile.
    accounts_ = {plannedAccount("w1", "wechat"), plannedAccount("x9", "xiaohongshu", true)};
    openPublishing({});
    EXPECT_TRUE(shows(PublishAccountPicker::kNoAccounts));
    EXPECT_FALSE(shows(PublishAccountPicker::kChooseOne));
    EXPECT_EQ(form()->publishPicker()->grid(), nullptr);
    EXPECT_FALSE(dialog()->footer()->mainButton()->isEnabled());
}

TEST_F(PublishAccountPickerTest, NoChosenAccountAsksForOne)
{
    PublishAccountPicker* picker = openPublishing({});
    EXPECT_TRUE(shows(PublishAccountPicker::kChooseOne));
    QStringList tiles;
    for (AccountTile* tile : picker->tiles())
        tiles << tile->account().id;
    // a1 toutiao, a2 xiaohongshu, a3 toutiao; a4 is invalid.
    EXPECT_EQ(tiles, (QStringList{"a1", "a3", "a2"}));
    // Tiles follow the platform groups and not the account list: toutiao gives a1 and a3, then
    // comes a2, so index 1 is a3.
    click(picker->tiles().at(1));
    EXPECT_EQ(draft().targetAccountIds, QStringList{"a3"});
    EXPECT_FALSE(shows(PublishAccountPicker::kChooseOne));
    EXPECT_TRUE(picker->tiles().at(1)->isSelected());
}

TEST_F(PublishAccountPickerTest, XiaohongshuWithoutImagesIsMarkedUntilImagesAreOn)
{
    PublishAccountPicker* picker = openPublishing({"a2"});
    // The images choice was never made here, and that is treated like images being off.
    EXPECT_TRUE(shows(PublishAccountPicker::kXiaohongshuNeedsImages));
    EXPECT_FALSE(shows(PublishAccountPicker::kToutiaoCoverNote));
    AccountTile* xiaohongshu = picker->tiles().at(2);
    ASSERT_EQ(xiaohongshu->account().id, "a2");
    EXPECT_TRUE(xiaohongshu->isWarned());
    EXPECT_EQ(xiaohongshu->accent(), taskEditorWarningColor(xiaohongshu));

    dialog()->editor()->setImageGeneration(true, Json::object());
    test::processPendingEvents();
    EXPECT_FALSE(shows(PublishAccountPicker::kXiaohongshuNeedsImages));
    // The tile is fetched again, as the change of the draft may have rebuilt the tiles and left
    // the earlier pointer dangling.
    xiaohongshu = picker->tiles().at(2);
    EXPECT_TRUE(xiaohongshu->isSelected());
    EXPECT_FALSE(xiaohongshu->isWarned());
}

TEST_F(PublishAccountPickerTest, AToutiaoAccountBringsTheCoverNote)
{
    openPublishing({"a1", "a2"}, false);
    // Each note depends on its own platform, so with a1 and a2 chosen both appear together, here
    // with images explicitly off.
    EXPECT_TRUE(shows(PublishAccountPicker::kToutiaoCoverNote));
    EXPECT_TRUE(shows(PublishAccountPicker::kXiaohongshuNeedsImages));
    EXPECT_FALSE(shows(PublishAccountPicker::kChooseOne));
}

TEST_F(PublishAccountPickerTest, AnIdNoLongerListedCountsForNothing)
{
    PublishAccountPicker* picker = openPublishing({"gone", "a4"});
    EXPECT_FALSE(shows(PublishAccountPicker::kXiaohongshuNeedsImages));
    EXPECT_FALSE(shows(PublishAccountPicker::kToutiaoCoverNote));
    EXPECT_FALSE(shows(PublishAccountPicker::kChooseOne)); // ids are chosen, just not listed
    for (AccountTile* tile : picker->tiles())
        EXPECT_FALSE(tile->isSelected());
    // The main button goes by whether ids are chosen, not by whether they are listed; with an
    // empty choice and no usable accounts it is disabled.
    EXPECT_TRUE(dialog()->footer()->mainButton()->isEnabled());
}

TEST_F(PublishAccountPickerTest, MissingLogosAreDrawnByUs)
{
    for (const QString& platform : editorPlatformKeys()) {
        PlatformLogo logo(platform, 40, Qt::lightGray);
        // The expected value is taken from whether the bundled file exists, so the test holds both
        // with and without the pictures in place.
        EXPECT_EQ(logo.hasPicture(), bundledAssetFilePath(platformLogoAsset(platform)).has_value())
            << platform.toStdString();
        // The logo is 40 wide, so pixel (20, 20) is its middle; an alpha above 0 there means that
        // a picture or a drawn substitute covers it.
        const QImage image = test::renderWidget(&logo);
        // Something is drawn in the middle either way.
        EXPECT_GT(qAlpha(image.pixel(20, 20)), 0) << platform.toStdString();
    }
    PlatformLogo other(QStringLiteral("wechat"), 40, Qt::lightGray);
    EXPECT_FALSE(other.hasPicture());
    const QImage drawn = test::renderWidget(&other);
    EXPECT_GT(qAlpha(drawn.pixel(20, 20)), 0);
}
