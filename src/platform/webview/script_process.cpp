/*
 * Runs a script in a separate helper process and returns the JSON the helper prints. The script
 * goes in on standard input; the wait then ends on whichever comes first: the process finishing,
 * failing to start, or reaching the time limit. Failures come back as exceptions, checked in a
 * fixed order: time limit, start, exit, answer.
 */
#include "platform/webview/script_process.h"

#include "core/clock/clock.h"
#include "records/json_read.h"
#include "records/one_shot.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <memory>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace mofan {

namespace {

constexpr int kChildNiceness = 5;

QString helperPath()
{
    // Looks only in the application's own directory, not in PATH, and gives an empty string when
    // nothing is found.
    return QStandardPaths::findExecutable(QString::fromLatin1(ScriptProcessOptions::kHelperName),
                                          {QCoreApplication::applicationDirPath()});
}

std::string lastLine(const QByteArray& text)
{
    const QList<QByteArray> lines = text.trimmed().split('\n');
    return lines.isEmpty() ? std::string() : lines.last().trimmed().toStdString();
}

} // namespace

QCoro::Task<Json> runScriptInChildProcess(QString script, ScriptProcessOptions options)
{
    const QString program = options.program.isEmpty() ? helperPath() : options.program;
    if (program.isEmpty())
        throw std::runtime_error(std::string("The web view helper ") + ScriptProcessOptions::kHelperName
                                 + " is missing beside the executable");
    Clock& clock = options.clock ? *options.clock : Clock::instance();

    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
#ifdef Q_OS_UNIX
    // Runs in the child before the helper program starts. A refused priority change is ignored, as
    // the script can still run.
    process->setChildProcessModifier([] { [[maybe_unused]] const int ignored = ::nice(kChildNiceness); });
#endif
    // Resumed from the event loop: the process must not be deleted inside
    // one of its own signals.
    auto ended = OneShot<>::resumingFromEventLoop();
    auto timedOut = std::make_shared<bool>(false);
    QObject::connect(process.get(), &QProcess::finished, [ended]() mutable { ended.complete(); });
    QObject::connect(process.get(), &QProcess::errorOccurred, [ended](QProcess::ProcessError error) mutable {
        // Other errors do not end the wait here: after a crash finished is emitted as well, but
        // after a failed start it is not.
        if (error == QProcess::FailedToStart)
            ended.complete();
    });
    const TimerHandle limit = clock.singleShot(options.timeLimitMs, [ended, timedOut]() mutable {
        *timedOut = true;
        ended.complete();
    });

    process->start();
    process->write(script.toUtf8());
    // The helper reads its input to the end before it runs the script, so the channel must be
    // closed.
    process->closeWriteChannel();
    co_await ended;

    if (*timedOut) {
        process->kill();
        // Waits for the killed process to end, so it is not destroyed while running.
        process->waitForFinished();
        throw std::runtime_error("The web view helper gave no answer within " + std::to_string(options.timeLimitMs)
                                 + " ms");
    }
    if (process->error() == QProcess::FailedToStart)
        throw std::runtime_error("The web view helper could not be started: " + process->errorString().toStdString());
    if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
        throw std::runtime_error("The web view helper failed (exit code " + std::to_string(process->exitCode())
                                 + "): " + lastLine(process->readAllStandardError()));
    auto answer = parseJson(process->readAllStandardOutput());
    if (!answer)
        throw std::runtime_error("The web view helper gave no JSON");
    co_return std::move(*answer);
}

} // namespace mofan
