// The reference of the start-up comparison: the least a Qt Widgets program
// does to show a window with some content. It reports its first frame the
// way the app does ("first-frame <steady clock in ns>" on standard error).
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace {

class FramePaintFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!reported_ && event->type() == QEvent::Paint && watched->isWidgetType() && watched->parent()) {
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

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FramePaintFilter filter;
    app.installEventFilter(&filter);

    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("A minimal Qt Widgets window"), &window));
    window.resize(400, 640);
    window.show();
    return app.exec();
}
