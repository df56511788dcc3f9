#pragma once
// What the benchmarks of widgets share: a key typed into a widget, and the
// main that runs the benchmarks in an offscreen application, quiet or not.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace mofan::bench {

// A key pressed and released in `target`, as a user types it.
inline void sendKey(QWidget* target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Counts the paints `watched` is given (every widget's, for the application),
// to show that a frame was really drawn; `watched` may go first.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QObject* watched) : watched_(watched) { watched_->installEventFilter(this); }
    ~PaintCounter() override
    {
        if (watched_)
            watched_->removeEventFilter(this);
    }
    long long paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    QPointer<QObject> watched_;
};

// One keystroke of "a" then Backspace by turns (by the keystroke's parity)
// into `editor`.
inline void typeByTurns(QWidget* editor, int keystroke)
{
    if (keystroke % 2 == 0)
        sendKey(editor, Qt::Key_A, QStringLiteral("a"));
    else
        sendKey(editor, Qt::Key_Backspace, QString());
}

// That keystroke, timed from the key event to `window` painted, in ms.
inline double typeByTurnsAndPaint(QWidget* editor, QWidget& window, int keystroke)
{
    QElapsedTimer timer;
    timer.start();
    typeByTurns(editor, keystroke);
    window.repaint();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The same keystroke, timed until the event loop has painted what it marked
// changed (what a user's keystroke costs; the window is not painted whole).
inline double typeByTurnsAndProcess(QWidget* editor, int keystroke)
{
    QElapsedTimer timer;
    timer.start();
    typeByTurns(editor, keystroke);
    QCoreApplication::processEvents();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Deletes what the keystrokes left for later, outside the timing.
inline void deleteLaterUntimed(benchmark::State& state)
{
    state.PauseTiming();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
}

// Runs the benchmarks named on the command line in a widget application,
// offscreen unless a platform is chosen.
inline int runWidgetBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The same, without the debug console's lines, which would drown the table.
inline int runQuietWidgetBenchmarks(int argc, char** argv)
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    return runWidgetBenchmarks(argc, argv);
}

} // namespace mofan::bench
