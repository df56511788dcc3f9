#pragma once
// Still frames out of a local video, taken by the FFmpeg command-line tool
// run as a child process (an argument list, never a shell). A frame is one
// JPEG picture; an empty buffer means FFmpeg wrote none (a time past the end,
// a file it cannot read).
#include "core/result/result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

// An existing regular file named by its absolute path: the only kind of path
// handed to FFmpeg or the player ("http:…" or "concat:…" would make them
// fetch or read what the path names).
bool isLocalVideoFile(const QString& path);

// Shown once when video frames cannot be taken for want of FFmpeg.
inline constexpr const char kFfmpegMissingMessage[] =
    "无法读取视频画面：未找到 FFmpeg。请安装 FFmpeg（Debian：sudo apt install ffmpeg）后重启应用";

// The FFmpeg executable, downloaded first when missing, at most once per
// process: logs "【应用初始化 FFmpeg 成功】：<path>" when it is there; when it
// is not, the user is told once (kFfmpegMissingMessage) and the path is "".
QCoro::Task<QString> ensureFfmpegPath();

// The frame at `seconds` (whole seconds from the start). Fails when the path
// is not an existing local file given by its absolute path (FFmpeg would read
// "http:…" or "concat:…" as what they name), when FFmpeg is missing
// (kFfmpegMissingMessage), when FFmpeg cannot start, or
// with "FFmpeg exited with code N" when it exits before its output ended.
QCoro::Task<Result<QByteArray>> captureFrameAt(QString videoPath, int seconds);

// One capture per offset, one after another, in order; the first failure
// fails the whole list.
QCoro::Task<Result<QList<QByteArray>>> captureFrames(QString videoPath, QList<int> offsets);

// The frame at `seconds` truncated to whole seconds, with its timing logged.
QCoro::Task<Result<QByteArray>> captureSingleFrame(QString videoPath, double seconds);

} // namespace mofan
