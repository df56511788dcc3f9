// Tables in the article HTML: the rich table of Baijiahao and Toutiao with
// the widths of its first row, Zhihu's table sized by its average row width.
#include "publishing/conversion/html_converters.h"

#include "core/cloud/image_cache_service.h"
#include "support/async.h"
#include "support/document_blocks.h"

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::pageContent;
using mofan::test::tableBlock;
using mofan::test::tableCell;
using mofan::test::textBlock;

namespace {

// The table is the only block, so the result is the table's markup and nothing else. Toutiao's
// converter takes an image cache to be built, but no image block is here to use it.
QString richTableHtml(bool toutiao, Json table)
{
    std::unique_ptr<PublishContentConverter> converter;
    if (toutiao)
        converter = std::make_unique<ToutiaoHtmlConverter>(std::make_shared<ImageCacheService>());
    else
        converter = std::make_unique<BjhHtmlConverter>();
    return test::runTask(convertDocument(std::move(converter), pageContent({std::move(table)}), {}));
}

QString zhihuTableHtml(Json table)
{
    return test::runTask(convertDocument(std::make_unique<ZhihuHtmlConverter>(), pageContent({std::move(table)}), {}));
}

} // namespace

TEST(HtmlTables, RichTableTakesTheRoundedWidthsOfItsFirstRow)
{
    struct Case {
        const char* name;
        Json table;
        const char* html;
    };
    // Worked widths: 100.4 and 99.6 both round to 100, so the table is 200 wide; 80 and 120.5 give
    // 80 and 121, together 201. The second row's widths are a string and a null, yet its cells get
    // 80 and 121 from their columns. A cell with text is wrapped in a paragraph, an empty one
    // holds just a line break.
    const Case cases[] = {
        {"one row, widths 100.4 and 99.6",
         tableBlock(1, 2, {tableCell(0, 0, 100.4, "a"), tableCell(0, 1, 99.6, "")}),
         "<div class=\"tableWrapper\"><table style=\"width: 200px;\"><colgroup><col style=\"width: 100px;\"><col "
         "style=\"width: 100px;\"></colgroup><tbody><tr><td data-colwidth=\"100\"><p>a</p></td><td "
         "data-colwidth=\"100\"><br></td></tr></tbody></table></div>"},
        {"each cell carries its own column's width; later rows' widths are not read",
         tableBlock(2, 2, {tableCell(0, 0, 80, "same"), tableCell(0, 1, 120.5, "same"), tableCell(1, 0, "wide", "<x>"),
                           tableCell(1, 1, nullptr, "")}),
         "<div class=\"tableWrapper\"><table style=\"width: 201px;\"><colgroup><col style=\"width: 80px;\"><col "
         "style=\"width: 121px;\"></colgroup><tbody><tr><td data-colwidth=\"80\"><p>same</p></td><td "
         "data-colwidth=\"121\"><p>same</p></td></tr><tr><td data-colwidth=\"80\"><p>&lt;x&gt;</p></td><td "
         "data-colwidth=\"121\"><br></td></tr></tbody></table></div>"},
        {"cell marks are not written",
         tableBlock(1, 1, {Json{{"type", "table/cell"},
                                {"data", Json{{"rowPosition", 0}, {"colPosition", 0}, {"width", 50}}},
                                {"children", Json::array({textBlock("paragraph", "b", Json{{"bold", true}})})}}}),
         "<div class=\"tableWrapper\"><table style=\"width: 50px;\"><colgroup><col style=\"width: 50px;\"></colgroup>"
         "<tbody><tr><td data-colwidth=\"50\"><p>b</p></td></tr></tbody></table></div>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both converters are held to the same string, so a change to one platform's table alone
        // fails here.
        EXPECT_EQ(richTableHtml(false, c.table), QString::fromUtf8(c.html));
        EXPECT_EQ(richTableHtml(true, c.table), QString::fromUtf8(c.html));
    }
}

TEST(HtmlTables, ZhihuTableSizeFollowsTheAverageRowWidth)
{
    // All four cells have the same width, so each row, and with it the average, is twice that: 300
    // gives 600 and size normal, 200 gives 400, which is still small.
    const auto square = [](double width) {
        return tableBlock(2, 2, {tableCell(0, 0, width, "a"), tableCell(0, 1, width, ""), tableCell(1, 0, width, "c"),
                                 tableCell(1, 1, width, "d")});
    };
    EXPECT_EQ(zhihuTableHtml(square(300)),
              QStringLiteral("<table data-draft-node=\"block\" data-draft-type=\"table\" data-size=\"normal\"><tbody>"
                             "<tr><td>a</td><td></td></tr><tr><td>c</td><td>d</td></tr></tbody></table>"));
    EXPECT_EQ(zhihuTableHtml(square(200)),
              QStringLiteral("<table data-draft-node=\"block\" data-draft-type=\"table\" data-size=\"small\"><tbody>"
                             "<tr><td>a</td><td></td></tr><tr><td>c</td><td>d</td></tr></tbody></table>"))
        << "400 is not greater than 400";
    // Without rows there is no average to take; the table still comes out, small and with an empty
    // body, and nothing is thrown.
    EXPECT_EQ(zhihuTableHtml(tableBlock(0, 3, {})),
              QStringLiteral("<table data-draft-node=\"block\" data-draft-type=\"table\" data-size=\"small\"><tbody>"
                             "</tbody></table>"));
    // Unlike the rich table, Zhihu's writes a cell's marks, here bold, and puts the text into the
    // cell without a paragraph around it.
    const Json marked =
        tableBlock(1, 1, {Json{{"type", "table/cell"},
                               {"data", Json{{"rowPosition", 0}, {"colPosition", 0}, {"width", 50}}},
                               {"children", Json::array({textBlock("paragraph", "a&b", Json{{"bold", true}})})}}});
    EXPECT_EQ(zhihuTableHtml(marked),
              QStringLiteral("<table data-draft-node=\"block\" data-draft-type=\"table\" data-size=\"small\"><tbody>"
                             "<tr><td><b>a&amp;b</b></td></tr></tbody></table>"));
}

TEST(HtmlTables, ATableThatDoesNotFitFailsTheConversion)
{
    struct Case {
        const char* name;
        Json table;
        // Whether the rich table, tried through Baijiahao, must fail; the next flag says the same
        // of Zhihu's table. Where they differ, the cause is which widths each one needs.
        bool rich;
        bool zhihu;
    };
    // Positions count from 0, so row 1 lies outside a one-row grid. Numbers given as strings are
    // not converted: "1" as a row count and "10" as a width both fail. Only Zhihu needs numbers
    // below the first row, for its average; only the rich table needs a first-row width for each
    // column.
    const Case cases[] = {
        {"a cell outside the grid", tableBlock(1, 1, {tableCell(1, 0, 10, "x")}), true, true},
        {"rowsLen not whole", tableBlock("1", 1, {tableCell(0, 0, 10, "x")}), true, true},
        {"a first-row width that is no number", tableBlock(1, 1, {tableCell(0, 0, "10", "x")}), true, true},
        {"a later row's width that is no number", tableBlock(2, 1, {tableCell(0, 0, 10, "x"), tableCell(1, 0, nullptr, "y")}),
         false, true},
        {"fewer first-row widths than columns", tableBlock(1, 2, {tableCell(0, 0, 10, "x")}), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The paragraph before the table shows that the error ends the whole conversion: no
        // partial HTML comes back, unlike with a failed image, which is just left out.
        const QString content = pageContent({textBlock("paragraph", "before"), c.table});
        if (c.rich) {
            EXPECT_THROW(test::runTask(bjhHtmlFromDocument(content)), DocumentConversionError);
        } else {
            EXPECT_NO_THROW(test::runTask(bjhHtmlFromDocument(content)));
        }
        if (c.zhihu) {
            EXPECT_THROW(zhihuTableHtml(c.table), DocumentConversionError);
        } else {
            EXPECT_NO_THROW(zhihuTableHtml(c.table));
        }
    }
}
