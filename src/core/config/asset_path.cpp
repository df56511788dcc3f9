/*
 * Builds full paths from the executable's folder; text from outside must first pass checks on its
 * spelling, then a check of the disk.
 */
#include "core/config/asset_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace mofan {

QString assetFilePath(const QString& relative)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(relative);
}

std::optional<QString> bundledAssetFilePath(const QString& assetText)
{
    // On Windows a backslash separates folders and a colon follows a drive letter, neither of
    // which the split on '/' would notice.
    if (assetText.contains(QLatin1Char('\\')) || assetText.contains(QLatin1Char(':')))
        return std::nullopt;
    const QStringList steps = assetText.split(QLatin1Char('/'));
    // "assets" alone is one step and is refused.
    if (steps.size() < 2 || steps.first() != u"assets")
        return std::nullopt;
    for (const QString& step : steps)
        if (step.isEmpty() || step == u"." || step == u"..")
            return std::nullopt;
    const QString path = assetFilePath(assetText);
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

} // namespace mofan
