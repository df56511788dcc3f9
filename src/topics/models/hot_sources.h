#pragma once
// The nine outside sources of hot lists, named by their lower-case keys. The
// app holds no display names for them: a source's title is the one the
// server sends with it.
#include <QString>
#include <QStringList>

#include <optional>

namespace mofan {

namespace hot_sources {
inline const QString toutiao = QStringLiteral("toutiao");
inline const QString thepaper = QStringLiteral("thepaper");
inline const QString tencent = QStringLiteral("tencent");
inline const QString netease = QStringLiteral("netease");
inline const QString weibo = QStringLiteral("weibo");
inline const QString kr36 = QStringLiteral("36kr");
inline const QString baidu = QStringLiteral("baidu");
inline const QString zhihu = QStringLiteral("zhihu");
inline const QString sspai = QStringLiteral("sspai");
// The key of an item whose source is not known (a saved collection entry).
inline const QString unknown = QStringLiteral("unknown");
} // namespace hot_sources

// Wherever the sources are listed: toutiao, tencent, thepaper, netease,
// zhihu, baidu, weibo, sspai, 36kr.
const QStringList& hotSourceDisplayOrder();

// The shipped logo of a source ("assets/images/platform_logos/<key>.png"),
// or nothing when the key names no shipped file. Keys come from the server,
// so a key can never lead outside the assets.
std::optional<QString> hotSourceLogoFile(const QString& key);

} // namespace mofan
