/*
 * Checks the preferences-backed key-value store through a real JSON file in a temporary folder,
 * running each task to its result. A read gives a value on the right or a failure on the left,
 * while a file that cannot be parsed or written throws PreferencesError instead. One test opens
 * two stores on one path and another writes from a child process, to show that values are not tied
 * to one object or one process.
 */
#include "core/storage/preferences_key_value_store.h"
#include "core/storage/preferences_store.h"
#include "support/async.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::runTask;

namespace {

const char* kChildFileVariable = "MOFAN_KV_CHILD_FILE";

QString freshFile(const QTemporaryDir& dir, const QString& name = QStringLiteral("prefs.json"))
{
    return dir.filePath(name);
}

void writeFile(const QString& path, const QByteArray& content)
{
    // A failed ASSERT leaves only this helper, not the test that called it. The file is flushed
    // and closed when it goes out of scope, so the content is written before a store reads the
    // path.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

} // namespace

TEST(KvStoreTest, NeverWrittenKeyIsAnInternalFailureWithEmptyMessage)
{
    QTemporaryDir dir;
    PreferencesKeyValueStore store(freshFile(dir));
    const auto result = runTask(store.read("never.written"));
    ASSERT_TRUE(result.isLeft());
    EXPECT_FALSE(result.failure().success);
    EXPECT_EQ(result.failure().msg, QString());
    EXPECT_EQ(result.failure().kind, Nullable<ErrorCode>(ErrorCode::Internal));
    EXPECT_TRUE(result.failure().data.isNull());
}

TEST(KvStoreTest, TextsRoundTripAndRemoveForgets)
{
    QTemporaryDir dir;
    const QString path = freshFile(dir);
    const QList<std::pair<QString, QString>> cases = {
        {"locale", "zh-CN"},
        {"empty", ""},
        {"ukeyprod", R"({"uuid":"u1","username":"墨帆, \"作者\"","configs":null})"},
        {"multi.line", "a\nb, c = d"},
        {"windowMaximized", "true"},
    };
    PreferencesKeyValueStore store(path);
    for (const auto& [key, value] : cases)
        runTask(store.write(key, value));
    // A second instance over the same store sees every write.
    PreferencesKeyValueStore other(path);
    for (const auto& [key, value] : cases) {
        const auto read = runTask(other.read(key));
        ASSERT_TRUE(read.isRight()) << key.toStdString();
        EXPECT_EQ(read.value(), value);
    }
    // The second store has already read this key, so a copy kept by that instance alone would
    // still answer zh-CN below.
    runTask(store.write("locale", "en"));
    EXPECT_EQ(runTask(other.read("locale")).value(), "en");
    runTask(other.remove("locale"));
    EXPECT_TRUE(runTask(store.read("locale")).isLeft());
}

TEST(KvStoreTest, ReadParsedTurnsTextIntoValueAndPassesFailures)
{
    QTemporaryDir dir;
    PreferencesKeyValueStore store(freshFile(dir));
    runTask(store.write("scaleFactor", "1.5"));
    const auto toDouble = [](const QString& text) { return text.toDouble(); };
    const auto parsed = runTask(store.readParsed("scaleFactor", toDouble));
    ASSERT_TRUE(parsed.isRight());
    EXPECT_EQ(parsed.value(), 1.5);
    // A key never written comes back as the read's own failure, with its empty message, rather
    // than as a parsed 0.0.
    const auto missing = runTask(store.readParsed("windowSize", toDouble));
    ASSERT_TRUE(missing.isLeft());
    EXPECT_EQ(missing.failure().msg, QString());
    // An exception from the parser is not turned into a failure; it leaves the task and reaches
    // the caller.
    EXPECT_THROW(runTask(store.readParsed("scaleFactor", [](const QString&) -> int { throw std::runtime_error("bad"); })),
                 std::runtime_error);
}

// Runs only inside the child process started by the next test.
TEST(KvStoreTest, DISABLED_ChildProcessWrites)
{
    // The next test sets this variable for its child only, so running the disabled tests by hand
    // without it stops here.
    const QString path = qEnvironmentVariable(kChildFileVariable);
    ASSERT_FALSE(path.isEmpty());
    PreferencesKeyValueStore store(path);
    runTask(store.write("locale", "zh-TW"));
    runTask(store.write("has_shown_studio_tutorial", "true"));
    runTask(store.write("temporary", "x"));
    runTask(store.remove("temporary"));
}

TEST(KvStoreTest, ValuesSurviveIntoANewProcess)
{
    QTemporaryDir dir;
    const QString path = freshFile(dir);
    QProcess child;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildFileVariable, path);
    child.setProcessEnvironment(env);
    // The test binary starts itself again with a filter naming just the disabled test, so the
    // filter must follow if that test is renamed.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=KvStoreTest.DISABLED_ChildProcessWrites"});
    // Gives up after 30 seconds, and also fails when the child could not start.
    ASSERT_TRUE(child.waitForFinished(30000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAll().toStdString();

    // This store is made after the child has ended, so what it reads can have come only from the
    // file.
    PreferencesKeyValueStore store(path);
    EXPECT_EQ(runTask(store.read("locale")).value(), "zh-TW");
    EXPECT_EQ(runTask(store.read("has_shown_studio_tutorial")).value(), "true");
    EXPECT_TRUE(runTask(store.read("temporary")).isLeft());
}

TEST(KvStoreTest, FailedLoadIsRetriedAtNextUse)
{
    QTemporaryDir dir;
    const QString path = freshFile(dir);
    writeFile(path, "{ not json");
    PreferencesKeyValueStore store(path);
    // The same store object serves both reads: had the failed load been kept as empty preferences,
    // the second read would find no locale.
    EXPECT_THROW(runTask(store.read("locale")), PreferencesError);
    writeFile(path, R"({"locale":"en"})");
    const auto read = runTask(store.read("locale"));
    ASSERT_TRUE(read.isRight());
    EXPECT_EQ(read.value(), "en");
}

TEST(KvStoreTest, WriteErrorsReachTheCallerAndChangeNothing)
{
    QTemporaryDir dir;
    // The store's folder is a file, so nothing can be written there.
    writeFile(dir.filePath("blocked"), "");
    const QString path = dir.filePath("blocked/prefs.json");
    PreferencesKeyValueStore store(path);
    EXPECT_THROW(runTask(store.write("locale", "en")), PreferencesError);
    // The failed write must not linger in memory either. A preferences file that does not exist
    // counts as having no keys, so this read gives a failure and does not throw.
    EXPECT_TRUE(runTask(store.read("locale")).isLeft());
}
