// Renders the image placeholder and its source menu for a person to look
// at, light and dark: the closed placeholder, then the menu on each tab.
#include "editor/image/image_block_fixture.h"

#include "editor/image/image_placeholder.h"
#include "editor/image/image_source_menu.h"
#include "kit/images/cloud_image_library.h"
#include "kit/popover/anchored_popover.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "platform/files/file_picker_service.h"
#include "support/screenshots.h"

#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

namespace mofan {
namespace {

// Stands in for the files feature's gallery: a labelled box.
class ScreenshotCloudLibrary : public CloudImageLibrary {
public:
    QCoro::Task<CloudImageChoice> choose(QWidget*) override { co_return CloudImageChoice{}; }
    QWidget* makeGallery(OnPicked, QWidget* parent) override
    {
        auto* gallery = new QLabel(QStringLiteral("（云图库的图片网格）"), parent);
        gallery->setAlignment(Qt::AlignCenter);
        return gallery;
    }
};

class ImageInsertionScreenshots : public test::ImageBlockTest, public testing::WithParamInterface<Brightness> {
protected:
    QString mode() const { return GetParam() == Brightness::dark ? "dark" : "light"; }
    void save(const QString& name)
    {
        storage.clock->advance(400);
        test::processPendingEvents();
        EXPECT_TRUE(frame->grab().toImage().save(QDir(test::screenshotDir()).filePath(name + "-" + mode() + ".png")));
    }
    void openPlaceholderPage()
    {
        DocumentEditorPageOptions options;
        options.imageCache = imageCache;
        options.imageFiles = std::make_shared<FilePickerService>();
        options.cloudImages = std::make_shared<ScreenshotCloudLibrary>();
        openPage(test::paragraphJson("在下面添加一张图片：") + ","
                     + test::imageBlockJson(R"({"url":"","align":"center","height":null,"width":null})") + ","
                     + test::paragraphJson("图片之后的段落。"),
                 std::move(options), {720, 620});
        frame->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    }
    ImageSourceMenu* openMenu()
    {
        ImagePlaceholder* placeholder = imageBlock({1})->placeholder();
        openPopover(placeholder->handle());
        test::pumpUntil([&] { return placeholder->menu() != nullptr; });
        return placeholder->menu();
    }
};

TEST_P(ImageInsertionScreenshots, ThePlaceholderAndEachTabOfItsMenu)
{
    openPlaceholderPage();
    save("image-placeholder");
    ImageSourceMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    const char* names[] = {"image-menu-upload", "image-menu-link", "image-menu-cloud"};
    for (int tab = 0; tab < 3; ++tab) {
        menu->selectTab(tab);
        save(QString::fromLatin1(names[tab]));
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, ImageInsertionScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const testing::TestParamInfo<Brightness>& info) {
                             return info.param == Brightness::dark ? "dark" : "light";
                         });

} // namespace
} // namespace mofan
