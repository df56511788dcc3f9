/*
 * Checks how Markdown becomes PDF layout elements, how its pictures are fetched and what ends up
 * in the saved PDF. Helpers fold an element tree into one short string, so that many Markdown
 * samples can be compared as plain text, while tests of margins, alignment or picture bytes open
 * the elements themselves. The structure tests stop after the HTML has been turned into elements.
 * The picture tests run the whole conversion against a loopback server, whose address must be set
 * on the converter before the conversion starts, and then read the PDF back as text or as a drawn
 * page.
 */
#include "workspace/services/markdown_pdf_converter.h"

#include "platform/pdf/pdf_writer.h"

#include "support/async.h"
#include "support/files.h"
#include "support/images.h"
#include "support/pdf_tools.h"
#include "support/test_server.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mofan {
namespace {

// A compact picture of the elements: T[..] rich text (runs split by "|", with
// {b i u s @ #} for bold, italic, underline, struck, link colour, background),
// "_" a blank text line, H<n>[..], •[..], ☑[..]/☐[..], Table[cells|..;row],
// Img, Box[..], P(..) a paragraph's group.
std::string describe(const std::vector<PdfElement>& elements);

// The letters come in a fixed order, so expected strings must keep it: a bold, underlined link is
// {bu@}, never {ub@}. A run without any of these styles gets no braces.
std::string marks(const PdfTextStyle& style)
{
    std::string out;
    if (style.bold)
        out += 'b';
    if (style.italic)
        out += 'i';
    if (style.underline)
        out += 'u';
    if (style.lineThrough)
        out += 's';
    // Matches exactly one blue. An unset colour or any other colour leaves no mark, so a wrong
    // link colour shows up as a missing "@".
    if (style.color == QColor(33, 150, 243))
        out += '@';
    if (style.background)
        out += '#';
    return out.empty() ? out : "{" + out + "}";
}

std::string runs(const std::vector<PdfRun>& runs)
{
    std::string out;
    for (const PdfRun& run : runs) {
        // The separator depends on the output so far, not on the run's position: an empty,
        // unmarked first run leaves no trace.
        if (!out.empty())
            out += '|';
        QString text = run.text;
        // Makes each line feed visible as a backslash and an "n", which keeps the description on
        // one line. It works on a copy, since the run is const.
        text.replace('\n', "\\n");
        out += text.toStdString() + marks(run.style);
    }
    return out;
}

// The visitor has one overload for each kind of element and no catch-all, so a new kind in the
// variant stops this from compiling until it is given a description.
std::string describeOne(const PdfElement& element)
{
    struct Visitor {
        std::string operator()(const PdfRichText& t) const
        {
            // Stays true when there are no runs at all, so an empty text also counts as a blank
            // line.
            bool blank = true;
            for (const auto& run : t.runs)
                blank = blank && run.text.trimmed().isEmpty();
            return blank ? "_" : "T[" + runs(t.runs) + "]";
        }
        std::string operator()(const PdfHeader& h) const { return "H" + std::to_string(h.level) + "[" + runs(h.runs) + "]"; }
        // Bullets, checkbox rows and boxes hold a single run; wrapping it in a list lets runs()
        // format it with the same marks.
        std::string operator()(const PdfBulletItem& b) const { return "•[" + runs({b.run}) + "]"; }
        std::string operator()(const PdfCheckboxRow& c) const
        {
            return std::string(c.checked ? "☑" : "☐") + "[" + runs({c.run}) + "]";
        }
        std::string operator()(const PdfTable& t) const
        {
            std::string out;
            for (const auto& row : t.rows) {
                if (!out.empty())
                    out += ';';
                std::string cells;
                // An empty cell after a filled one still shows its separator: the cells "only" and
                // "" give "T[only]|". An empty first cell would leave none, because nothing has
                // been written before the next one.
                for (const auto& cell : row)
                    cells += (cells.empty() ? "" : "|") + describe(cell);
                out += cells;
            }
            return "Table[" + out + "]";
        }
        std::string operator()(const PdfImage&) const { return "Img"; }
        std::string operator()(const PdfBox& b) const { return "Box[" + runs({b.run}) + "]"; }
        // Groups, like table cells, go back through describe(), which is why that function is
        // declared ahead of these helpers.
        std::string operator()(const PdfGroup& g) const { return "P(" + describe(g.children) + ")"; }
    };
    return std::visit(Visitor{}, element.value);
}

std::string describe(const std::vector<PdfElement>& elements)
{
    std::string out;
    for (const auto& element : elements) {
        const std::string one = describeOne(element);
        // Blank lines between elements say nothing about the structure.
        if (one == "_")
            continue;
        // A space separates elements only once something has been written, so skipped blank lines
        // leave no double or leading spaces.
        out += (out.empty() ? "" : " ") + one;
    }
    return out;
}

class MarkdownPdfConverterTest : public ::testing::Test {
protected:
    // Runs the two steps from Markdown to elements and stops there: nothing is laid out or saved.
    std::string structure(const QString& markdown) const
    {
        return describe(converter.buildPdfWidgets(MarkdownPdfConverter::markdownToHtml(markdown)));
    }

    // The fonts are given as bare family names, so these tests load no font file. "Main" is also
    // in the fallback list, which the check of the font families below relies on.
    MarkdownPdfConverter converter{QStringLiteral("Main"), {QStringLiteral("Main"), QStringLiteral("Emoji")}};
};

TEST_F(MarkdownPdfConverterTest, MarkdownBecomesTheLayoutElementsOfItsBlocks)
{
    // Each expected string is the whole description, so an extra or missing element fails the
    // case. "## A **bold** end" gives one heading with three runs, the middle one marked {b}. An
    // empty expectation, as for "---", means that nothing but blank lines came out.
    const struct {
        const char* markdown;
        const char* elements;
    } cases[] = {
        {"# Title\n\nSome text\n\n* a\n* b\n", "H1[Title] P(T[Some text]) •[a] •[b]"},
        {"###### Six\n", "H6[Six]"},
        {"## A **bold** end\n", "H2[A |bold{b}| end]"},
        // Checkbox rows show what follows the first "]", leading blank included.
        {"- [x] done\n- [ ] open\n", "☑[ done] ☐[ open]"},
        {"* plain\n* has [link-like] text\n", "☐[plain] ☐[ text]"},
        {"1. one\n2. two\n", "•[one] •[two]"},
        {"| H1 | H2 |\n|---|---|\n| a | **b** |\n", "Table[T[H1]|T[H2];T[a]|T[b{b}]]"},
        {"| x | y |\n|---|---|\n| only |  |\n", "Table[T[x]|T[y];T[only]|]"},
        // The document's own markdown form: one dash a column.
        {"|H1|H2|\n|-|-|\n|a|**b**|\n", "Table[T[H1]|T[H2];T[a]|T[b{b}]]"},
        {"|x|\n|-|\n|only|\n", "Table[T[x];T[only]]"},
        {"|l|c|r|\n|:-|:-:|-:|\n|a|b|c|\n", "Table[T[l]|T[c]|T[r];T[a]|T[b]|T[c]]"},
        // A table right under text still begins a block of its own.
        {"**lead**\n|a|b|\n|-|-|\n|c|d|\n", "P(T[lead{b}]) Table[T[a]|T[b];T[c]|T[d]]"},
        // A dash row that follows no row of cells stays text.
        {"text\n|-|-|\n", "P(T[text\\n|-|-|])"},
        {"```cpp\nint main() {}\n```\n", "Box[int main() {}]"},
        {"> quoted\n", "P(P(T[quoted]))"},
        // The text after a hard break keeps its leading line feed.
        {"a line  \nnext line\n", "P(T[a line|\\n|\\nnext line])"},
        {"---\n", ""},
        {"![](pic.png)\n", "P(Img)"},
        {"![]()\n", "P(P())"},
    };
    // The Markdown is printed with a failure, because the loop checks every case from the same
    // line.
    for (const auto& c : cases)
        EXPECT_EQ(structure(QString::fromUtf8(c.markdown)), c.elements) << c.markdown;
}

TEST_F(MarkdownPdfConverterTest, InlineStylesCombineAndStyleAttributesAreRead)
{
    EXPECT_EQ(structure("[**bold link**](https://x.example)\n"), "P(T[bold link{bu@}])")
        << "bold inside a link is bold, underlined and blue";
    // The whole <u> element becomes one run that gathers the styles found inside it, so "under
    // both" carries underline and strike together, while the code's background and the italics
    // stay on their own runs.
    EXPECT_EQ(structure("keep ~~gone~~ and <u>under ~~both~~</u> `code` _it_\n"),
              "P(T[keep |gone{s}| and |under both{us}| |code{#}| |it{i}])");

    // Top-level inline elements are justified paragraphs with a 5 mm gap.
    const auto elements = converter.buildPdfWidgets("<b>x</b>");
    // Fatal, because front() on an empty list would be undefined.
    ASSERT_EQ(elements.size(), 1u);
    const auto& inlineText = std::get<PdfRichText>(elements.front().value);
    EXPECT_EQ(inlineText.align, PdfAlign::justify);
    // PDF lengths are in points, 72 to the inch: 5 × 72 / 25.4 is about 14.173. The comparison is
    // near exact, so the margin has to be the rounded 14.17 and not the computed value.
    EXPECT_DOUBLE_EQ(inlineText.bottomMargin, 14.17);
    // The main font goes in front of the fallback list, and the list is not cleared of duplicates,
    // hence "Main" twice.
    EXPECT_EQ(inlineText.runs.at(0).style.fonts.families, (QStringList{"Main", "Main", "Emoji"}));

    const auto style = [&](const char* text) { return converter.styleAttributeTextStyle(QString::fromUtf8(text)); };
    // The word bold and the weight 600 count as bold, 499 does not. The exact limit between the
    // two numbers is not fixed here.
    EXPECT_TRUE(style("font-weight: bold").style.bold);
    EXPECT_TRUE(style("font-weight:600").style.bold);
    EXPECT_FALSE(style("font-weight: 499").style.bold);
    // One declaration may name several decorations, and all of them are kept.
    const auto both = style("text-decoration: underline line-through; font-style: italic");
    EXPECT_TRUE(both.style.underline && both.style.lineThrough && both.style.italic);
    // A channel above 255 is cut to 255, and an alpha of 1 means opaque.
    EXPECT_EQ(style("color: rgba(300, 20, 5, 1)").style.color, QColor(255, 20, 5));
    // Spaces around the numbers and commas are allowed, and an alpha of 0 stays fully transparent
    // instead of being dropped.
    const auto spaced = style("background-color: rgba( 1 ,2, 3 , 0 )").style.background;
    ASSERT_TRUE(spaced.has_value());
    EXPECT_EQ(*spaced, QColor(1, 2, 3, 0));
    // Hex colours are not read. The name background-color ends in "color", so the test also makes
    // sure that its rgb value is not taken for the text colour.
    EXPECT_FALSE(style("color: #ff0000; background-color: rgb(1,2,3)").style.color.has_value());
    EXPECT_EQ(style("text-align: center").align, PdfAlign::center);
    EXPECT_EQ(style("text-align: start").align, PdfAlign::left);
    // Without a usable value the alignment is unset, which differs from PdfAlign::none.
    EXPECT_FALSE(style("color").align.has_value());
    EXPECT_FALSE(style("").align.has_value());

    // The paragraph takes the alignment only when its last run is its own text.
    const auto aligned = converter.buildPdfWidgets(R"(<p style="text-align:right">a <b>b</b> c</p>)");
    // The last run, " c", is the paragraph's own text, so right applies. In the second sample the
    // last run belongs to <b> and the alignment stays none.
    EXPECT_EQ(std::get<PdfRichText>(std::get<PdfGroup>(aligned.at(0).value).children.at(0).value).align,
              PdfAlign::right);
    const auto ending = converter.buildPdfWidgets(R"(<p style="text-align:right">a <b>b</b></p>)");
    EXPECT_EQ(std::get<PdfRichText>(std::get<PdfGroup>(ending.at(0).value).children.at(0).value).align,
              PdfAlign::none);
}

TEST_F(MarkdownPdfConverterTest, SecurityTokensInTheHtmlHaveTheirPlusEscaped)
{
    // Servers commonly read a plus in a query as a space, which would change the token. Both
    // pluses of "ab+c/d+e" become %2B while its slash stays as it is.
    const QString html = MarkdownPdfConverter::markdownToHtml(
        "![](https://h.example/a.png?Signature=x+y&security-token=ab+c/d+e)\n\nkeep a+b\n");
    // The closing quote in the expected text shows that the address ends right after the token.
    // The search begins at the token's name, so it does not depend on how the "&" before it is
    // written in HTML.
    EXPECT_TRUE(html.contains("security-token=ab%2Bc/d%2Be\"")) << html.toStdString();
    EXPECT_TRUE(html.contains("Signature=x+y")) << "only the token is escaped";
    EXPECT_TRUE(html.contains("keep a+b"));
    EXPECT_TRUE(html.endsWith('\n'));
}

TEST_F(MarkdownPdfConverterTest, PicturesAreFetchedInOrderAndFailuresPrintTheirError)
{
    test::TestServer server;
    server.reply("GET", "/ok.png", test::Reply::text(test::pngOf(Qt::red).toStdString(), 200, "image/png"));
    server.reply("GET", "/missing.png", test::Reply::text("<html>Not Found</html>", 404, "text/html"));
    // A login page sent with status 200: the status gives no hint that this is not a picture.
    server.reply("GET", "/page.png", test::Reply::text("<html>login</html>", 200, "text/html"));
    // Sends requests for https addresses to this server, so the made-up host h.example is never
    // contacted.
    converter.setHttpsOriginOverride(server.baseUrl());
    QTemporaryDir dir;
    const QString local = dir.filePath("local.png");
    ASSERT_TRUE(test::writeFile(local, test::pngOf(Qt::blue)));

    // The order matters, since the checks go by index: a good picture, a 404, a page instead of a
    // picture, a local file, a missing file and a plain http address.
    const QString markdown = "![](https://h.example/ok.png?security-token=ab+c)\n\n"
                             "![](https://h.example/missing.png)\n\n"
                             "![](https://h.example/page.png)\n\n"
                             "![](" + local + ")\n\n"
                             "![](" + dir.filePath("gone.png") + ")\n\n"
                             "![](http://h.example/ok.png)\n";
    const PdfDocument document = test::runTask(converter.convertMarkdownToPdf(markdown));

    // Points into document.content, so the document must stay alive and unchanged while the list
    // is used. The blank lines give each picture a paragraph of its own, so one level of groups is
    // enough to find them.
    std::vector<const PdfImage*> images;
    for (const auto& element : document.content) {
        if (const auto* group = std::get_if<PdfGroup>(&element.value)) {
            for (const auto& child : group->children) {
                if (const auto* image = std::get_if<PdfImage>(&child.value))
                    images.push_back(image);
            }
        }
    }
    // A failed picture keeps its place as an element without bytes, so all six are still here.
    ASSERT_EQ(images.size(), 6u);
    EXPECT_EQ(images[0]->bytes, test::pngOf(Qt::red));
    EXPECT_TRUE(images[1]->bytes.isEmpty()) << "an error page is no picture";
    EXPECT_TRUE(images[1]->errorText.contains("404"));
    EXPECT_EQ(images[2]->bytes, "<html>login</html>") << "drawn as the decoding error";
    EXPECT_EQ(images[3]->bytes, test::pngOf(Qt::blue));
    EXPECT_TRUE(images[4]->errorText.contains("gone.png"));
    EXPECT_FALSE(images[5]->errorText.isEmpty()) << "plain http is never fetched";

    const auto requests = server.requests();
    // The good picture, the 404 and the login page. Local files and the http address cause no
    // request.
    ASSERT_EQ(requests.size(), 3u) << "one request per https picture";
    // The escaped token also reaches the wire, while the reply registered for "/ok.png" is found
    // without the query.
    EXPECT_EQ(requests[0].target, "/ok.png?security-token=ab%2Bc");
    EXPECT_EQ(requests[1].path, "/missing.png");

    const QByteArray pdf = test::runTask(document.save());
    // Text taken from a PDF can hold compatibility forms of Chinese characters. Form KC folds
    // these together, and the expected text gets the same treatment.
    const QString text = test::pdfText(pdf).normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(text.contains("404")) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("无法读取图片文件").normalized(QString::NormalizationForm_KC)));
}

TEST_F(MarkdownPdfConverterTest, AWholeDocumentIsLaidOutOnA4AndKeptForReview)
{
    test::TestServer server;
    // A single solid colour, so that the drawn page can be searched for it below.
    server.reply("GET", "/photo.png", test::Reply::text(test::pngOf(QColor(30, 120, 200), QSize(400, 160)).toStdString(),
                                                        200, "image/png"));
    // Needs these two font files on the machine. DejaVu Sans has no Chinese glyphs, so the heading
    // and the table's first column name depend on the fallback font.
    MarkdownPdfConverter real(loadPdfFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
                              {loadPdfFont("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")});
    real.setHttpsOriginOverride(server.baseUrl());
    const QString markdown = QStringLiteral(
        "# 导出的文章\n\n"
        "A paragraph with **bold**, _italic_, ~~struck~~, <u>underlined</u>, `code` and a [link](https://x.example).\n\n"
        "## Lists\n\n* first bullet\n* second bullet\n\n1. numbered one\n2. numbered two\n\n"
        "- [x] done task\n- [ ] open task\n\n"
        "| 名称 | Value |\n|---|---|\n| alpha | 1 |\n| beta |  |\n\n"
        "```cpp\nint main() {\n    return 0;\n}\n```\n"
        "![](https://h.example/photo.png)\n\n![](https://h.example/none.png)\n\n> A quote at the end.\n");
    // Two tasks, one inside the other: the inner one fetches the pictures and builds the document,
    // the outer one writes it as PDF bytes.
    const QByteArray pdf = test::runTask(test::runTask(real.convertMarkdownToPdf(markdown)).save());

    const QString text = test::pdfText(pdf).normalized(QString::NormalizationForm_KC);
    // "404" comes from none.png, for which no reply was registered: its error is printed in the
    // picture's place.
    for (const char* expected : {"Lists", "first bullet", "numbered two", "done task", "alpha", "return 0;",
                                 "A quote at the end.", "404"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in\n" << text.toStdString();
    const QImage page = test::pdfPage(pdf, 1);
    ASSERT_FALSE(page.isNull());
    // Left in the working directory for a person to look at; the test does not depend on whether
    // it could be written.
    page.save(QDir::current().filePath("markdown_pdf_review.png"));
    bool photo = false;
    // Walks down the middle column of the page and stops at the first pixel of the photo's colour,
    // so the picture may sit at any height but has to cross the centre.
    for (int y = 0; y < page.height() && !photo; ++y)
        photo = test::sameColor(page.pixelColor(page.width() / 2, y), QColor(30, 120, 200));
    EXPECT_TRUE(photo);
}

} // namespace
} // namespace mofan
