// The user's data is the user's alone: the support folder, the preferences,
// the token key, the database folder and files, and the data folder are
// owner-only, whether made now or left by an earlier version.
#include "core/config/environment.h"
#include "core/database/app_database.h"
#include "core/database/database_manager.h"
#include "core/storage/preferences_store.h"
#include "core/user/token_protector.h"
#include "support/async.h"
#include "support/scoped_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mofan {
namespace {

using test::runTask;

constexpr char kSuffix[] = "0123456789abcdef0123456789ABCDEF01234567";

// The permission bits as the mode a user knows (0600, 0755).
int modeOf(const QString& path)
{
    const QFileDevice::Permissions p = QFile::permissions(path);
    int mode = 0;
    const std::pair<QFileDevice::Permission, int> bits[] = {
        {QFileDevice::ReadOwner, 0400}, {QFileDevice::WriteOwner, 0200}, {QFileDevice::ExeOwner, 0100},
        {QFileDevice::ReadGroup, 040},  {QFileDevice::WriteGroup, 020},  {QFileDevice::ExeGroup, 010},
        {QFileDevice::ReadOther, 04},   {QFileDevice::WriteOther, 02},   {QFileDevice::ExeOther, 01},
    };
    for (const auto& [flag, bit] : bits)
        if (p & flag)
            mode |= bit;
    return mode;
}

QCoro::Task<std::optional<QString>> userU1()
{
    co_return QStringLiteral("u1");
}

class PrivateFilesTest : public ::testing::Test {
protected:
    void SetUp() override { settings_->setSupportFolder(dir_.filePath(QStringLiteral("support"))); }

    // A path in the support folder in use.
    static QString at(const char* relative)
    {
        return QDir(AppSettings::instance().supportFolder()).filePath(QString::fromUtf8(relative));
    }

    // What a start does with the user's data: the preferences are read and
    // written, the token key is used, the database opened, the data folder named.
    void useTheData(const QString& protectedToken = {})
    {
        auto store = PreferencesStore::open(PreferencesStore::defaultFilePath());
        store->setValue(QStringLiteral("locale"), QStringLiteral("zh-CN"));
        const TokenProtector protector = TokenProtector::forSupportFolder();
        if (protectedToken.isEmpty())
            protector.protect(QStringLiteral("t"));
        else
            EXPECT_EQ(protector.unprotect(protectedToken), QStringLiteral("t"));
        auto manager = DatabaseManager::create({QString(), QByteArray(kSuffix), [] { return userU1(); }});
        runTask(manager->openForCurrentUser());
        environmentDataDirectory(Environment::release);
    }

    void expectPrivate()
    {
        const std::pair<const char*, int> expected[] = {
            {"", 0700},      {"shared_preferences.json", 0600}, {"token.key", 0600},
            {"db", 0700},    {"db/u1.db", 0600},                {"data", 0700},
        };
        for (const auto& [path, mode] : expected) {
            SCOPED_TRACE(path);
            ASSERT_TRUE(QFile::exists(at(path)));
            EXPECT_EQ(QString::number(modeOf(at(path)), 8).toStdString(), QString::number(mode, 8).toStdString());
        }
    }

    test::ScopedSettings settings_;
    QTemporaryDir dir_;
};

TEST_F(PrivateFilesTest, DataMadeNowIsTheUsersAlone)
{
    useTheData();
    expectPrivate();
}

TEST_F(PrivateFilesTest, DataAnEarlierVersionLeftOpenToOthersIsMadePrivate)
{
    useTheData();
    const QString token = TokenProtector::forSupportFolder().protect(QStringLiteral("t"));
    // As an earlier version left them: readable by everyone.
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                      | QFileDevice::ReadOther;
    const auto openFolder = open | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    for (const char* file : {"shared_preferences.json", "token.key", "db/u1.db"})
        ASSERT_TRUE(QFile::setPermissions(at(file), open));
    for (const char* folder : {"", "db", "data"})
        ASSERT_TRUE(QFile::setPermissions(at(folder), openFolder));

    // The next start; moved, so that nothing this process keeps of the files
    // (the preferences, the open database) stands in for them.
    const QString moved = dir_.filePath(QStringLiteral("next-start"));
    ASSERT_TRUE(QDir().rename(AppSettings::instance().supportFolder(), moved));
    settings_->setSupportFolder(moved);
    useTheData(token);
    expectPrivate();
}

} // namespace
} // namespace mofan
