// The icon of a market card: a shipped file, else the network image, else an
// empty box.
#include "agents_market/views/agent_icon.h"

#include "agents_market/agents_market_test_env.h"
#include "core/config/asset_path.h"

#include <QBuffer>
#include <QFileInfo>

using namespace mofan;
using namespace mofan::test;

namespace {

// These tests check which source an icon settles on, given a local path and a remote address. A
// usable local file decides it in the constructor, with no request. Otherwise a remote address
// leaves the icon loading until the reply gives a picture or an empty box, so those tests pump
// events before the final check.
constexpr char kAgentIconLocal[] = "assets/images/logo/morvane.png";

std::string agentIconPng(const QColor& color)
{
    QImage image(8, 4, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

class AgentIconTest : public AgentsMarketTestEnv {
protected:
    QString remote(const std::string& path) const { return server_.url(QString::fromStdString(path)).toString(); }
};

TEST_F(AgentIconTest, AShippedFileIsShownWithoutAsking)
{
    // Without the shipped file the icon would go on to the remote address, so its presence is a
    // precondition here.
    ASSERT_TRUE(QFileInfo(assetFilePath(QString::fromLatin1(kAgentIconLocal))).isFile());
    AgentIcon icon(QString::fromLatin1(kAgentIconLocal), remote("/icons/a.png"), 40);
    EXPECT_EQ(icon.source(), AgentIcon::Source::localFile);
    EXPECT_FALSE(icon.image().isNull());
    EXPECT_EQ(icon.size(), QSize(40, 40));
    // Gives a queued request the chance to go out before the count is compared with zero.
    processPendingEvents();
    EXPECT_EQ(server_.requestCount("/icons/a.png"), 0u);
}

TEST_F(AgentIconTest, APathOutsideTheAssetsGoesOnToTheRemoteIcon)
{
    server_.reply("GET", "/icons/a.png", Reply::text(agentIconPng(Qt::red), 200, "image/png"));
    const QString absolute = assetFilePath(QString::fromLatin1(kAgentIconLocal));
    // Four ways to be refused: an absolute path though the file exists, a path that climbs out
    // through "..", one without the assets prefix, and one with the prefix but no file.
    const QStringList refused = {absolute, QStringLiteral("assets/../assets/images/logo/morvane.png"),
                                 QStringLiteral("images/logo/morvane.png"), QStringLiteral("assets/nothing-here.png")};
    for (const QString& path : refused) {
        AgentIcon icon(path, remote("/icons/a.png"), 40);
        // Loading is expected on each pass, although earlier passes fetched the same address.
        EXPECT_EQ(icon.source(), AgentIcon::Source::loading) << path.toStdString();
        ASSERT_TRUE(pumpUntil([&] { return icon.source() != AgentIcon::Source::loading; })) << path.toStdString();
        EXPECT_EQ(icon.source(), AgentIcon::Source::network) << path.toStdString();
        EXPECT_EQ(icon.image().pixelColor(0, 0), QColor(Qt::red));
    }
}

TEST_F(AgentIconTest, WithoutAPictureTheBoxStaysEmpty)
{
    AgentIcon none(QString(), QString(), 32);
    EXPECT_EQ(none.source(), AgentIcon::Source::empty);
    EXPECT_TRUE(none.image().isNull());

    AgentIcon failing(QString(), remote("/icons/missing.png"), 32);
    EXPECT_EQ(failing.source(), AgentIcon::Source::loading);
    ASSERT_TRUE(pumpUntil([&] { return failing.source() != AgentIcon::Source::loading; }));
    EXPECT_EQ(failing.source(), AgentIcon::Source::empty);
    EXPECT_TRUE(failing.image().isNull());
}

} // namespace
