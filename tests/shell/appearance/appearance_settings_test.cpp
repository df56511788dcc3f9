/*
 * Checks how appearance settings travel between a key-value store, a cubit and its listeners.
 * Tests put a JSON record under "settings.appearance", build a cubit from what
 * loadAppearanceSettings returns, and change it through setters that update the state, the stored
 * record or both. Saves complete in the background, so the tests pump the event loop until the
 * record shows the change. A second cubit over the same store plays the part of the next start.
 * The last test treats the document's font size and text direction in the same way, under keys of
 * their own.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/config/asset_path.h"
#include "core/storage/preferences_key_value_store.h"
#include "kit/i18n/localization.h"
#include "records/json_read.h"
#include "shell/appearance/appearance_settings_cubit.h"
#include "shell/appearance/appearance_settings_store.h"
#include "shell/appearance/document_appearance_cubit.h"
#include "support/async.h"

using namespace mofan;
using mofan::test::processPendingEvents;
using mofan::test::pumpUntil;
using mofan::test::runTask;

namespace {

// Error lines reach the console logger as critical messages (debug builds).
class ErrorLog {
public:
    // Clearing the lines here lets every instance count just the errors of its own lifetime,
    // although the list is shared. The loops below rely on this by creating a new log for each
    // case.
    ErrorLog() { previous_ = qInstallMessageHandler(&ErrorLog::handle); lines().clear(); }
    // Puts the earlier handler back, so later tests log as before.
    ~ErrorLog() { qInstallMessageHandler(previous_); }
    // Static because qInstallMessageHandler takes a plain function pointer, which leaves the
    // handler no object to store into.
    static QStringList& lines()
    {
        static QStringList l;
        return l;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& msg)
    {
        // Messages of other types are dropped while the log is installed; nothing is passed on to
        // the previous handler.
        if (type == QtCriticalMsg)
            lines() << msg;
    }
    QtMessageHandler previous_ = nullptr;
};

class AppearanceTest : public ::testing::Test {
protected:
    AppearanceTest()
    {
        // Set before a cubit exists, because makeCubit hands this object over and the cubit
        // switches its locale.
        localization.setDirectory(
            assetFilePath(QStringLiteral("assets/translations")));
    }

    void store(const QString& key, const QString& value) { runTask(kv->write(key, value)); }
    // A failed read gives null instead of failing the test, so a pumpUntil condition can poll for
    // a record that has not been written yet.
    Nullable<QString> stored(const QString& key)
    {
        auto r = runTask(kv->read(key));
        return r.isRight() ? Nullable<QString>(r.value()) : Nullable<QString>();
    }
    // Dereferences both the stored text and the parse result, so a valid JSON record must already
    // be present. Where none may exist yet, check stored() first.
    Json storedSettings() { return *parseJson(stored("settings.appearance")->toUtf8()); }
    // Repeats the steps of a start: load the record, resolve its theme name, then build the cubit.
    // A second call on the same store acts as the next run.
    std::shared_ptr<AppearanceSettingsCubit> makeCubit()
    {
        auto settings = runTask(loadAppearanceSettings(kv));
        return AppearanceSettingsCubit::create(loadTheme(settings.theme), settings, kv, localization);
    }

    // Has to be declared before kv, whose initialiser takes its path from this directory.
    QTemporaryDir dir;
    std::shared_ptr<KeyValueStore> kv = std::make_shared<PreferencesKeyValueStore>(dir.filePath("prefs.json"));
    Localization localization;
};

// The defaults written out as JSON, a complete record that tests then damage or trim.
Json validRecord() { return AppearanceSettings{}.toJson(); }

} // namespace

TEST_F(AppearanceTest, FirstStartUsesTheDefaults)
{
    ErrorLog log;
    const auto settings = runTask(loadAppearanceSettings(kv));
    EXPECT_EQ(settings, AppearanceSettings{});
    // An empty store is a normal first start, not an error, so nothing may be logged.
    EXPECT_TRUE(log.lines().isEmpty());

    auto cubit = makeCubit();
    const auto& s = cubit->state();
    EXPECT_EQ(s.locale, AppLocale::zhCN());
    EXPECT_EQ(s.themeMode, ThemeMode::system);
    EXPECT_TRUE(s.isLeftPanelExpanded && s.isRightPanelExpanded && s.isBottomPanelExpanded);
    EXPECT_TRUE(s.isRagLeftPanelExpanded && s.isRagRightPanelExpanded && s.isRagBottomPanelExpanded);
    EXPECT_FALSE(s.isGridView);
    EXPECT_EQ(s.appTheme, BuiltInTheme::defaultTheme());
    EXPECT_EQ(localization.locale(), AppLocale::zhCN());
    // Two states built separately from equal settings must be equal and hash alike; changing just
    // the locale must break the equality.
    const auto same = AppearanceSettingsState::fromSettings(BuiltInTheme::defaultTheme(), AppearanceSettings{});
    EXPECT_EQ(s, same);
    EXPECT_EQ(hashValue(s), hashValue(same));
    auto other = same;
    other.locale = AppLocale::en();
    EXPECT_NE(s, other);
    // Compares the whole text, so adding, renaming or reordering a field in toString breaks this
    // check.
    EXPECT_EQ(toString(s),
              "AppearanceSettingsState(appTheme: Instance of 'BuiltInTheme', themeMode: ThemeMode.system, font: , "
              "monospaceFont: , layoutDirection: LayoutDirection.ltrLayout, textDirection: null, locale: zh_CN, "
              "isMenuCollapsed: false, menuOffset: 0.0, dateFormat: UserDateFormatEntity.Locally, "
              "timeFormat: UserTimeFormatEntity.TwelveHour, timezoneId: , isLeftPanelExpanded: true, "
              "isRightPanelExpanded: true, isBottomPanelExpanded: true, isGridView: false, "
              "isRagLeftPanelExpanded: true, isRagRightPanelExpanded: true, isRagBottomPanelExpanded: true, "
              "webviewWindowType: 0)");
}

TEST_F(AppearanceTest, UnreadableRecordsFallBackToTheDefaultsWithOneErrorLine)
{
    auto without = [](const char* key) {
        Json j = validRecord();
        // A mode other than the default makes a half-read record visible: if the good fields were
        // kept, the result would differ from the defaults.
        j["themeMode"] = "Dark";
        j.erase(key);
        return jsonToText(j);
    };
    auto with = [](const char* key, Json value) {
        Json j = validRecord();
        j["themeMode"] = "Dark";
        j[key] = std::move(value);
        return jsonToText(j);
    };
    struct Case {
        QString text;
        QString expectedError; // empty: only that one line is logged
    };
    // One bad field discards the entire record. The number type matters as well: webviewWindowType
    // as the text "0" is rejected, although its default is the number 0. Cases with an empty
    // expectedError check only that a single line is logged.
    const Case cases[] = {
        {without("layoutDirection"), "A value must be provided. Supported values: LTRLayout, RTLLayout, ltr"},
        {without("textDirection"), "A value must be provided. Supported values: LTR, RTL, AUTO, FALLBACK, ltr"},
        {with("textDirection", "up"), "`up` is not one of the supported values: LTR, RTL, AUTO, FALLBACK, ltr"},
        {with("themeMode", "Night"), "`Night` is not one of the supported values: Light, Dark, System"},
        {with("isGridView", "yes"), {}},
        {with("locale", "zh-CN"), {}},
        {with("webviewWindowType", "0"), {}},
        {"{not json", {}},
        {"[]", {}},
    };
    for (const auto& c : cases) {
        ErrorLog log;
        store("settings.appearance", c.text);
        EXPECT_EQ(runTask(loadAppearanceSettings(kv)), AppearanceSettings{}) << c.text.toStdString();
        // ASSERT, because the check below takes the first line and needs one to be there.
        ASSERT_EQ(log.lines().size(), 1) << c.text.toStdString();
        if (!c.expectedError.isEmpty()) {
            EXPECT_TRUE(log.lines().first().contains(c.expectedError)) << log.lines().first().toStdString();
        }
    }
}

TEST_F(AppearanceTest, ARecordMissingAKeyOtherThanTheDirectionsKeepsTheFieldsItHas)
{
    // In contrast to the directions, these keys may be missing without an error and without losing
    // the other fields.
    const AppearanceSettings defaults;
    AppearanceSettings stored;
    stored.theme = QStringLiteral("Dark");
    stored.themeMode = ThemeModeEntity::Dark;
    stored.font = QStringLiteral("Noto Sans");
    stored.monospaceFont = QStringLiteral("Fira Code");
    stored.locale = AppLocale::en();
    stored.settingKeyValue.insert(QStringLiteral("k"), QStringLiteral("v"));
    stored.isGridView = true;
    stored.webviewWindowType = 3;
    struct Case {
        const char* key;
        // Applies to the expected settings what erasing the key should do. With "locale" erased,
        // English turns into the default locale while the theme name, the fonts and the rest stay
        // as stored.
        std::function<void(AppearanceSettings&)> takeDefault;
    };
    const Case cases[] = {
        {"theme", [&](AppearanceSettings& s) { s.theme = defaults.theme; }},
        {"font", [&](AppearanceSettings& s) { s.font = defaults.font; }},
        {"monospaceFont", [&](AppearanceSettings& s) { s.monospaceFont = defaults.monospaceFont; }},
        {"locale", [&](AppearanceSettings& s) { s.locale = defaults.locale; }},
        {"settingKeyValue", [&](AppearanceSettings& s) { s.settingKeyValue = defaults.settingKeyValue; }},
        {"webviewWindowType", [&](AppearanceSettings& s) { s.webviewWindowType = defaults.webviewWindowType; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ErrorLog log;
        Json j = stored.toJson();
        j.erase(c.key);
        store("settings.appearance", jsonToText(j));
        AppearanceSettings expected = stored;
        c.takeDefault(expected);
        EXPECT_EQ(runTask(loadAppearanceSettings(kv)), expected);
        EXPECT_TRUE(log.lines().isEmpty());
    }
}

TEST_F(AppearanceTest, AbsentOptionalKeysTakeTheirDefaultsAndTheRestIsKept)
{
    Json j = validRecord();
    // These keys are optional: leaving them out logs no failure and does not discard the fields
    // set below.
    for (const char* key : {"themeMode", "isMenuCollapsed", "menuOffset", "isLeftPanelExpanded", "isGridView",
                            "isRagBottomPanelExpanded"})
        j.erase(key);
    j["theme"] = "Dark";
    j["locale"] = {{"languageCode", "en"}, {"countryCode", ""}};
    j["layoutDirection"] = "RTLLayout";
    j["textDirection"] = "AUTO";
    // "b" is put before "a" on purpose, so the comparison after saving would reveal a map that
    // sorts its keys.
    j["settingKeyValue"] = {{"b", "1"}, {"a", "2"}};
    j["webviewWindowType"] = 2;
    store("settings.appearance", jsonToText(j));

    auto cubit = makeCubit();
    const auto& s = cubit->state();
    EXPECT_EQ(s.themeMode, ThemeMode::system);
    EXPECT_TRUE(s.isLeftPanelExpanded);
    EXPECT_TRUE(s.isRagBottomPanelExpanded);
    EXPECT_FALSE(s.isGridView);
    EXPECT_EQ(s.menuOffset, 0.0);
    EXPECT_EQ(s.locale, AppLocale::en());
    EXPECT_EQ(s.layoutDirection, LayoutDirection::rtlLayout);
    EXPECT_EQ(s.textDirection, Nullable<TidewellTextDirection>(TidewellTextDirection::auto_));
    EXPECT_EQ(s.webviewWindowType, 2);
    // A theme that is not built in still shows the Default colours.
    EXPECT_EQ(s.appTheme, BuiltInTheme::defaultTheme());
    // The name "Dark" is kept in the settings even though the default colours are shown, so saving
    // does not lose the user's choice.
    EXPECT_EQ(cubit->settings().theme, "Dark");
    EXPECT_EQ(localization.locale(), AppLocale::en());

    // Written back in the same member order, absent values as null.
    cubit->setMenuCollapsed(false);
    // The key was erased above, so the wait cannot end on the old record. It also shows that
    // setting false is saved although an absent value already reads as false.
    ASSERT_TRUE(pumpUntil([&] { return storedSettings()["isMenuCollapsed"] == false; }));
    const Json saved = storedSettings();
    // Collects the keys in iteration order, because comparing two JSON objects would not point out
    // a changed member order as plainly.
    std::vector<std::string> keys;
    for (auto it = saved.begin(); it != saved.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"theme", "themeMode", "font", "monospaceFont", "locale",
                                              "resetToDefault", "settingKeyValue", "isMenuCollapsed", "menuOffset",
                                              "layoutDirection", "textDirection", "isLeftPanelExpanded",
                                              "isRightPanelExpanded", "isBottomPanelExpanded", "isGridView",
                                              "isRagLeftPanelExpanded", "isRagRightPanelExpanded",
                                              "isRagBottomPanelExpanded", "webviewWindowType"}));
    // Saving one field must not turn the absent ones into explicit defaults.
    EXPECT_TRUE(saved["themeMode"].is_null());
    EXPECT_EQ(saved["theme"], "Dark");
    EXPECT_EQ(jsonToText(saved["settingKeyValue"]), R"({"b":"1","a":"2"})");
    EXPECT_EQ(AppearanceSettings::fromJson(saved), cubit->settings());
}

TEST_F(AppearanceTest, LocaleChangesAreSavedOnlyWhenNew)
{
    auto cubit = makeCubit();
    std::vector<AppLocale> seen;
    auto sub = cubit->listen([&](const AppearanceSettingsState& s) { seen.push_back(s.locale); });

    cubit->setLocale(AppLocale::en());
    EXPECT_EQ(cubit->state().locale, AppLocale::en());
    EXPECT_EQ(localization.locale(), AppLocale::en());
    // No record existed before, so a stored value means the save has finished.
    ASSERT_TRUE(pumpUntil([&] { return stored("settings.appearance").hasValue(); }));
    EXPECT_EQ(jsonToText(storedSettings()["locale"]), R"({"languageCode":"en","countryCode":""})");

    // The same locale again: nothing is written over what the store now holds.
    store("settings.appearance", "marker");
    cubit->setLocale(AppLocale::en());
    // Gives an unwanted write the chance to land; without it the marker would survive simply
    // because nothing had run yet.
    processPendingEvents();
    EXPECT_EQ(stored("settings.appearance"), Nullable<QString>(QStringLiteral("marker")));

    // A locale we do not have becomes zh-CN.
    cubit->setLocale(AppLocale{"fr", "FR"});
    EXPECT_EQ(cubit->state().locale, AppLocale::zhCN());
    EXPECT_EQ(localization.locale(), AppLocale::zhCN());
    // The fallback differs from the current English locale, so it counts as a change and replaces
    // the marker. storedSettings may be parsed only after that, since the marker is not JSON.
    ASSERT_TRUE(pumpUntil([&] { return stored("settings.appearance") != Nullable<QString>(QStringLiteral("marker")); }));
    EXPECT_EQ(jsonToText(storedSettings()["locale"]), R"({"languageCode":"zh","countryCode":"CN"})");
    // Three calls so far but two emissions: repeating the same locale emits nothing.
    EXPECT_EQ(seen, (std::vector<AppLocale>{AppLocale::en(), AppLocale::zhCN()}));

    // The next start reads the saved locale.
    cubit->setLocale(AppLocale::zhTW());
    ASSERT_TRUE(pumpUntil([&] { return storedSettings()["locale"]["countryCode"] == "TW"; }));
    // A separate Localization, so its locale can come only from the stored record and not from the
    // object used above.
    Localization nextRun;
    nextRun.setDirectory(localization.directory());
    auto next = AppearanceSettingsCubit::create(BuiltInTheme::defaultTheme(), runTask(loadAppearanceSettings(kv)), kv,
                                                nextRun);
    EXPECT_EQ(next->state().locale, AppLocale::zhTW());
    EXPECT_EQ(nextRun.locale(), AppLocale::zhTW());
}

TEST_F(AppearanceTest, ThemeModeMenuAndPanelFlags)
{
    auto cubit = makeCubit();
    int emitted = 0;
    auto sub = cubit->listen([&](const AppearanceSettingsState&) { ++emitted; });

    cubit->setThemeMode(ThemeMode::dark);
    EXPECT_EQ(cubit->state().themeMode, ThemeMode::dark);
    // Nothing has been saved before this point, so stored() is tested first to keep storedSettings
    // from dereferencing a missing record.
    ASSERT_TRUE(pumpUntil([&] { return stored("settings.appearance") && storedSettings()["themeMode"] == "Dark"; }));
    EXPECT_EQ(emitted, 1);

    // Only for the next start: saved, not emitted.
    cubit->setMenuCollapsed(true);
    cubit->setMenuOffset(42.5);
    // Both setters change the same record, so once the later value is stored the earlier one must
    // be there too.
    ASSERT_TRUE(pumpUntil([&] { return storedSettings()["menuOffset"] == 42.5; }));
    EXPECT_EQ(storedSettings()["isMenuCollapsed"], true);
    EXPECT_FALSE(cubit->state().isMenuCollapsed);
    EXPECT_EQ(cubit->state().menuOffset, 0.0);
    EXPECT_EQ(emitted, 1);

    // Ties a setter, the state field it changes and the JSON key it is saved under, so one loop
    // can check all three.
    struct Flag {
        void (AppearanceSettingsCubit::*set)(bool);
        bool AppearanceSettingsState::*field;
        const char* key;
        bool value;
    };
    // Each value is the opposite of the default, true for the grid and false for the panels, so
    // each call is a real change and must emit once.
    const Flag flags[] = {
        {&AppearanceSettingsCubit::setGridView, &AppearanceSettingsState::isGridView, "isGridView", true},
        {&AppearanceSettingsCubit::setLeftPanelExpanded, &AppearanceSettingsState::isLeftPanelExpanded,
         "isLeftPanelExpanded", false},
        {&AppearanceSettingsCubit::setRightPanelExpanded, &AppearanceSettingsState::isRightPanelExpanded,
         "isRightPanelExpanded", false},
        {&AppearanceSettingsCubit::setBottomPanelExpanded, &AppearanceSettingsState::isBottomPanelExpanded,
         "isBottomPanelExpanded", false},
        {&AppearanceSettingsCubit::setRagLeftPanelExpanded, &AppearanceSettingsState::isRagLeftPanelExpanded,
         "isRagLeftPanelExpanded", false},
        {&AppearanceSettingsCubit::setRagRightPanelExpanded, &AppearanceSettingsState::isRagRightPanelExpanded,
         "isRagRightPanelExpanded", false},
        {&AppearanceSettingsCubit::setRagBottomPanelExpanded, &AppearanceSettingsState::isRagBottomPanelExpanded,
         "isRagBottomPanelExpanded", false},
    };
    for (const auto& f : flags) {
        // emitted keeps growing across the loop, so each flag is measured against the count just
        // before its own call.
        const int before = emitted;
        ((*cubit).*f.set)(f.value);
        EXPECT_EQ(cubit->state().*f.field, f.value) << f.key;
        EXPECT_EQ(emitted, before + 1) << f.key;
        ASSERT_TRUE(pumpUntil([&] { return storedSettings()[f.key] == f.value; })) << f.key;
    }
    // The stored mode and flags come back at the next start.
    auto next = makeCubit();
    EXPECT_EQ(next->state().themeMode, ThemeMode::dark);
    EXPECT_TRUE(next->state().isGridView);
    EXPECT_TRUE(next->state().isMenuCollapsed);
    EXPECT_EQ(next->state().menuOffset, 42.5);
}

TEST_F(AppearanceTest, ResetToDefaultIsClearedAtStart)
{
    // The stored locale is there to be overridden: with the reset flag set, the start takes the
    // device's locale instead.
    AppearanceSettings settings;
    settings.resetToDefault = true;
    settings.locale = AppLocale::zhTW();
    store("settings.appearance", jsonToText(settings.toJson()));

    auto cubit = makeCubit();
    // Computed from the machine running the test, with zh-CN when its locale is not supported, so
    // the check does not depend on one language setup.
    const AppLocale device = AppLocale::system().isSupported() ? AppLocale::system() : AppLocale::zhCN();
    EXPECT_EQ(cubit->state().locale, device);
    EXPECT_FALSE(cubit->settings().resetToDefault);
    // The cleared flag must be written back, or the next start would reset the settings again.
    ASSERT_TRUE(pumpUntil([&] { return storedSettings()["resetToDefault"] == false; }));
}

TEST_F(AppearanceTest, DocumentAppearanceStartsAt16ThenEmitsTheStoredValues)
{
    struct Case {
        Nullable<QString> size;
        Nullable<QString> direction;
        double expectedSize;
    };
    // A size that is not a number, such as "big", falls back to 16, and a missing direction stays
    // null. In that last case the loaded values equal the starting state, yet one emission is
    // still expected.
    const Case cases[] = {
        {QStringLiteral("20"), QStringLiteral("rtl"), 20},
        {QStringLiteral("13.5"), {}, 13.5},
        {{}, QStringLiteral("ltr"), 16},
        {QStringLiteral("big"), {}, 16},
    };
    for (const auto& c : cases) {
        // A directory for each case, so values written by one do not leak into the next.
        QTemporaryDir d;
        auto kv2 = std::make_shared<PreferencesKeyValueStore>(d.filePath("prefs.json"));
        // A null leaves the key unwritten, which is how the missing-value cases arise.
        if (c.size)
            runTask(kv2->write("kDocumentAppearanceFontSize", *c.size));
        if (c.direction)
            runTask(kv2->write("kDocumentAppearanceDefaultTextDirection", *c.direction));
        auto cubit = DocumentAppearanceCubit::create(kv2);
        std::vector<DocumentAppearance> seen;
        auto sub = cubit->listen([&](const DocumentAppearance& s) { seen.push_back(s); });
        // Checked before the event loop is pumped, while the stored values have not arrived.
        EXPECT_EQ(cubit->state(), (DocumentAppearance{16, {}}));
        // Size and direction arrive together in one emission rather than one after the other.
        ASSERT_TRUE(pumpUntil([&] { return seen.size() == 1; }));
        EXPECT_EQ(seen.front(), (DocumentAppearance{c.expectedSize, c.direction}));
    }

    // Closed before the values arrive: nothing is emitted.
    auto cubit = DocumentAppearanceCubit::create(kv);
    int emitted = 0;
    auto sub = cubit->listen([&](const DocumentAppearance&) { ++emitted; });
    // The load started by create is still pending here; its result must not reach listeners or
    // change the state once the cubit is closed.
    cubit->close();
    processPendingEvents();
    EXPECT_EQ(emitted, 0);
    EXPECT_EQ(cubit->state().fontSize, 16);
}
