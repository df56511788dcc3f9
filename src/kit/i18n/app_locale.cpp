/*
 * Converts interface locales to and from text and reads the system's one. tag() and toString()
 * differ in the separator alone, and fromText() accepts both, so either form can be stored and
 * read back.
 */
#include "kit/i18n/app_locale.h"

#include <QLocale>
#include <QRegularExpression>

namespace mofan {

QList<AppLocale> AppLocale::supported()
{
    return {zhCN(), zhTW(), en()};
}

QString AppLocale::tag() const
{
    return countryCode.isEmpty() ? languageCode : languageCode + u'-' + countryCode;
}

QString AppLocale::toString() const
{
    return countryCode.isEmpty() ? languageCode : languageCode + u'_' + countryCode;
}

AppLocale AppLocale::fromText(const QString& text)
{
    // Empty parts are dropped, so "_" gives an empty locale, while "zh-Hant-TW" keeps "zh" and
    // "TW".
    const auto parts = text.trimmed().split(QRegularExpression(QStringLiteral("[-_]")), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    // Script subtags (zh-Hant-TW) are not part of our locales.
    return {parts.first(), parts.size() > 1 ? parts.last() : QString()};
}

AppLocale AppLocale::system()
{
    const QLocale locale = QLocale::system();
    const QString country = locale.territory() == QLocale::AnyTerritory ? QString()
                                                                        : QLocale::territoryToCode(locale.territory());
    return {QLocale::languageToCode(locale.language()), country};
}

} // namespace mofan
