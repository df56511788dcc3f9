// The files page against the loopback server: tiles of the listed files,
// selecting with clicks, Control-clicks and Control+A, tabs, "加载更多",
// the quota and the delete confirmation.
#include "files/views/my_files_page.h"

#include "core/account/user_repository.h"
#include "core/account/user_repository.h"
#include "core/cloud/image_cache_service.h"
#include "core/format/format_chinese_date.h"
#include "files/models/cloud_upload_types.h"
#include "files/state/user_resource_bloc.h"
#include "files/views/category_tab_bar.h"
#include "files/views/cloud_image_preview_dialog.h"
#include "files/views/cloud_space_header.h"
#include "files/views/delete_resources_dialog.h"
#include "files/views/document_preview_dialog.h"
#include "files/views/files_view_test_env.h"
#include "files/views/quota_view.h"
#include "files/views/resource_detail_panel.h"
#include "files/views/resource_grid.h"
#include "files/views/resource_picture.h"
#include "files/views/resource_tile.h"
#include "kit/buttons/general_button.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace mofan;
using mofan::test::pumpUntil;

namespace {

// Drives the files page with real mouse and key events and checks the tiles, the detail panel, the
// toasts and the requests that reach the server. Most tests call open(), which sets the list and
// profile replies, builds the bloc and page, waits for the first load and then clears the request
// log, so later counts cover only the test's own actions. A changed reply must be set before the
// click that asks for it. After an action settle() waits for the bloc's handlers, and only then
// are the widgets read. Tests that look at a load under way hold the reply back with a gate and
// settle after opening it.
class MyFilesPageTest : public mofan::test::FilesViewTest {
protected:
    // The page after its first load listed `count` files.
    void open(int count, bool hasMore = false)
    {
        // Ids count down from 100 and every third file is a pdf: open(4) lists 100 and 99 as
        // images, 98 as a pdf and 97 as an image.
        for (int i = 0; i < count; ++i)
            listed_.append(resource(std::to_string(100 - i), i % 3 == 2 ? "pdf" : "image"));
        server_.replyJson("POST", kList, listOf(listed_, hasMore));
        replyProfile(10LL << 30, 5LL << 30);
        bloc_ = std::make_shared<UserResourceBloc>(std::make_shared<UserRepository>(), std::make_shared<ImageCacheService>());
        // The window is the page's parent and owns it; page_ only points at it.
        page_ = new MyFilesPage(bloc_, picker_, cacheManager_, &window_);
        page_->setGeometry(window_.rect());
        test::showActive(&window_);
        ASSERT_TRUE(pumpUntil([&] { return bloc_->state().userInfo != nullptr; }));
        settle();
        // Tests wait for "one request" or expect none, which would be wrong if the first load
        // still counted.
        server_.clearRequests();
    }
    // Back to the test's and the page's hold on the library: every handler
    // has finished.
    void settle() { ASSERT_TRUE(pumpUntil([&] { return bloc_.use_count() == 2; })); }

    // Looked up afresh on each call, so an index stays usable after a new list has changed the
    // tiles.
    ResourceTile* tile(int index) const { return page_->grid()->tiles().at(index); }
    void click(int index, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseClick(tile(index), Qt::LeftButton, mods, QPoint(20, 20));
        settle();
    }
    int selectedTiles() const
    {
        // Counted from the tiles and not from the bloc's state, so it checks what the user sees.
        int n = 0;
        for (ResourceTile* t : page_->grid()->tiles())
            n += t->isSelected() ? 1 : 0;
        return n;
    }

    // Requests other than the tiles' pictures, which load in their own time.
    std::size_t apiRequests() const
    {
        std::size_t n = 0;
        for (const auto& request : server_.requests())
            n += request.path.starts_with("/files/") ? 0 : 1;
        return n;
    }

    UserResourceList listed_;
    std::shared_ptr<UserResourceBloc> bloc_;
    MyFilesPage* page_ = nullptr;
};

} // namespace

TEST_F(MyFilesPageTest, ClicksControlClicksAndControlASelectTiles)
{
    open(12);
    ASSERT_EQ(page_->grid()->tiles().size(), 12);
    // With nothing selected the panel shows this hint and no other text.
    EXPECT_EQ(page_->detailPanel()->shownTexts(), QStringList{"单击素材即可查看信息"});

    click(0);
    click(4, Qt::ControlModifier);
    EXPECT_EQ(selectedTiles(), 2);
    EXPECT_TRUE(tile(0)->isSelected() && tile(4)->isSelected());
    EXPECT_TRUE(page_->detailPanel()->shownTexts().contains("已选择 2 个文件"));

    click(4);
    EXPECT_EQ(selectedTiles(), 0) << "a plain click on a selected tile clears the selection";

    QTest::keyClick(page_, Qt::Key_A, Qt::ControlModifier);
    settle();
    EXPECT_EQ(selectedTiles(), 12);
    EXPECT_TRUE(page_->detailPanel()->shownTexts().contains("已选择 12 个文件"));
    // A without Control must leave the selection as it is.
    QTest::keyClick(page_, Qt::Key_A);
    settle();
    EXPECT_EQ(selectedTiles(), 12);
    // Selecting works on the files already listed and asks the server for nothing.
    EXPECT_EQ(server_.requestCount(kList), 0u);
}

TEST_F(MyFilesPageTest, TabsSwitchTheCategoryAndLoadMoreFollowsIt)
{
    open(3, true);
    // The same button is hidden and shown again as the tabs change, so the pointer is kept for the
    // whole test.
    GeneralButton* more = page_->grid()->loadMoreButton();
    EXPECT_TRUE(more->isVisible());
    EXPECT_EQ(tile(0)->nameText(), "file-100.png");
    EXPECT_EQ(tile(0)->dateText(), formatChineseDate("2024-05-01T08:00:00Z"));

    server_.replyJson("POST", kList, listOf({resource("9", "pdf")}, false));
    CategoryTabBar* tabs = page_->header()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    settle();
    // The page's second tab asks for "document", and the list's single pdf then stands alone in
    // the grid.
    EXPECT_EQ(server_.requestsTo(kList).back().json()["file_type"], "document");
    EXPECT_EQ(page_->grid()->tiles().size(), 1);
    EXPECT_EQ(tile(0)->picture(), ResourceTile::Picture::icon);
    EXPECT_FALSE(more->isVisible());

    // The server would still answer with one pdf and nothing more, so the button coming back shows
    // that the first tab's own list was kept.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    settle();
    EXPECT_TRUE(more->isVisible());
    server_.replyJson("POST", kList, listOf({resource("50")}, false));
    QTest::mouseClick(more, Qt::LeftButton);
    settle();
    // The lowest id listed is 98 (100, 99, 98), and the next page continues below it.
    EXPECT_EQ(server_.requestsTo(kList).back().json()["before_id"], 98);
    // The page of one is added to the three already there.
    EXPECT_EQ(page_->grid()->tiles().size(), 4);
    EXPECT_FALSE(more->isVisible());
}

TEST_F(MyFilesPageTest, ATabThatCannotBeLoadedIsSaidAndTheShownOneStays)
{
    open(3);
    server_.replyJson("POST", kList, refused());
    CategoryTabBar* tabs = page_->header()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    settle();
    ASSERT_TRUE(pumpUntil([&] { return !toasts(ToastType::error).isEmpty(); }));
    EXPECT_EQ(toasts(ToastType::error), QStringList{"加载失败：不行"});
    // The click chose the third tab, but the refused load puts the bar back on the tab whose files
    // are still shown.
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(page_->grid()->tiles().size(), 3);
}

TEST_F(MyFilesPageTest, WhileAListComesTheGridShowsItAndNeverAnotherTabsFilesAsItsOwn)
{
    open(3);
    test::ReplyGate gate;
    const auto waiter = gate.waiter();
    // Built before the handler is set, so the handler carries a finished reply and needs nothing
    // from the fixture.
    const Json images = listOf({resource("60"), resource("59")}, false);
    server_.handle("POST", kList, [waiter, images](const test::RecordedRequest&) {
        waiter.wait();
        return test::Reply::json(images);
    });
    EXPECT_FALSE(page_->listSpinner()->isVisible());
    CategoryTabBar* tabs = page_->header()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    // From here until the gate opens the request is known to be pending, so the checks in between
    // see the loading state and not a moment before or after it.
    ASSERT_TRUE(server_.waitForRequestsTo(kList, 1));
    EXPECT_EQ(tabs->currentIndex(), 2) << "the tab chosen";
    EXPECT_TRUE(page_->listSpinner()->isVisible());
    EXPECT_FALSE(page_->grid()->isVisible()) << "the files of 全部 are not the pictures'";
    gate.open();
    settle();
    EXPECT_TRUE(page_->grid()->isVisible());
    EXPECT_FALSE(page_->listSpinner()->isVisible());
    ASSERT_EQ(page_->grid()->tiles().size(), 2);
    EXPECT_EQ(tile(0)->nameText(), "file-60.png");

    // A reload of the tab shown keeps its files under the spinner.
    test::ReplyGate reloadGate;
    const auto reloadWaiter = reloadGate.waiter();
    server_.handle("POST", kList, [reloadWaiter, images](const test::RecordedRequest&) {
        reloadWaiter.wait();
        return test::Reply::json(images);
    });
    // Without this the tab's earlier request would satisfy the wait below before the reload had
    // been sent.
    server_.clearRequests();
    // The event reloads the tab that is open, not the first one: index 2 is still current below.
    bloc_->add(UserResourceEventInitial{});
    ASSERT_TRUE(server_.waitForRequestsTo(kList, 1));
    EXPECT_TRUE(page_->listSpinner()->isVisible());
    EXPECT_TRUE(page_->grid()->isVisible());
    EXPECT_EQ(tabs->currentIndex(), 2);
    reloadGate.open();
    settle();
    EXPECT_FALSE(page_->listSpinner()->isVisible());
}

TEST_F(MyFilesPageTest, ANewListStartsAtTheTopAndAFailedPageIsSaid)
{
    // Made small before open(), which gives the page the window's size, so that 15 tiles overflow
    // and the bar has a range.
    window_.resize(900, 500);
    open(15, true);
    QScrollBar* bar = page_->grid()->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());

    server_.replyJson("POST", kList, refused());
    QTest::mouseClick(page_->grid()->loadMoreButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(pumpUntil([&] { return !toasts(ToastType::error).isEmpty(); }));
    EXPECT_EQ(toasts(ToastType::error), QStringList{"加载失败：不行"});
    EXPECT_EQ(page_->grid()->tiles().size(), 15);

    // A tab with more files than the list before: no scroll to its end.
    UserResourceList documents;
    // Twenty files are more than the 15 before, so a rule that looked at the number alone would
    // take this for a grown list and scroll down.
    for (int i = 0; i < 20; ++i)
        documents.append(resource(std::to_string(80 - i), "pdf"));
    server_.replyJson("POST", kList, listOf(documents, false));
    CategoryTabBar* tabs = page_->header()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    settle();
    ASSERT_EQ(page_->grid()->tiles().size(), 20);
    test::processPendingEvents();
    // The scroll in AGrowingListScrollsToItsEndButTheFirstListDoesNot ends within 300, so after
    // 400 a scroll wrongly started would have moved the bar.
    storage_.clock->advance(400);
    EXPECT_EQ(bar->value(), 0);

    // Back to the cached tab: from its top too.
    bar->setValue(bar->maximum());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    settle();
    test::processPendingEvents();
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(MyFilesPageTest, TheQuotaWaitsForTheProfile)
{
    // The view is tested without a page, as it takes the profile through setUserInfo().
    QuotaView quota;
    EXPECT_TRUE(quota.isWaiting());
    UserInfo user;
    user.totalCapacity = std::int64_t(10LL << 30);
    user.usedCapacity = std::int64_t(5LL << 30);
    // With 5 of 10 GB used the share is 5 / 10 = 0.5, shown as 50.00%, and 10 - 5 = 5.00 GB are
    // left.
    quota.setUserInfo(makeRef<UserInfo>(user));
    EXPECT_FALSE(quota.isWaiting());
    EXPECT_EQ(quota.text(), "我的云空间: 5.00 GB / 10.00 GB");
    EXPECT_EQ(quota.tooltip(), "当前已使用 50.00%，剩余可用：5.00 GB");
    EXPECT_DOUBLE_EQ(quota.fill(), 0.5);
}

TEST_F(MyFilesPageTest, AddingFilesOffersTheCloudTypesAndShowsWhyTheSpaceRefusesThem)
{
    open(2);
    // Cancelled in the file dialog: nothing happens.
    QTest::mouseClick(page_->header()->addFilesButton(), Qt::LeftButton);
    // The offered types are filled in only when the picker is called; its list of files is still
    // empty, which is what cancelling gives.
    ASSERT_TRUE(pumpUntil([&] { return !picker_->offered.isEmpty(); }));
    EXPECT_EQ(picker_->offered, cloudUploadFileTypes());
    EXPECT_TRUE(picker_->askedMultiple);
    settle();
    EXPECT_EQ(apiRequests(), 0u);

    // The space is used up: the file stays on the disk and the toast says why.
    replyProfile(100, 100);
    bloc_->add(UserResourceEventUpdateUserInfo{});
    // A profile is already there from open(), so waiting for one to exist would end at once; the
    // new value of 100 shows that the reload has arrived.
    ASSERT_TRUE(pumpUntil([&] { return bloc_->state().userInfo->usedCapacity.valueOr(0) == 100; }));
    settle();
    // Drops the profile request just made, so the count at the end covers the upload attempt only.
    server_.clearRequests();
    picker_->files = {cacheDir_.filePath("a.txt")};
    QTest::mouseClick(page_->header()->addFilesButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return !toasts(ToastType::error).isEmpty(); }));
    EXPECT_EQ(toasts(ToastType::error), QStringList{"云空间不足，无法上传文件"});
    settle();
    // The refusal comes before anything is sent: neither an upload nor a list request reaches the
    // server.
    EXPECT_EQ(apiRequests(), 0u);
}

TEST_F(MyFilesPageTest, TheDeleteQuestionNamesWhatTheSelectionMayTakeAlong)
{
    const QString memory = "• 如果删除的内容是虚拟人记忆文件，将会同步删除对应的虚拟人记忆";
    const QString articles = "• 如果删除的图片资源被爆文引用，相关爆文中的图片也会被删除";
    const QString creations = "• 如果删除的图片资源来自即时创作，相关即时创作中的图片也会被删除";
    // Each case pairs a selection with the notices expected, in order. In the last one the image
    // brings the two picture notices and the text file the memory notice, even though its name
    // ends in ".png"; the memory notice comes first although the image is selected first.
    const struct {
        UserResourceList selection;
        QStringList notices;
    } cases[] = {
        {{resource("1", "pdf")}, {memory}},
        {{resource("2", "image")}, {articles, creations}},
        {{resource("3", "image"), resource("4", "text", "a.png")}, {memory, articles, creations}},
    };
    for (const auto& c : cases) {
        DeleteResourcesDialog dialog(c.selection);
        EXPECT_EQ(dialog.notices(), c.notices);
    }
}

TEST_F(MyFilesPageTest, ConfirmingTheDeleteRemovesTheSelectionAndReloads)
{
    open(4);
    // Tile 1 is id 99, the one id expected in the delete request below.
    click(1);
    QTest::mouseClick(page_->detailPanel()->findChildren<GeneralButton*>().at(0), Qt::LeftButton);
    DeleteResourcesDialog* dialog = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (dialog = window_.findChild<DeleteResourcesDialog*>()) != nullptr; }));
    server_.replyJson("POST", kDelete, ok(nullptr));
    // The list after the delete leaves out listed_[1], so the reload ends with three tiles.
    server_.replyJson("POST", kList, listOf({listed_[0], listed_[2], listed_[3]}, false));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return page_->grid()->tiles().size() == 3; }));
    settle();
    // The whole body is compared, so the id has to go out as a string and alone.
    EXPECT_EQ(server_.requestsTo(kDelete).at(0).body, R"({"ids":["99"]})");
    EXPECT_EQ(selectedTiles(), 0);
}

TEST_F(MyFilesPageTest, DoubleClicksPreviewPicturesAndDocuments)
{
    open(3);
    servePicture("100", QSize(400, 300));
    QTest::mouseDClick(tile(0), Qt::LeftButton, {}, QPoint(20, 20));
    CloudImagePreviewDialog* image = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (image = window_.findChild<CloudImagePreviewDialog*>()) != nullptr; }));
    // The window is 1200 by 760, so 80 % gives 1200 * 0.8 = 960 and 760 * 0.8 = 608.
    EXPECT_EQ(image->size(), QSize(960, 608)) << "80 % of the window";
    ASSERT_TRUE(pumpUntil([&] { return image->picture()->isLoaded(); }));
    EXPECT_EQ(image->picture()->imageSize(), QSize(400, 300));
    // The key goes to whichever widget holds the focus, as a real key press would, and not
    // straight to the dialog.
    QTest::keyClick(window_.focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(pumpUntil([&] { return !window_.findChild<CloudImagePreviewDialog*>(); }));

    // The document's file cannot be had: opening it says so.
    server_.reply("GET", "/files/98", test::Reply::empty(404));
    // Tile 2 is the pdf with id 98, so a double click opens the document dialog and not the
    // picture one.
    QTest::mouseDClick(tile(2), Qt::LeftButton, {}, QPoint(20, 20));
    DocumentPreviewDialog* doc = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (doc = window_.findChild<DocumentPreviewDialog*>()) != nullptr; }));
    QStringList texts;
    for (QLabel* label : doc->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("file-98.pdf"));
    // The size comes from the default of resource(): 1024 bytes.
    EXPECT_TRUE(texts.contains("大小: 1.0 KB"));
    // The dialog itself appears without the file; the 404 matters only once the open button asks
    // for it.
    QTest::mouseClick(doc->openButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return !toasts(ToastType::error).isEmpty(); }));
    EXPECT_EQ(toasts(ToastType::error), QStringList{"文件无法打开, 链接无法访问"});
}

TEST_F(MyFilesPageTest, APictureThatCannotBeHadShowsTheBrokenImageIcon)
{
    // Served before open(), because the tiles fetch their pictures as soon as the list is shown.
    // Id 99 gets no reply at all.
    servePicture("100", QSize(40, 30));
    open(2);
    // Pictures load outside the bloc's handlers, so settle() does not cover them and each tile is
    // awaited by itself.
    ASSERT_TRUE(pumpUntil([&] { return tile(1)->picture() != ResourceTile::Picture::loading; }));
    ASSERT_TRUE(pumpUntil([&] { return tile(0)->picture() != ResourceTile::Picture::loading; }));
    EXPECT_EQ(tile(0)->picture(), ResourceTile::Picture::loaded);
    EXPECT_EQ(tile(1)->picture(), ResourceTile::Picture::failed) << "nothing is served for it";
}

TEST_F(MyFilesPageTest, AGrowingListScrollsToItsEndButTheFirstListDoesNot)
{
    window_.resize(900, 500);
    open(15, true);
    QScrollBar* bar = page_->grid()->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0) << "the first list only sets the mark";

    UserResourceList more;
    // Ten more files, ids 50 to 41, take the list from 15 to 25.
    for (int i = 0; i < 10; ++i)
        more.append(resource(std::to_string(50 - i)));
    server_.replyJson("POST", kList, listOf(more, false));
    QTest::mouseClick(page_->grid()->loadMoreButton(), Qt::LeftButton);
    settle();
    test::processPendingEvents();
    // The scroll runs on the test clock, which has not moved yet, so the bar is still at the top.
    EXPECT_EQ(bar->value(), 0);
    // Half of the scroll's time: the bar is on its way but not at the end. The second step of 150
    // brings it there.
    storage_.clock->advance(150);
    EXPECT_GT(bar->value(), 0);
    EXPECT_LT(bar->value(), bar->maximum());
    storage_.clock->advance(150);
    EXPECT_EQ(bar->value(), bar->maximum());

    // The same number again (a reload) does not scroll.
    bar->setValue(0);
    // The reload returns all 25 files in one list, so the number stays the same and the list does
    // not count as grown.
    server_.replyJson("POST", kList, listOf(listed_ + more, false));
    bloc_->add(UserResourceEventInitial{});
    settle();
    test::processPendingEvents();
    // Longer than the 300 the scroll above needed, so a bar still at 0 means that none was
    // started.
    storage_.clock->advance(400);
    EXPECT_EQ(bar->value(), 0);
}
