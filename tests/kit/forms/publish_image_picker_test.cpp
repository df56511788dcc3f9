// The image picker as a user drives it: an empty slot asks where the image
// comes from, local files are uploaded to the cloud space, library images
// are taken as they are, and a slot's delete button reports to the form.
// Renders the row and the source dialog in light and dark mode to PNG
// (MOFAN_SCREENSHOT_DIR, default "screenshots").
#include "core/cloud/image_cache_service.h"
#include "core/config/asset_path.h"
#include "core/state/run_detached.h"
#include "kit/forms/image_slot_view.h"
#include "kit/forms/image_source_dialog.h"
#include "kit/forms/publish_image_picker.h"
#include "kit/forms/publish_image_slot_row.h"
#include "kit/hover/focus_card.h"
#include "kit/i18n/app_locale.h"
#include "kit/i18n/localization.h"
#include "kit/images/cloud_image_library.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "platform/files/file_picker_service.h"
#include "support/async.h"
#include "support/files.h"
#include "support/images.h"
#include "support/kit_test_util.h"
#include "support/signed_in_storage.h"
#include "support/test_server.h"

#include <QDir>
#include <QTest>

namespace mofan {
namespace {

class PickedFiles : public FilePickerService {
public:
    QCoro::Task<QStringList> pickFiles(QStringList extensions, bool multiple) override
    {
        asked.append({extensions, multiple});
        co_return QStringList(files);
    }
    QStringList files;
    QList<std::pair<QStringList, bool>> asked;
};

class ChosenLibraryImages : public CloudImageLibrary {
public:
    QCoro::Task<CloudImageChoice> choose(QWidget*) override { co_return CloudImageChoice(choice); }
    CloudImageChoice choice;
};

class PublishImagePickerTest : public ::testing::Test {
protected:
    PublishImagePickerTest()
    {
        server.replyJson("POST", "/api/v1/add-resource-check", {{"code", 0}, {"data", nullptr}, {"msg", "ok"}});
        server.reply("PUT", "/u1/*", test::Reply::empty(200));
        server.replyJson("POST", "/api/v1/add-resource",
                         {{"code", 0},
                          {"data",
                           {{"id", "f-1"}, {"uuid", "u1"}, {"file_name", "c.png"}, {"file_size", 12},
                            {"file_type", "image"}, {"oss_key", "u1/k.png"}, {"is_deleted", false},
                            {"created_at", "2024-01-01T00:00:00Z"}, {"updated_at", "2024-01-01T00:00:00Z"}}},
                          {"msg", "ok"}});
        server.reply("GET", "/u1/*", test::Reply::text(test::pngOf(QColor(0x30, 0x90, 0xe0), QSize(64, 48)).toStdString(),
                                                       200, "image/png"));
        ServiceRegistry::instance().registerSingleton<FilePickerService>(files);
        frame.resize(760, 420);
    }

    PublishImagePicker* makePicker(QList<ImageEntry> images = {})
    {
        PublishImagePicker::Params p;
        p.mode = CoverType::Custom;
        p.images = std::move(images);
        p.onAdded = [this](int index, UploadedImageInfo info) -> QCoro::Task<std::optional<QString>> {
            added.append({index, info.objectKey});
            co_return std::optional<QString>(info.objectKey);
        };
        p.onRemoved = [this](int position, ImageEntry entry) { removed.append({position, entry.address}); };
        auto* picker = new PublishImagePicker(std::move(p), std::make_shared<ImageCacheService>(cache.path()), &frame);
        picker->setGeometry(20, 20, 720, 160);
        test::showActive(&frame);
        return picker;
    }

    ImageSourceDialog* sourceDialog() const
    {
        const auto found = frame.findChildren<ImageSourceDialog*>();
        return found.isEmpty() ? nullptr : found.front();
    }

    QStringList localFiles(int count)
    {
        QStringList out;
        for (int i = 0; i < count; ++i) {
            const QString path = picked.filePath(QStringLiteral("p%1.png").arg(i));
            EXPECT_TRUE(test::writeFile(path, test::pngOf(QColor(0xe0, 0x60, 0x40), QSize(80, 60))));
            out << path;
        }
        return out;
    }

    void clickEmptySlot(PublishImagePicker* picker)
    {
        QTest::mouseClick(picker->slotRow()->slotViews().last(), Qt::LeftButton);
        ASSERT_TRUE(test::pumpUntil([&] { return sourceDialog() != nullptr; }));
    }

    test::TestServer server;
    test::SignedInStorage storage {server};
    std::shared_ptr<PickedFiles> files = std::make_shared<PickedFiles>();
    QTemporaryDir cache;
    QTemporaryDir picked;
    ThemedFrame frame;
    QList<std::pair<int, QString>> added;
    QList<std::pair<int, QString>> removed;
};

TEST_F(PublishImagePickerTest, LocalFilesFromTheEmptySlotAreUploadedAndAdded)
{
    PublishImagePicker* picker = makePicker();
    files->files = localFiles(2);
    clickEmptySlot(picker);
    EXPECT_FALSE(sourceDialog()->cloudButton()->isEnabled()) << "no library registered";
    QTest::mouseClick(sourceDialog()->localButton(), Qt::LeftButton);

    ASSERT_TRUE(test::pumpUntil([&] { return picker->controller()->images().size() == 2; }));
    ASSERT_EQ(files->asked.size(), 1);
    EXPECT_EQ(files->asked[0].first, QStringList({"jpg", "jpeg", "png"}));
    EXPECT_TRUE(files->asked[0].second) << "a free list takes several files";
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(picker->controller()->images()[0].id, added[0].second);
    ASSERT_TRUE(test::pumpUntil([&] { return picker->slotRow()->slotViews().size() == 3; }));
    EXPECT_TRUE(picker->slotRow()->slotViews()[0]->showsPicture());
}

TEST_F(PublishImagePickerTest, LibraryImagesAreAddedAndRemovingTellsTheFormPositionZero)
{
    auto library = std::make_shared<ChosenLibraryImages>();
    library->choice.objectKeys = {"u1/a.png", "u1/b.png"};
    library->choice.addresses = {"u1/a.png", "u1/b.png"};
    ServiceRegistry::instance().registerSingleton<CloudImageLibrary>(library);
    PublishImagePicker* picker = makePicker();
    clickEmptySlot(picker);
    ASSERT_TRUE(sourceDialog()->cloudButton()->isEnabled());
    QTest::mouseClick(sourceDialog()->cloudButton(), Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return picker->controller()->images().size() == 2; }));
    EXPECT_EQ(added, (QList<std::pair<int, QString>>{{0, "u1/a.png"}, {0, "u1/b.png"}}));
    EXPECT_TRUE(files->asked.isEmpty());

    runDetached(picker->controller()->removeSlotImage(picker->controller()->slots().first()));
    ASSERT_TRUE(test::pumpUntil([&] { return picker->controller()->images().size() == 1; }));
    EXPECT_EQ(removed, (QList<std::pair<int, QString>>{{0, "u1/a.png"}}));
}

class PickerScreenshots : public PublishImagePickerTest, public testing::WithParamInterface<Brightness> {};

TEST_P(PickerScreenshots, SlotRowAndSourceDialog)
{
    frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
    Localization::instance().setLocale(AppLocale::zhCN());
    const QString dir = qEnvironmentVariable("MOFAN_SCREENSHOT_DIR", QDir::current().filePath("screenshots"));
    QDir().mkpath(dir);
    const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
    const QString stored = server.baseUrl() + "/u1/2024/01/a.png";
    PublishImagePicker* picker = makePicker({{"a", stored}, {"b", stored}});
    ASSERT_TRUE(test::pumpUntil([&] {
        const auto views = picker->slotRow()->slotViews();
        return views.size() == 3 && views[0]->showsPicture() && views[1]->showsPicture();
    }));
    // The second slot as it looks mid-upload, the first under the pointer.
    ImageSlot uploading = picker->slotRow()->slotViews()[1]->slot();
    uploading.uploading = true;
    uploading.progress = 0.37;
    picker->slotRow()->slotViews()[1]->setSlot(uploading);
    test::pointerEnters(picker->slotRow()->slotViews()[0]);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(frame.grab().toImage().save(QDir(dir).filePath("image-slots-" + mode + ".png")));

    runDetached(picker->chooseImage(picker->controller()->slots().last(), std::nullopt));
    ASSERT_TRUE(test::pumpUntil([&] {
        storage.clock->advance(50);
        return sourceDialog() != nullptr;
    }));
    storage.clock->advance(400);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(frame.grab().toImage().save(QDir(dir).filePath("image-source-dialog-" + mode + ".png")));
    QTest::keyClick(sourceDialog()->parentWidget(), Qt::Key_Escape);
}

INSTANTIATE_TEST_SUITE_P(Modes, PickerScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });

} // namespace
} // namespace mofan
