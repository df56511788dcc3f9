/*
 * Holds one process-wide set of download settings and joins the base address with fixed paths; the
 * base should carry no trailing slash, since each path starts with one.
 */
#include "core/launch/download_settings.h"

namespace mofan {

DownloadSettings& DownloadSettings::instance()
{
    static DownloadSettings settings;
    return settings;
}

QString DownloadSettings::ffmpegAddress() const
{
    if (!ffmpegUrl.isEmpty())
        return ffmpegUrl;
    return storageBaseUrl + QStringLiteral("/ffmpeg/windows/ffmpeg.exe");
}

QString DownloadSettings::fontAddress(const QString& fileName) const
{
    return storageBaseUrl + QStringLiteral("/fonts/") + fileName;
}

} // namespace mofan
