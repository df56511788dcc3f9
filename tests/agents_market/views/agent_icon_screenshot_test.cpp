// Renders the card icon in each of its states, light and dark, to PNG files
// for a person to look at (MOFAN_SCREENSHOT_DIR, default "screenshots"): a
// shipped file, a network image, one still loading, one that failed and one
// without any picture.
#include "agents_market/views/agent_icon.h"

#include "agents_market/agents_market_test_env.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/kit_test_util.h"
#include "support/screenshots.h"

#include <QBuffer>
#include <QDir>
#include <QHBoxLayout>

#include <chrono>
#include <future>

using namespace mofan;
using namespace mofan::test;

namespace {

// Five 64-pixel icons are put in a row on a themed frame and grabbed to one PNG for each
// brightness. The local server supplies the picture and holds the slow reply open, while the
// address for the failing icon has no reply set up. The grab waits until the network icon and the
// failed one have settled, with the slow one still loading. After the grab the slow reply is
// released and its icon must end up empty.
class AgentIconScreenshots : public AgentsMarketTestEnv, public testing::WithParamInterface<Brightness> {};

TEST_P(AgentIconScreenshots, EveryState)
{
    // Twice as wide as high, so the square icon has to fit a picture of another shape.
    QImage picture(120, 60, QImage::Format_ARGB32);
    picture.fill(QColor(0x3b, 0x82, 0xf6));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    server_.reply("GET", "/icons/wide.png", Reply::text(png.toStdString(), 200, "image/png"));
    // If an assertion returns early, the frame is destroyed first and then this promise. A
    // destroyed promise makes its future ready, which ends the handler's wait.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The handler captures its own copy of the shared future. The ten seconds bound the wait if
    // nothing releases it.
    server_.handle("GET", "/icons/slow.png", [released](const RecordedRequest&) {
        released.wait_for(std::chrono::seconds(10));
        return Reply::empty(404);
    });
    const auto remote = [this](const char* path) { return server_.url(QString::fromLatin1(path)).toString(); };

    ThemedFrame frame;
    frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    auto* row = new QHBoxLayout(&frame);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(24);
    auto* local = new AgentIcon(QStringLiteral("assets/images/logo/morvane.png"), QString(), 64);
    auto* network = new AgentIcon(QString(), remote("/icons/wide.png"), 64);
    auto* loading = new AgentIcon(QString(), remote("/icons/slow.png"), 64);
    auto* failed = new AgentIcon(QString(), remote("/icons/missing.png"), 64);
    auto* none = new AgentIcon(QString(), QString(), 64);
    for (QWidget* icon : {static_cast<QWidget*>(local), static_cast<QWidget*>(network),
                          static_cast<QWidget*>(loading), static_cast<QWidget*>(failed), static_cast<QWidget*>(none)})
        row->addWidget(icon);
    showActive(&frame);
    ASSERT_TRUE(pumpUntil([&] {
        return network->source() == AgentIcon::Source::network && failed->source() == AgentIcon::Source::empty;
    }));
    // Lets timers due within 300 ms of test time run before the grab.
    clock_->advance(300);
    QCoreApplication::sendPostedEvents();

    const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
    EXPECT_TRUE(frame.grab().toImage().save(QDir(screenshotDir()).filePath("agent-icons-" + mode + ".png")));
    EXPECT_EQ(local->source(), AgentIcon::Source::localFile);
    EXPECT_EQ(loading->source(), AgentIcon::Source::loading);
    // Must come after the loading check, since the 404 it lets out turns that icon empty.
    release.set_value();
    ASSERT_TRUE(pumpUntil([&] { return loading->source() == AgentIcon::Source::empty; }));
}

INSTANTIATE_TEST_SUITE_P(Themes, AgentIconScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
