// The reference of the start-up comparison: the least a Qt Widgets program
// does to show a window with some content. It reports its first frame the
// way the app does ("first-frame <steady clock in ns>" on standard error, at
// the first paint of a label). The app's first screen is Chinese, so this
// window shows Chinese text too, in the regular and the bold weight, which
// brings in the same CJK fonts; minimal_window_latin shows one Latin line
// only (built with MOFAN_MINIMAL_LATIN_ONLY). minimal_window_requests (built
// with MOFAN_MINIMAL_WITH_REQUESTS) also does the network work the app's first
// screen cannot leave out: three requests in a row to the server's address
// before the window, one more after it is shown.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <cstdio>

#ifdef MOFAN_MINIMAL_WITH_REQUESTS
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <functional>
#endif

namespace {

class FramePaintFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!reported_ && event->type() == QEvent::Paint && watched->inherits("QLabel")) {
            reported_ = true;
            QTimer::singleShot(0, [] {
                const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::steady_clock::now().time_since_epoch());
                std::fprintf(stderr, "first-frame %lld\n", static_cast<long long>(ns.count()));
                std::fflush(stderr);
            });
        }
        return false;
    }

private:
    bool reported_ = false;
};

#ifdef MOFAN_MINIMAL_WITH_REQUESTS
// The server's address as the app reads it: BASE_URL of the build's ".env".
QString baseUrl()
{
    QFile file(QStringLiteral(MOFAN_MINIMAL_ENV_FILE));
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line.startsWith("BASE_URL="))
                return QString::fromUtf8(line.mid(9));
        }
    }
    return QStringLiteral("https://api.example.invalid");
}

// GETs `address` and calls `then` once the request has ended, however it ended.
void fetch(QNetworkAccessManager& network, const QString& address, std::function<void()> then)
{
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(address)));
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, then = std::move(then)] {
        reply->deleteLater();
        if (then)
            then();
    });
}
#endif

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FramePaintFilter filter;
    app.installEventFilter(&filter);

    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    auto* layout = new QVBoxLayout(&window);
#ifndef MOFAN_MINIMAL_LATIN_ONLY
    auto* title = new QLabel(QStringLiteral("欢迎使用最小窗口"), &window);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(20);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("一个最小的 Qt Widgets 窗口"), &window));
#endif
    layout->addWidget(new QLabel(QStringLiteral("A minimal Qt Widgets window"), &window));
    window.resize(400, 640);
#ifdef MOFAN_MINIMAL_WITH_REQUESTS
    QNetworkAccessManager network;
    const QString base = baseUrl();
    const QString profile = base + QStringLiteral("/api/v1/get-user");
    fetch(network, profile, [&] {
        fetch(network, profile, [&] {
            fetch(network, profile, [&] {
                window.show();
                fetch(network, base + QStringLiteral("/api/v1/wechat-login-qrcode"), {});
            });
        });
    });
#else
    window.show();
#endif
    return app.exec();
}
