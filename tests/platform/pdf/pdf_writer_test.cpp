/*
 * Writes lists of elements to PDF bytes and reads them back with Poppler's tools, comparing the
 * text, the page count and the pixels of rendered pages. A fixture loads one font from disk into a
 * text style, and its small helpers wrap strings and picture bytes as elements in that style. The
 * tests cover a page holding every kind of element, content that runs over several pages, and
 * saving through PdfDocument. A font file with the wrong content must be refused.
 */
#include "platform/pdf/pdf_document.h"
#include "platform/pdf/pdf_writer.h"

#include "support/async.h"
#include "support/images.h"
#include "support/pdf_tools.h"

#include <QDir>

#include <gtest/gtest.h>

namespace mofan {
namespace {

const QString kFontFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

class PdfWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running, so without the tools no
        // test goes on to read back a PDF.
        ASSERT_TRUE(test::havePopplerTools()) << "poppler-utils is installed by scripts/setup";
        style.fonts.families = {loadPdfFont(kFontFile)};
    }

    PdfRun run(const QString& text) const { return {text, style}; }
    PdfElement paragraph(const QString& text) const
    {
        PdfRichText rich;
        rich.runs = {run(text)};
        return {rich};
    }
    static PdfElement picture(QByteArray bytes)
    {
        PdfImage image;
        image.bytes = std::move(bytes);
        return {image};
    }

    PdfTextStyle style;
};

TEST_F(PdfWriterTest, EveryKindOfElementIsDrawnOnAnA4Page)
{
    PdfTable table;
    // The second row's last cell holds no elements, so the table also has to cope with an empty
    // cell.
    table.rows = {{{paragraph("Name")}, {paragraph("Value")}}, {{paragraph("alpha")}, {}}};
    // Two ways for a picture to be missing: this one has bytes that are no image, and its text is
    // expected on the page; the next has no bytes at all and shows its errorText instead.
    PdfImage broken;
    broken.bytes = "<html>not found</html>";
    broken.errorStyle = style;
    PdfImage failed;
    failed.errorText = QStringLiteral("picture failed: 404");
    failed.errorStyle = style;
    const std::vector<PdfElement> content = {
        {PdfHeader{1, {run("Heading One")}}},
        paragraph("A paragraph."),
        {PdfBulletItem{run("first bullet")}},
        {PdfCheckboxRow{true, "one", run(" done item")}},
        {PdfCheckboxRow{false, "two", run(" open item")}},
        {table},
        {PdfBox{run("int main() {}"), QColor(238, 238, 238), 8}},
        picture(test::pngOf(Qt::red, QSize(120, 40))),
        {broken},
        {failed},
    };
    const QByteArray pdf = writePdf(content);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    // Everything has to fit on one page, because the pixel checks below look at page 1 only.
    EXPECT_EQ(test::pdfPageCount(pdf), 1);

    // Poppler reads some CJK characters back as their radical forms.
    const QString text = test::pdfText(pdf).normalized(QString::NormalizationForm_KC);
    for (const char* expected : {"Heading One", "A paragraph.", "first bullet", "done item", "open item", "Name",
                                 "Value", "alpha", "int main() {}", "picture failed: 404"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in\n" << text.toStdString();
    // The expected text goes through the same NFKC normalization as the extracted text, otherwise
    // compatibility forms on one side would not match.
    EXPECT_TRUE(text.contains(undecodablePictureText(broken.bytes).normalized(QString::NormalizationForm_KC))) << "an error page is printed as text";

    const QImage page = test::pdfPage(pdf, 1);
    ASSERT_FALSE(page.isNull());
    page.save(QDir::current().filePath(QStringLiteral("pdf_writer_review.png")));
    // A4 is 210 x 297 mm, or about 595 x 842 points of 1/72 inch, so here one pixel is one point
    // and the margins below can be counted in pixels.
    EXPECT_EQ(page.size(), QSize(595, 842));
    bool red = false;
    bool grey = false;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            red = red || test::sameColor(c, Qt::red);
            grey = grey || test::sameColor(c, QColor(238, 238, 238), 2);
            // 2 cm is 56.7 points, so the 56 whole pixels along each edge must be white: columns 0
            // to 55 and 539 to 594, rows 0 to 55 and 786 to 841.
            if (x < 56 || x > 595 - 57 || y < 56 || y > 842 - 57) {
                ASSERT_TRUE(test::sameColor(c, Qt::white)) << "nothing in the 2 cm margin at " << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(red) << "the picture";
    EXPECT_TRUE(grey) << "the code box";
}

TEST_F(PdfWriterTest, ContentFlowsOverPagesAndTallPicturesFitOnePage)
{
    std::vector<PdfElement> content;
    for (int i = 0; i < 120; ++i)
        content.push_back(paragraph(QStringLiteral("Line %1").arg(i)));
    content.push_back(picture(test::pngOf(Qt::blue, QSize(300, 3000))));
    const QByteArray pdf = writePdf(content);
    const int pages = test::pdfPageCount(pdf);
    // The 120 lines must take at least two pages, and the picture one more.
    EXPECT_GE(pages, 3);
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains("Line 0") && text.contains("Line 119"));

    // The picture, shrunk to one page's height, is alone on the last page.
    const QImage last = test::pdfPage(pdf, pages);
    // Counts the blue pixels down the page's middle column, which gives the picture's drawn
    // height. The upper bound is the height between the margins, 842 - 112 = 730. The lower bound
    // fails if the picture is cut off or shrunk much further than the page requires.
    int blueRows = 0;
    for (int y = 0; y < last.height(); ++y)
        blueRows += test::sameColor(last.pixelColor(last.width() / 2, y), Qt::blue) ? 1 : 0;
    EXPECT_GT(blueRows, 600);
    EXPECT_LE(blueRows, 842 - 2 * 56);
}

TEST_F(PdfWriterTest, SavingRunsOnAWorkerAndAnUnreadableFontIsRefused)
{
    PdfDocument document;
    document.content = {paragraph("saved")};
    const QByteArray pdf = test::runTask(document.save());
    EXPECT_TRUE(test::pdfText(pdf).contains("saved"));

    QTemporaryDir dir;
    const QString notAFont = dir.filePath("font.ttf");
    QFile file(notAFont);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html>error</html>");
    // Closing writes out QFile's buffer. The font loader then reads a file that exists and is
    // complete, so it is the content that makes it throw.
    file.close();
    EXPECT_THROW(loadPdfFont(notAFont), std::runtime_error);
}

} // namespace
} // namespace mofan
