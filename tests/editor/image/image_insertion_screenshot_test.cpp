// Renders the image placeholder and its source menu for a person to look
// at, light and dark: the closed placeholder, then the menu on each tab; a
// hovered tab keeps its label legible and the link field stands clear of the
// tabs.
#include "editor/image/image_block_fixture.h"

#include "editor/image/image_placeholder.h"
#include "editor/image/image_source_menu.h"
#include "kit/images/cloud_image_library.h"
#include "kit/inputs/app_text_field.h"
#include "kit/popover/anchored_popover.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/contrast.h"
#include "kit/theme/spacing_steps.h"
#include "platform/files/file_picker_service.h"
#include "support/kit_test_util.h"
#include "support/screenshots.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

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

// The strongest contrast of the tab's label against the ground beside it (a
// pixel of its padding), as the window shows it now.
double imageMenuTabLabelContrast(QWidget* tab)
{
    const QImage image = tab->window()->grab().toImage();
    const QRect box(tab->mapTo(tab->window(), QPoint()), tab->size());
    const QColor ground = image.pixelColor(box.left() + 3, box.center().y());
    double strongest = 1;
    for (int y = box.top() + 4; y < box.bottom() - 4; ++y)
        for (int x = box.left() + 8; x < box.right() - 8; ++x)
            strongest = std::max(strongest, contrastRatio(image.pixelColor(x, y), ground));
    return strongest;
}

TEST_P(ImageInsertionScreenshots, HoveringATabKeepsItsLabelLegibleAndTheLinkFieldStandsClearOfTheTabs)
{
    openPlaceholderPage();
    ImageSourceMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    menu->selectTab(1);
    // Past the menu's fade.
    storage.clock->advance(400);
    test::processPendingEvents();
    // The selected tab and one that is not, at rest and under the pointer.
    for (const int index : {1, 2}) {
        SCOPED_TRACE(index);
        QWidget* tab = menu->tabs().at(index);
        const double atRest = imageMenuTabLabelContrast(tab);
        test::pointerEnters(tab);
        QApplication::processEvents();
        EXPECT_GE(imageMenuTabLabelContrast(tab), 0.75 * atRest) << "at rest " << atRest;
        if (index == 1)
            save("image-menu-link-hovered");
        test::pointerLeaves(tab);
    }
    // A spacing step between the selected tab's line and the field under it.
    QWidget* field = menu->findChild<AppTextField*>(QStringLiteral("embedImageLinkField"));
    ASSERT_TRUE(field);
    QWidget* tab = menu->tabs().at(1);
    const int tabBottom = tab->mapTo(menu, QPoint(0, tab->height())).y();
    EXPECT_GE(field->mapTo(menu, QPoint()).y() - tabBottom, spaceStep::kMd);
}

INSTANTIATE_TEST_SUITE_P(Themes, ImageInsertionScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const testing::TestParamInfo<Brightness>& info) {
                             return info.param == Brightness::dark ? "dark" : "light";
                         });

} // namespace
} // namespace mofan
