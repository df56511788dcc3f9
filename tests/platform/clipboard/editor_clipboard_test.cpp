/*
 * Checks how writeEditorClipboard and readEditorClipboard map the optional forms of
 * EditorClipboardData (plain text, HTML, in-app JSON and one image) to MIME types on the system
 * clipboard. Some tests write through the editor functions and inspect the result with Qt, others
 * place raw MIME data or a bitmap there and read it back. The clipboard is shared state, so each
 * test fills or clears it before looking. QGuiApplication::clipboard() needs a live application
 * object.
 */
#include "platform/clipboard/editor_clipboard.h"

#include "support/images.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace mofan;

namespace {

QClipboard& systemClipboard()
{
    return *QGuiApplication::clipboard();
}

void putOnClipboard(const std::vector<std::pair<QString, QByteArray>>& forms)
{
    // Not deleted here, because setMimeData hands the object over to the clipboard.
    auto* data = new QMimeData;
    for (const auto& [type, bytes] : forms)
        data->setData(type, bytes);
    systemClipboard().setMimeData(data);
}

} // namespace

TEST(EditorClipboard, OneItemOffersEveryFormAndReadsBackTheSame)
{
    const QByteArray png = test::pngOf(Qt::red, QSize(4, 3));
    EditorClipboardData data;
    data.plainText = QStringLiteral("第一\n二");
    data.html = QStringLiteral("<p>第一</p><p>二</p>");
    data.inAppJson = QStringLiteral(R"({"document":{"type":"page","children":[]}})");
    data.image = EditorClipboardImage{QStringLiteral("png"), png};
    writeEditorClipboard(data);

    const QMimeData* item = systemClipboard().mimeData();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "第一\n二");
    EXPECT_EQ(item->html(), "<p>第一</p><p>二</p>");
    EXPECT_EQ(item->data("io.tidewell.InAppJsonType"), data.inAppJson->toUtf8()) << "UTF-8 JSON under the app's name";
    EXPECT_EQ(item->data("image/png"), png);
    EXPECT_EQ(readEditorClipboard(), data);
}

TEST(EditorClipboard, AnUnsupportedPictureFormatWritesNothing)
{
    // Known content goes in first, so that the check at the end can tell a refused write from one
    // that replaced or cleared the clipboard.
    EditorClipboardData before;
    before.plainText = QStringLiteral("kept");
    writeEditorClipboard(before);

    EditorClipboardData data;
    data.plainText = QStringLiteral("new");
    data.image = EditorClipboardImage{QStringLiteral("bmp"), QByteArray("BM")};
    try {
        writeEditorClipboard(data);
        FAIL() << "bmp was written";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "unsupported image format: bmp");
    }
    EXPECT_EQ(systemClipboard().text(), "kept");
}

TEST(EditorClipboard, PictureWithoutBytesIsLeftOut)
{
    EditorClipboardData data;
    data.plainText = QStringLiteral("text");
    // The same "bmp" that throws when it has bytes: an empty image is dropped before its format
    // matters, and the text is still written.
    data.image = EditorClipboardImage{QStringLiteral("bmp"), QByteArray()};
    writeEditorClipboard(data);
    EditorClipboardData expected;
    expected.plainText = QStringLiteral("text");
    EXPECT_EQ(readEditorClipboard(), expected);
}

TEST(EditorClipboard, ReadsTheFirstOfPngJpegAndGif)
{
    struct Case {
        std::vector<std::pair<QString, QByteArray>> offered;
        QString format;
        QByteArray bytes;
    };
    // The offers run against the preferred order, gif first and png last, so a reader that took
    // the first type offered would fail. The last case has bmp beside gif, and bmp is passed over.
    const std::vector<Case> cases = {
        {{{"image/gif", "G"}, {"image/jpeg", "J"}, {"image/png", "P"}}, "png", "P"},
        {{{"image/gif", "G"}, {"image/jpeg", "J"}}, "jpeg", "J"},
        {{{"image/gif", "G"}, {"image/bmp", "B"}}, "gif", "G"},
    };
    for (const Case& c : cases) {
        putOnClipboard(c.offered);
        const EditorClipboardData read = readEditorClipboard();
        ASSERT_TRUE(read.image.has_value()) << c.format.toStdString();
        EXPECT_EQ(read.image->format, c.format);
        EXPECT_EQ(read.image->bytes, c.bytes);
        EXPECT_FALSE(read.plainText || read.html || read.inAppJson);
    }
}

TEST(EditorClipboard, APictureOfferedOnlyAsABitmapReadsAsPng)
{
    QImage image(5, 2, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    systemClipboard().setImage(image);
    const EditorClipboardData read = readEditorClipboard();
    ASSERT_TRUE(read.image.has_value());
    EXPECT_EQ(read.image->format, "png");
    EXPECT_EQ(QImage::fromData(read.image->bytes, "PNG").size(), QSize(5, 2));
}

TEST(EditorClipboard, InAppBytesAreReadAsUtf8WithMalformedSequencesReplaced)
{
    // E5 A2 A8 is the UTF-8 form of 墨, while FF can't occur in UTF-8. That one byte becomes U+FFFD
    // and the text around it survives.
    putOnClipboard({{"io.tidewell.InAppJsonType", QByteArray("{\"a\":\"\xE5\xA2\xA8\xFF\"}")}});
    const EditorClipboardData read = readEditorClipboard();
    ASSERT_TRUE(read.inAppJson.has_value());
    EXPECT_EQ(*read.inAppJson, QStringLiteral("{\"a\":\"墨\uFFFD\"}"));
}

TEST(EditorClipboard, AnEmptyClipboardGivesNothing)
{
    systemClipboard().clear();
    EXPECT_EQ(readEditorClipboard(), EditorClipboardData{});
}
