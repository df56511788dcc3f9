// Renders the cloud image library for a person to look at, light and dark:
// the gallery with pictures, with a search on its way, after a next page
// failed, and the library dialog with two chosen.
#include "core/account/user_repository.h"
#include "core/cloud/image_cache_service.h"
#include "files/state/user_resource_bloc.h"
#include "files/views/cloud_image_gallery.h"
#include "files/views/cloud_image_grid.h"
#include "files/views/cloud_image_library_picker.h"
#include "files/views/files_view_test_env.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/theme/built_in_theme.h"
#include "support/screenshots.h"

#include <QDir>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

using namespace mofan;
using mofan::test::pumpUntil;

namespace {

// A signed-in user whose configs carry a storage domain. The raw string literal lets the JSON keep
// its quotes unescaped.
const char* kGalleryShotUser =
    R"({"uuid":"u1","token":"tok-1","configs":{"aliyun_bucket":"bk","aliyun_endpoint":"oss-test.example.com","aliyun_domain":"https://cdn.example.com"}})";

// The Brightness parameter runs each test here once in light and once in dark. The constructor
// prepares the user, the theme, the served pictures and the first list reply before a gallery
// exists, since the gallery starts loading by itself once it is built. A test then opens its view,
// waits until the pictures are drawn, and calls save().
class CloudImageGalleryScreenshots : public mofan::test::FilesViewTest, public testing::WithParamInterface<Brightness> {
protected:
    CloudImageGalleryScreenshots()
    {
        storage_.storeUser(QString::fromUtf8(kGalleryShotUser));
        window_.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        const QColor colours[] = {QColor(90, 160, 220), QColor(230, 150, 80), QColor(120, 190, 120),
                                  QColor(200, 110, 170), QColor(240, 210, 90)};
        // Ids count down from 300 to 291. Shapes alternate and colours repeat after five: picture
        // 300 is a blue square of 900 by 900, 299 an orange one of 1600 by 900, and 295 is blue
        // again but wide.
        for (int i = 0; i < 10; ++i) {
            const std::string id = std::to_string(300 - i);
            servePicture(id, QSize(i % 2 ? 1600 : 900, 900), colours[i % 5]);
            listed_.append(resource(id, "image", "封面图片-" + id + ".png"));
        }
        server_.replyJson("POST", kList, listOf(listed_, false));
    }
    // Returns only after ten resources are listed and the built tiles have their pictures, so a
    // grab does not catch half-loaded tiles. The checks are EXPECT because gtest's ASSERT macros
    // cannot be used in a function that returns a value. The window is the gallery's parent and so
    // owns it.
    CloudImageGallery* openGallery()
    {
        window_.resize(560, 420);
        auto* gallery = new CloudImageGallery(makeBloc(), {.cacheManager = cacheManager_}, &window_);
        gallery->setGeometry(window_.rect().adjusted(16, 16, -16, -16));
        test::showActive(&window_);
        EXPECT_TRUE(pumpUntil([&] { return gallery->grid()->resources().size() == 10; }));
        EXPECT_TRUE(picturesShown(gallery));
        return gallery;
    }
    std::shared_ptr<UserResourceBloc> makeBloc()
    {
        return std::make_shared<UserResourceBloc>(std::make_shared<UserRepository>(), std::make_shared<ImageCacheService>());
    }
    // Grabs the whole window, not just the gallery, and adds the theme to the name:
    // "cloud-image-gallery" becomes "cloud-image-gallery-dark.png" in the dark run. A picture that
    // cannot be written fails the test.
    void save(const QString& name)
    {
        storage_.clock->advance(400); // the dialog's fade-in
        test::processPendingEvents();
        const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
        EXPECT_TRUE(window_.grab().toImage().save(QDir(mofan::test::screenshotDir()).filePath(name + "-" + mode + ".png")));
    }
    bool picturesShown(CloudImageGallery* gallery)
    {
        // The tiles are fetched anew on each poll, as the grid may build others meanwhile. The
        // empty check matters because all_of is true for an empty range.
        return pumpUntil([&] {
            const auto tiles = gallery->grid()->builtTiles();
            return !tiles.isEmpty() && std::ranges::all_of(tiles, [](CloudImageTile* t) { return t->hasPicture(); });
        });
    }

    // Kept as a member so that a test can serve the same ten pictures again with the "more pages"
    // flag set.
    UserResourceList listed_;
};

TEST_P(CloudImageGalleryScreenshots, TheGalleryWithPictures)
{
    openGallery();
    save("cloud-image-gallery");
}

TEST_P(CloudImageGalleryScreenshots, TheGalleryWhileASearchComes)
{
    CloudImageGallery* gallery = openGallery();
    test::ReplyGate gate;
    const auto waiter = gate.waiter();
    // Replaces the list reply after the gallery has opened, so only the search meets the gate. The
    // handler blocks until gate.open(), which holds the view in its searching state for the grab.
    server_.handle("POST", kList, [waiter](const test::RecordedRequest&) {
        waiter.wait();
        return test::Reply::json(refused());
    });
    gallery->searchField()->editor()->setText("封面");
    QTest::keyClick(gallery->searchField()->editor(), Qt::Key_Return);
    // The first request was the opening page, the second is the search.
    ASSERT_TRUE(server_.waitForRequestsTo(kList, 2));
    save("cloud-image-gallery-searching");
    // Opened only after the grab. The refusal then ends the loading, and waiting for that leaves
    // no request in flight when the test ends.
    gate.open();
    EXPECT_TRUE(pumpUntil([&] { return !gallery->bloc()->state().isLoading; }));
}

TEST_P(CloudImageGalleryScreenshots, TheGalleryAfterANextPageFailed)
{
    // The flag must say that more pages exist, or reaching the end would ask for nothing. The
    // refusal is put in place only once the first page has been shown.
    server_.replyJson("POST", kList, listOf(listed_, true));
    CloudImageGallery* gallery = openGallery();
    server_.replyJson("POST", kList, refused());
    CloudImageGrid* grid = gallery->grid();
    grid->scrollTo(grid->verticalScrollBar()->maximum());
    ASSERT_TRUE(pumpUntil([&] { return grid->retryRow()->isVisible(); }));
    // The maximum is read again because the retry row may have lengthened the content. Tiles that
    // come into view with this scroll still have to load, hence the second wait for pictures.
    grid->scrollTo(grid->verticalScrollBar()->maximum());
    ASSERT_TRUE(picturesShown(gallery));
    save("cloud-image-gallery-page-failed");
}

TEST_P(CloudImageGalleryScreenshots, TheLibraryDialogWithTwoChosen)
{
    window_.resize(1000, 800);
    test::showActive(&window_);
    auto library = std::make_shared<UserCloudImageLibrary>([this] { return makeBloc(); }, cacheManager_);
    // The task stays pending while the dialog is open, so it is kept in a local and checked at the
    // end.
    auto task = library->choose(&window_);
    CloudImageLibraryPicker* picker = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        const auto found = window_.findChildren<CloudImageLibraryPicker*>();
        picker = found.isEmpty() ? nullptr : found.front();
        return picker != nullptr;
    }));
    CloudImageGallery* gallery = picker->gallery();
    ASSERT_TRUE(pumpUntil([&] { return gallery->grid()->resources().size() == 10; }));
    ASSERT_TRUE(picturesShown(gallery));
    // Chooses by index without a mouse click: 1 and 3 are the pictures 299 and 297.
    gallery->tapResource(1);
    gallery->tapResource(3);
    save("cloud-image-library-dialog");
    // Closing the dialog lets choose() finish. The wait makes sure it has done so before the
    // library and the window go away.
    closeModalDialog(picker);
    EXPECT_TRUE(pumpUntil([&] { return task.isReady(); }));
}

// The generator ends the test names in "/light" and "/dark" instead of an index, which makes one
// theme easy to pick with a filter.
INSTANTIATE_TEST_SUITE_P(Themes, CloudImageGalleryScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const testing::TestParamInfo<Brightness>& info) {
                             return info.param == Brightness::dark ? "dark" : "light";
                         });

} // namespace
