/*
 * Prepares the main window in two stages. The run creates or reuses the window, attaches a new
 * geometry saver, reads the stored size and position, and starts place without awaiting it. That
 * second stage reads the remaining settings, waits for content if the window has none yet, and
 * then applies scale, limits, size and position before showing it. Both stages share the placed
 * flag through a shared pointer, and static helpers turn stored text into bounded values.
 */
#include "shell/launch/window_task.h"

#include "core/launch/launch_context.h"
#include "core/registry/service_registry.h"
#include "core/state/run_detached.h"
#include "core/storage/key_value_store.h"
#include "records/json_read.h"
#include "records/one_shot.h"
#include "shell/launch/interface_scale.h"
#include "shell/launch/window_state_store.h"
#include "shell/window/main_window.h"
#include "shell/window/window_geometry_saver.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {

constexpr int kMinWidth = 960;
constexpr int kMinHeight = 640;
constexpr int kMaxExtent = 8192;

std::optional<QString> textOf(const Result<QString>& read)
{
    // A failed read counts as a missing key, so the defaults apply.
    if (read.isLeft())
        return std::nullopt;
    return read.value();
}

// The JSON object of a stored text; an empty one when there is none.
Json objectOf(const std::optional<QString>& text)
{
    if (!text)
        return Json::object();
    auto json = parseJson(text->toUtf8());
    // Text that does not parse, or that holds something other than an object, such as a list, is
    // treated as empty.
    if (!json || !json->is_object())
        return Json::object();
    return std::move(*json);
}

int clampExtent(double value, int minimum)
{
    // Caught first because clamp lets NaN through and a cast of it to int is undefined. With a
    // minimum of 960, 500 gives 960, 1200.7 gives 1200 and 10000 gives 8192.
    if (!std::isfinite(value))
        return minimum;
    return static_cast<int>(std::clamp(value, static_cast<double>(minimum), static_cast<double>(kMaxExtent)));
}

} // namespace

WindowTask::WindowTask(QString title, bool signedIn, std::shared_ptr<WindowStateStore> stateStore, Clock& clock)
    : title_(std::move(title)), signedIn_(signedIn), stateStore_(std::move(stateStore)), clock_(clock)
{
}

WindowTask::~WindowTask()
{
    // The pointer is null once the saver is gone, so this does nothing after dispose.
    delete saver_.data();
}

QWidget* WindowTask::window() const
{
    return window_;
}

QSize WindowTask::storedSize(const std::optional<QString>& text)
{
    const Json object = objectOf(text);
    const double width = readDouble(object, "width", kMinWidth);
    const double height = readDouble(object, "height", kMinHeight);
    return QSize(clampExtent(width, kMinWidth), clampExtent(height, kMinHeight));
}

std::optional<QPoint> WindowTask::storedPosition(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const Json object = objectOf(text);
    const double dx = readDouble(object, "dx");
    const double dy = readDouble(object, "dy");
    // Cuts towards zero, so 10.7 gives 10 and -10.7 gives -10; a value that is not finite gives 0.
    auto whole = [](double v) { return std::isfinite(v) ? static_cast<int>(std::trunc(v)) : 0; };
    return QPoint(whole(dx), whole(dy));
}

QPoint WindowTask::centredOnScreen(const QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QPoint(0, 0);
    const QRect area = screen->availableGeometry();
    QRect frame(QPoint(0, 0), window.size());
    // On an area of 1920 x 1040 at the origin, a 960 x 640 window lands at (480, 200). One 1200
    // tall would start at -80, which the next step raises to 0.
    frame.moveCenter(area.center());
    // A window taller or wider than the screen keeps its title bar on it.
    return QPoint(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
}

double WindowTask::storedScale(const std::optional<QString>& text)
{
    if (!text)
        return 1.0;
    bool ok = false;
    const double value = text->trimmed().toDouble(&ok);
    // The text may also spell an infinity or NaN, which converts without an error. Of real
    // numbers, 3 becomes 2.0 and 0.2 becomes 0.5.
    if (!ok || !std::isfinite(value))
        return 1.0;
    return std::clamp(value, InterfaceScale::kMinFactor, InterfaceScale::kMaxFactor);
}

QCoro::Task<> WindowTask::run(LaunchContext& context)
{
    QWidget* window = MainWindow::instance();
    // An existing main window is reused, so a further run does not open a second one.
    if (!window)
        window = new MainWindow();
    window->setWindowTitle(title_);
    window_ = window;

    // The saver's callback captures this copy instead of the task, so a write does not depend on
    // the task being alive.
    auto stateStore = stateStore_;
    delete saver_.data();
    saver_ = new WindowGeometrySaver(
        window, [stateStore](QString key, QString value) { return stateStore->write(std::move(key), std::move(value)); },
        clock_);

    auto store = context.registry->get<KeyValueStore>();
    const QSize stored = storedSize(textOf(co_await store->read(QStringLiteral("windowSize"))));
    // Signed out, minimum and maximum are equal, which fixes the size: a stored 1200 x 800 still
    // ends as 400 x 640.
    const QSize minimum = signedIn_ ? QSize(kMinWidth, kMinHeight) : QSize(kSignedOutWidth, kSignedOutHeight);
    const QSize maximum = signedIn_ ? QSize(kMaxExtent, kMaxExtent) : QSize(kSignedOutWidth, kSignedOutHeight);
    const std::optional<QPoint> position =
        storedPosition(textOf(co_await store->read(QStringLiteral("windowPosition"))));

    *placed_ = false;
    // Not awaited, since place may wait for content that RunAppTask supplies. It is static and
    // takes its arguments by value, so it can outlast this task.
    runDetached(place(window_, store, minimum, maximum, stored, position, placed_));
}

QCoro::Task<> WindowTask::place(QPointer<QWidget> window, std::shared_ptr<KeyValueStore> store, QSize minimum,
                                QSize maximum, QSize size, std::optional<QPoint> position,
                                std::shared_ptr<bool> placed)
{
    // Read before the window appears, so its first frame is already at the
    // right scale and state.
    const auto maximized = textOf(co_await store->read(QStringLiteral("windowMaximized")));
    const double scale = storedScale(textOf(co_await store->read(QStringLiteral("scaleFactor"))));
    // The window may have been destroyed while the reads were pending.
    if (!window)
        co_return;
    auto* main = qobject_cast<MainWindow*>(window.data());
    // A window that is already visible or has content skips the wait.
    if (main && !main->isVisible() && !main->content()) {
        // Shown from inside setContent, so the platform maps the window while
        // the launch goes on; a window destroyed meanwhile is left alone.
        OneShot<> content;
        const auto arrived =
            QObject::connect(main, &MainWindow::contentChanged, [content]() mutable { content.complete(); });
        // Destruction also ends the wait, or the coroutine would never resume. The queued call
        // lets the window's destructor finish first; the check below then finds the window gone.
        const auto gone = QObject::connect(main, &QObject::destroyed, [content] {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [content]() mutable { content.complete(); }, Qt::QueuedConnection);
        });
        co_await content;
        QObject::disconnect(arrived);
        QObject::disconnect(gone);
        if (!window)
            co_return;
    }
    InterfaceScale::instance().setFactor(scale);
    window->setMinimumSize(minimum);
    window->setMaximumSize(maximum);
    // Brings the size within the limits just set; the move follows because centring uses the
    // window's current size.
    window->resize(size.expandedTo(minimum).boundedTo(maximum));
    window->move(position ? *position : centredOnScreen(*window));
    if (maximized && *maximized == u"true")
        window->showMaximized();
    else
        window->show();
    *placed = true;
}

QCoro::Task<> WindowTask::dispose()
{
    // Ends the saving of geometry but leaves the window itself open.
    delete saver_.data();
    co_return;
}

} // namespace mofan
