#pragma once
// Keeps the window's geometry in the settings while the user moves, resizes and
// maximises it: position and size 5 s after the last change of their kind (one
// pending save each), the maximised flag at once.
#include "core/clock/clock.h"

#include <QObject>
#include <QPointer>
#include <QPoint>
#include <QSize>

class QWidget;

namespace mofan {

class WindowGeometrySaver : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kSaveDelayMs = 5000;
    static constexpr int kMinWidth = 960;
    static constexpr int kMinHeight = 640;
    static constexpr int kMaxExtent = 8192;

    // Writes one settings key with a text value.
    using Writer = std::function<QCoro::Task<>(QString key, QString value)>;

    WindowGeometrySaver(QWidget* window, Writer writer, Clock& clock = Clock::instance(), QObject* parent = nullptr);
    ~WindowGeometrySaver() override;

    void scheduleWindowStateSave(QPoint position);
    void scheduleWindowSizeSave(QSize size);
    QCoro::Task<> saveWindowMaximized(bool maximized);

    static QString positionJson(QPoint position);
    static QString sizeJson(QSize size); // dimensions kept within their ranges

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QCoro::Task<> onMaximizedChanged(QPointer<WindowGeometrySaver> self, bool maximized);
    void write(const QString& key, const QString& value);

    QPointer<QWidget> window_;
    Writer writer_;
    Clock& clock_;
    TimerHandle positionTimer_;
    TimerHandle sizeTimer_;
    bool maximized_ = false;
};

} // namespace mofan
