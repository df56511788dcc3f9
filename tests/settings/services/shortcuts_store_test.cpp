/*
 * Exercises the store that keeps custom shortcuts as JSON in shortcuts/shortcuts.json under the
 * configured data folder. The fixture makes a temporary directory, stores the data folder's path
 * in the preferences and builds on them the DataPathConfig that the stores receive. The tests also
 * write and read the file directly, so the text on disk is checked as well as the entries that
 * load and save exchange.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/launch/data_path_config.h"
#include "core/storage/preferences_key_value_store.h"
#include "records/json_read.h"
#include "settings/services/shortcuts_store.h"
#include "support/async.h"

using namespace mofan;
using mofan::test::runTask;

namespace {

class ShortcutsStoreTest : public ::testing::Test {
protected:
    ShortcutsStoreTest()
    {
        // The data folder named in the settings, as a user may choose one.
        auto settings = std::make_shared<PreferencesKeyValueStore>(dir_.filePath("prefs.json"));
        QDir(dir_.path()).mkpath("data");
        runTask(settings->write(DataPathConfig::kPathLocationKey, dataFolder()));
        paths_ = std::make_shared<DataPathConfig>(settings, Environment::release);
    }
    QString dataFolder() const { return dir_.filePath("data"); }
    QString filePath() const { return dir_.filePath("data/shortcuts/shortcuts.json"); }
    void writeFile(const QByteArray& text) const
    {
        // Opening a QFile for writing does not create missing folders, and a test may write before
        // a store has run.
        QDir().mkpath(QFileInfo(filePath()).path());
        QFile file(filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The marker keeps a missing file apart from the empty one that a first load is expected to
    // create.
    QByteArray fileText() const
    {
        QFile file(filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Each call builds a new store, so the entries come from the file and not from what an earlier
    // store may hold in memory.
    QList<ShortcutEntry> load() const
    {
        ShortcutsStore store(paths_);
        return runTask(store.loadCustomShortcuts());
    }

    QTemporaryDir dir_;
    std::shared_ptr<DataPathConfig> paths_;
};

} // namespace

TEST_F(ShortcutsStoreTest, AFreshInstallationGetsAnEmptyFileAndNoEntries)
{
    ShortcutsStore store(paths_);
    EXPECT_TRUE(runTask(store.loadCustomShortcuts()).isEmpty());
    ASSERT_TRUE(store.file());
    EXPECT_EQ(QFileInfo(*store.file()).absoluteFilePath(), QFileInfo(filePath()).absoluteFilePath());
    EXPECT_EQ(fileText(), "");

    writeFile(R"({"commandShortcuts":[{"key":"copy","command":"ctrl+c"}]})");
    EXPECT_EQ(load().size(), 1) << "a new store leaves an existing file as it is";
}

TEST_F(ShortcutsStoreTest, ReadsEntriesInOrderWithAMissingCommandAsEmpty)
{
    // The keys stand as b, a, c so that a sorted result would fail; an absent command and a null
    // one both read as "".
    writeFile(R"({"commandShortcuts":[{"key":"b","command":"ctrl+b"},{"key":"a"},{"key":"c","command":null}]})");
    const QList<ShortcutEntry> expected = {{"b", "ctrl+b"}, {"a", ""}, {"c", ""}};
    EXPECT_EQ(load(), expected);
}

TEST_F(ShortcutsStoreTest, AFileThatIsNotAShortcutsFileFailsTheRead)
{
    const char* const files[] = {
        "ctrl+c",
        "[]",
        R"({"other":[]})",
        R"({"commandShortcuts":{}})",
        R"({"commandShortcuts":[{"command":"ctrl+c"}]})",
        R"({"commandShortcuts":[{"key":7,"command":"ctrl+c"}]})",
        R"({"commandShortcuts":["copy"]})",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        writeFile(text);
        EXPECT_THROW(load(), JsonReadError);
    }
}

TEST_F(ShortcutsStoreTest, SaveReplacesTheFileAndLoadsBack)
{
    writeFile(R"({"commandShortcuts":[{"key":"old","command":"x"}]})");
    ShortcutsStore store(paths_);
    const QList<ShortcutEntry> entries = {{"copy the selected content", "ctrl+c"}, {"undo", "ctrl+z"}};
    runTask(store.save(entries));
    // The whole text is compared, which fixes the order of the fields and the compact form, and
    // shows that the "old" entry is gone.
    EXPECT_EQ(fileText(), R"({"commandShortcuts":[{"key":"copy the selected content","command":"ctrl+c"},)"
                          R"({"key":"undo","command":"ctrl+z"}]})");
    EXPECT_EQ(load(), entries);
}

TEST_F(ShortcutsStoreTest, WithoutAFolderForTheFileReadsGiveNoEntriesAndSavesFail)
{
    // A plain file where the folder should be.
    QFile blocker(dataFolder() + "/shortcuts");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ShortcutsStore store(paths_);
    EXPECT_TRUE(runTask(store.loadCustomShortcuts()).isEmpty());
    EXPECT_FALSE(store.file());
    // A load can answer with an empty list, but a save that ended quietly here would lose the
    // entries, so it has to throw.
    EXPECT_THROW(runTask(store.save({{"undo", "ctrl+z"}})), std::runtime_error);
}
