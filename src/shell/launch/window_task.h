#pragma once
// Launch task: sets up the main window. Signed in, the window takes its stored
// size (960 x 640 ... 8192 x 8192) and position; signed out it is the small
// sign-in window of exactly 400 x 640. Once the window host is ready the stored
// interface scale is applied and the window is sized, placed and shown,
// maximised when it was; a window shown for the first time waits for its first
// page, so it never appears as an empty frame. While the task lives, moves,
// resizes and maximising are saved through the window-state store.
#include "core/clock/clock.h"
#include "core/launch/launch_task.h"

#include <QPoint>
#include <QPointer>
#include <QSize>

#include <memory>
#include <optional>

class QWidget;

namespace mofan {

class KeyValueStore;
class WindowGeometrySaver;
class WindowStateStore;

class WindowTask : public LaunchTask {
public:
    static constexpr int kSignedOutWidth = 400;
    static constexpr int kSignedOutHeight = 640;

    WindowTask(QString title, bool signedIn, std::shared_ptr<WindowStateStore> stateStore,
               Clock& clock = Clock::instance());
    ~WindowTask() override;

    QString name() const override { return QStringLiteral("WindowTask"); }
    QCoro::Task<> run(LaunchContext& context) override;
    QCoro::Task<> dispose() override;

    bool signedIn() const { return signedIn_; }
    QWidget* window() const;
    // True once the window has been shown and the scale applied.
    bool isPlaced() const { return *placed_; }

    // "windowSize" text to a size within 960 ... 8192 x 640 ... 8192; a missing
    // or unreadable text gives 960 x 640, a missing member its default.
    static QSize storedSize(const std::optional<QString>& text);
    // "windowPosition" text; missing parts are 0. Nothing when the key is
    // missing: the window is then centred on its screen.
    static std::optional<QPoint> storedPosition(const std::optional<QString>& text);
    // The top-left corner that centres the window, at its current size, on
    // the available area of its screen, never above or left of that area.
    static QPoint centredOnScreen(const QWidget& window);
    // "scaleFactor" text within 0.5 ... 2.0; missing or no number gives 1.0.
    static double storedScale(const std::optional<QString>& text);

private:
    static QCoro::Task<> place(QPointer<QWidget> window, std::shared_ptr<KeyValueStore> store, QSize minimum,
                               QSize maximum, QSize size, std::optional<QPoint> position,
                               std::shared_ptr<bool> placed);

    QString title_;
    bool signedIn_;
    std::shared_ptr<WindowStateStore> stateStore_;
    Clock& clock_;
    QPointer<QWidget> window_;
    QPointer<WindowGeometrySaver> saver_;
    std::shared_ptr<bool> placed_ = std::make_shared<bool>(false);
};

} // namespace mofan
