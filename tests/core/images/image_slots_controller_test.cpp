/*
 * Drives the controller of a row of image slots against a local test server, with temporary
 * folders for the cache and the picked files. The fixture signs a user in, answers uploads and
 * downloads, and records what the controller reports through its callbacks. Each test builds a
 * controller for a mode and a list of images, waits for its first sync, then acts on the slots.
 * The results are checked in three places: the controller's images and slots, the recorded
 * callbacks, and the requests that reached the server.
 */
#include "core/cloud/image_cache_service.h"
#include "core/images/image_slots_controller.h"
#include "support/async.h"
#include "support/files.h"
#include "support/reply_gate.h"
#include "support/signed_in_storage.h"
#include "support/test_server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::runTask;
using mofan::test::TestServer;

namespace {

const char* kCheckPath = "/api/v1/add-resource-check";

ImageEntry entry(const QString& id, const QString& address)
{
    ImageEntry e;
    e.id = id;
    e.address = address;
    return e;
}

// Numbers from 1, so a count of 2 gives id1 with u1/k1.png and id2 with u1/k2.png. The addresses
// are bare object keys rather than URLs, which is why they cause no downloads.
QList<ImageEntry> keyImages(int count)
{
    QList<ImageEntry> images;
    for (int i = 1; i <= count; ++i)
        images << entry(QStringLiteral("id%1").arg(i), QStringLiteral("u1/k%1.png").arg(i));
    return images;
}

// One report to the form, used for added and for replaced images alike.
struct AddedCall {
    int index;
    QString key;
    QString address;
};

// Built outside the coroutines: GCC 12 may lose a braced aggregate made
// inside one.
AddedCall call(int index, const QString& key, const QString& address)
{
    AddedCall c;
    c.index = index;
    c.key = key;
    c.address = address;
    return c;
}

// A signed-in user whose server takes every upload and serves every stored
// picture; the form's callbacks are recorded.
class ImageSlotsControllerTest : public ::testing::Test {
protected:
    // The members are complete before this body runs, so the server can already be given its
    // replies here.
    ImageSlotsControllerTest()
    {
        storage.acceptUploads();
        server.reply("GET", "/u1/*", test::Reply::text("stored picture", 200, "image/png"));
    }

    // Builds a controller whose callbacks write into the fixture's lists, and returns it after the
    // first sync so that its slots are ready. The callbacks hold a bare pointer to the fixture, so
    // they must not run after the test has ended.
    std::shared_ptr<ImageSlotsController> make(CoverType mode, QList<ImageEntry> images)
    {
        ImageSlotsController::Options options;
        options.mode = mode;
        options.images = std::move(images);
        options.onAdded = [this](int index, ImageSlotsController::SlotRef, QString key,
                                 QString address) -> QCoro::Task<std::optional<QString>> {
            added.append(call(index, key, address));
            // The call is already in the list, so the first answer is "new-1" and not "new-0".
            co_return std::optional<QString>(QStringLiteral("new-%1").arg(added.size()));
        };
        options.onReplaced = [this](int index, ImageSlotsController::SlotRef, QString key,
                                    QString address) -> QCoro::Task<> {
            replaced.append(call(index, key, address));
            co_return;
        };
        options.onRemoved = [this](ImageSlotsController::SlotRef slot) { removed.append(slot); };
        auto controller = std::make_shared<ImageSlotsController>(std::move(options),
                                                                 std::make_shared<ImageCacheService>(cache.path()));
        runTask(controller->syncSlots());
        return controller;
    }

    // Writes real files, since an upload has to read them. The names start at photo1.png each
    // time, so a second call overwrites the files of the first and returns the same paths.
    QStringList localFiles(int count)
    {
        QStringList files;
        for (int i = 1; i <= count; ++i) {
            const QString path = picked.filePath(QStringLiteral("photo%1.png").arg(i));
            EXPECT_TRUE(test::writeFile(path, QByteArray("picked picture")));
            files << path;
        }
        return files;
    }

    // Requests to stored objects ("/u1/...") by method.
    std::size_t storageRequests(const std::string& method) const
    {
        std::size_t n = 0;
        for (const auto& request : server.requests())
            n += request.method == method && request.path.starts_with("/u1/") ? 1 : 0;
        return n;
    }

    static QStringList addresses(const ImageSlotsController& controller)
    {
        QStringList out;
        for (const ImageEntry& image : controller.images())
            out << image.address;
        return out;
    }

    // Declared before the storage, which is constructed from it and therefore has to be destroyed
    // first.
    TestServer server;
    test::SignedInStorage storage {server};
    QTemporaryDir cache;
    QTemporaryDir picked;
    QList<AddedCall> added;
    QList<AddedCall> replaced;
    QList<ImageSlotsController::SlotRef> removed;
};

TEST_F(ImageSlotsControllerTest, SlotsFollowTheMode)
{
    struct Case {
        CoverType mode;
        int images;
        qsizetype slots;
    };
    // Single, Triple and None have a fixed number of slots whatever the images. Custom shows its
    // images and one empty slot for adding, up to five in all: 0 gives 1, 2 gives 3, and 5 stays
    // 5.
    const Case cases[] = {
        {CoverType::Single, 3, 1},  {CoverType::Triple, 1, 3}, {CoverType::None, 2, 0},
        {CoverType::Custom, 0, 1},  {CoverType::Custom, 2, 3}, {CoverType::Custom, 5, 5},
    };
    for (const Case& c : cases) {
        auto controller = make(c.mode, keyImages(c.images));
        ASSERT_EQ(controller->slots().size(), c.slots) << enumName(c.mode).toStdString() << " " << c.images;
        for (qsizetype j = 0; j < c.slots; ++j) {
            const auto& slot = controller->slots()[j];
            // Images fill the row from the front. Triple with one image has its first slot filled
            // and the other two empty.
            EXPECT_EQ(slot->image.hasValue(), j < c.images) << "slot " << j;
            EXPECT_FALSE(slot->localFile) << "object keys are not downloaded";
        }
    }
    EXPECT_EQ(storageRequests("GET"), 0u);
}

TEST_F(ImageSlotsControllerTest, TripleToSingleKeepsTheFirstSlotAndNoneEmptiesTheRow)
{
    auto controller = make(CoverType::Triple, keyImages(3));
    // Keeps the slot itself, so the check after the mode change compares identity and not just
    // content.
    const auto first = controller->slots().first();
    int notified = 0;
    auto subscription = controller->listen([&] { ++notified; });

    runTask(controller->setMode(CoverType::Single));
    ASSERT_EQ(controller->slots().size(), 1);
    EXPECT_EQ(controller->slots().first(), first) << "the same slot, not a new one";
    EXPECT_EQ(controller->slots().first()->image.valueOr(ImageEntry()), entry("id1", "u1/k1.png"));
    EXPECT_EQ(notified, 1);

    // None takes the slots away but leaves the list of images alone, which is what lets the switch
    // back to Single show the first image again.
    runTask(controller->setMode(CoverType::None));
    EXPECT_TRUE(controller->slots().isEmpty());
    EXPECT_EQ(notified, 1) << "emptying for None tells nobody";
    EXPECT_EQ(controller->images().size(), 3) << "the images stay";

    runTask(controller->setMode(CoverType::Single));
    ASSERT_EQ(controller->slots().size(), 1);
    EXPECT_EQ(controller->slots().first()->image.valueOr(ImageEntry()), entry("id1", "u1/k1.png"));
}

TEST_F(ImageSlotsControllerTest, FullCustomRowCallsBackForCloudImagesButAppendsNothing)
{
    auto controller = make(CoverType::Custom, keyImages(5));
    ASSERT_EQ(controller->slots().size(), 5) << "no empty slot when full";
    EXPECT_FALSE(controller->canAddImage());

    // The row is full, so the last slot is a filled one, and the callback gets its index, 4. The
    // form is told of the choice while the controller's own list stays at five.
    runTask(controller->addCloudImages(controller->slots().last(), {"u1/c1.png"}, {"https://oss/u1/c1.png"}));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0].index, 4);
    EXPECT_EQ(added[0].key, "u1/c1.png");
    EXPECT_EQ(added[0].address, "https://oss/u1/c1.png");
    EXPECT_EQ(controller->images(), keyImages(5));
    EXPECT_EQ(controller->slots().size(), 5);
}

TEST_F(ImageSlotsControllerTest, CloudImagesAreAddedWhileThereIsRoom)
{
    auto controller = make(CoverType::Custom, keyImages(3));
    // Three images leave two free places. The third chosen picture is still reported to the form
    // but does not enter the list.
    runTask(controller->addCloudImages(controller->slots().last(), {"u1/c1.png", "u1/c2.png", "u1/c3.png"},
                                       {"u1/c1.png", "u1/c2.png", "u1/c3.png"}));
    EXPECT_EQ(added.size(), 3) << "the form hears of every chosen image";
    EXPECT_EQ(addresses(*controller), QStringList({"u1/k1.png", "u1/k2.png", "u1/k3.png", "u1/c1.png", "u1/c2.png"}));
    EXPECT_EQ(controller->images()[3].id, "new-1") << "the id is the form's answer";
    EXPECT_EQ(controller->slots().size(), 5);
}

TEST_F(ImageSlotsControllerTest, LocalFilesAreCutToTheFreePlacesAndUploadedOneAfterTheOther)
{
    auto controller = make(CoverType::Custom, {});
    runTask(controller->addLocalFiles(controller->slots().last(), localFiles(3)));
    ASSERT_EQ(controller->images().size(), 3);
    // Three images and the empty slot after them.
    ASSERT_EQ(controller->slots().size(), 4);
    for (int j = 0; j < 3; ++j)
        EXPECT_TRUE(controller->slots()[j]->localFile) << "slot " << j << " shows its picture";
    // Taken after the first round, so its three uploads are not counted in the second.
    const std::size_t putsBefore = storageRequests("PUT");
    added.clear();

    runTask(controller->addLocalFiles(controller->slots().last(), localFiles(4)));
    // With three of five places used, the list of four files is cut before uploading, so the extra
    // files cost no request.
    EXPECT_EQ(storageRequests("PUT") - putsBefore, 2u) << "4 picked, 2 free places";
    ASSERT_EQ(added.size(), 2);
    // The index is the place the image takes: after images 0 to 2 the next one is 3.
    EXPECT_EQ(added[0].index, 3);
    EXPECT_TRUE(added[0].address.startsWith("http"));
    EXPECT_EQ(controller->images().size(), 5);
    EXPECT_EQ(controller->slots().size(), 5);
    for (const auto& slot : controller->slots()) {
        EXPECT_FALSE(slot->uploading);
        EXPECT_TRUE(slot->localFile);
    }
}

TEST_F(ImageSlotsControllerTest, UploadShowsItsProgressOnTheSlot)
{
    auto controller = make(CoverType::Single, {});
    const auto slot = controller->slots().first();
    QList<std::pair<bool, double>> seen;
    // Samples the slot at each notification, so the list shows the states a listener could have
    // drawn, in order.
    auto subscription = controller->listen([&] { seen.append({slot->uploading, slot->progress}); });
    const QString file = localFiles(1).first();

    const auto result = runTask(controller->uploadSlotImage(file, slot));
    ASSERT_TRUE(result);
    // At least the start, the full progress and the end. It also protects the access to the last
    // but one entry below.
    ASSERT_GE(seen.size(), 3);
    // Only the ends are fixed: uploading at 0 first, at 1 just before the end, and no longer
    // uploading in the last sample. The steps in between depend on how the data is sent.
    EXPECT_EQ(seen.first(), std::make_pair(true, 0.0));
    EXPECT_EQ(seen[seen.size() - 2], std::make_pair(true, 1.0));
    EXPECT_FALSE(seen.last().first);
    EXPECT_EQ(slot->localFile.valueOr(QString()), file);
}

TEST_F(ImageSlotsControllerTest, FailedUploadAddsNothingAndLeavesTheSlotAsItWas)
{
    // Makes the check before the upload answer with an error code, replacing the fixture's
    // accepting reply.
    server.replyJson("POST", kCheckPath, {{"code", 1}, {"data", nullptr}, {"msg", "full"}});
    auto controller = make(CoverType::Custom, {});
    runTask(controller->addLocalFiles(controller->slots().last(), localFiles(2)));
    EXPECT_TRUE(added.isEmpty());
    EXPECT_TRUE(controller->images().isEmpty());
    // Only the empty slot is left, without the local picture it might have shown during the
    // attempt.
    ASSERT_EQ(controller->slots().size(), 1);
    EXPECT_FALSE(controller->slots().first()->localFile) << "no picture the form lacks";
    EXPECT_FALSE(controller->slots().first()->uploading);
}

TEST_F(ImageSlotsControllerTest, ReplacingKeepsTheIdAndRemovingTellsTheFormFirst)
{
    auto controller = make(CoverType::Triple, keyImages(2));
    // Two pictures are offered for one slot, and only the first is used. The entry keeps its id,
    // id2, so the form can match it to the image it knew.
    runTask(controller->replaceWithCloudImage(1, {"u1/c1.png", "u1/c2.png"}, {"u1/c1.png", "u1/c2.png"}));
    ASSERT_EQ(replaced.size(), 1);
    EXPECT_EQ(replaced[0].index, 1);
    EXPECT_EQ(replaced[0].key, "u1/c1.png");
    EXPECT_EQ(controller->images()[1], entry("id2", "u1/c1.png"));

    const auto slot = controller->slots().first();
    // Removing the first image moves the second one up: id2 is then in slot 0 and slot 1 is empty.
    runTask(controller->removeSlotImage(slot));
    ASSERT_EQ(removed.size(), 1);
    // The callback receives the slot itself, not an index, which would mean another image after
    // the move.
    EXPECT_EQ(removed[0], slot);
    EXPECT_EQ(controller->images(), QList<ImageEntry>({entry("id2", "u1/c1.png")}));
    EXPECT_EQ(controller->slots()[0]->image.valueOr(ImageEntry()), entry("id2", "u1/c1.png"));
    EXPECT_FALSE(controller->slots()[1]->image);
}

TEST_F(ImageSlotsControllerTest, StoredImagesAreShownFromTheirCachedCopies)
{
    // A full address on the test server, so this picture can be fetched, unlike the bare key
    // beside it. That makes exactly one GET.
    const QString address = server.baseUrl() + "/u1/2024/01/a.png";
    auto controller = make(CoverType::Triple, {entry("a", address), entry("b", "u1/b.png")});
    const auto& slots = controller->slots();
    ASSERT_TRUE(slots[0]->localFile);
    EXPECT_EQ(test::readFile(*slots[0]->localFile), "stored picture");
    EXPECT_FALSE(slots[1]->localFile) << "a bare key is not downloaded";
    EXPECT_EQ(storageRequests("GET"), 1u);
}

TEST_F(ImageSlotsControllerTest, DisposedControllerTellsNobody)
{
    auto controller = make(CoverType::Custom, {});
    int notified = 0;
    auto subscription = controller->listen([&] { ++notified; });
    // Comes after subscribing, so the listener is known to the controller and its silence is due
    // to the disposal.
    controller->dispose();
    runTask(controller->addImage("x", "u1/x.png"));
    EXPECT_EQ(notified, 0);
    // The form must not hear of a picture either, so the files are turned down before an upload
    // begins.
    runTask(controller->addLocalFiles(controller->slots().last(), localFiles(1)));
    EXPECT_TRUE(added.isEmpty()) << "a disposed row starts no uploads";
}

TEST_F(ImageSlotsControllerTest, AnUploadUnderWayWhenTheRowGoesTellsTheFormOnlyForItsOwnSignIn)
{
    struct Case {
        const char* name;
        bool signOut;
        int addedCalls;
    };
    // The two cases differ only in the sign-out, so a different number of reports can have no
    // other cause.
    const Case cases[] = {{"the row went: the form still hears of the picture", false, 1},
                          {"the row went and the user signed out: nobody hears", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Signs in again for each case, so no case depends on the state the one before it left
        // behind.
        storage.storeUser(R"({"uuid":"u1","token":"tok-1","configs":{"aliyun_bucket":"bk","aliyun_endpoint":"oss-test.example.com"}})");
        added.clear();
        auto gate = std::make_shared<test::ReplyGate>();
        // The handler shares ownership of the gate and holds back its reply until the gate opens,
        // which stops the upload at a known point.
        server.handle("POST", "/api/v1/add-resource", [gate](const test::RecordedRequest&) {
            gate->wait();
            return test::Reply::json(test::SignedInStorage::registeredFileReply());
        });
        // The server is shared by both cases, so the count is compared with its value at the start
        // of this one.
        const std::size_t before = server.requestCount("/api/v1/add-resource");
        auto controller = make(CoverType::Custom, {});
        auto adding = controller->addLocalFiles(controller->slots().last(), localFiles(2));
        // Disposing earlier would test a row that never started uploading, so the test waits until
        // the request has arrived.
        ASSERT_TRUE(server.waitForRequestsTo("/api/v1/add-resource", before + 1)) << "the first picture is registering";
        controller->dispose();
        // Has to happen while the reply is held back; after the gate opens, the upload could
        // finish under the old sign-in.
        if (c.signOut)
            storage.storeUser(QString());
        gate->open();
        runTask(std::move(adding));
        // Two files were picked, but only the one under way can be reported: once if the user is
        // still signed in, otherwise not at all.
        EXPECT_EQ(added.size(), c.addedCalls);
        EXPECT_EQ(server.requestCount("/api/v1/add-resource"), before + 1) << "no further picture starts";
        EXPECT_TRUE(controller->images().isEmpty()) << "the row that went shows nothing";
    }
}

} // namespace
