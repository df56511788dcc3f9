// A helper program: runs the script given on standard input in an off-screen
// page of the web engine and writes its completion value as JSON to standard
// output (exit status 0); on a failure it writes the reason to standard error
// (exit status 1). The app starts it as a short-lived child process
// (platform/webview/script_process.h), so the engine and its own helper
// processes never stay in the app's process.
#include "platform/webview/web_view.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <exception>

namespace {

QCoro::Task<int> runScript(QString script)
{
    try {
        auto view = co_await mofan::createWebViewController();
        const mofan::Json value = co_await view->executeScript(std::move(script));
        co_await mofan::disposeWebViewController(view);
        const std::string text = value.dump();
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        co_return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        co_return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Nothing is shown, whatever display the app has.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        std::fprintf(stderr, "standard input cannot be read\n");
        return 1;
    }
    const QString script = QString::fromUtf8(input.readAll());
    const int status = QCoro::waitFor(runScript(script));
    // The page goes before the engine shuts down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
