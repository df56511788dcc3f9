// Renders the files page to PNG files in light and dark mode for a person to
// look at (MOFAN_SCREENSHOT_DIR, default "screenshots" under the working
// folder): a dozen tiles with two selected, one picture's details, the
// delete question, and a tab whose files are on their way; and checks on the
// way that the pieces lie inside the window.
#include "core/account/user_repository.h"
#include "core/cloud/image_cache_service.h"
#include "files/state/user_resource_bloc.h"
#include "files/views/category_tab_bar.h"
#include "files/views/cloud_space_header.h"
#include "files/views/delete_resources_dialog.h"
#include "files/views/files_view_test_env.h"
#include "files/views/my_files_page.h"
#include "files/views/resource_detail_panel.h"
#include "files/views/resource_grid.h"
#include "files/views/resource_picture.h"
#include "files/views/resource_tile.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/loading_spinner.h"
#include "support/screenshots.h"
#include "support/screenshots.h"

#include <QDir>
#include <QTest>

using namespace mofan;
using mofan::test::pumpUntil;

namespace {


// Brings the files page into states worth looking at and saves the window as a picture for each,
// once per brightness. Each test first sets the server's replies, then builds the bloc and the
// page, and waits until the state and the widgets agree before it calls save(). The waits matter
// because lists, profile and pictures arrive separately, and a picture taken early would differ
// from run to run. expectInside() adds a check a machine can make: that a widget lies wholly
// within the window.
class FilesScreenshots : public mofan::test::FilesViewTest, public testing::WithParamInterface<Brightness> {
protected:
    // Replaces the light theme set by the base fixture, before a page exists in the window.
    FilesScreenshots() { window_.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam())); }

    void save(const QString& name)
    {
        // Delivers waiting events such as layout requests first, so that the picture shows the
        // final geometry.
        QCoreApplication::sendPostedEvents();
        const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
        // The mode is part of the name, as in "files-one-selected-dark.png", so the two runs do
        // not overwrite each other.
        EXPECT_TRUE(window_.grab().toImage().save(QDir(mofan::test::screenshotDir()).filePath(name + "-" + mode + ".png")));
    }
    void expectInside(QWidget* widget)
    {
        // The widget's corner is mapped to window coordinates first, because its own geometry is
        // relative to its parent.
        EXPECT_TRUE(window_.rect().contains(QRect(widget->mapTo(&window_, QPoint(0, 0)), widget->size())));
    }
};

} // namespace

TEST_P(FilesScreenshots, ADozenTilesTwoSelected)
{
    const char* kinds[] = {"image", "pdf", "image", "word", "image", "excel", "image", "ppt", "text", "image",
                           "markdown", "zip"};
    const QColor colours[] = {QColor(90, 160, 220), QColor(230, 150, 80), QColor(120, 190, 120),
                              QColor(200, 110, 170), QColor(240, 210, 90)};
    UserResourceList listed;
    for (int i = 0; i < 12; ++i) {
        // Ids run down from 200 to 189, so the first tile is "封面图片-200.png" and the second
        // "季度报告与选题计划-199.pdf".
        const std::string id = std::to_string(200 - i);
        const std::string kind = kinds[i];
        const std::string name = kind == "image" ? "封面图片-" + id + ".png" : "季度报告与选题计划-" + id + "." + kind;
        // Images sit at 0, 2, 4, 6 and 9, so only the one at 9 (id 191) is 1920 wide and the
        // others are 800.
        if (kind == "image")
            servePicture(id, QSize(i % 2 ? 1920 : 800, 1080), colours[i % 5]);
        listed.append(resource(id, kind, name, 1024LL * 1024 * (i + 1) + 1234 * i));
    }
    // Saying that more files follow brings up the load-more button, whose place is checked below.
    server_.replyJson("POST", kList, listOf(listed, true));
    replyProfile(10LL << 30, 3LL << 30);
    auto bloc = std::make_shared<UserResourceBloc>(std::make_shared<UserRepository>(), std::make_shared<ImageCacheService>());
    auto* page = new MyFilesPage(bloc, picker_, cacheManager_, &window_);
    page->setGeometry(window_.rect());
    test::showActive(&window_);
    // The profile and the list come in separate replies, in either order, so both are awaited.
    ASSERT_TRUE(pumpUntil([&] { return bloc->state().userInfo && page->grid()->tiles().size() == 12; }));
    const auto tiles = page->grid()->tiles();
    ASSERT_TRUE(pumpUntil([&] {
        for (ResourceTile* t : tiles)
            if (t->picture() == ResourceTile::Picture::loading)
                return false;
        return true;
    }));

    QTest::mouseClick(tiles[0], Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(pumpUntil([&] { return bloc->state().selectedResources.size() == 1; }));
    // Tile 0 is id 200, served as 800 by 1080; the panel's text has to match that before the
    // picture is taken.
    ASSERT_TRUE(pumpUntil([&] { return page->detailPanel()->resolutionOf("200") == "800×1080"; }));
    // The condition never holds, so this only keeps events running until the limit of 100 is
    // reached.
    pumpUntil([] { return false; }, 100);
    save("files-one-selected");

    QTest::mouseClick(tiles[3], Qt::LeftButton, Qt::ControlModifier, QPoint(20, 20));
    ASSERT_TRUE(pumpUntil([&] { return bloc->state().selectedResources.size() == 2; }));
    EXPECT_TRUE(pumpUntil([&] { return page->detailPanel()->shownTexts().contains("已选择 2 个文件"); }));
    // The stack's picture comes in its own time: the same picture on every run.
    EXPECT_TRUE(pumpUntil([&] {
        // A picture still on its way has a spinner as its child.
        for (ResourcePicture* picture : page->detailPanel()->findChildren<ResourcePicture*>())
            if (picture->findChild<LoadingSpinner*>())
                return false;
        return true;
    }));
    for (ResourceTile* t : tiles)
        EXPECT_NE(t->picture(), ResourceTile::Picture::failed);
    expectInside(page->grid()->loadMoreButton());
    for (GeneralButton* button : page->detailPanel()->findChildren<GeneralButton*>())
        expectInside(button);
    save("files-two-selected");

    QTest::mouseClick(page->detailPanel()->findChildren<GeneralButton*>().at(0), Qt::LeftButton);
    DeleteResourcesDialog* dialog = nullptr;
    // The assignment inside the condition leaves the dialog found in the variable for the lines
    // after.
    ASSERT_TRUE(pumpUntil([&] { return (dialog = window_.findChild<DeleteResourcesDialog*>()) != nullptr; }));
    // Moves the test clock on, so that anything the dialog animates by it has time to finish
    // before the picture.
    storage_.clock->advance(1000);
    pumpUntil([] { return false; }, 100);
    expectInside(dialog);
    save("files-delete-question");
}

TEST_P(FilesScreenshots, ATabWhoseFilesAreOnTheirWay)
{
    UserResourceList listed;
    for (int i = 0; i < 6; ++i)
        listed.append(resource(std::to_string(90 - i), "pdf", "季度报告-" + std::to_string(90 - i) + ".pdf"));
    server_.replyJson("POST", kList, listOf(listed, false));
    replyProfile(10LL << 30, 3LL << 30);
    auto bloc = std::make_shared<UserResourceBloc>(std::make_shared<UserRepository>(), std::make_shared<ImageCacheService>());
    auto* page = new MyFilesPage(bloc, picker_, cacheManager_, &window_);
    page->setGeometry(window_.rect());
    test::showActive(&window_);
    ASSERT_TRUE(pumpUntil([&] { return bloc->state().userInfo && page->grid()->tiles().size() == 6; }));

    test::ReplyGate gate;
    const auto waiter = gate.waiter();
    // Takes the place of the first list reply and holds the next one back until the gate opens,
    // which keeps the page in its loading state for the picture.
    server_.handle("POST", kList, [waiter](const test::RecordedRequest&) {
        waiter.wait();
        return test::Reply::json(refused());
    });
    CategoryTabBar* tabs = page->header()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    // The first load was not cleared, so the tab's own request is the second.
    ASSERT_TRUE(server_.waitForRequestsTo(kList, 2));
    expectInside(page->listSpinner());
    save("files-tab-on-its-way");
    // The held handler has to be let go before the test ends; the refusal it sends only finishes
    // the load, as the picture is already saved.
    gate.open();
    EXPECT_TRUE(pumpUntil([&] { return !bloc->state().isLoading; }));
}

INSTANTIATE_TEST_SUITE_P(Modes, FilesScreenshots, testing::Values(Brightness::light, Brightness::dark));
