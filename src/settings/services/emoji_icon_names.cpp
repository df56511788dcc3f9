/*
 * Picks the emoji icon names out of the asset manifest's keys; the values play no part. Nothing in
 * it waits, so the file is read in one go, and each failure is logged with the path and gives an
 * empty list.
 */
#include "settings/services/emoji_icon_names.h"

#include "core/config/asset_path.h"
#include "core/logging/log.h"
#include "records/json_read.h"

#include <QFile>

namespace mofan {

namespace {

constexpr QLatin1String kEmojiFolder("assets/images/emoji/");
constexpr QLatin1String kSvg(".svg");

} // namespace

QCoro::Task<QStringList> listEmojiIconNames(QString manifestFile)
{
    const QString path = manifestFile.isEmpty() ? assetFilePath(QLatin1String(kAssetManifest)) : manifestFile;
    QFile file(path);
    QStringList names;
    if (!file.open(QIODevice::ReadOnly)) {
        logError(QStringLiteral("Cannot read the asset manifest"), path);
        co_return names;
    }
    const std::optional<Json> manifest = parseJson(file.readAll());
    if (!manifest || !manifest->is_object()) {
        logError(QStringLiteral("The asset manifest is not a JSON object"), path);
        co_return names;
    }
    for (const auto& [key, value] : manifest->items()) {
        const QString asset = QString::fromStdString(key);
        if (!asset.startsWith(kEmojiFolder) || !asset.endsWith(kSvg))
            continue;
        // For "assets/images/emoji/smile.svg" the last slash is at index 19, so the text from 20
        // is "smile.svg", and dropping 4 characters leaves "smile". A picture in a subfolder loses
        // that folder's name too.
        const QString name = asset.mid(asset.lastIndexOf(QLatin1Char('/')) + 1).chopped(kSvg.size());
        // A key ending in "/.svg" leaves no name and is skipped.
        if (!name.isEmpty())
            names << name;
    }
    co_return names;
}

} // namespace mofan
