/*
 * Checks how a text is judged as an image source: as a web address, as something the image block
 * can show, and as base64 data. The address rules run through a table of texts, while the display
 * rule is tried on a temporary folder, since a local path counts only if a file is there.
 */
#include "editor/image/image_source.h"

#include "support/files.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mofan;

TEST(ImageUrlTest, TakesWebAddressesWithOrWithoutAProtocol)
{
    struct Case {
        QString text;
        bool url;
    };
    // The prefix has 18 characters, so 2065 more make 2083, the longest address accepted; one more
    // is refused.
    const QString longest = QStringLiteral("https://a.example/") + QString(2083 - 18, u'x');
    const QString tooLong = longest + u'x';
    ASSERT_EQ(longest.size(), 2083);
    // Ports 0 and 70000 lie outside 1 to 65535, and 999 is too large for a part of an IPv4
    // address.
    const std::vector<Case> cases = {
        {"https://a.example/p.png", true},
        {"example.com/a.png", true},
        {"localhost:8080/x", true},
        {"10.0.0.1/x", true},
        {"ftp://files.example.org/a.gif", true},
        {"http://[::1]:8080/a.png", true},
        {"https://a.example/p.png?w=1#top", true},
        {longest, true},
        {"mailto:a@b.cn", false},
        {tooLong, false},
        {"http://a_b.example/x", false},
        {"http://a.example:70000/x", false},
        {"http://a.example:0/x", false},
        {"http://a.example/a b", false},
        {"http://a.example/a?b c", false},
        {"file:///tmp/a.png", false},
        {"javascript://a.example/x", false},
        {"example/a.png", false},
        {"/tmp/a.png", false},
        {"", false},
        {"999.1.1.1/x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isImageUrl(c.text), c.url) << c.text.left(60).toStdString();
}

TEST(ImageUrlTest, ShowsAddressesAndExistingFilesOnly)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.png");
    // The content is no picture, so the check below passes on the file's existence.
    ASSERT_TRUE(test::writeFile(file, "x"));
    EXPECT_TRUE(isDisplayableImageSource("https://a.example/p.png"));
    EXPECT_TRUE(isDisplayableImageSource(file));
    EXPECT_FALSE(isDisplayableImageSource(dir.filePath("missing.png")));
    EXPECT_FALSE(isDisplayableImageSource(dir.path())) << "a folder is no picture";
    EXPECT_FALSE(isDisplayableImageSource(""));
    EXPECT_FALSE(isDisplayableImageSource("iVBORw0KGgoAAAANSUhEUg==")) << "base64 data is not shown by the block";
    EXPECT_TRUE(isBase64ImageData("iVBORw0KGgoAAAANSUhEUg=="));
    EXPECT_FALSE(isBase64ImageData("not base64!"));
}
