/*
 * Checks how the notification flag travels between a preferences file and the cubit that shows it.
 * A new cubit reads the stored JSON, which is done once ready() completes, and a toggle emits the
 * new state and writes it back. The fixture's store() opens the same file anew on each call, so
 * what a cubit wrote is read back through a separate store.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/storage/preferences_key_value_store.h"
#include "settings/state/notification_settings_cubit.h"
#include "support/async.h"

using namespace mofan;
using mofan::test::runTask;

namespace {

class NotificationSettingsTest : public ::testing::Test {
protected:
    std::shared_ptr<KeyValueStore> store() const
    {
        return std::make_shared<PreferencesKeyValueStore>(dir_.filePath("prefs.json"));
    }
    Result<QString> stored() const { return runTask(store()->read(NotificationSettings::kStorageKey)); }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(NotificationSettingsTest, ReadsTheStoredFlagAndAnythingUnreadableMeansEnabled)
{
    struct Case {
        const char* name;
        const char* storedText; // nullptr: nothing stored
        bool enabled;
    };
    const Case cases[] = {
        {"nothing stored", nullptr, true},
        {"stored off", R"({"notificationsEnabled":false})", false},
        {"stored on", R"({"notificationsEnabled":true})", true},
        {"not JSON", "off", true},
        {"flag of the wrong kind", R"({"notificationsEnabled":"no"})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the row before stored, so a row with nullptr starts from nothing wherever it
        // stands in the table.
        runTask(store()->remove(NotificationSettings::kStorageKey));
        if (c.storedText)
            runTask(store()->write(NotificationSettings::kStorageKey, QString::fromUtf8(c.storedText)));
        auto cubit = NotificationSettingsCubit::create(store());
        // The cubit is a parameter because a coroutine's frame keeps its own copy, which holds it
        // alive across the co_await.
        runTask([](std::shared_ptr<NotificationSettingsCubit> cubit) -> QCoro::Task<> {
            co_await cubit->ready();
        }(cubit));
        // Enabled is also the fallback, so only the "stored off" row proves that the stored text
        // is used.
        EXPECT_EQ(cubit->state().isNotificationsEnabled, c.enabled);
        cubit->close();
    }
}

TEST_F(NotificationSettingsTest, ToggleShowsTheNewFlagAndStoresIt)
{
    auto cubit = NotificationSettingsCubit::create(store());
    std::vector<bool> shown;
    auto subscription = cubit->listen([&](const NotificationSettingsState& s) { shown.push_back(s.isNotificationsEnabled); });

    runTask(cubit->toggleNotifications());
    EXPECT_EQ(stored().value(), R"({"notificationsEnabled":false})");
    runTask(cubit->toggleNotifications());
    EXPECT_EQ(stored().value(), R"({"notificationsEnabled":true})");
    // The list starts with false: the enabled state the cubit begins with is not reported to the
    // listener.
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    EXPECT_EQ(toString(cubit->state()), "NotificationSettingsState(isNotificationsEnabled: true)");

    cubit->close();
    runTask(cubit->toggleNotifications());
    EXPECT_EQ(stored().value(), R"({"notificationsEnabled":true})") << "a closed holder changes nothing";
}
