// The data-path settings: a stored folder while it exists, else the
// environment's data folder.
#include "core/config/environment.h"
#include "core/launch/data_path_config.h"
#include "core/launch/test_data_path_config.h"
#include "core/storage/preferences_key_value_store.h"
#include "support/async.h"
#include "support/scoped_settings.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::runTask;
using mofan::test::ScopedSettings;

TEST(DataPathConfigTest, StoredFolderIsUsedWhileItExists)
{
    QTemporaryDir dir;
    ScopedSettings settings;
    settings->setSupportFolder(dir.path());
    auto store = std::make_shared<PreferencesKeyValueStore>(dir.filePath(QStringLiteral("prefs.json")));
    const QString key = QString::fromLatin1(DataPathConfig::kPathLocationKey);
    // For the release environment the fallback is the `data` folder under the support folder,
    // which is set to the temporary directory above.
    const QString releaseData = QDir(dir.path()).absoluteFilePath(QStringLiteral("data"));
    DataPathConfig config(store, Environment::release);

    EXPECT_EQ(runTask(config.dataPath()), releaseData) << "no entry";

    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    runTask(store->write(key, elsewhere));
    EXPECT_EQ(runTask(config.dataPath()), elsewhere);

    QDir(elsewhere).removeRecursively();
    // Reading the path also changes the store: when the stored folder is gone, the call falls back
    // to the data folder and deletes the entry.
    EXPECT_EQ(runTask(config.dataPath()), releaseData) << "deleted folder";
    EXPECT_TRUE(runTask(store->read(key)).isLeft()) << "the stale entry is removed";

    // The test variant never looks at the entry.
    QDir().mkpath(elsewhere);
    // Folder and entry are both valid again here, so DataPathConfig would return `elsewhere`; the
    // test variant takes no store and still answers with the unit test folder.
    runTask(store->write(key, elsewhere));
    EXPECT_EQ(runTask(TestDataPathConfig().dataPath()), environmentDataDirectory(Environment::unitTest));
}
