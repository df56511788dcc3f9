// The cloud image library: the gallery the editor's image menu embeds
// (spinner until ready, search, paging near the end, taps giving addresses)
// and the library dialog the image pickers open, against the loopback
// server.
#include "files/views/cloud_image_gallery.h"

#include "core/account/user_repository.h"
#include "core/cloud/image_cache_service.h"
#include "core/feedback/toast_presenter.h"
#include "core/registry/service_registry.h"
#include "core/storage/preferences_key_value_store.h"
#include "records/one_shot.h"
#include "files/state/user_resource_bloc.h"
#include "files/views/cloud_image_grid.h"
#include "files/views/cloud_image_library_picker.h"
#include "files/views/files_view_test_env.h"
#include "kit/buttons/general_button.h"
#include "kit/forms/image_source_dialog.h"
#include "kit/forms/image_slot_view.h"
#include "kit/forms/publish_image_picker.h"
#include "kit/forms/publish_image_slot_row.h"
#include "kit/forms/publish_image_sources.h"
#include "kit/hover/focus_card.h"
#include "kit/menu/tooltip_icon_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <atomic>

using namespace mofan;
using mofan::test::pumpUntil;

namespace {

// The domain in this record is what the expected addresses below are built on: domain, slash,
// object key.
const char* kGalleryStorageUser =
    R"({"uuid":"u1","token":"tok-1","configs":{"aliyun_bucket":"bk","aliyun_endpoint":"oss-test.example.com","aliyun_domain":"https://cdn.example.com"}})";

// The app's preferences store whose reads wait until the test lets them
// go: the storage domain stays unknown until then.
class HeldUserStore : public KeyValueStore {
public:
    explicit HeldUserStore(OneShot<> held) : held_(std::move(held)) {}
    QCoro::Task<Result<QString>> read(QString key) override
    {
        // The coroutine waits on its own copy. Copies share one completion, so completing the
        // test's OneShot releases the reads waiting here.
        OneShot<> held = held_;
        co_await held;
        Result<QString> value = co_await store_.read(key);
        co_return value;
    }
    // Writes and removals are not held back; only reads wait.
    QCoro::Task<void> write(QString key, QString value) override { return store_.write(key, value); }
    QCoro::Task<void> remove(QString key) override { return store_.remove(key); }

private:
    OneShot<> held_;
    // The real store does the work, so a released read finds the user that the fixture stored
    // earlier.
    PreferencesKeyValueStore store_;
};

// Base for the gallery tests. The constructor stores the user first because the gallery reads its
// storage domain from there. Most tests go through open(); those that need a special server
// handler or store build the gallery themselves. tapTile() works on gallery_, so that must be set
// before tapping.
class CloudImageGalleryTest : public mofan::test::FilesViewTest {
protected:
    CloudImageGalleryTest() { storage_.storeUser(QString::fromUtf8(kGalleryStorageUser)); }

    // A picture resource whose object key is "u1/<id>.png", served by the
    // loopback server as storage.
    UserResource picture(const std::string& id)
    {
        Json json = resourceJson(id, "image", "pic-" + id + ".png");
        json["oss_key"] = "u1/" + id + ".png";
        server_.reply("GET", "/u1/" + id + ".png",
                      test::Reply::text(test::pngOf(QColor(40, 140, 200), {160, 120}).toStdString(), 200, "image/png"));
        return makeRef<CloudFile>(CloudFile::fromJson(json));
    }
    // Ids count down from firstId, as in a newest-first list: pictures(4) gives 1000, 999, 998,
    // 997. Tests that check before_id rely on this, since the last id is the smallest. Each call
    // also registers the pictures' files with the server.
    UserResourceList pictures(int count, int firstId = 1000)
    {
        UserResourceList out;
        for (int i = 0; i < count; ++i)
            out.append(picture(std::to_string(firstId - i)));
        return out;
    }
    std::shared_ptr<UserResourceBloc> makeBloc()
    {
        return std::make_shared<UserResourceBloc>(std::make_shared<UserRepository>(), std::make_shared<ImageCacheService>());
    }
    // The list reply is installed before the gallery is built, because building it starts the
    // loading. Any cacheManager in params is overwritten with the fixture's. On return the gallery
    // is ready and, for a list that is not empty, its grid holds the listed pictures.
    CloudImageGallery* open(const UserResourceList& listed, bool hasMore, CloudImageGallery::Params params = {})
    {
        server_.replyJson("POST", kList, listOf(listed, hasMore));
        params.cacheManager = cacheManager_;
        gallery_ = new CloudImageGallery(makeBloc(), std::move(params), &window_);
        gallery_->setGeometry(0, 0, 520, 300);
        test::showActive(&window_);
        EXPECT_TRUE(pumpUntil([&] { return gallery_->isReady(); }));
        // With an empty list the grid's size is zero before the reply as well as after it, so
        // waiting for the size would prove nothing. Such a test has to wait for something else.
        if (!listed.isEmpty()) {
            EXPECT_TRUE(pumpUntil([&] { return gallery_->grid()->resources().size() == listed.size(); }));
        }
        return gallery_;
    }
    // Sends a real click near the tile's top left corner. Tiles exist only near the view, so an
    // index far below it has none. The ASSERT leaves only this helper, not the calling test.
    void tapTile(int index)
    {
        CloudImageTile* tile = gallery_->grid()->tileAt(index);
        ASSERT_NE(tile, nullptr);
        QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    }

    // Owned by window_ through Qt's parent link. It is null until open() or a test sets it.
    CloudImageGallery* gallery_ = nullptr;
};

TEST_F(CloudImageGalleryTest, ASpinnerStandsInUntilTheDomainIsKnownThenTheGridShows)
{
    server_.replyJson("POST", kList, listOf(pictures(7), false));
    OneShot<> held;
    ServiceRegistry& registry = ServiceRegistry::instance();
    // The reset comes first because it clears the registrations; the held store and the toasts are
    // then put back by hand. The factory captures a copy of the OneShot, so every store it makes
    // waits for the same release.
    test::runTask(registry.reset());
    registry.registerFactory<KeyValueStore>([held] { return std::make_shared<HeldUserStore>(held); });
    registry.registerSingleton<ToastPresenter>(storage_.toasts);
    auto* gallery = new CloudImageGallery(makeBloc(), {.cacheManager = cacheManager_}, &window_);
    gallery->setGeometry(0, 0, 520, 300);
    test::showActive(&window_);
    // The read of the user is still held, so the domain is unknown and the gallery shows its
    // spinner in place of the search field.
    EXPECT_FALSE(gallery->isReady());
    ASSERT_NE(gallery->visibleSpinner(), nullptr);
    EXPECT_TRUE(gallery->visibleSpinner()->isVisible());
    EXPECT_FALSE(gallery->searchField()->isVisible());
    // From here the reads go on, and the gallery can learn its domain and list the pictures.
    held.complete();

    ASSERT_TRUE(pumpUntil([&] { return gallery->grid()->resources().size() == 7; }));
    EXPECT_EQ(gallery->storageDomain(), "https://cdn.example.com");
    EXPECT_EQ(gallery->searchField()->height(), 44);
    EXPECT_TRUE(gallery->searchField()->isVisible());
    EXPECT_EQ(server_.requestsTo(kList).front().json()["file_type"], "image");

    const QList<CloudImageTile*> tiles = gallery->grid()->builtTiles();
    // Indices up to 3 are used below, across two rows, so the test stops here if too few tiles
    // were built.
    ASSERT_GE(tiles.size(), 6);
    EXPECT_EQ(tiles[0]->nameText(), "pic-1000.png");
    EXPECT_EQ(tiles[0]->y(), tiles[2]->y()) << "three columns";
    EXPECT_GT(tiles[3]->y(), tiles[0]->y());
    // QRect::right() is x + width - 1, so one more is taken off to get the true gap. A tile at 0
    // with width 100 has right() 99; with its neighbour at 110 the sum is 110 - 99 - 1 = 10.
    // bottom() works the same way for the rows.
    EXPECT_EQ(tiles[1]->x() - tiles[0]->geometry().right() - 1, 10);
    EXPECT_EQ(tiles[3]->y() - tiles[0]->geometry().bottom() - 1, 16);
    EXPECT_EQ(tiles[0]->height(), tiles[0]->width() * 3 / 4) << "4 : 3";
    EXPECT_TRUE(pumpUntil([&] { return tiles[0]->hasPicture(); })) << "drawn from its object key";
}

TEST_F(CloudImageGalleryTest, WithoutAStorageDomainTheGalleryStillShowsButTapsDoNothing)
{
    // Replaces the fixture's user with one whose configs lack the domain. This must happen before
    // open(), where the gallery reads it.
    storage_.storeUser(R"({"uuid":"u1","token":"tok-1","configs":{"aliyun_bucket":"bk"}})");
    int selected = 0;
    open(pictures(2), false, {.onSelected = [&](QStringList) { ++selected; }});
    EXPECT_EQ(gallery_->storageDomain(), "");
    EXPECT_EQ(gallery_->visibleSpinner(), nullptr);
    tapTile(0);
    // Checked without pumping events, as a tap reports its selection at once: the address test
    // below relies on the same.
    EXPECT_EQ(selected, 0);
}

TEST_F(CloudImageGalleryTest, EmptyResultsSayThatNoPictureWasFound)
{
    // open() returns as soon as the gallery is ready, perhaps before the empty reply has arrived,
    // so the test waits for the text itself.
    open({}, false);
    ASSERT_TRUE(pumpUntil([&] { return gallery_->showsEmptyText(); }));
    const auto labels = gallery_->findChildren<QLabel*>();
    bool shown = false;
    // Visibility counts as well as the text, because a hidden label with these words would also be
    // found among the children.
    for (QLabel* label : labels)
        shown = shown || (label->isVisible() && label->text() == "没有找到图片");
    EXPECT_TRUE(shown);
}

TEST_F(CloudImageGalleryTest, EnterSendsTheTypedSearch)
{
    open(pictures(3), false);
    // Forgets the request of the opening page, so the zero below speaks for the typing alone.
    server_.clearRequests();
    // One picture instead of three: the grid's size shows that the search's result has replaced
    // the first list.
    server_.replyJson("POST", kList, listOf({picture("7")}, false));
    QTest::keyClicks(gallery_->searchField()->editor(), "cat");
    EXPECT_EQ(gallery_->query(), "cat");
    EXPECT_EQ(server_.requestCount(kList), 0u) << "typing alone does not search";
    EXPECT_TRUE(gallery_->searchField()->clearButton()->isVisible());
    QTest::keyClick(gallery_->searchField()->editor(), Qt::Key_Return);
    ASSERT_TRUE(pumpUntil([&] { return gallery_->grid()->resources().size() == 1; }));
    // A new search sends its text as "file_name". A further page of a search sends it as "query",
    // as a later test shows.
    EXPECT_EQ(server_.requestsTo(kList).back().json()["file_name"], "cat");
}

TEST_F(CloudImageGalleryTest, TheFirstPageShowsASpinnerAndWhyItFailed)
{
    test::ReplyGate gate;
    const auto waiter = gate.waiter();
    const Json found = listOf(pictures(2, 700), false);
    // Tells requests apart by their search text. Without one it is the opening page, which is held
    // at the gate and then refused. "cat" finds two pictures, and any other text is refused at
    // once.
    server_.handle("POST", kList, [waiter, found](const test::RecordedRequest& request) {
        const Json body = request.json();
        if (!body.contains("file_name")) {
            waiter.wait();
            return test::Reply::json(refused());
        }
        return test::Reply::json(body["file_name"] == "cat" ? found : refused());
    });
    gallery_ = new CloudImageGallery(makeBloc(), {.cacheManager = cacheManager_}, &window_);
    gallery_->setGeometry(0, 0, 520, 300);
    test::showActive(&window_);
    ASSERT_TRUE(pumpUntil([&] { return gallery_->isReady(); }));
    ASSERT_TRUE(server_.waitForRequestsTo(kList, 1));
    test::processPendingEvents();
    // Ready means only that the domain is known. The list request is still at the gate, so the
    // spinner stays and the empty text must not appear yet.
    EXPECT_NE(gallery_->visibleSpinner(), nullptr) << "the picture tab is on its way";
    EXPECT_FALSE(gallery_->showsEmptyText());

    gate.open();
    ASSERT_TRUE(pumpUntil([&] { return !gallery_->failureText().isEmpty(); }));
    EXPECT_EQ(gallery_->failureText(), "加载失败：不行");
    EXPECT_FALSE(gallery_->showsEmptyText()) << "a failure is no empty library";
    EXPECT_EQ(gallery_->visibleSpinner(), nullptr);

    // A search still lists pictures only.
    QTest::keyClicks(gallery_->searchField()->editor(), "cat");
    QTest::keyClick(gallery_->searchField()->editor(), Qt::Key_Return);
    ASSERT_TRUE(pumpUntil([&] { return gallery_->grid()->resources().size() == 2; }));
    EXPECT_EQ(server_.requestsTo(kList).back().json()["file_type"], "image");
    // The failed first page was told inside the gallery, where no pictures stood in the way, so no
    // toast has been shown up to here.
    EXPECT_TRUE(toasts(ToastType::error).isEmpty());

    // Over pictures shown, a failed search is a toast.
    gallery_->searchField()->editor()->setText("dog");
    // setText() replaces "cat" rather than adding to it, so the request carries "dog", which the
    // handler refuses.
    QTest::keyClick(gallery_->searchField()->editor(), Qt::Key_Return);
    ASSERT_TRUE(pumpUntil([&] { return !toasts(ToastType::error).isEmpty(); }));
    EXPECT_EQ(toasts(ToastType::error), QStringList{"加载失败：不行"});
    // The two pictures found for "cat" stay in place after the failed search.
    EXPECT_EQ(gallery_->grid()->resources().size(), 2);
}

// Lets a search overtake the opening page: the search is answered while the older request is still
// held, and the late answer must not replace its matches.
TEST_F(CloudImageGalleryTest, ASearchTypedBeforeTheFirstPageListsItsMatchesInThePictureTab)
{
    test::ReplyGate gate;
    const auto waiter = gate.waiter();
    const Json unfiltered = listOf(pictures(5), true);
    const Json found = listOf(pictures(2, 700), true);
    const Json next = listOf(pictures(1, 600), false);
    // Three kinds of request are told apart. One with "file_name" is a new search and is answered
    // at once; one with a "before_id" other than 0 is a next page; what remains is the unfiltered
    // opening page, held at the gate. A next page of a search carries "query" and no "file_name",
    // so it passes the first check.
    server_.handle("POST", kList, [waiter, unfiltered, found, next](const test::RecordedRequest& request) {
        const Json body = request.json();
        if (body.contains("file_name"))
            return test::Reply::json(found);
        if (body.value("before_id", 0) != 0)
            return test::Reply::json(next);
        waiter.wait();
        return test::Reply::json(unfiltered);
    });
    gallery_ = new CloudImageGallery(makeBloc(), {.cacheManager = cacheManager_}, &window_);
    gallery_->setGeometry(0, 0, 520, 300);
    test::showActive(&window_);
    ASSERT_TRUE(pumpUntil([&] { return gallery_->isReady(); }));
    ASSERT_TRUE(server_.waitForRequestsTo(kList, 1));

    QTest::keyClicks(gallery_->searchField()->editor(), "cat");
    QTest::keyClick(gallery_->searchField()->editor(), Qt::Key_Return);
    // Two pictures can only be the search's matches, as the unfiltered page has five and is still
    // held.
    ASSERT_TRUE(pumpUntil([&] { return gallery_->grid()->resources().size() == 2; }));
    EXPECT_EQ(server_.requestsTo(kList).back().json()["file_type"], "image") << "the tab being opened";
    gate.open();
    // The held page has been read once the gallery alone holds the bloc.
    ASSERT_TRUE(pumpUntil([&] { return gallery_->bloc().use_count() == 1; }));
    const UserResourceState& state = gallery_->bloc()->state();
    EXPECT_EQ(state.currentCategory, "image");
    EXPECT_EQ(state.query, "cat");
    ASSERT_EQ(gallery_->grid()->resources().size(), 2) << "the unfiltered page does not come back";
    EXPECT_EQ(gallery_->grid()->resources()[0]->id, "700");

    // Sent straight to the bloc, without scrolling, since two pictures do not fill the grid. The
    // search's reply said that more exist, which a next page needs.
    gallery_->bloc()->add(UserResourceEventLoadMore{});
    ASSERT_TRUE(pumpUntil([&] { return gallery_->grid()->resources().size() == 3; }));
    const Json paged = server_.requestsTo(kList).back().json();
    EXPECT_EQ(paged["file_type"], "image");
    EXPECT_EQ(paged["query"], "cat");
    // The matches were 700 and 699, so the next page starts below the last one, 699. A mix-up with
    // the unfiltered list would give 996.
    EXPECT_EQ(paged["before_id"], 699);
}

TEST_F(CloudImageGalleryTest, ATapGivesThePicturesAddressOnTheStorageDomain)
{
    QStringList addresses;
    QStringList keys;
    QStringList keyedAddresses;
    // Both callbacks are set, to show that one tap calls each of them with the same address.
    open(pictures(4), false,
         {.onSelected = [&](QStringList a) { addresses = a; },
          .onSelectedWithKeys =
              [&](QStringList k, QStringList a) {
                  keys = k;
                  keyedAddresses = a;
              }});
    // Index 1 is picture 999, whose key "u1/999.png" is joined to the domain from the stored user.
    tapTile(1);
    EXPECT_EQ(addresses, QStringList{"https://cdn.example.com/u1/999.png"});
    EXPECT_EQ(keys, QStringList{"u1/999.png"});
    EXPECT_EQ(keyedAddresses, addresses);
}

TEST_F(CloudImageGalleryTest, NearTheEndTheNextPageLoadsOnlyWhileMoreExistAndNoneIsLoading)
{
    // Thirty pictures in three columns make ten rows, far more than the gallery's height of 300,
    // so there is a real distance to scroll.
    open(pictures(30), true);
    server_.clearRequests();
    test::ReplyGate gate;
    const auto waiter = gate.waiter();
    const Json next = listOf(pictures(3, 500), false);
    // Holding the reply keeps the bloc loading long enough to scroll to the end a second time and
    // see that no second request leaves.
    server_.handle("POST", kList, [waiter, next](const test::RecordedRequest&) {
        waiter.wait();
        return test::Reply::json(next);
    });
    CloudImageGrid* grid = gallery_->grid();
    grid->scrollTo(grid->verticalScrollBar()->maximum() - 150);
    test::processPendingEvents();
    // Pumping first gives a wrongly sent request the chance to be counted.
    EXPECT_EQ(server_.requestCount(kList), 0u) << "not yet within 100 of the end";
    grid->scrollTo(grid->verticalScrollBar()->maximum() - 60);
    ASSERT_TRUE(pumpUntil([&] { return gallery_->bloc()->state().isLoading; }));
    ASSERT_TRUE(server_.waitForRequestsTo(kList, 1));
    grid->scrollTo(grid->verticalScrollBar()->maximum());
    test::processPendingEvents();
    EXPECT_EQ(server_.requestCount(kList), 1u) << "none while one is loading";
    EXPECT_NE(gallery_->visibleSpinner(), nullptr) << "a spinner under the grid";
    gate.open();
    // The 30 pictures stay and 3 are added. This reply says that no more exist, so the last scroll
    // to the end must leave the request count at 1.
    ASSERT_TRUE(pumpUntil([&] { return grid->resources().size() == 33; }));

    grid->scrollTo(grid->verticalScrollBar()->maximum());
    test::processPendingEvents();
    EXPECT_EQ(server_.requestCount(kList), 1u) << "no more pages";
}

TEST_F(CloudImageGalleryTest, AFailedNextPageIsSaidAndAskedForAgainOnlyFromTheRetryRow)
{
    open(pictures(30), true);
    server_.clearRequests();
    // The handler reads this flag while the test changes it, hence the atomic. The shared pointer
    // keeps it alive for as long as the server holds the handler.
    auto fail = std::make_shared<std::atomic<bool>>(true);
    const Json next = listOf(pictures(3, 500), false);
    server_.handle("POST", kList, [fail, next](const test::RecordedRequest&) {
        return test::Reply::json(fail->load() ? refused() : next);
    });
    CloudImageGrid* grid = gallery_->grid();
    const std::shared_ptr<UserResourceBloc>& bloc = gallery_->bloc();
    grid->scrollTo(grid->verticalScrollBar()->maximum());
    // The failure is recorded in the bloc's state besides being shown as a toast. The retry row
    // then stands at the end of the grid, and the 30 pictures remain.
    ASSERT_TRUE(pumpUntil([&] { return !bloc->state().pageFailure.isEmpty(); }));
    ASSERT_TRUE(pumpUntil([&] { return !toasts(ToastType::error).isEmpty(); }));
    EXPECT_EQ(toasts(ToastType::error), QStringList{"加载失败：不行"});
    EXPECT_TRUE(grid->retryRow()->isVisible());
    EXPECT_EQ(grid->retryRow()->accessibleName(), "加载失败，点击重试");
    EXPECT_EQ(grid->resources().size(), 30);

    // Scrolling and the wheel at the end ask for nothing more.
    for (int turn = 0; turn < 4; ++turn) {
        // Both positions lie within 100 of the end, where a next page would normally be asked for.
        // Moving away and back makes each turn a real scroll.
        grid->scrollTo(grid->verticalScrollBar()->maximum() - 40);
        grid->scrollTo(grid->verticalScrollBar()->maximum());
        // An angle delta of -120 is one wheel notch downwards. sendEvent() delivers it before
        // returning, so the loading flag can be checked right after.
        QWheelEvent wheel(QPointF(20, 20), grid->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(grid->viewport(), &wheel);
        EXPECT_FALSE(bloc->state().isLoading) << "turn " << turn;
    }
    test::processPendingEvents();
    // The one request is the failed page, as the opening page's request was cleared above.
    EXPECT_EQ(server_.requestCount(kList), 1u);
    EXPECT_TRUE(grid->retryRow()->isVisible());

    // The retry row asks again; the page keeps the place scrolled to.
    fail->store(false);
    // Taken before the click and compared after the new rows are in, to show that adding them does
    // not move the view.
    const int scrolled = grid->verticalScrollBar()->value();
    QTest::mouseClick(grid->retryRow(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return grid->resources().size() == 33; }));
    EXPECT_EQ(server_.requestCount(kList), 2u);
    // Thirty pictures from 1000 end at 971, so the retry asks for the same page that failed.
    EXPECT_EQ(server_.requestsTo(kList).back().json()["before_id"], 971);
    EXPECT_FALSE(grid->retryRow()->isVisible());
    EXPECT_EQ(grid->verticalScrollBar()->value(), scrolled);
}

TEST_F(CloudImageGalleryTest, ASearchOnItsWayShowsTheSpinnerAndItsResultsFromTheTop)
{
    open(pictures(30), false);
    CloudImageGrid* grid = gallery_->grid();
    grid->scrollTo(grid->verticalScrollBar()->maximum() / 2);
    // Without a position above 0 here, the check for 0 after the search would pass on its own.
    ASSERT_GT(grid->verticalScrollBar()->value(), 0);
    test::ReplyGate gate;
    const auto waiter = gate.waiter();
    // Twenty-four pictures fill eight rows, so the new list is still long enough to scroll. The
    // position 0 below therefore comes from a reset and not from a list too short to hold the old
    // position.
    const Json found = listOf(pictures(24, 700), true);
    server_.handle("POST", kList, [waiter, found](const test::RecordedRequest&) {
        waiter.wait();
        return test::Reply::json(found);
    });
    QTest::keyClicks(gallery_->searchField()->editor(), "AI");
    QTest::keyClick(gallery_->searchField()->editor(), Qt::Key_Return);
    ASSERT_TRUE(server_.waitForRequestsTo(kList, 1));
    EXPECT_FALSE(grid->isVisible()) << "the unfiltered pictures do not stand for the search's";
    ASSERT_NE(gallery_->visibleSpinner(), nullptr);
    EXPECT_TRUE(gallery_->visibleSpinner()->isVisible());

    gate.open();
    ASSERT_TRUE(pumpUntil([&] { return grid->isVisible(); }));
    ASSERT_EQ(grid->resources().size(), 24);
    EXPECT_EQ(grid->verticalScrollBar()->value(), 0) << "a new list starts at its top";
    ASSERT_NE(grid->tileAt(0), nullptr);
    EXPECT_EQ(grid->tileAt(0)->y(), 0);
    EXPECT_EQ(gallery_->visibleSpinner(), nullptr);
}

TEST_F(CloudImageGalleryTest, OnlyTheTilesInViewAndOneRowMoreAreBuilt)
{
    open(pictures(300), false);
    CloudImageGrid* grid = gallery_->grid();
    // Whole rows that fit, plus one that may be cut off at the top and one at the bottom. With a
    // viewport of 250 and rows of 150, say, that is 1 + 2 = 3 rows; with the one extra row the
    // limit is 4 rows of 3, or 12 tiles, out of 300 pictures.
    const int rowsInView = grid->viewport()->height() / grid->rowHeight() + 2;
    EXPECT_LE(grid->builtTiles().size(), (rowsInView + 1) * 3);
    grid->scrollTo(grid->verticalScrollBar()->maximum() / 2);
    test::processPendingEvents();
    const QList<CloudImageTile*> tiles = grid->builtTiles();
    EXPECT_LE(tiles.size(), (rowsInView + 1) * 3);
    // After the jump to the middle, tiles from the old place must be gone. The view is lengthened
    // by one row at the bottom only, so a tile lying wholly above it fails.
    for (CloudImageTile* tile : tiles)
        EXPECT_TRUE(tile->geometry().intersects(grid->viewport()->rect().adjusted(0, 0, 0, grid->rowHeight())));
}

// Adds the library dialog to the gallery fixture. The window is enlarged to hold the dialog, and
// the library gets a way to make blocs rather than a finished one. openLibrary() starts the choice
// and points gallery_ at the dialog's gallery, so that tapTile() works there too.
class CloudImageLibraryPickerTest : public CloudImageGalleryTest {
protected:
    CloudImageLibraryPickerTest()
    {
        window_.resize(1000, 800);
        library_ = std::make_shared<UserCloudImageLibrary>([this] { return makeBloc(); }, cacheManager_);
    }
    // Finds the dialog among the window's descendants, or gives null when none is there. Tests use
    // it both to wait for the dialog and to see that it has gone.
    CloudImageLibraryPicker* shownPicker() const
    {
        const auto found = window_.findChildren<CloudImageLibraryPicker*>();
        return found.isEmpty() ? nullptr : found.front();
    }
    // Opens the library and waits for its grid.
    CloudImageLibraryPicker* openLibrary(std::optional<CloudImageChoice>& chosen)
    {
        // The lambda captures nothing on purpose. A coroutine's captures live in the lambda
        // object, which is gone when this helper returns, while its parameters are copied into the
        // coroutine's own frame and last as long as it runs.
        auto run = [](std::shared_ptr<UserCloudImageLibrary> library, QWidget* context,
                      std::optional<CloudImageChoice>* out) -> QCoro::Task<> {
            *out = co_await library->choose(context);
        };
        task_ = std::make_unique<QCoro::Task<>>(run(library_, &window_, &chosen));
        EXPECT_TRUE(pumpUntil([&] { return shownPicker() != nullptr; }));
        CloudImageLibraryPicker* picker = shownPicker();
        gallery_ = picker->gallery();
        EXPECT_TRUE(pumpUntil([&] { return gallery_->grid()->resources().size() == 4; }));
        return picker;
    }

    std::shared_ptr<UserCloudImageLibrary> library_;
    // Holds the running choice after openLibrary() has returned, as the dialog is still open then.
    std::unique_ptr<QCoro::Task<>> task_;
};

TEST_F(CloudImageLibraryPickerTest, ConfirmingGivesTheCheckedPicturesKeysAndAddresses)
{
    server_.replyJson("POST", kList, listOf(pictures(4), false));
    test::showActive(&window_);
    std::optional<CloudImageChoice> chosen;
    CloudImageLibraryPicker* picker = openLibrary(chosen);
    EXPECT_EQ(picker->size(), QSize(618, 494));
    // Nothing is checked yet, so there is nothing to confirm.
    EXPECT_FALSE(picker->confirmButton()->isEnabled());

    // Checks 2, then 0, then 1, and unchecks 1 again. What remains is 2 and 0, in the order of
    // tapping and not of the grid.
    tapTile(2);
    tapTile(0);
    tapTile(1);
    tapTile(1);
    EXPECT_TRUE(gallery_->grid()->tileAt(2)->isChecked());
    EXPECT_FALSE(gallery_->grid()->tileAt(1)->isChecked()) << "a second tap unchecks";
    QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return chosen.has_value(); }));
    // Index 2 is picture 998 and index 0 is picture 1000. The addresses follow the same order as
    // the keys, so the two lists match position by position.
    EXPECT_EQ(chosen->objectKeys, (QStringList{"u1/998.png", "u1/1000.png"}));
    EXPECT_EQ(chosen->addresses,
              (QStringList{"https://cdn.example.com/u1/998.png", "https://cdn.example.com/u1/1000.png"}));
    // The result may arrive before the dialog is gone, so its removal is waited for separately.
    EXPECT_TRUE(pumpUntil([&] { return shownPicker() == nullptr; }));
}

TEST_F(CloudImageLibraryPickerTest, ClosingGivesTwoEmptyLists)
{
    server_.replyJson("POST", kList, listOf(pictures(4), false));
    test::showActive(&window_);
    std::optional<CloudImageChoice> chosen;
    CloudImageLibraryPicker* picker = openLibrary(chosen);
    // One picture is checked before closing, to show that closing discards the choice instead of
    // returning it.
    tapTile(0);
    QTest::mouseClick(picker->closeButton()->button(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return chosen.has_value(); }));
    EXPECT_EQ(*chosen, CloudImageChoice{});
}

TEST_F(CloudImageLibraryPickerTest, ThePublishImagePickerOffersTheLibraryAndFillsItsSlots)
{
    server_.replyJson("POST", kList, listOf(pictures(4), false));
    PublishImagePicker::Params params;
    params.mode = CoverType::Custom;
    QStringList added;
    // Notes the object keys in the order in which the picker adds its images, and hands each key
    // back as the result.
    params.onAdded = [&added](int, UploadedImageInfo info) -> QCoro::Task<std::optional<QString>> {
        added << info.objectKey;
        co_return std::optional<QString>(info.objectKey);
    };
    // library_ is passed in as the cloud source, which is what makes the cloud button in the
    // source dialog usable.
    auto* imagePicker = new PublishImagePicker(
        std::move(params), PublishImageSources {std::make_shared<ImageCacheService>(), picker_, library_}, &window_);
    imagePicker->setGeometry(20, 20, 720, 160);
    test::showActive(&window_);
    // Clicking the last slot opens the dialog that asks where the image comes from; it appears
    // only after events have run, hence the polling.
    QTest::mouseClick(imagePicker->slotRow()->slotViews().last(), Qt::LeftButton);
    ImageSourceDialog* source = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        const auto found = window_.findChildren<ImageSourceDialog*>();
        source = found.isEmpty() ? nullptr : found.front();
        return source != nullptr;
    }));
    ASSERT_TRUE(source->cloudButton()->isEnabled()) << "我的云图库 is offered";
    QTest::mouseClick(source->cloudButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return shownPicker() != nullptr; }));
    // openLibrary() is not used on this path, so gallery_ is set by hand before tapTile() needs
    // it.
    gallery_ = shownPicker()->gallery();
    ASSERT_TRUE(pumpUntil([&] { return gallery_->grid()->resources().size() == 4; }));
    tapTile(0);
    tapTile(3);
    QTest::mouseClick(shownPicker()->confirmButton(), Qt::LeftButton);
    // Both chosen pictures must become images of the picker, in tapping order: index 0 is 1000 and
    // index 3 is 997. The second image's address shows that the storage domain came along with the
    // key.
    ASSERT_TRUE(pumpUntil([&] { return imagePicker->controller()->images().size() == 2; }));
    EXPECT_EQ(added, (QStringList{"u1/1000.png", "u1/997.png"}));
    EXPECT_EQ(imagePicker->controller()->images()[1].address, "https://cdn.example.com/u1/997.png");
}

} // namespace
