/*
 * Checks how translated texts are found, filled in and switched, first with three small files in a
 * temporary folder and then with the real translation files. The fixture writes the small files
 * before each of its tests; one test loads them straight into a catalog, the other goes through
 * Localization, which is given its directory before initialize reads the saved choice from the
 * store. The real files are compared key by key with zh-CN, the language that lookups fall back
 * to. The text forms of AppLocale are checked on their own, without files.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

#include "core/config/asset_path.h"
#include "core/storage/preferences_key_value_store.h"
#include "kit/i18n/localization.h"
#include "kit/i18n/translation_catalog.h"
#include "records/json.h"
#include "support/async.h"

using namespace mofan;
using mofan::test::runTask;

namespace {

QString sourceTranslations()
{
    return assetFilePath(QStringLiteral("assets/translations"));
}

// Returns void because ASSERT_TRUE needs that. A failed open leaves only this helper, not the
// caller. The text reaches the disk when f goes out of scope and closes.
void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

class TranslationsDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        // zh-CN holds all the keys; the other two files leave some out on purpose, so that a
        // lookup has to fall back. The nested object is reached with a dotted key, "nested.title".
        writeFile(dir.filePath("zh-CN.json"), R"({"greeting": "你好，{name}", "only.zh": "仅中文",
            "nested": {"title": "标题"}, "count": "共 {n} 篇，{name}"})");
        writeFile(dir.filePath("zh-TW.json"), R"({"greeting": "您好，{name}"})");
        writeFile(dir.filePath("en.json"), R"({"greeting": "Hello, {name}", "count": "{n} items for {name}"})");
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(TranslationsDir, MissingKeysFallBackToSimplifiedChineseThenToTheKey)
{
    struct Case {
        AppLocale locale;
        const char* key;
        TrArgs args;
        QString expected;
    };
    // The two "count" texts need arguments matched by name: they are given in either order, and
    // each placeholder still gets its own value. zh-TW has no "count", so its row also shows
    // arguments filled into a fallback text.
    const Case cases[] = {
        {AppLocale::en(), "greeting", {{"name", "Ann"}}, "Hello, Ann"},
        {AppLocale::en(), "only.zh", {}, "仅中文"},
        {AppLocale::en(), "nested.title", {}, "标题"},
        {AppLocale::en(), "count", {{"name", "Ann"}, {"n", 3}}, "3 items for Ann"},
        {AppLocale::zhTW(), "greeting", {{"name", "安"}}, "您好，安"},
        {AppLocale::zhTW(), "count", {{"n", 2}, {"name", "安"}}, "共 2 篇，安"},
        {AppLocale::zhCN(), "greeting", {}, "你好，{name}"},                  // unknown argument stays
        {AppLocale::zhCN(), "greeting", {{"name", "{n}"}, {"n", 1}}, "你好，{n}"}, // values are not re-read
        {AppLocale::en(), "no.such.key", {}, "no.such.key"},
    };
    for (const auto& c : cases) {
        const auto catalog = TranslationCatalog::load(dir.path(), c.locale);
        EXPECT_EQ(catalog.text(QString::fromLatin1(c.key), c.args), c.expected) << c.locale.tag().toStdString() << " " << c.key;
    }
}

TEST_F(TranslationsDir, ChosenLocaleIsSavedAndTakenAtTheNextStart)
{
    QTemporaryDir prefs;
    // Both Localization objects below share this store, which stands for the preferences that
    // outlive one run of the app.
    auto store = std::make_shared<PreferencesKeyValueStore>(prefs.filePath("prefs.json"));
    {
        Localization first;
        first.setDirectory(dir.path());
        runTask(first.initialize(store));
        // Nothing is saved yet, so the test asks only for some supported locale, not a certain
        // one.
        EXPECT_TRUE(AppLocale::supported().contains(first.locale()));

        QLabel label;
        int languageChanges = 0;
        struct Watcher : QObject {
            int* n;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::LanguageChange)
                    ++*n;
                // Returning false lets the label still receive the event; the watcher only counts.
                return false;
            }
        } watcher;
        watcher.n = &languageChanges;
        label.installEventFilter(&watcher);

        first.setLocale(AppLocale::en());
        // The language notice reaches widgets through the event loop, so pending events must run
        // before the count is read.
        mofan::test::processPendingEvents();
        EXPECT_EQ(first.text("greeting", {{"name", "Ann"}}), "Hello, Ann");
        EXPECT_TRUE(first.contains("greeting"));
        EXPECT_TRUE(first.contains("only.zh")) << "the fallback's keys count";
        EXPECT_FALSE(first.contains("no.such.key"));
        EXPECT_EQ(languageChanges, 1);
        first.setLocale(AppLocale::en()); // same language: no new notice
        mofan::test::processPendingEvents();
        EXPECT_EQ(languageChanges, 1);
        // A refused locale must leave the current one in place, which the next line checks.
        EXPECT_THROW(first.setLocale(AppLocale{"fr", "FR"}), std::runtime_error);
        EXPECT_EQ(first.locale(), AppLocale::en());
        // Saving is not finished when setLocale returns. Without this wait the second object could
        // start before the choice is in the store.
        ASSERT_TRUE(mofan::test::pumpUntil([&] { return runTask(store->read("locale")).isRight(); }));
    }
    Localization next;
    next.setDirectory(dir.path());
    runTask(next.initialize(store));
    EXPECT_EQ(next.locale(), AppLocale::en());
    EXPECT_EQ(next.text("greeting", {{"name", "Bo"}}), "Hello, Bo");
}

TEST(TranslationFiles, EveryLanguageHasTheSameKeysAndValidJson)
{
    const QString dir = sourceTranslations();
    const auto zhCN = TranslationCatalog::readFile(dir + "/zh-CN.json");
    // Stops here on an empty result, because the search for missing keys below would then have
    // nothing to look for.
    ASSERT_FALSE(zhCN.isEmpty());
    for (const char* tag : {"zh-TW", "en"}) {
        const auto other = TranslationCatalog::readFile(dir + "/" + tag + ".json");
        QStringList missing, extra;
        // A key whose text is empty or only white space counts as missing too.
        for (auto it = zhCN.begin(); it != zhCN.end(); ++it)
            if (!other.contains(it.key()) || other[it.key()].trimmed().isEmpty())
                missing << it.key();
        for (auto it = other.begin(); it != other.end(); ++it)
            if (!zhCN.contains(it.key()))
                extra << it.key();
        EXPECT_TRUE(missing.isEmpty()) << tag << " lacks " << missing.join(", ").toStdString();
        EXPECT_TRUE(extra.isEmpty()) << tag << " has keys zh-CN lacks: " << extra.join(", ").toStdString();
    }
    const auto catalog = TranslationCatalog::load(dir, AppLocale::en());
    // The English sentence shows that the text came from en.json and not from the zh-CN fallback.
    EXPECT_EQ(catalog.text("settings.shortcuts.shortcutIsAlreadyUsed", {{"conflict", "Ctrl+B"}}),
              "This shortcut is already used by Ctrl+B");
}

TEST(AppLocale, ReadsAndWritesItsForms)
{
    // Reading takes a hyphen or an underscore. Writing has one form for each: tag() gives "zh-CN"
    // and toString() gives "zh_CN".
    EXPECT_EQ(AppLocale::fromText("zh-CN"), AppLocale::zhCN());
    EXPECT_EQ(AppLocale::fromText("zh_TW"), AppLocale::zhTW());
    EXPECT_EQ(AppLocale::fromText("en"), AppLocale::en());
    EXPECT_TRUE(AppLocale::fromText("").isEmpty());
    EXPECT_EQ(AppLocale::zhCN().tag(), "zh-CN");
    EXPECT_EQ(AppLocale::zhCN().toString(), "zh_CN");
    // The country counts as well as the language: "en" with "US" is not the supported
    // AppLocale::en().
    EXPECT_FALSE((AppLocale{"en", "US"}).isSupported());
    EXPECT_FALSE((AppLocale{"fr", "FR"}).isSupported());
}
