// The outside signing service's setting: its ports taken in turn, the ports
// read from the environment file's text, and a change counted for those who
// remember what the service said.
#include "core/sites/signing_service.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

// The setting is static and shared by the whole process. Resetting it in the destructor also
// covers a test that stops early, so no address or ports carry over.
class SigningServiceTest : public ::testing::Test {
protected:
    ~SigningServiceTest() override { SigningService::reset(); }
};

TEST_F(SigningServiceTest, TakesThePortsInTurn)
{
    SigningService::set(QStringLiteral("http://127.0.0.1/"), {8001, 8002, 8003});
    QStringList asked;
    // Three ports and four calls: the fourth goes back to 8001. The address's closing slash does
    // not show up twice before the path.
    for (int i = 0; i < 4; ++i)
        asked << SigningService::nextUrl(QStringLiteral("/Sign/GetSign")).value().toString();
    EXPECT_EQ(asked, (QStringList {"http://127.0.0.1:8001/Sign/GetSign", "http://127.0.0.1:8002/Sign/GetSign",
                                   "http://127.0.0.1:8003/Sign/GetSign", "http://127.0.0.1:8001/Sign/GetSign"}));
}

TEST_F(SigningServiceTest, WithoutPortsTheAddressIsUsedAsItIs)
{
    // With no port list, the port written in the address, 9000, stays.
    SigningService::set(QStringLiteral("http://127.0.0.1:9000"));
    EXPECT_EQ(SigningService::nextUrl(QStringLiteral("/Sign/GetSign")).value().toString(),
              "http://127.0.0.1:9000/Sign/GetSign");
}

TEST_F(SigningServiceTest, NoAddressMeansNoService)
{
    // A port alone is not enough: 8001 is given each time, yet there is no URL to ask.
    for (const char* address : {"", "   ", "not a url"}) {
        SigningService::set(QString::fromLatin1(address), {8001});
        EXPECT_FALSE(SigningService::nextUrl(QStringLiteral("/Sign/GetSign"))) << address;
    }
}

TEST_F(SigningServiceTest, ReadsThePortsOfASettingText)
{
    // Spaces around a number and the gap between two commas are passed over, and the order is
    // kept.
    EXPECT_EQ(SigningService::parsePorts(QStringLiteral("8001, 8002,,8003 ")), (QList<quint16> {8001, 8002, 8003}));
    // 0, 70000 and -1 are not usable port numbers and x is no number; each is skipped without
    // losing the 443 after them.
    EXPECT_EQ(SigningService::parsePorts(QStringLiteral("0,70000,x,-1,443")), (QList<quint16> {443}));
    EXPECT_TRUE(SigningService::parsePorts(QString()).isEmpty());
}

TEST_F(SigningServiceTest, EveryChangeCounts)
{
    // Earlier tests have moved the counter through their resets, so only the difference is
    // compared.
    const quint64 before = SigningService::generation();
    SigningService::set(QStringLiteral("http://127.0.0.1"), {8001});
    // Setting the same values again counts too: two sets and one reset make 3.
    SigningService::set(QStringLiteral("http://127.0.0.1"), {8001});
    SigningService::reset();
    EXPECT_EQ(SigningService::generation(), before + 3);
}

} // namespace
} // namespace mofan
