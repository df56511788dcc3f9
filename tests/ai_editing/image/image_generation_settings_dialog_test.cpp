// The image-generation settings dialog as a user meets it: how it opens and
// closes, what its sections show for given settings, and that every change
// hands the complete settings out once.
#include "ai_editing/image/image_settings_dialog_env.h"

#include "kit/buttons/general_button.h"
#include "kit/forms/toggle_switch.h"
#include "kit/overlay/overlay_layer.h"

#include <QGraphicsEffect>

using namespace mofan;
using namespace mofan::test;

namespace {

// Tests open the dialog in window_, act on it through dialog_, and read the results from changes_
// (the settings handed out) and closes_ (how often it closed). Time moves only by advance(), so
// animations can be stopped halfway.
class ImageSettingsDialogTest : public ImageSettingsDialogEnv {
protected:
    // Turns the loose values a test opens with into the settings the dialog should hand out. Mode,
    // count, size id and super-resolution are dereferenced, so they must be set, and the size id
    // must be one the option table knows.
    ImageGenerationSettings settingsOf(const ImageSettingsValues& values)
    {
        return ImageGenerationSettings{values.enabled, *values.mode, *values.count, values.engine,
                                       *findImageSizeOption(*values.resolutionId), *values.useSr};
    }

    // Gives a widget's centre in window coordinates. Clicking there reaches whatever lies on top
    // at that point, which matters when a cover or the barrier should take the tap.
    QPoint windowPointOf(QWidget* widget) { return widget->mapTo(window_.get(), widget->rect().center()); }
};

} // namespace

TEST_F(ImageSettingsDialogTest, TheBoxGrowsFromItsCentreOverTwoHundredMilliseconds)
{
    // The point (5, 5) is outside the box, so its colour before opening is the reference for the
    // barrier's darkening.
    const QColor before = window_->grab().toImage().pixelColor(5, 5);
    // The second argument leaves the opening animation at its start, so the scale can be read as 0
    // before any time has passed.
    open(imageDialogDefaults(), false);
    EXPECT_DOUBLE_EQ(dialog_->boxScale(), 0.0);
    ASSERT_NE(dialog_->box()->graphicsEffect(), nullptr);

    // The barrier is there at once: black at 40 % over the page.
    const QColor barrier = window_->grab().toImage().pixelColor(5, 5);
    // Black at 40 % leaves 60 % of each channel, so a value of 200 becomes 120. The tolerance of 2
    // takes up rounding.
    EXPECT_NEAR(barrier.red(), before.red() * 0.6, 2);
    EXPECT_NEAR(barrier.green(), before.green() * 0.6, 2);
    EXPECT_NEAR(barrier.blue(), before.blue() * 0.6, 2);

    advance(100);
    // 100 of 200 ms is the halfway point, and the scale should be about one half.
    EXPECT_NEAR(dialog_->boxScale(), 0.5, 0.06);
    advance(100);
    EXPECT_DOUBLE_EQ(dialog_->boxScale(), 1.0);
    // The graphics effect is there only while the box grows; at full size it must be gone.
    EXPECT_EQ(dialog_->box()->graphicsEffect(), nullptr);
    EXPECT_TRUE(changes_.empty());
}

TEST_F(ImageSettingsDialogTest, TheBoxTakesEightyPercentOfTheWindowAtMostEightHundredWide)
{
    // The widths follow from 80 % of the window with a cap at 800: 1000 gives 800, 1400 would give
    // 1120 and is cut to 800, 700 gives 560 and 900 gives 720. The last window is low, to put the
    // height to the test.
    const struct {
        QSize window;
        int width;
    } cases[] = {
        {{1000, 900}, 800},
        {{1400, 900}, 800},
        {{700, 900}, 560},
        {{900, 400}, 720},
    };
    for (const auto& c : cases) {
        // The window has its new size before the dialog opens, so each round measures a fresh
        // opening and not a resize of an open box.
        window_->resize(c.window);
        settle();
        open(imageDialogDefaults());
        const QRect box = dialog_->box()->geometry();
        EXPECT_EQ(box.width(), c.width) << c.window.width();
        EXPECT_LE(box.height(), int(c.window.height() * 0.8)) << c.window.height();
        // A tolerance of one pixel is needed because QRect's centre is rounded: a box 800 wide
        // starting at 100 ends at 899, and its centre is 499, not 500.
        EXPECT_NEAR(box.center().x(), c.window.width() / 2, 1);
        EXPECT_NEAR(box.center().y(), c.window.height() / 2, 1);
    }
    // A low window: the body scrolls in a box of 80 % of its height.
    EXPECT_EQ(dialog_->box()->height(), 320);
}

TEST_F(ImageSettingsDialogTest, HeaderAndSectionsInOrderWithTheCountOnlyForCustomCount)
{
    open(imageDialogDefaults());
    EXPECT_EQ(shown<GeneralText>("imageSettingsTitle")->text(), "图片生成设置");
    ASSERT_NE(shown<ToggleSwitch>("imageSettingsSwitch"), nullptr);
    EXPECT_TRUE(shown<ToggleSwitch>("imageSettingsSwitch")->isOn());
    EXPECT_EQ(sectionTitles(), (QStringList{"生成模式", "生成引擎", "图片尺寸"}));

    // The arguments are, in order: enabled, mode, count, super-resolution, engine and size id.
    // Only the mode decides whether the count section is shown.
    open(imageDialogValues(true, "custom_count", 3, false, ImageEngine::stepsCipher, "square_512"));
    EXPECT_EQ(sectionTitles(), (QStringList{"生成模式", "生成引擎", "图片尺寸", "图片数量"}));
    EXPECT_EQ(shown<GeneralText>("imageCountValue")->text(), "3");
}

TEST_F(ImageSettingsDialogTest, OnlyATapOnTheBarrierClosesItShrinkingFirst)
{
    open(imageDialogDefaults());
    // A minute passes without a close, so no timer may shut the dialog by itself.
    advance(60 * 1000);
    EXPECT_EQ(closes_, 0);

    // Taps on the box, even on its empty parts, leave it open.
    clickWindowAt(windowPointOf(shown("imageSettingsTitle")));
    // Four pixels in from the corner is still inside the box but away from its controls, so this
    // tap tests the box's background.
    clickWindowAt(dialog_->box()->geometry().bottomRight() - QPoint(4, 4));
    EXPECT_FALSE(dialog_->isClosing());

    clickWindowAt(QPoint(5, 5));
    // Closing has two stages: isClosing() is true right after the tap, while closes_ goes up only
    // when the shrinking has run its 200 ms. At 100 ms the box is half size and nothing has been
    // reported yet.
    EXPECT_TRUE(dialog_->isClosing());
    advance(100);
    EXPECT_EQ(closes_, 0);
    EXPECT_NEAR(dialog_->boxScale(), 0.5, 0.06);
    advance(100);
    EXPECT_EQ(closes_, 1);
    settle();
    EXPECT_TRUE(dialog_.isNull()) << "the opener took the entry out";
    EXPECT_EQ(slot_->dialog(), nullptr);
    EXPECT_TRUE(changes_.empty()) << "closing hands nothing out";
}

TEST_F(ImageSettingsDialogTest, OpeningAgainReplacesTheOpenDialog)
{
    open(imageDialogDefaults());
    // A QPointer becomes null when its object is destroyed. It is needed here because the next
    // open() makes dialog_ point to the new dialog.
    QPointer<ImageGenerationSettingsDialog> first = dialog_;
    open(imageDialogValues(true, "per_paragraph", 1, false, ImageEngine::stepsCipher, "square_512"));
    settle();
    EXPECT_TRUE(first.isNull());
    // Counting the dialogs in the window shows that the first was removed and not merely hidden
    // beneath the second.
    EXPECT_EQ(window_->findChildren<ImageGenerationSettingsDialog*>().size(), 1);
    EXPECT_EQ(tileTitles("imageModeTile_", true), QStringList{"每段配图"});

    slot_.reset();
    settle();
    EXPECT_TRUE(dialog_.isNull()) << "the slot takes an open dialog out when it goes";
}

TEST_F(ImageSettingsDialogTest, EveryChangeHandsOutTheCompleteSettingsOnce)
{
    // The start is chosen so that every action below has a control and an effect: custom_count
    // shows the count buttons, 4 leaves room both ways, volcEngine shows the super-resolution row,
    // and volc_4_3 differs from the size the engine tile sets.
    const ImageSettingsValues start =
        imageDialogValues(true, "custom_count", 4, false, ImageEngine::volcEngine, "volc_4_3");
    // Copies the start and applies one change to the copy, so each expected value differs from the
    // start in exactly the field the action is about.
    const auto with = [&](const std::function<void(ImageSettingsValues&)>& change) {
        ImageSettingsValues values = start;
        change(values);
        return values;
    };
    // Tapping the engine that is already chosen resets the size to volc_1_1. The super-resolution
    // row and the switch inside it lead to the same value, so a tap on the switch must not be
    // counted again by the row.
    const struct {
        const char* name;
        std::function<void()> act;
        ImageSettingsValues expected;
    } cases[] = {
        {"a mode tile", [this] { click("imageModeTile_per_paragraph"); },
         with([](auto& v) { v.mode = QStringLiteral("per_paragraph"); })},
        {"the engine tile", [this] { click("imageEngineTile"); },
         with([](auto& v) { v.resolutionId = QStringLiteral("volc_1_1"); })},
        {"a tap on the super-resolution row", [this] { click("imageSrRow"); },
         with([](auto& v) { v.useSr = true; })},
        {"the super-resolution switch", [this] { click("imageSrSwitch"); },
         with([](auto& v) { v.useSr = true; })},
        {"a size tile", [this] { click("imageSizeTile_volc_9_16"); },
         with([](auto& v) { v.resolutionId = QStringLiteral("volc_9_16"); })},
        {"plus", [this] { click("imageCountPlus"); }, with([](auto& v) { v.count = 5; })},
        {"minus", [this] { click("imageCountMinus"); }, with([](auto& v) { v.count = 3; })},
        {"the header switch", [this] { click("imageSettingsSwitch"); },
         with([](auto& v) { v.enabled = false; })},
    };
    for (const auto& c : cases) {
        // Drops what the previous case handed out, so the size of 1 counts this action alone.
        changes_.clear();
        open(start);
        c.act();
        ASSERT_EQ(changes_.size(), 1u) << c.name;
        EXPECT_EQ(changes_.front(), settingsOf(c.expected)) << c.name;
        // The settings handed out, the last ones the dialog remembers and the ones it holds now
        // have to agree after each change.
        EXPECT_EQ(dialog_->lastSettings(), Option<ImageGenerationSettings>(changes_.front())) << c.name;
        EXPECT_EQ(dialog_->currentSettings(), changes_.front()) << c.name;
    }
}

TEST_F(ImageSettingsDialogTest, ModeTilesShowTheirLabelsDescriptionsAndAccentsWithTheCurrentOneChecked)
{
    open(imageDialogValues(true, "per_paragraph", 1, false, ImageEngine::stepsCipher, "square_512"));
    const std::vector<ImageSettingsTile*> modes = tiles("imageModeTile_");
    // An assertion, because the loop below uses the tile's index to read a table of three rows.
    ASSERT_EQ(modes.size(), 3u);
    const struct {
        const char* title;
        const char* subtitle;
        const char* accent;
        bool selected;
    } expected[] = {
        {"仅生成主图", "在文章开头生成一张主题图片", "#4CAF50", false},
        {"每段配图", "为每个主要段落生成配图", "#64B5F6", true},
        {"指定数量", "生成指定数量的图片", "#BA68C8", false},
    };
    for (std::size_t i = 0; i < modes.size(); ++i) {
        EXPECT_EQ(modes[i]->params().title, QString::fromUtf8(expected[i].title));
        EXPECT_EQ(modes[i]->params().subtitle, QString::fromUtf8(expected[i].subtitle));
        EXPECT_EQ(modes[i]->accent(), QColor(expected[i].accent));
        EXPECT_EQ(modes[i]->isSelected(), expected[i].selected) << expected[i].title;
    }
    // The preview takes the accent of the chosen mode's tile, and it has to change together with
    // the check mark when another tile is clicked.
    EXPECT_EQ(preview()->params().accentColor, QColor("#64B5F6"));

    click(modes[2]);
    EXPECT_EQ(tileTitles("imageModeTile_", true), QStringList{"指定数量"});
    EXPECT_EQ(preview()->params().accentColor, QColor("#BA68C8"));
    EXPECT_EQ(preview()->imageLabels(), (QStringList{"图片 1", "图片 2", "图片 3"}));
}

TEST_F(ImageSettingsDialogTest, WithoutAnEngineTheSixSizesShowAndNoEngineIsHighlighted)
{
    // The defaults name no engine. The engine tile is then offered but not marked, the
    // super-resolution row is absent, and the size list is the one of six with the middle size
    // chosen.
    open(imageDialogDefaults());
    ImageSettingsTile* engine = tile("imageEngineTile");
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->params().title, "火山引擎");
    EXPECT_EQ(engine->params().subtitle, "每张图片消耗 25 积分");
    EXPECT_FALSE(engine->isSelected());
    EXPECT_EQ(shown("imageSrRow"), nullptr);
    EXPECT_EQ(tileTitles("imageSizeTile_"), (QStringList{"小图", "中图", "大图", "超大图", "横版", "竖版"}));
    EXPECT_EQ(tileTitles("imageSizeTile_", true), QStringList{"中图"});
}

TEST_F(ImageSettingsDialogTest, ChoosingVolcEngineShowsItsSizesAndTheSuperResolutionRow)
{
    // Starts from the other engine with one of its sizes, so the click has to change the engine,
    // the list of sizes and the chosen size together.
    open(imageDialogValues(true, "main_image", 1, false, ImageEngine::stepsCipher, "square_1024"));
    click("imageEngineTile");
    EXPECT_TRUE(tile("imageEngineTile")->isSelected());
    ASSERT_NE(shown("imageSrRow"), nullptr);
    EXPECT_FALSE(shown<ToggleSwitch>("imageSrSwitch")->isOn());

    const std::vector<ImageSettingsTile*> sizes = tiles("imageSizeTile_");
    ASSERT_EQ(sizes.size(), 7u);
    EXPECT_EQ(tileTitles("imageSizeTile_"), (QStringList{"标准", "横版", "竖版", "宽屏", "长图", "超宽", "超长"}));
    EXPECT_EQ(sizes[0]->params().subtitle, "512x512 (1:1)");
    EXPECT_EQ(sizes[0]->params().badge, "推荐");
    EXPECT_EQ(sizes[3]->params().subtitle, "512x341 (3:2)");
    EXPECT_EQ(sizes[3]->params().badge, "");
    EXPECT_EQ(tileTitles("imageSizeTile_", true), QStringList{"标准"});
    // Engine and size arrive in one change. Handing them out one after the other would let the
    // receiver see the new engine with a size from the old list.
    ASSERT_EQ(changes_.size(), 1u);
    EXPECT_EQ(changes_.back().engine, ImageEngine::volcEngine);
    EXPECT_EQ(changes_.back().resolution.id, "volc_1_1");
}

TEST_F(ImageSettingsDialogTest, VolcEngineAgainResetsTheSizeAndKeepsSuperResolution)
{
    // Super-resolution is on and the size is not the engine's first, so the click shows which of
    // the two is reset: volc_16_9 becomes volc_1_1 and useSr stays true.
    open(imageDialogValues(true, "main_image", 1, true, ImageEngine::volcEngine, "volc_16_9"));
    EXPECT_EQ(tileTitles("imageSizeTile_", true), QStringList{"超宽"});
    click("imageEngineTile");
    ASSERT_EQ(changes_.size(), 1u);
    EXPECT_EQ(changes_.back().resolution.id, "volc_1_1");
    EXPECT_TRUE(changes_.back().useSr);
    EXPECT_TRUE(shown<ToggleSwitch>("imageSrSwitch")->isOn());
    EXPECT_EQ(tileTitles("imageSizeTile_", true), QStringList{"标准"});
}

TEST_F(ImageSettingsDialogTest, ASizeOfTheOtherEngineStaysUnmarkedAndReachesThePreview)
{
    // square_512 is a known size but not in this engine's list. It is kept as it is: no tile is
    // marked, and the preview still receives it.
    open(imageDialogValues(true, "main_image", 1, true, ImageEngine::volcEngine, "square_512"));
    EXPECT_EQ(tiles("imageSizeTile_").size(), 7u);
    EXPECT_TRUE(tileTitles("imageSizeTile_", true).isEmpty());
    EXPECT_EQ(preview()->params().resolution.id, "square_512");
    EXPECT_EQ(preview()->resolutionText(), "1024x1024");

    // An id no row has reads as square_512.
    open(imageDialogValues(true, "main_image", 1, false, ImageEngine::stepsCipher, "huge"));
    EXPECT_EQ(tileTitles("imageSizeTile_", true), QStringList{"中图"});
    EXPECT_EQ(dialog_->currentSettings().resolution.id, "square_512");
}

TEST_F(ImageSettingsDialogTest, TheCountStaysWithinOneToTenAndOutlivesAModeChange)
{
    open(imageDialogValues(true, "custom_count", 1, false, ImageEngine::stepsCipher, "square_512"));
    // The buttons are fetched once and used for all the clicks below, so this test also relies on
    // them surviving a change of the count.
    auto* minus = shown<GeneralButton>("imageCountMinus");
    auto* plus = shown<GeneralButton>("imageCountPlus");
    ASSERT_NE(minus, nullptr);
    ASSERT_NE(plus, nullptr);
    EXPECT_FALSE(minus->isEnabled());
    EXPECT_TRUE(plus->isEnabled());
    // The count is already 1, so the button is disabled and a click must not hand out unchanged
    // settings.
    click(minus);
    EXPECT_TRUE(changes_.empty());

    // Twelve clicks from 1: nine of them lead to 10 and the last three meet a disabled button.
    // That makes nine changes and not twelve.
    for (int i = 0; i < 12; ++i)
        click(plus);
    EXPECT_EQ(changes_.size(), 9u);
    EXPECT_EQ(changes_.back().count, 10);
    EXPECT_EQ(shown<GeneralText>("imageCountValue")->text(), "10");
    EXPECT_FALSE(plus->isEnabled());
    EXPECT_TRUE(minus->isEnabled());

    // Another mode hides the count section but leaves the number in the settings, so 10 is still
    // handed out with main_image and is shown again when custom_count returns.
    click("imageModeTile_main_image");
    EXPECT_EQ(shown("imageCountSection"), nullptr);
    EXPECT_EQ(changes_.back().mode, "main_image");
    EXPECT_EQ(changes_.back().count, 10);
    click("imageModeTile_custom_count");
    EXPECT_EQ(shown<GeneralText>("imageCountValue")->text(), "10");

    // A count beyond the bounds opens within them.
    open(imageDialogValues(true, "custom_count", 25, false, ImageEngine::stepsCipher, "square_512"));
    EXPECT_EQ(shown<GeneralText>("imageCountValue")->text(), "10");
}

TEST_F(ImageSettingsDialogTest, OffCoversTheBodyWhileTheHeaderSwitchStillWorks)
{
    open(imageDialogValues(false, "per_paragraph", 2, false, ImageEngine::stepsCipher, "square_512"));
    QWidget* cover = shown("imageSettingsCover");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(shown<GeneralText>("imageSettingsOffNotice")->text(), "图片生成已关闭");
    EXPECT_EQ(shown<GeneralButton>("imageSettingsEnableButton")->params().text, "开启图片生成");
    EXPECT_FALSE(shown<ToggleSwitch>("imageSettingsSwitch")->isOn());

    // The cover takes the taps meant for the tiles beneath it.
    clickWindowAt(windowPointOf(tile("imageModeTile_custom_count")));
    EXPECT_TRUE(changes_.empty());
    EXPECT_FALSE(dialog_->isClosing());

    // The tap goes to the window point again, so it also proves that the cover leaves the header
    // free.
    clickWindowAt(windowPointOf(shown("imageSettingsSwitch")));
    ASSERT_EQ(changes_.size(), 1u);
    EXPECT_TRUE(changes_.back().enabled);
    EXPECT_EQ(changes_.back().mode, "per_paragraph");
    EXPECT_EQ(shown("imageSettingsCover"), nullptr);

    // Switching off again changes nothing else and is still handed out.
    clickWindowAt(windowPointOf(shown("imageSettingsSwitch")));
    ASSERT_EQ(changes_.size(), 2u);
    // The first change with only `enabled` turned back. Comparing whole settings shows that
    // switching off leaves mode, count, engine and size alone.
    ImageGenerationSettings expected = changes_.front();
    expected.enabled = false;
    EXPECT_EQ(changes_.back(), expected);
    ASSERT_NE(shown("imageSettingsCover"), nullptr);

    click("imageSettingsEnableButton");
    ASSERT_EQ(changes_.size(), 3u);
    EXPECT_TRUE(changes_.back().enabled);
    EXPECT_EQ(shown("imageSettingsCover"), nullptr);
}

TEST_F(ImageSettingsDialogTest, TheOffNoticeReadsTheSameWhateverTheCoverLiesOver)
{
    // The notice sits over the engine tile; a tile drawn otherwise beneath it
    // (highlighted, with the super-resolution row) must not show through.
    const auto noticeArea = [this] {
        QRect area;
        for (const char* name : {"imageSettingsOffNotice", "imageSettingsEnableButton"}) {
            QWidget* part = shown(name);
            // An expectation, since a fatal assertion cannot be used in a function that returns a
            // value. The null check after it keeps a missing part from being dereferenced.
            EXPECT_NE(part, nullptr) << name;
            if (part)
                area |= QRect(part->mapTo(window_.get(), QPoint(0, 0)), part->size());
        }
        // Four pixels are added on each side so that the surroundings of the text are compared
        // too. Both grabs get the same format, so the comparison is about colours alone.
        return window_->grab(area.adjusted(-4, -4, 4, 4)).toImage().convertToFormat(QImage::Format_RGB32);
    };
    open(imageDialogValues(false, "main_image", 1, false, ImageEngine::stepsCipher, "square_512"));
    const QImage overPlainTile = noticeArea();
    // The first dialog is closed and settled before the second opens, so that nothing of it is
    // left in the second grab.
    slot_->close();
    settle();
    open(imageDialogValues(false, "per_paragraph", 1, true, ImageEngine::volcEngine, "volc_16_9"));
    const QImage overChosenTile = noticeArea();
    // Sizes are checked first, so a shifted layout is reported as such and not as something
    // showing through.
    ASSERT_EQ(overPlainTile.size(), overChosenTile.size());
    EXPECT_TRUE(overPlainTile == overChosenTile) << "what lies beneath shows through the notice";
}

TEST_F(ImageSettingsDialogTest, AModeOutsideTheThreeIsKeptWithoutATileOrSketch)
{
    // An unknown mode is kept as given, unlike an unknown size id, which is replaced by
    // square_512. No tile is marked, the preview has no pictures to label, and the string comes
    // back unchanged in the current settings.
    open(imageDialogValues(true, "four_images", 2, false, ImageEngine::stepsCipher, "square_512"));
    EXPECT_TRUE(tileTitles("imageModeTile_", true).isEmpty());
    EXPECT_TRUE(preview()->imageLabels().isEmpty());
    EXPECT_EQ(dialog_->currentSettings().mode, "four_images");
}
