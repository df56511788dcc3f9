/*
 * Fetches pictures from a loopback server into a cache folder and checks the files, requests and
 * log lines that result. ImageCacheService names a file after its address and gives it back while
 * it is there. AppCacheManager adds an index kept across runs, an expiry, a limit on files and a
 * limit on parallel fetches. The manager's fixture derives from the service's, so both work signed
 * in, on the same fake clock and in the same folder. They differ on a 404: the service stores a
 * placeholder, the manager throws and stores nothing.
 */
#include "core/api/http_status_error.h"
#include "core/api/transport_error.h"
#include "core/cloud/app_cache_manager.h"
#include "core/cloud/image_cache.h"
#include "core/cloud/image_cache_service.h"
#include "core/cloud/object_storage.h"
#include "core/config/asset_path.h"
#include "core/config/environment.h"
#include "core/logging/log.h"
#include "support/async.h"
#include "support/console_capture.h"
#include "support/files.h"
#include "support/signed_in_storage.h"
#include "support/test_server.h"
#include "support/udp_log_listener.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMultiMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::runTask;
using mofan::test::TestServer;

namespace {

// Worked out here separately, as lower-case hex of the UTF-8 text, so that the naming rule is not
// checked against itself.
QString md5(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// A signed-in user with storage settings; the loopback server stands in for
// the storage host and hands out images.
class ImageCacheTest : public ::testing::Test {
protected:
    // With signUrl the address is taken as an object of the bucket and signed; without it, the
    // address is fetched as given.
    QString cached(const QString& address, bool signUrl = true)
    {
        return runTask(service.downloadImageToCache(address, signUrl));
    }
    // Looks at the top level only, and gives an empty list when the folder does not exist yet.
    QStringList filesInCache() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

    // The order of these members matters, as initialisers use members declared above them: the
    // storage the server, the folder the directory, the service the folder.
    TestServer server;
    test::SignedInStorage storage{server};
    QTemporaryDir dir;
    QString folder = dir.filePath("tidewell_image_cache");
    ImageCacheService service{folder};
};

// The digest covers the whole address with its query, the extension only the path:
// "Photo.JPEG?w=200" gives ".JPEG" with its case kept, while "svg" is not among the extensions
// kept and becomes ".png".
TEST_F(ImageCacheTest, FileIsNamedAfterTheDigestOfTheAddressAndItsImageExtension)
{
    server.reply("GET", "/img/*", test::Reply::text("picture", 200, "image/png"));
    const QString webp = server.baseUrl() + "/img/a.webp";
    const QString svg = server.baseUrl() + "/img/logo.svg";
    const QString jpeg = server.baseUrl() + "/img/Photo.JPEG?w=200";
    for (const QString& address : {webp, svg, jpeg}) {
        const QString file = cached(address, false);
        EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(folder).absoluteFilePath());
        EXPECT_EQ(test::readFile(file), "picture");
    }
    EXPECT_EQ(QFileInfo(cached(webp, false)).fileName(), md5(webp) + ".webp");
    EXPECT_EQ(QFileInfo(cached(svg, false)).fileName(), md5(svg) + ".png");
    EXPECT_EQ(QFileInfo(cached(jpeg, false)).fileName(), md5(jpeg) + ".JPEG");
    EXPECT_EQ(server.requestCount(), 3u) << "a cached file is given back without a request";
    EXPECT_EQ(server.requests().at(2).target, "/img/Photo.JPEG?w=200") << "unsigned addresses are fetched unchanged";
}

// The host in the address is not contacted. Its path loses the leading slashes and "%20" becomes a
// space, so both forms ask for the key "u1/2024/01/a b.png". The cache still gets two files,
// because names come from the text as given.
TEST_F(ImageCacheTest, SignedDownloadTakesTheAddressPathAsAKeyOfTheBucket)
{
    server.reply("GET", "/u1/2024/01/a b.png", test::Reply::text("object", 200, "image/png"));
    const QString byAddress = cached("https://cdn.example.com//u1/2024/01/a%20b.png");
    const QString byKey = cached("u1/2024/01/a b.png");

    EXPECT_NE(byAddress, byKey) << "two texts, two digests";
    EXPECT_EQ(test::readFile(byAddress), "object");
    EXPECT_EQ(test::readFile(byKey), "object");
    const auto requests = server.requestsTo("/u1/2024/01/a b.png");
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        // 1704067800 less 600 is 1704067200, which is 2024-01-01T00:00:00Z, the time the fake
        // clock stands at.
        EXPECT_EQ(request.param("Expires"), "1704067800") << "valid for 600 s from now";
        EXPECT_EQ(request.param("OSSAccessKeyId"), "key-id");
        EXPECT_FALSE(request.param("Signature").empty());
        EXPECT_EQ(request.param("security-token"), "token-1");
    }
}

// Both failures hand back the placeholder picture, but only the 404 writes it under the address's
// name. After a 503 that name stays free, so the next call asks the server again.
TEST_F(ImageCacheTest, OnlyAMissingObjectStoresThePlaceholderForGood)
{
    const QByteArray placeholder = test::readFile(assetFilePath(kMissingImageAsset));
    // Without this check, a placeholder that could not be read might compare equal to another
    // failed read below.
    ASSERT_NE(placeholder, "<unreadable>");

    server.reply("GET", "/u1/gone.png", test::Reply::empty(404));
    const QString gone = cached("u1/gone.png");
    EXPECT_EQ(test::readFile(gone), placeholder);
    EXPECT_EQ(cached("u1/gone.png"), gone);
    EXPECT_EQ(server.requestCount("/u1/gone.png"), 1u) << "the second call takes the stored placeholder";

    server.reply("GET", "/u1/busy.png", test::Reply::text("busy", 503));
    EXPECT_EQ(test::readFile(cached("u1/busy.png")), placeholder);
    EXPECT_FALSE(filesInCache().contains(imageCacheFileName("u1/busy.png")));
    server.reply("GET", "/u1/busy.png", test::Reply::text("image", 200, "image/png"));
    EXPECT_EQ(test::readFile(cached("u1/busy.png")), "image") << "a passing failure is tried again";
    EXPECT_EQ(server.requestCount("/u1/busy.png"), 2u);
}

TEST_F(ImageCacheTest, FailedTransfersStoreNothing)
{
    struct Case {
        const char* name;
        QString address;
        bool signUrl;
    };
    // Only 14 bytes come of the 5000 announced, so the end of the connection must not be taken for
    // the end of the picture.
    server.replyCutOff("GET", "/img/cut.png", "only the start", 5000);
    const Case cases[] = {
        {"connection refused", test::refusedBaseUrl() + "/img/a.png", false},
        {"body cut off", server.baseUrl() + "/img/cut.png", false},
        {"no storage to sign with", "u1/a.png", true},
    };
    // Signing out matters only to the third case; the first two are fetched unsigned.
    storage.storeUser("");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(cached(c.address, c.signUrl), std::exception);
        EXPECT_FALSE(QFile::exists(QDir(folder).filePath(imageCacheFileName(c.address))));
    }
    EXPECT_TRUE(filesInCache().isEmpty()) << filesInCache().join(", ").toStdString();
}

// The size counts nested folders too: 5 + 5 + 3 = 13. A missing folder is an error, unlike an
// empty one, whose size is 0.
TEST_F(ImageCacheTest, ClearingEmptiesTheFolderAndItsSizeIsThenZero)
{
    server.reply("GET", "/img/*", test::Reply::text("12345", 200, "image/png"));
    cached(server.baseUrl() + "/img/a.png", false);
    cached(server.baseUrl() + "/img/b.png", false);
    ASSERT_TRUE(test::writeFile(QDir(folder).filePath("nested/deeper/c.bin"), "123"));

    EXPECT_EQ(runTask(computeImageCacheSize(folder)), 13);
    runTask(clearImageCache(folder));
    EXPECT_EQ(runTask(computeImageCacheSize(folder)), 0);
    EXPECT_TRUE(QFileInfo(folder).isDir()) << "the folder itself stays";
    EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());

    EXPECT_THROW(runTask(computeImageCacheSize(dir.filePath("missing"))), std::runtime_error);
}

// Clearing has to delete the link as an entry of the folder, without walking into it.
TEST_F(ImageCacheTest, ClearingRemovesALinkedFolderButNotWhatItPointsAt)
{
    QTemporaryDir outside;
    ASSERT_TRUE(test::writeFile(outside.filePath("keep.txt"), "mine"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(outside.path(), QDir(folder).filePath("link")));

    runTask(clearImageCache(folder));
    EXPECT_TRUE(QFile::exists(outside.filePath("keep.txt")));
    // exists() follows links and the target is still there, so false means that the link itself is
    // gone.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath("link")));
}

// Only the last part of the path counts: a dot in a folder name and anything after "?" are
// ignored. Known extensions keep their case; others, such as "bmp", become "png".
TEST(ImageExtension, OfAnAddress)
{
    const std::pair<const char*, const char*> cases[] = {
        {"https://h/x/photo.JPEG?x-oss-process=resize", "JPEG"},
        {"https://h/x/photo.webp", "webp"},
        {"https://h/x/anim.GIF", "GIF"},
        {"https://h/x/scan.bmp", "png"},
        {"https://h/x/logo.svg", "png"},
        {"https://h/x/noextension", "png"},
        {"https://h/x.png/folder", "png"},
        {"u1/2024/01/key.jpg", "jpg"},
    };
    for (const auto& [address, extension] : cases)
        EXPECT_EQ(imageExtensionFromUrl(address), extension) << address;
}

// The cache manager of the network images, with its own folders.
class AppCacheManagerTest : public ImageCacheTest {
protected:
    // Managers made by one test share their folders, so a second one finds the files and the index
    // of the first, as a restarted program would.
    std::shared_ptr<AppCacheManager> makeManager(int maxObjects = 10000, int concurrentFetches = 10)
    {
        AppCacheManager::Options options;
        options.fileFolder = folder;
        options.indexFolder = dir.filePath("support");
        options.maxObjects = maxObjects;
        options.concurrentFetches = concurrentFetches;
        return AppCacheManager::create(options);
    }
    QString fetch(const std::shared_ptr<AppCacheManager>& manager, const QString& address)
    {
        return runTask(manager->getSingleFile(address));
    }
};

// The inner block ends the first manager before the second reads the index. Two addresses then
// cost two requests over both runs.
TEST_F(AppCacheManagerTest, KeepsFilesAcrossRunsUntilTheyGoStale)
{
    server.reply("GET", "/img/*", test::Reply::text("v1", 200, "image/png"));
    const QString address = server.baseUrl() + "/img/a.png";
    const QString other = server.baseUrl() + "/img/b.png";
    {
        const auto manager = makeManager();
        EXPECT_EQ(test::readFile(fetch(manager, address)), "v1");
        EXPECT_EQ(test::readFile(fetch(manager, address)), "v1");
        fetch(manager, other);
    }
    const auto later = makeManager(); // a new run reads the index
    EXPECT_EQ(test::readFile(fetch(later, address)), "v1");
    fetch(later, other);
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_TRUE(QFile::exists(dir.filePath("support/customCacheKey.json")));

    server.reply("GET", "/img/*", test::Reply::text("v2", 200, "image/png"));
    // The LL is needed: 365 days are 31536000000 ms, too many for a 32-bit int.
    storage.clock->advance(365LL * 24 * 60 * 60 * 1000);
    EXPECT_EQ(test::readFile(fetch(later, address)), "v2") << "stale after 365 days";
    // The two are the new copy of a and the file of b, which was not asked for again.
    EXPECT_EQ(filesInCache().size(), 2) << "the stale file went";
}

// The folder is cleared without telling the manager, so its index entry outlives the file, and a
// hit has to make sure that the file is still there.
TEST_F(AppCacheManagerTest, ClearedFolderIsFilledAgainOnDemand)
{
    server.reply("GET", "/img/*", test::Reply::text("v1", 200, "image/png"));
    const auto manager = makeManager();
    const QString address = server.baseUrl() + "/img/a.png";
    fetch(manager, address);
    runTask(clearImageCache(folder));
    EXPECT_EQ(test::readFile(fetch(manager, address)), "v1");
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(AppCacheManagerTest, TheProcessHasOneManagerInTheImageCacheFolder)
{
    const auto first = runTask(getAppCacheManager());
    const auto second = runTask(getAppCacheManager());
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->options().fileFolder, runTask(imageCacheDirectoryPath()));
    EXPECT_EQ(first->options().fileFolder,
              QDir(environmentDataDirectory(Environment::unitTest)).absoluteFilePath("tidewell_image_cache"));
    EXPECT_EQ(first->options().cacheKey, "customCacheKey");
    // The views' one wait for the cache gives that same manager.
    EXPECT_EQ(runTask(awaitImageCacheReady()), first);
}

// The second call asks the server again, so the failure is not remembered either. The message
// gives the address without its signed query.
TEST_F(AppCacheManagerTest, FailedFetchCachesNothingAndSaysWhy)
{
    server.reply("GET", "/u1/missing.png", test::Reply::empty(404));
    const auto manager = makeManager();
    try {
        fetch(manager, "u1/missing.png");
        FAIL() << "a 404 is an error of the image view";
    } catch (const HttpStatusError& e) {
        EXPECT_EQ(e.status(), 404);
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "Failed to load file: " + server.baseUrl() + "/u1/missing.png, Status code: 404");
    }
    EXPECT_THROW(fetch(manager, "u1/missing.png"), HttpStatusError);
    EXPECT_EQ(server.requestCount("/u1/missing.png"), 2u);
    EXPECT_TRUE(filesInCache().isEmpty());
}

TEST_F(AppCacheManagerTest, BareKeysAreSignedAndLoggedWithoutTheirQuery)
{
    server.reply("GET", "/u1/k.png", test::Reply::text("object", 200, "image/png"));
    test::UdpLogListener logs;
    test::ConsoleCapture console;
    const auto manager = makeManager();
    EXPECT_EQ(test::readFile(fetch(manager, "u1/k.png")), "object");
    EXPECT_FALSE(server.lastRequest().param("Signature").empty());

    const QString success = QStringLiteral("缓存资源成功，状态码：200，URL: ") + server.baseUrl() + "/u1/k.png";
    // The marker follows the fetch's own lines, so the checks for text that must be absent look at
    // a log that has arrived.
    logDebug(QStringLiteral("marker"));
    ASSERT_TRUE(test::pumpUntil([&] { return logs.lines().join('\n').contains("marker"); }));
    const QString logged = logs.lines().join('\n');
    EXPECT_TRUE(logged.contains(success)) << logged.toStdString();
    EXPECT_FALSE(logged.contains("Signature=")) << "the signed query stays out of the log";
    EXPECT_FALSE(logged.contains("token-1"));
    EXPECT_TRUE(console.texts().contains(QStringLiteral("自定义 CacheManager 缓存图片: u1/k.png")));

    // Cached under the key, not the signed address: no second signature.
    EXPECT_EQ(test::readFile(fetch(manager, "u1/k.png")), "object");
    EXPECT_EQ(server.requestCount("/u1/k.png"), 1u);
    EXPECT_EQ(storage.credentialRequests(), 1u);
}

// A failed signature does not end the fetch: the bare key is tried as an address, which fails as
// it names no host.
TEST_F(AppCacheManagerTest, KeyThatCannotBeSignedIsLoggedAndFetchedAsItIs)
{
    storage.storeUser("");
    test::UdpLogListener logs;
    const auto manager = makeManager();
    EXPECT_THROW(fetch(manager, "u1/k.png"), std::exception);
    EXPECT_FALSE(logs.lines(1).filter(QStringLiteral("请求 oss 签名 url 失败：")).isEmpty());
    EXPECT_TRUE(filesInCache().isEmpty());
}

// With room for two, a is used at 0 ms, b at 1, a again at 2 and c at 3. That makes three files,
// and b, last used at 1, goes.
TEST_F(AppCacheManagerTest, LeastRecentlyUsedGoWhenTooManyAreHeld)
{
    server.reply("GET", "/img/*", test::Reply::text("x", 200, "image/png"));
    const auto manager = makeManager(2);
    const auto at = [&](const char* name) { return server.baseUrl() + "/img/" + name; };
    fetch(manager, at("a.png"));
    storage.clock->advance(1);
    fetch(manager, at("b.png"));
    storage.clock->advance(1);
    fetch(manager, at("a.png")); // a is used again, b is now the oldest
    storage.clock->advance(1);
    fetch(manager, at("c.png"));
    EXPECT_EQ(filesInCache().size(), 2);

    server.clearRequests();
    fetch(manager, at("a.png"));
    fetch(manager, at("c.png"));
    EXPECT_EQ(server.requestCount(), 0u);
    // Comes last, since fetching b pushes out another file.
    fetch(manager, at("b.png"));
    EXPECT_EQ(server.requestCount(), 1u) << "b was dropped";
}

TEST_F(AppCacheManagerTest, FetchesAreLimitedAndOneAddressIsFetchedOnce)
{
    // Stays open until close(), which keeps the first two fetches busy for as long as the test
    // needs.
    auto slow = server.openStream("GET", "/slow/*", "image/png");
    const auto manager = makeManager(10000, 2);
    QMultiMap<QString, QString> done; // name asked for -> file given
    std::vector<QCoro::Task<>> tasks;
    // Takes what it needs as parameters, which the coroutine keeps while it is suspended. The map
    // is reached by pointer and is declared before the tasks, so it outlives them.
    const auto load = [](std::shared_ptr<AppCacheManager> m, QString base, QString name,
                         QMultiMap<QString, QString>* out) -> QCoro::Task<> {
        const QString file = co_await m->getSingleFile(base + "/slow/" + name);
        out->insert(name, file);
    };
    // Four calls for three addresses: a and b take the two places, c waits, and the repeated a
    // adds no request.
    for (const char* name : {"a.png", "b.png", "c.png", "a.png"})
        tasks.push_back(load(manager, server.baseUrl(), name, &done));

    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(server.requestCount(), 2u) << "the third waits for a free fetch";
    slow->push("image");
    slow->close();
    ASSERT_TRUE(test::pumpUntil([&] { return done.size() == 4; }));
    EXPECT_EQ(server.requestCount(), 3u) << "the repeated address shares its fetch";
    const QStringList filesOfA = done.values("a.png");
    ASSERT_EQ(filesOfA.size(), 2);
    EXPECT_EQ(filesOfA[0], filesOfA[1]);
}

// One entry has expired and the other is far from it, and the limit is one file, so the manager
// has reason to drop entries both by age and by number. Neither may remove a file outside its
// folder.
TEST_F(AppCacheManagerTest, IndexEntriesNamingOtherFilesAreIgnored)
{
    QTemporaryDir outside;
    const QString victim = outside.filePath("important.txt");
    ASSERT_TRUE(test::writeFile(victim, "keep"));
    ASSERT_TRUE(test::writeFile(
        dir.filePath("support/customCacheKey.json"),
        QStringLiteral(R"({"entries":[{"address":"a","file":"../../%1","validTill":1,"touched":0},)"
                       R"({"address":"b","file":"%1","validTill":9999999999999,"touched":0}]})")
            .arg(victim)
            .toUtf8()));

    server.reply("GET", "/img/*", test::Reply::text("x", 200, "image/png"));
    const auto manager = makeManager(1);
    fetch(manager, server.baseUrl() + "/img/1.png");
    fetch(manager, server.baseUrl() + "/img/2.png");
    EXPECT_TRUE(QFile::exists(victim));
}

} // namespace

// Headers go out with the request but are no part of the cache key. The last fetch, made without
// any, shows that the Referer is not kept for later requests.
TEST_F(AppCacheManagerTest, HeadersGoWithTheFetchAndTheFileIsCachedByTheAddress)
{
    server.reply("GET", "/img/*", test::Reply::text("thumb", 200, "image/jpeg"));
    const auto manager = makeManager();
    const QString address = server.baseUrl() + "/img/t.jpg";
    const RequestHeaders referer{{"Referer", "https://pixabay.example"}};
    EXPECT_EQ(test::readFile(runTask(manager->getSingleFile(address, referer))), "thumb");
    EXPECT_EQ(server.lastRequest().header("Referer"), "https://pixabay.example");
    EXPECT_FALSE(server.lastRequest().hasHeader("Cookie"));
    // Cached by the address alone: the same picture asked without headers is not fetched again.
    EXPECT_EQ(test::readFile(fetch(manager, address)), "thumb");
    EXPECT_EQ(server.requestCount("/img/t.jpg"), 1u);
    fetch(manager, server.baseUrl() + "/img/plain.jpg");
    EXPECT_FALSE(server.lastRequest().hasHeader("Referer"));
}
