// The source chip of a media viewer: the host of its page in white on dark
// grey, a lighter grey under the pointer reached in 200 ms, and a click that
// hands the page to the browser (a web page only).
#include "media/views/source_link_chip.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QDesktopServices>
#include <QTest>

namespace mofan {
namespace {

class SourceChipBrowser : public QObject {
    Q_OBJECT
public:
    SourceChipBrowser() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    ~SourceChipBrowser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QStringList opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened << url.toString(); }
};

class SourceLinkChipTest : public test::WithFakeClock {};

TEST_F(SourceLinkChipTest, NamesTheHostAndLightensUnderThePointer)
{
    SourceLinkChip chip(QStringLiteral("https://pixabay.com/photos/spring-123/"));
    chip.show();
    EXPECT_EQ(chip.text(), "pixabay.com");
    EXPECT_EQ(chip.toolTip(), "https://pixabay.com/photos/spring-123/");
    EXPECT_EQ(chip.cursor().shape(), Qt::PointingHandCursor);
    const FixedColors& colors = themeOf(&chip).fixedColors;
    EXPECT_EQ(chip.fill(), colors.sourceChip);
    test::pointerEnters(&chip);
    advance(100);
    EXPECT_NE(chip.fill(), colors.sourceChip);
    EXPECT_NE(chip.fill(), colors.sourceChipHover);
    advance(150);
    EXPECT_EQ(chip.fill(), colors.sourceChipHover);
    test::pointerLeaves(&chip);
    advance(250);
    EXPECT_EQ(chip.fill(), colors.sourceChip);
    EXPECT_TRUE(test::imageHasColor(test::renderWidget(&chip), colors.mediaViewerText, 30)) << "white text";
}

TEST_F(SourceLinkChipTest, AClickOpensTheWebPageOnly)
{
    SourceChipBrowser browser;
    SourceLinkChip page(QStringLiteral("https://pixabay.com/videos/clip-9/"));
    SourceLinkChip local(QStringLiteral("file:///etc/passwd"));
    page.show();
    local.show();
    QTest::mouseClick(&page, Qt::LeftButton, {}, page.rect().center());
    QTest::mouseClick(&local, Qt::LeftButton, {}, local.rect().center());
    test::processPendingEvents();
    EXPECT_EQ(browser.opened, QStringList{"https://pixabay.com/videos/clip-9/"});
    EXPECT_EQ(local.text(), "") << "an address without a host names none";
}

} // namespace
} // namespace mofan

#include "source_link_chip_test.moc"
