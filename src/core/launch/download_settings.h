#pragma once
// Where the start-up downloads come from: the object-storage bucket holding
// "ffmpeg/windows/ffmpeg.exe" and "fonts/<file>", an address of the FFmpeg
// executable for this platform that replaces the bucket's, and the SHA-256 a
// downloaded executable must have before it may run. Start-up fills them from
// the environment file; tests point them at the loopback server.
#include <QString>

namespace mofan {

struct DownloadSettings {
    QString storageBaseUrl;
    QString ffmpegUrl;
    QString ffmpegSha256;
    // Whether an FFmpeg installed on the system (found on PATH) is used
    // instead of a downloaded one; never on Windows.
    bool useSystemFfmpeg = true;

    static DownloadSettings& instance();

    QString ffmpegAddress() const;
    QString fontAddress(const QString& fileName) const;
};

} // namespace mofan
