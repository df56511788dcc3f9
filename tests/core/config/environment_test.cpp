// The ".env" map and the run environment.
#include "core/config/environment.h"
#include "core/config/environment_file.h"
#include "support/scoped_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::ScopedSettings;

namespace {

// Replaces the .env file in `dir` and returns its path. The file is flushed and closed when `file`
// goes out of scope, so the caller can load it at once.
QString writeEnv(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral(".env"));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text);
    return path;
}

} // namespace

TEST(EnvironmentFileTest, MissingOrEmptyFileIsAnErrorAndKeepsTheMap)
{
    QTemporaryDir dir;
    EnvironmentFile env;
    // Values set beforehand, to show that none of the three failed loads below clears or replaces
    // them.
    env.setValues({{QStringLiteral("BASE_URL"), QStringLiteral("http://kept")}});
    EXPECT_THROW(env.load(dir.filePath(QStringLiteral("nothing/.env"))), EnvironmentFileError);
    EXPECT_THROW(env.load(writeEnv(dir, "")), EnvironmentFileError);
    // Blank lines alone hold no pair and count as empty.
    EXPECT_THROW(env.load(writeEnv(dir, "\n  \n")), EnvironmentFileError);
    EXPECT_EQ(env.baseUrl(), QStringLiteral("http://kept"));
}

TEST(EnvironmentFileTest, LinesAreReadAsKeyValuePairs)
{
    // Covers the reading rules together: only the first "=" splits a line, so the address keeps
    // its "?a=b"; spaces and a carriage return around key and value are trimmed, and enclosing
    // quotes are removed.
    const auto values = EnvironmentFile::parse(QStringLiteral("# comment\n"
                                                              "BASE_URL=https://api.example.com/x?a=b\n"
                                                              "  WEBSITE_URL = https://www.example.com  \r\n"
                                                              "\n"
                                                              "QUOTED=\"with spaces\"\n"
                                                              "EMPTY=\n"
                                                              "no equals sign\n"));
    EXPECT_EQ(values.value("BASE_URL"), QStringLiteral("https://api.example.com/x?a=b"));
    EXPECT_EQ(values.value("WEBSITE_URL"), QStringLiteral("https://www.example.com"));
    EXPECT_EQ(values.value("QUOTED"), QStringLiteral("with spaces"));
    EXPECT_TRUE(values.contains("EMPTY"));
    // BASE_URL, WEBSITE_URL, QUOTED and EMPTY. The comment, the blank line and the line without
    // "=" add no entry, while a key with nothing after "=" does.
    EXPECT_EQ(values.size(), 4);
}

TEST(EnvironmentFileTest, BaseUrlIsReadWhenFirstUsedAndAMissingKeyFailsThere)
{
    QTemporaryDir dir;
    EnvironmentFile env;
    env.load(writeEnv(dir, "WEBSITE_URL=https://www.example.com\n")); // no BASE_URL: loading is fine
    EXPECT_EQ(env.websiteUrl(), QStringLiteral("https://www.example.com"));
    EXPECT_THROW(env.baseUrl(), EnvironmentFileError);

    // The app's settings read it through the source, at each use.
    ScopedSettings settings;
    // An empty address makes the settings ask the source; the non-empty one set at the end wins
    // over it.
    settings->setBaseUrl(QString());
    // Holds `env` by reference, so `env` must live as long as the source may be called.
    settings->setBaseUrlSource([&env] { return env.baseUrl(); });
    EXPECT_THROW(settings->baseUrl(), EnvironmentFileError);
    // The source isn't set again: the new value shows because nothing from the failed read was
    // kept.
    env.setValues({{QStringLiteral("BASE_URL"), QStringLiteral("http://127.0.0.1:8080")}});
    EXPECT_EQ(settings->baseUrl(), QStringLiteral("http://127.0.0.1:8080"));
    settings->setBaseUrl(QStringLiteral("http://override"));
    EXPECT_EQ(settings->baseUrl(), QStringLiteral("http://override"));
}

TEST(EnvironmentFileTest, ThePageReaderAndDetectorAddressesAreReadFromTheirKeysAndMayBeMissing)
{
    QTemporaryDir dir;
    EnvironmentFile env;
    env.load(writeEnv(dir, "BASE_URL=https://api.example\n"));
    // Unlike BASE_URL, these two addresses are optional, so a missing key gives an empty value and
    // no exception.
    EXPECT_FALSE(env.pageReaderBaseUrl());
    EXPECT_FALSE(env.aiDetectorUrl());
    env.load(writeEnv(dir, "PAGE_READER_BASE_URL=https://reader.example/\nAI_DETECTOR_URL=https://detector.example/\n"));
    EXPECT_EQ(env.pageReaderBaseUrl(), std::optional<QString>(QStringLiteral("https://reader.example/")));
    EXPECT_EQ(env.aiDetectorUrl(), std::optional<QString>(QStringLiteral("https://detector.example/")));
}

TEST(EnvironmentTest, TheTestRunnersMarkerMakesTheUnitTestEnvironment)
{
    // Stops here when the program is started without the marker, since the expectations below
    // would then fail for that reason alone.
    ASSERT_FALSE(qEnvironmentVariableIsEmpty(kUnitTestMarkerVariable));
    EXPECT_EQ(detectEnvironment(), Environment::unitTest);
    EXPECT_EQ(toString(Environment::unitTest), QStringLiteral("Environment.unitTest"));
    // The test program gives each run a data folder of its own; without one it is ".sandbox".
    const QByteArray own = qgetenv(kTestSandboxVariable);
    ASSERT_FALSE(own.isEmpty());
    EXPECT_TRUE(QFile::decodeName(own).startsWith(QDir::current().absoluteFilePath(".sandbox/")));
    EXPECT_EQ(environmentDataDirectory(Environment::unitTest), QFile::decodeName(own));
    // Removed just long enough to see the fallback folder. The check in between is an EXPECT,
    // which doesn't end the test on failure, so the variable is put back for the tests that
    // follow.
    qunsetenv(kTestSandboxVariable);
    EXPECT_EQ(environmentDataDirectory(Environment::unitTest), QDir::current().absoluteFilePath(".sandbox"));
    qputenv(kTestSandboxVariable, own);

    QTemporaryDir dir;
    ScopedSettings settings;
    // Points the release folder into a temporary directory, so the user's real data is not
    // touched.
    settings->setSupportFolder(dir.path());
    const QString data = environmentDataDirectory(Environment::release);
    EXPECT_EQ(data, QDir(dir.path()).absoluteFilePath("data"));
    // Asking for the folder also creates it: nothing else here makes "data".
    EXPECT_TRUE(QDir(data).exists());
}
