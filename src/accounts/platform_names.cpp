#include "accounts/platform_names.h"

#include "kit/i18n/localization.h"
#include "records/iso_date_time.h"

namespace mofan {

const QStringList& knownPlatformKeys()
{
    static const QStringList keys = {
        QStringLiteral("toutiao"),      QStringLiteral("zhihu"),        QStringLiteral("xiaohongshu"),
        QStringLiteral("douyin"),       QStringLiteral("shipinhao"),    QStringLiteral("kuaishou"),
        QStringLiteral("baijiahao"),    QStringLiteral("acfun"),        QStringLiteral("aiqiyi"),
        QStringLiteral("baiduzhidao"),  QStringLiteral("baobaoshu"),    QStringLiteral("baobaozhidao"),
        QStringLiteral("bilibili"),     QStringLiteral("caifuhao"),     QStringLiteral("csdn"),
        QStringLiteral("dayuhao"),      QStringLiteral("douban"),       QStringLiteral("douyu"),
        QStringLiteral("haokanshipin"), QStringLiteral("heimaotousu"),  QStringLiteral("huya"),
        QStringLiteral("jianshu"),      QStringLiteral("mangguotv"),    QStringLiteral("meipai"),
        QStringLiteral("meiyou"),       QStringLiteral("miaopai"),      QStringLiteral("pinduoduo"),
        QStringLiteral("pipixia"),      QStringLiteral("qichezhijia"),  QStringLiteral("qiehao"),
        QStringLiteral("souhuhao"),     QStringLiteral("souhushipin"),  QStringLiteral("taipinyang"),
        QStringLiteral("tengxunshipin"), QStringLiteral("wangyi"),      QStringLiteral("weibo"),
        QStringLiteral("weishi"),       QStringLiteral("weixin"),       QStringLiteral("xiguashipin"),
        QStringLiteral("ximalaya"),     QStringLiteral("xueqiu"),       QStringLiteral("yiche"),
        QStringLiteral("yidianhao"),
    };
    return keys;
}

QString platformDisplayName(const QString& platform)
{
    if (!knownPlatformKeys().contains(platform))
        return platform;
    return i18n(QStringLiteral("platform.") + platform);
}

QString formatAccountExpiry(const Nullable<QString>& expireAt)
{
    if (!expireAt)
        return QStringLiteral("--");
    const std::optional<QDateTime> time = parseIsoDateTime(*expireAt);
    if (!time)
        return QStringLiteral("--");
    // The date the text gives, in its own zone: nothing is converted.
    return time->date().toString(QStringLiteral("yyyy/MM/dd"));
}

} // namespace mofan
