/*
 * Checks how an address becomes a short host label, which addresses are passed on to be opened,
 * and how the chip is painted. OpenedLinks registers itself with QDesktopServices for the schemes
 * in kSchemes, so a click on a chip or a call of openLinkInBrowser() ends in its open() slot and
 * no browser starts. The tests then compare the collected addresses with the expected ones. Those
 * handlers are shared by the whole process, so each test that opens links has a recorder of its
 * own, which unregisters when it goes out of scope.
 */
#include "kit/links/link_host_chip.h"
#include "kit/links/open_link.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/text_style.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/themed_frame.h"
#include "support/async.h"
#include "support/console_capture.h"
#include "support/kit_test_util.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::runTask;

// Stands in for the platform's handlers of the schemes a test names.
class OpenedLinks : public QObject {
    Q_OBJECT
public:
    // QDesktopServices calls the handler by its name, "open", so that method must remain a slot
    // taking a QUrl, and the class needs Q_OBJECT.
    explicit OpenedLinks(QStringList schemes) : schemes_(std::move(schemes))
    {
        for (const QString& scheme : schemes_)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // Gives the schemes back to the platform, so later tests do not depend on this recorder.
    ~OpenedLinks() override
    {
        for (const QString& scheme : schemes_)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    // In the order of opening, spelled as QUrl prints them, which puts the scheme in lower case.
    QStringList opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened << url.toString(); }

private:
    QStringList schemes_;
};

namespace {

// Holds the refused schemes too: a link that wrongly got through would be recorded and fail the
// comparison instead of starting a program.
const QStringList kSchemes{"http", "https", "ftp", "file", "mailto", "javascript", "smb"};

TEST(LinkHostChip, LabelIsTheHostWithoutWwwCutAfterTenCharacters)
{
    const std::pair<const char*, const char*> cases[] = {
        {"https://www.example.com/article/1", "example.co..."}, // 11 characters after "www."
        {"https://abcdef.com/x", "abcdef.com"},                 // exactly 10
        {"http://www.qq.com", "qq.com"},
        {"https://mp.weixin.qq.com/s/abc", "mp.weixin...."},
        {"https://WWW.Example.com", "example.co..."},           // hosts read in lower case
        {"not an address", ""},
        {"", ""},
        {"mailto:someone@example.com", ""},
        {"https://exa mple.com", ""},
    };
    for (const auto& [address, label] : cases)
        EXPECT_EQ(LinkHostChip::labelFor(address), label) << address;
}

TEST(LinkHostChip, TextWithoutHostGivesAnEmptyViewOfNoSize)
{
    // Must exist before the call below, or output from it would be missed.
    test::ConsoleCapture console;
    // The caller owns the returned widget. Without a host it is some other QWidget, which the
    // failed cast shows.
    std::unique_ptr<QWidget> view(linkHostChipLabel("no address at all"));
    EXPECT_EQ(qobject_cast<LinkHostChip*>(view.get()), nullptr);
    EXPECT_EQ(view->size(), QSize(0, 0));
    EXPECT_TRUE(console.texts().isEmpty()) << "no error";

    std::unique_ptr<QWidget> chip(linkHostChipLabel("https://www.zhihu.com/question/1"));
    ASSERT_NE(qobject_cast<LinkHostChip*>(chip.get()), nullptr);
    EXPECT_EQ(qobject_cast<LinkHostChip*>(chip.get())->label(), "zhihu.com");
}

TEST(LinkHostChip, PressingOpensOnlyWebAddresses)
{
    OpenedLinks links(kSchemes);
    // The three refused addresses all have a host, so it is the scheme alone that decides here.
    for (const QString& address : {QStringLiteral("https://www.example.com/page?q=1"),
                                   QStringLiteral("ftp://files.example.com/a"),
                                   QStringLiteral("file://host/etc/passwd"),
                                   QStringLiteral("smb://server/share")}) {
        LinkHostChip chip(address, QStringLiteral("label"));
        // The chip is in no layout and is never shown, so it gets its size by hand to give the
        // click a proper centre.
        chip.resize(chip.sizeHint());
        QTest::mouseClick(&chip, Qt::LeftButton, {}, chip.rect().center());
    }
    EXPECT_EQ(links.opened, QStringList{"https://www.example.com/page?q=1"});
}

TEST(OpenLinkInBrowser, OpensWebAddressesAndReportsTheRest)
{
    OpenedLinks links(kSchemes);
    test::ConsoleCapture console;
    // Covers other schemes, a web scheme without a host, a host with a space, and plain text.
    const QStringList refused{"javascript:alert(1)", "file:///etc/passwd", "ftp://files.example.com/a",
                              "mailto:a@example.com", "http://", "https://exa mple.com", "不是链接"};
    for (const QString& text : refused)
        runTask(openLinkInBrowser(text));
    runTask(openLinkInBrowser("http://example.com/a"));
    // The scheme is accepted in capitals and recorded as "https".
    runTask(openLinkInBrowser("HTTPS://example.com/b"));

    EXPECT_EQ(links.opened, (QStringList{"http://example.com/a", "https://example.com/b"}));
    QStringList expected;
    for (const QString& text : refused)
        expected << QStringLiteral("无法打开链接: ") + text;
    // One message per refused text, in order and quoting it as given; the two opened links add
    // none.
    EXPECT_EQ(console.texts(), expected);
}

TEST(LinkHostChip, GreyLabelOnAFadedGreyPillInBothModes)
{
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        ThemedFrame host;
        host.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        auto* layout = new QHBoxLayout(&host);
        auto* chip = new LinkHostChip("https://www.example.com/a", LinkHostChip::labelFor("https://www.example.com/a"));
        layout->addWidget(chip);
        // The stretch takes the spare width, so the chip keeps its own size and does not grow to
        // fill the 200 px.
        layout->addStretch();
        host.resize(200, 40);
        test::showActive(&host);

        const QColor grey = themeOf(chip).fixedColors.linkChip;
        EXPECT_EQ(grey, QColor(0x6B, 0x72, 0x80));
        // Measured with the chip's own font at run time, so the expected size follows whatever
        // font the machine provides.
        const QFontMetrics metrics(buildTextStyle(grey, 10, 600).font(chip->font()));
        // The label with 8 px and 4 px of padding (rounded up to whole pixels).
        EXPECT_NEAR(chip->width(), metrics.horizontalAdvance("example.co...") + 16, 1);
        EXPECT_NEAR(chip->height(), metrics.height() + 8, 1);

        const QImage image = test::renderWidget(chip, Qt::white);
        // Inside the pill, away from the text: 10 % grey over white.
        const QColor fill = image.pixelColor(3, image.height() / 2);
        // Worked out for red: 255 - 0.1 * (255 - 107) is about 240, or 0xF0. The sampled x of 3
        // lies within the 8 px of padding left of the text.
        EXPECT_TRUE(test::sameColor(fill, QColor(0xF0, 0xF1, 0xF2), 3)) << fill.name().toStdString();
        // The label's darkest pixel is the grey itself.
        int darkest = 255 * 3;
        // White adds up to 765 and the grey to 107 + 114 + 128 = 349. Smoothed edge pixels fall in
        // between, so the minimum comes closest to the real text colour; the tolerance of 24
        // allows for strokes too thin to cover a whole pixel.
        QColor label;
        for (int x = 8; x < image.width() - 8; ++x)
            for (int y = 4; y < image.height() - 4; ++y)
                if (const QColor c = image.pixelColor(x, y); c.red() + c.green() + c.blue() < darkest) {
                    darkest = c.red() + c.green() + c.blue();
                    label = c;
                }
        EXPECT_TRUE(test::sameColor(label, grey, 24)) << label.name().toStdString();
    }
}

} // namespace

#include "link_chip_test.moc"
