#include "bootstrap/app_main.h"

#include "bootstrap/app_launch_plan.h"
#include "core/clock/clock.h"
#include "core/clock/timer_handle.h"
#include "core/config/app_settings.h"
#include "core/config/asset_path.h"
#include "core/config/environment_file.h"
#include "core/database/database_manager.h"
#include "core/launch/download_settings.h"
#include "core/launch/first_frame_watch.h"
#include "core/launch/launch_app.h"
#include "core/logging/log.h"
#include "core/register_core.h"
#include "core/sites/signing_service.h"
#include "core/state/run_detached.h"
#include "kit/images/cached_network_image.h"
#include "kit/images/network_image.h"
#include "shell/launch/interface_scale.h"
#include "shell/window/main_window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace mofan {

namespace {

// How long the application, once its last window has closed, waits for work
// that holds it open (a document's last save) before it ends anyway.
constexpr qint64 kLongestWaitAfterTheLastWindowMs = 10000;

// Shows why the start stopped: on the console, and in a message box when there
// is a screen to show it on.
void reportStartFailure(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    const QString platform = QGuiApplication::platformName();
    if (platform != u"offscreen" && platform != u"minimal")
        QMessageBox::critical(nullptr, QStringLiteral("墨帆"), message);
}

// Ends the process once its event loop has ended, which is once the last
// window has closed and nothing holds the application open any more: what the
// user made is written by then. The interface goes first (a page still
// holding something writes and releases it), the databases run what they were
// asked and close; then the process ends without Qt's own teardown, which
// waits for every host-name look-up still in flight (a download, a picture)
// to run its course: many seconds with a slow or unreachable name server,
// long after the window has gone.
[[noreturn]] void endProcess(int code)
{
    delete MainWindow::instance();
    processDatabaseManager()->closeAll();
    std::fflush(nullptr);
    std::_Exit(code);
}

// The first text measured makes fontconfig read its configuration and caches
// and Qt list every installed font: some 15 ms that the first screen waited
// for after the server's answer to who is signed in. Done on a thread of its
// own from the start instead (the font database is thread-safe; text measured
// meanwhile waits for it). The application font is settled here first, on
// this thread.
std::jthread warmUpFontDatabase()
{
    (void)QGuiApplication::font();
    return std::jthread([] { (void)QFontDatabase::families(); });
}

} // namespace

void loadEnvironmentFile()
{
    const QString path = assetFilePath(QStringLiteral("assets/.env"));
    auto& env = EnvironmentFile::instance();
    env.load(path);

    auto& settings = AppSettings::instance();
    settings.setBaseUrlSource([] { return EnvironmentFile::instance().baseUrl(); });
    if (auto host = env.find(QStringLiteral("LOG_SERVER_HOST")))
        settings.setLogServerHost(*host);

    auto& downloads = DownloadSettings::instance();
    downloads.storageBaseUrl = env.find(QStringLiteral("DOWNLOAD_BASE_URL")).value_or(QString());
    downloads.ffmpegUrl = env.find(QStringLiteral("FFMPEG_DOWNLOAD_URL")).value_or(QString());
    downloads.ffmpegSha256 = env.find(QStringLiteral("FFMPEG_SHA256")).value_or(QString());

    SigningService::set(env.find(QStringLiteral("SIGN_SERVICE_ADDRESS")).value_or(QString()),
                        SigningService::parsePorts(env.find(QStringLiteral("SIGN_SERVICE_PORTS")).value_or(QString())));
}

int runApplication(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Joined before the application object goes (declared after it).
    const std::jthread fonts = warmUpFontDatabase();
    auto* firstFrame = new FirstFrameWatch(&app);

    InterfaceScale::instance().install([] { return 1.0; });
    // Every remote picture of every view goes through the image cache.
    setImageLoader(loadCachedNetworkImage);

    try {
        loadEnvironmentFile();
    } catch (const EnvironmentFileError& e) {
        reportStartFailure(QStringLiteral("墨帆 cannot start: ") + QString::fromUtf8(e.what())
                           + QStringLiteral(". Copy assets/.env.example to assets/.env beside the program and fill it in."));
        return 1;
    }

    LaunchComposition::Options options;
    options.firstFrame = firstFrame->painted();
    setLaunchPlan(makeAppLaunchPlan(std::move(options)));
    runDetached(launchApp());
    // A hold that never ends must not keep a process without a window.
    TimerHandle lastWait;
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, [&lastWait] {
        lastWait = Clock::instance().singleShot(kLongestWaitAfterTheLastWindowMs, [] {
            logError(QStringLiteral("The application still had work after its window closed; it ends without it"));
            QCoreApplication::exit(0);
        });
    });
    endProcess(app.exec());
}

} // namespace mofan
