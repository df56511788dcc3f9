#pragma once
// An interface locale: language code and country code (may be empty).
#include <QString>
#include <QList>
#include <QHashFunctions>

namespace mofan {

struct AppLocale {
    QString languageCode;
    QString countryCode;

    static AppLocale zhCN() { return {QStringLiteral("zh"), QStringLiteral("CN")}; }
    static AppLocale zhTW() { return {QStringLiteral("zh"), QStringLiteral("TW")}; }
    static AppLocale en() { return {QStringLiteral("en"), QString()}; }

    // The interface languages, in the order offered; the first is the fallback.
    static QList<AppLocale> supported();
    static AppLocale fallback() { return zhCN(); }
    bool isSupported() const { return supported().contains(*this); }

    // "zh-CN", "en": the name of the translation file.
    QString tag() const;
    // "zh_CN", "en".
    QString toString() const;
    // Reads "zh-CN", "zh_CN" or "en"; an empty text gives an empty locale.
    static AppLocale fromText(const QString& text);
    // The operating system's interface locale.
    static AppLocale system();

    bool isEmpty() const { return languageCode.isEmpty(); }
    bool operator==(const AppLocale&) const = default;
    friend std::size_t qHash(const AppLocale& l, std::size_t seed = 0) noexcept
    {
        return ::qHash(l.languageCode, seed) ^ (::qHash(l.countryCode, seed) * 31);
    }
};

} // namespace mofan
