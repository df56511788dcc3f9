#pragma once
// The texts of one interface language, read from "<dir>/<locale tag>.json",
// with the fallback language's texts standing in for missing keys. Nested
// objects are read as dotted keys ({"a": {"b": "x"}} gives "a.b").
#include <QHash>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

#include "kit/i18n/app_locale.h"

namespace mofan {

// Named arguments: {{"name", value}} replaces "{name}" in the text.
using TrArgs = std::vector<std::pair<QString, QVariant>>;

class TranslationCatalog {
public:
    TranslationCatalog() = default;

    // Reads the locale's file and the fallback's. Throws std::runtime_error
    // when the locale's own file cannot be read or parsed; an unreadable
    // fallback file is only missing texts.
    static TranslationCatalog load(const QString& directory, const AppLocale& locale,
                                   const AppLocale& fallback = AppLocale::fallback());

    // The text for the key with the arguments filled in; the key itself when
    // neither language has it.
    QString text(const QString& key, const TrArgs& args = {}) const;
    bool contains(const QString& key) const;

    const AppLocale& locale() const { return locale_; }
    QStringList keys() const { return texts_.keys(); }

    // Reads one translation file into dotted keys; throws on an unreadable file.
    static QHash<QString, QString> readFile(const QString& path);
    static QString substitute(QString text, const TrArgs& args);

private:
    AppLocale locale_;
    QHash<QString, QString> texts_;
    QHash<QString, QString> fallback_;
};

} // namespace mofan
