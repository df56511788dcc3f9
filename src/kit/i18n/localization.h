#pragma once
// The interface language of the running application: the translations of the
// chosen locale (texts of zh-CN standing in for missing keys), the locale
// saved under "locale" for the next start, and the switch between languages.
//
// Screens show texts through mofan::i18n("key", {{"name", value}}) and redo
// them when they receive QEvent::LanguageChange, which every switch sends to
// all widgets.
#include <QObject>
#include <QString>
#include <QCoro/QCoroTask>
#include <memory>

#include "kit/i18n/app_locale.h"
#include "kit/i18n/translation_catalog.h"

namespace mofan {

class KeyValueStore;

class Localization : public QObject {
    Q_OBJECT
public:
    static const char* const localeKey; // "locale"

    explicit Localization(QObject* parent = nullptr);
    // The application's instance.
    static Localization& instance();

    // "assets/translations" beside the executable unless set.
    QString directory() const;
    void setDirectory(const QString& directory);

    // Where the chosen locale is saved; without a store nothing is saved.
    void setStore(std::shared_ptr<KeyValueStore> store);

    // Takes the locale saved under "locale" when it is supported, else the
    // system's when supported, else zh-CN, and loads its texts.
    QCoro::Task<> initialize(std::shared_ptr<KeyValueStore> store);

    // Switches to a supported locale: loads its texts, saves it in the
    // background and tells every widget. Throws std::runtime_error when the
    // locale is not supported or its file cannot be read; the current
    // language then stays.
    void setLocale(const AppLocale& locale);

    AppLocale locale() const { return catalog_.locale(); }
    bool isLoaded() const { return loaded_; }
    QString text(const QString& key, const TrArgs& args = {}) const;
    // Whether the current language (or the fallback) has a text for the key.
    bool contains(const QString& key) const { return catalog_.contains(key); }

Q_SIGNALS:
    void localeChanged();

private:
    QString directory_;
    std::shared_ptr<KeyValueStore> store_;
    TranslationCatalog catalog_;
    bool loaded_ = false;
};

// The text of a translation key in the current language.
QString i18n(const QString& key, const TrArgs& args = {});
QString i18n(const char* key, const TrArgs& args = {});

} // namespace mofan
