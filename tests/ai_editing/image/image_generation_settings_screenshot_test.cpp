// Renders the image-generation settings dialog over a window, in each mode
// with its preview and switched off, light and dark, to PNG files for a
// person to look at (MOFAN_SCREENSHOT_DIR, default "screenshots" under the
// working folder).
#include "ai_editing/image/image_settings_dialog_env.h"

#include "support/screenshots.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>

using namespace mofan;
using namespace mofan::test;

namespace {

// Opens the settings dialog with chosen values in a themed window and saves what the whole window
// shows. SetUp themes the window from the test parameter before a test body opens the dialog, and
// save() lets pending events run before it grabs, so late layout and paint work is in the picture.
// The parameter also ends the file name, as in "image-settings-off-dark.png", which keeps the two
// runs of a test from overwriting each other.
class ImageSettingsScreenshots : public ImageSettingsDialogEnv, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        // The base makes window_, which setBrightness() uses, so it has to run first.
        ImageSettingsDialogEnv::SetUp();
        setBrightness(GetParam());
    }

    void save(const QString& name)
    {
        settle();
        const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
        EXPECT_TRUE(window_->grab().save(QDir(screenshotDir()).filePath(name + "-" + mode + ".png")));
    }
};

} // namespace

TEST_P(ImageSettingsScreenshots, MainImage)
{
    open(imageDialogValues(true, "main_image", 1, false, ImageEngine::stepsCipher, "square_512"));
    save("image-settings-main-image");
}

TEST_P(ImageSettingsScreenshots, PerParagraphWithVolcEngine)
{
    open(imageDialogValues(true, "per_paragraph", 1, true, ImageEngine::volcEngine, "volc_16_9"));
    save("image-settings-per-paragraph");
}

TEST_P(ImageSettingsScreenshots, CustomCount)
{
    open(imageDialogValues(true, "custom_count", 4, false, ImageEngine::volcEngine, "volc_4_3"));
    save("image-settings-custom-count");
    auto* scroll = shown<QScrollArea>("imageSettingsScroll");
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    save("image-settings-custom-count-scrolled");
}

TEST_P(ImageSettingsScreenshots, SwitchedOff)
{
    open(imageDialogValues(false, "main_image", 1, false, ImageEngine::stepsCipher, "square_512"));
    save("image-settings-off");
}

TEST_P(ImageSettingsScreenshots, HalfwayOpen)
{
    // Passing false stops open() from moving the fake clock through the whole opening, so the next
    // step lands at its midpoint.
    open(imageDialogDefaults(), false);
    advance(ImageGenerationSettingsDialog::kOpeningMs / 2);
    save("image-settings-opening");
}

INSTANTIATE_TEST_SUITE_P(Modes, ImageSettingsScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });
