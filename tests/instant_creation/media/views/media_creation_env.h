/*
 * Sets up everything a media card or viewer needs, so that a test only has to build one and show
 * it. The constructor signs the user in, creates the cache manager and registers the pictures;
 * images() and videos() then make entries whose picture addresses lead to those replies. A test
 * passes services() to its widget and puts it in the window with host(). Code that asks for the
 * image cache waits until the test completes cacheGate.
 */
#pragma once
// What the tests of the media beside a created article share: the loopback
// server handing out the pictures (a colour per picture) and standing in for
// the storage and the pages, a signed-in user with a storage domain (the app
// clock a FakeClock), an image cache of the test's own behind a wait the test
// may hold, a folder chooser that answers as told, and a themed window.
#include "instant_creation/media/views/media_viewer_services.h"

#include "core/cloud/app_cache_manager.h"
#include "core/cloud/image_cache_service.h"
#include "instant_creation/engine/models/image_reference.h"
#include "instant_creation/engine/models/pixabay_video.h"
#include "kit/feedback/loading_dialog.h"
#include "kit/feedback/toast.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "records/one_shot.h"
#include "support/async.h"
#include "support/chosen_folder.h"
#include "support/files.h"
#include "support/images.h"
#include "support/kit_test_util.h"
#include "support/signed_in_storage.h"
#include "support/test_server.h"

#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace mofan::test {

inline constexpr char kMediaCreationUser[] =
    R"({"uuid":"u1","token":"tok-1","configs":{"aliyun_bucket":"bk","aliyun_endpoint":"oss-test.example.com","aliyun_domain":"https://d.example"}})";

// Both parameters are taken by value, so they live in the coroutine while it is suspended,
// whatever becomes of the caller's objects.
inline QCoro::Task<std::shared_ptr<AppCacheManager>> mediaCacheAfter(OneShot<> gate,
                                                                     std::shared_ptr<AppCacheManager> manager)
{
    co_await gate;
    co_return std::shared_ptr<AppCacheManager>(manager);
}

// A picture for the server: a colour picked by its number, 320 x 180.
inline QColor mediaPictureColor(int index)
{
    // Steps of 47 wrapped at 360 keep the twelve pictures apart: number 7 gets the hue 329 and
    // number 8 gets 376 - 360 = 16.
    return QColor::fromHsv((index * 47) % 360, 150, 220);
}

class MediaCreationEnv : public ::testing::Test {
protected:
    // The work is done here and not in SetUp, so constructors of derived fixtures already find the
    // user, the replies and the window in place.
    MediaCreationEnv()
    {
        storage.storeUser(QString::fromUtf8(kMediaCreationUser));
        AppCacheManager::Options options;
        options.fileFolder = dir.filePath("cache");
        options.indexFolder = dir.filePath("index");
        manager = AppCacheManager::create(options);
        folders->folder = dir.filePath("downloads");
        QDir().mkpath(folders->folder);
        for (int i = 0; i < 12; ++i) {
            const std::string png = pngOf(mediaPictureColor(i), QSize(320, 180)).toStdString();
            server.reply("GET", "/img/" + std::to_string(i) + ".png", Reply::text(png, 200, "image/png"));
            server.reply("GET", "/thumb/" + std::to_string(i) + ".jpg", Reply::text(png, 200, "image/png"));
        }
        frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::light));
        frame.resize(1280, 860);
        layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // Handles queued events while the members still exist; they are destroyed only after this
    // body.
    ~MediaCreationEnv() override { processPendingEvents(); }

    MediaViewerServices services()
    {
        MediaViewerServices services;
        // Each call makes a new service over the same folder, whereas the folder chooser, the gate
        // and the cache manager are shared by all calls.
        services.images = std::make_shared<ImageCacheService>(dir.filePath("images"));
        services.folders = folders;
        // Copies the gate and the manager instead of capturing this, so the function does not
        // depend on the fixture's lifetime.
        services.imageCacheReady = [gate = cacheGate, manager = manager] { return mediaCacheAfter(gate, manager); };
        return services;
    }
    void host(QWidget* content)
    {
        // The alignment lets the content keep its own size. Hosting again adds below the earlier
        // content, and the window owns both.
        layout->addWidget(content, 0, Qt::AlignLeft | Qt::AlignTop);
        showActive(&frame);
        processPendingEvents();
    }

    QList<ImageReference> images(int count) const
    {
        QList<ImageReference> list;
        // Only twelve pictures are served, so their addresses repeat while the page addresses do
        // not: entry 13 shows /img/1.png but belongs to site13.
        for (int i = 0; i < count; ++i)
            list.append({server.baseUrl() + "/img/" + QString::number(i % 12) + ".png",
                         "https://site" + QString::number(i) + ".example/page/" + QString::number(i)});
        return list;
    }
    QList<PixabayVideo> videos(int count) const
    {
        QList<PixabayVideo> list;
        for (int i = 0; i < count; ++i) {
            const QString n = QString::number(i % 12);
            // The thumbnails are served, the video files are not; a test that plays one registers
            // its reply itself.
            list.append({server.baseUrl() + "/video/large-" + n + ".mp4", server.baseUrl() + "/video/medium-" + n + ".mp4",
                         server.baseUrl() + "/thumb/" + n + ".jpg",
                         "https://pixabay.example/videos/clip-" + QString::number(i)});
        }
        return list;
    }

    QList<LoadingDialog*> openLoadingDialogs() const
    {
        QList<LoadingDialog*> open;
        // Closed dialogs may still be children of the window, so only visible ones count.
        for (LoadingDialog* dialog : frame.findChildren<LoadingDialog*>())
            if (dialog->isVisible())
                open << dialog;
        return open;
    }

    // The order matters: storage is built from server, and on destruction the window goes before
    // the folder, the storage and the server.
    TestServer server;
    SignedInStorage storage {server};
    QTemporaryDir dir;
    std::shared_ptr<AppCacheManager> manager;
    OneShot<> cacheGate;
    std::shared_ptr<ChosenFolder> folders = std::make_shared<ChosenFolder>();
    ThemedFrame frame;
    QVBoxLayout* layout = nullptr;
};

} // namespace mofan::test
