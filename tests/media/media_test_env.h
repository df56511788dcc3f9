#pragma once
// What the media tests share: clips made at test time by the system's FFmpeg
// (lavfi test pictures), and a stand-in FFmpeg executable in the support
// folder that records every run's arguments and answers with a given picture.
#include "core/launch/ffmpeg_setup.h"
#include "support/scoped_download_settings.h"
#include "support/scoped_settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace mofan::test {

inline QString systemFfmpeg()
{
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

// A test-pattern clip `seconds` long; empty when FFmpeg is missing or failed.
inline QString makeMediaClip(const QString& path, double seconds, const QString& size = QStringLiteral("160x90"),
                             int rate = 5)
{
    const QString ffmpeg = systemFfmpeg();
    if (ffmpeg.isEmpty())
        return {};
    QProcess process;
    process.start(ffmpeg, {"-loglevel", "error", "-f", "lavfi", "-i",
                           QStringLiteral("testsrc=size=%1:rate=%2:duration=%3").arg(size).arg(rate).arg(seconds),
                           "-pix_fmt", "yuv420p", "-y", path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return path;
}

// The support folder is a temporary one whose "ffmpeg/ffmpeg" is a script:
// each run appends "start", its arguments ("arg:<text>" one per line) and
// "end" to a log and writes the answer file to its standard output: the one
// given for its seek offset (its second argument) when there is one. A run at
// the offset held waits until it is let go.
class RecordingFfmpeg {
public:
    // Installs into the current support folder when told to keep it (a test
    // whose signed-in user lives there), else into a temporary one.
    explicit RecordingFfmpeg(bool keepSupportFolder = false)
    {
        if (!keepSupportFolder)
            settings_->setSupportFolder(dir_.path());
        downloads_->useSystemFfmpeg = false;
        logPath_ = dir_.filePath(QStringLiteral("runs.log"));
        answerPath_ = dir_.filePath(QStringLiteral("answer.jpg"));
        holdPath_ = dir_.filePath(QStringLiteral("hold"));
        setAnswer(QByteArray("\xFF\xD8\xFF\xE0recorded", 12));
        const QString script =
            QStringLiteral("#!/bin/sh\n"
                           "echo start >> '%1'\n"
                           "for a in \"$@\"; do printf 'arg:%s\\n' \"$a\" >> '%1'; done\n"
                           "while [ -f '%3' ] && [ \"$(cat '%3')\" = \"$2\" ]; do sleep 0.01; done\n"
                           "if [ -f '%2'.\"$2\" ]; then cat '%2'.\"$2\"; else cat '%2'; fi\n"
                           "echo end >> '%1'\n")
                .arg(logPath_, answerPath_, holdPath_);
        const QString executable = ffmpegExecutableFile();
        QFile file(executable);
        file.open(QIODevice::WriteOnly);
        file.write(script.toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void setAnswer(const QByteArray& bytes)
    {
        QFile file(answerPath_);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }
    // The answer of runs seeking to `offset` (their "-ss" value).
    void setAnswerAt(const QString& offset, const QByteArray& bytes)
    {
        QFile file(answerPath_ + QLatin1Char('.') + offset);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }
    // Runs seeking to `offset` wait until release().
    void holdAt(const QString& offset)
    {
        QFile file(holdPath_);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(offset.toUtf8());
    }
    void release() { QFile::remove(holdPath_); }

    // The recorded lines ("start", "arg:…", "end").
    QStringList log() const
    {
        QFile file(logPath_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    // The arguments of each run, in order.
    QList<QStringList> runs() const
    {
        QList<QStringList> out;
        for (const QString& line : log()) {
            if (line == QLatin1String("start"))
                out.append(QStringList());
            else if (line.startsWith(QLatin1String("arg:")) && !out.isEmpty())
                out.last().append(line.mid(4));
        }
        return out;
    }
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    ScopedSettings settings_;
    ScopedDownloadSettings downloads_;
    QString logPath_;
    QString answerPath_;
    QString holdPath_;
};

} // namespace mofan::test
