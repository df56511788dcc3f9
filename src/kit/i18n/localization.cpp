/*
 * Holds the current translations and switches between languages. initialize() picks the start
 * locale from the store, the system or the fallback and loads it; setLocale() replaces it later.
 * Both announce a change through localeChanged(), and i18n() reads through the shared instance, so
 * its texts follow the catalog loaded there last.
 */
#include "kit/i18n/localization.h"

#include "core/config/asset_path.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <stdexcept>

#include "core/logging/log.h"
#include "core/storage/key_value_store.h"

namespace mofan {

const char* const Localization::localeKey = "locale";

namespace {

// Store and text are taken by value so they outlive the caller, which does not wait for the write.
// A failed write is logged and the language switch stands.
QCoro::Task<> saveLocale(std::shared_ptr<KeyValueStore> store, QString text)
{
    try {
        co_await store->write(QString::fromLatin1(Localization::localeKey), text);
    } catch (const std::exception& e) {
        logWarning(QStringLiteral("Could not save the locale: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace

Localization::Localization(QObject* parent) : QObject(parent) {}

Localization& Localization::instance()
{
    static Localization* localization = new Localization(); // lives as long as the process
    return *localization;
}

QString Localization::directory() const
{
    if (!directory_.isEmpty())
        return directory_;
    return assetFilePath(QStringLiteral("assets/translations"));
}

void Localization::setDirectory(const QString& directory)
{
    directory_ = directory;
}

void Localization::setStore(std::shared_ptr<KeyValueStore> store)
{
    store_ = std::move(store);
}

QCoro::Task<> Localization::initialize(std::shared_ptr<KeyValueStore> store)
{
    // This object may be destroyed while the read is suspended, so self is checked before a member
    // is touched again.
    QPointer<Localization> self(this);
    store_ = store;
    AppLocale start;
    if (store) {
        const auto saved = co_await store->read(QString::fromLatin1(localeKey));
        if (!self)
            co_return;
        // After a failed read start stays empty, which is not a supported locale, so the system's
        // is tried next.
        if (saved.isRight())
            start = AppLocale::fromText(saved.value());
    }
    if (!start.isSupported())
        start = AppLocale::system();
    if (!start.isSupported())
        start = AppLocale::fallback();
    catalog_ = TranslationCatalog::load(directory(), start);
    loaded_ = true;
    logInfo(QStringLiteral("Localization initialized"));
    Q_EMIT localeChanged();
}

void Localization::setLocale(const AppLocale& locale)
{
    if (!locale.isSupported())
        throw std::runtime_error("Unsupported locale " + locale.tag().toStdString());
    // Compared before catalog_ is replaced; the first load counts as a change even for an equal
    // locale.
    const bool changed = !loaded_ || !(catalog_.locale() == locale);
    // If load() throws, the assignment does not happen and the old texts stay.
    catalog_ = TranslationCatalog::load(directory(), locale);
    loaded_ = true;
    if (!changed)
        return;
    if (store_)
        saveLocale(store_, locale.toString());
    // QApplication passes this event on to the widgets; initialize() sends none and relies on the
    // signal.
    QEvent event(QEvent::LanguageChange);
    if (auto* app = QCoreApplication::instance())
        QCoreApplication::sendEvent(app, &event);
    Q_EMIT localeChanged();
}

QString Localization::text(const QString& key, const TrArgs& args) const
{
    return catalog_.text(key, args);
}

QString i18n(const QString& key, const TrArgs& args)
{
    return Localization::instance().text(key, args);
}

QString i18n(const char* key, const TrArgs& args)
{
    return Localization::instance().text(QString::fromUtf8(key), args);
}

} // namespace mofan
