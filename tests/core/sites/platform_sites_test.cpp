// The outside platforms' addresses: the public one, the .env file's (its
// path kept), and a test's change over both.
#include "core/config/environment_file.h"
#include "core/sites/platform_sites.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// The site addresses and the environment values outlive a single test, so the fixture clears the
// changed addresses on both sides of it and hands the two saved keys back at the end.
class PlatformSitesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformSites::resetAll();
        EnvironmentFile& env = EnvironmentFile::instance();
        // A key the environment lacks stays out of kept_, so TearDown does not bring it back as an
        // empty value.
        for (const QString& key : {QStringLiteral("BASE_URL"), QStringLiteral("WEBSITE_URL")})
            if (const auto value = env.find(key))
                kept_.insert(key, *value);
    }
    void TearDown() override
    {
        PlatformSites::resetAll();
        EnvironmentFile::instance().setValues(kept_);
    }
    QHash<QString, QString> kept_;
};

TEST_F(PlatformSitesTest, TheEnvFileChangesASiteWithItsPathAndATestsChangeComesFirst)
{
    EXPECT_EQ(PlatformSites::settingKey(PlatformSite::douyinCreator), "PLATFORM_SITE_DOUYIN_CREATOR");
    const struct {
        const char* name;
        QString configured; // in the .env file; empty for none
        QString origin;
    } cases[] = {
        {"none: the public address", {}, QStringLiteral("https://creator.douyin.com")},
        {"blank: the public address", QStringLiteral("  "), QStringLiteral("https://creator.douyin.com")},
        {"a host", QStringLiteral("http://127.0.0.1:9001/"), QStringLiteral("http://127.0.0.1:9001")},
        {"a path kept", QStringLiteral("https://proxy.example/douyin/"), QStringLiteral("https://proxy.example/douyin")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from kept_ and not from the previous row keeps one row's address out of the
        // next.
        QHash<QString, QString> values = kept_;
        // The first row's {} is a null QString, so its key is left out altogether; the blank row
        // is not null and does get stored.
        if (!c.configured.isNull())
            values.insert(QStringLiteral("PLATFORM_SITE_DOUYIN_CREATOR"), c.configured);
        EnvironmentFile::instance().setValues(values);
        EXPECT_EQ(PlatformSites::origin(PlatformSite::douyinCreator), c.origin);
        EXPECT_EQ(PlatformSites::url(PlatformSite::douyinCreator, QStringLiteral("/web/api?x=1")).toString(),
                  c.origin + QStringLiteral("/web/api?x=1"));
        EXPECT_EQ(PlatformSites::origin(PlatformSite::zhihuMain), "https://www.zhihu.com") << "others stay";
    }
    // The last row's proxy address is still in the environment here, so this shows which of the
    // two wins.
    PlatformSites::setAddress(PlatformSite::douyinCreator, QStringLiteral("http://127.0.0.1:9002"));
    EXPECT_EQ(PlatformSites::origin(PlatformSite::douyinCreator), "http://127.0.0.1:9002");
}

} // namespace
