// Remote pictures through the cache manager: the loader the app installs in
// front of every network image view.
#include "support/async.h"
#include "support/images.h"
#include "support/kit_test_util.h"
#include "support/test_server.h"

#include "core/cloud/app_cache_manager.h"
#include "kit/images/cached_network_image.h"
#include "kit/images/general_image.h"
#include "kit/images/network_image.h"

#include <QTemporaryDir>

#include <atomic>
#include <memory>

namespace mofan {
namespace {

// Gives each test its own server and empty cache folders, and installs the caching loader for the
// length of that test. The loader is set globally, so it has to be taken out again at the end.
class CachedNetworkImage : public test::WithFakeClock {
protected:
    CachedNetworkImage()
    {
        AppCacheManager::Options options;
        options.fileFolder = dir.filePath("cache");
        options.indexFolder = dir.filePath("support");
        // The lambda holds the manager, so the cache lives as long as the loader is installed.
        setImageLoader([manager = AppCacheManager::create(options)](QString url) {
            return loadImageThroughCache(manager, std::move(url));
        });
    }
    // This body runs before the members are destroyed, so the loader is gone before the server and
    // the folders are.
    ~CachedNetworkImage() override { setImageLoader({}); }

    test::TestServer server;
    QTemporaryDir dir;
};

TEST_F(CachedNetworkImage, ViewsOfOneAddressFetchItOnce)
{
    server.reply("GET", "/avatar.png", test::Reply::text(test::pngOf(Qt::red).toStdString(), 200, "image/png"));
    const QString url = server.baseUrl() + "/avatar.png";
    GeneralImage first(url);
    // The first view has to finish before the second is made; the test is about reusing a stored
    // picture, not about joining two requests under way.
    ASSERT_TRUE(test::pumpUntil([&] { return first.phase() == GeneralImage::Phase::loaded; }));
    GeneralImage second(url);
    ASSERT_TRUE(test::pumpUntil([&] { return second.phase() == GeneralImage::Phase::loaded; }));

    EXPECT_EQ(server.requestCount("/avatar.png"), 1u);
    EXPECT_TRUE(test::sameColor(test::renderWidget(&second).pixelColor(24, 24), Qt::red));
}

TEST_F(CachedNetworkImage, MissingOrUnreadablePictureShowsTheFallback)
{
    // Two ways to fail: one address answers 404, the other answers 200 with bytes that do not
    // decode as a picture.
    server.reply("GET", "/gone.png", test::Reply::empty(404));
    server.reply("GET", "/page.png", test::Reply::text("<html>not a picture</html>", 200, "text/html"));
    for (const char* path : {"/gone.png", "/page.png"}) {
        SCOPED_TRACE(path);
        GeneralImage image(server.baseUrl() + path);
        // Seeing the request first shows that the fallback follows a real answer from the server.
        ASSERT_TRUE(server.waitForRequestsTo(path, 1));
        ASSERT_TRUE(test::pumpUntil([&] { return image.phase() == GeneralImage::Phase::fallback; }));
    }
}

TEST_F(CachedNetworkImage, AnAnswerThatIsNoPictureIsAskedForAgainByTheNextView)
{
    // The first answer is an error text with a success status, the next the picture.
    auto answers = std::make_shared<std::atomic<int>>(0);
    const std::string png = test::pngOf(Qt::red).toStdString();
    server.handle("GET", "/qr.png", [answers, png](const test::RecordedRequest&) {
        // The old value is 0 for the first request only, so every later one gets the picture.
        if ((*answers)++ == 0)
            return test::Reply::json(Json{{"code", 500}, {"msg", "busy"}});
        return test::Reply::text(png, 200, "image/png");
    });
    const QString url = server.baseUrl() + "/qr.png";
    {
        GeneralImage first(url);
        ASSERT_TRUE(test::pumpUntil([&] { return first.phase() == GeneralImage::Phase::fallback; }));
    }
    GeneralImage second(url);
    ASSERT_TRUE(test::pumpUntil([&] { return second.phase() == GeneralImage::Phase::loaded; }));
    // A second request proves that the unusable first answer was not served again from the cache.
    EXPECT_EQ(server.requestCount("/qr.png"), 2u);
}

} // namespace
} // namespace mofan
