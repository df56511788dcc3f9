#pragma once
// The FFmpeg executable the media tools run. On Windows it is downloaded once
// into the folder "ffmpeg" of the application-support folder; elsewhere the
// system's ffmpeg is used when one is installed. A downloaded executable is
// only kept (and made runnable) when its SHA-256 matches the configured one.
#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

// The folder "ffmpeg" in the application-support folder, created with its
// parents when missing.
QString ffmpegExecutablePath();

// The executable to run: the system's when used, else the one in
// ffmpegExecutablePath() ("ffmpeg.exe" on Windows, "ffmpeg" elsewhere),
// which may not exist yet.
QString ffmpegExecutableFile();

// Logs "【应用初始化 FFmpeg 准备初始化】：<path>", downloads the executable when
// missing and logs "【应用初始化 FFmpeg 成功】：<path>" when it exists.
QCoro::Task<> prepareFfmpeg();

// One GET of the configured address. Another status than 200 is logged
// ("【应用初始化 FFmpeg 下载失败，状态码】：<status>") and nothing is written; so is
// a body whose SHA-256 does not match. A transport error reaches the caller.
QCoro::Task<> downloadFfmpeg(QString path);

} // namespace mofan
