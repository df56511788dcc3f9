// Tables in the document's markdown form made readable for md4c, and nothing else touched.
#include "platform/editor/convert/md4c_tables.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

// Compares the whole rewritten text, so the cases that change nothing matter as much as the
// others: rows of cells inside a fence, or without a delimiter row below them, must come back
// character for character.
TEST(Md4cTables, WidensDelimiterRowsAndSetsTablesApartFromTheTextAbove)
{
    struct Case {
        const char* name;
        const char* markdown;
        const char* readable;
    };
    // Delimiter cells grow to three dashes and keep their colons, so :-: becomes :---:. A blank
    // line is added only above an unindented table whose previous line is not blank, and a closing
    // fence counts as such a line.
    const Case cases[] = {
        {"one dash a cell", "|a|b|\n|-|-|\n|c|d|", "|a|b|\n|---|---|\n|c|d|"},
        {"alignment colons stay", "|a|b|c|\n|:-|:-:|-:|", "|a|b|c|\n|:---|:---:|---:|"},
        {"long enough already", "|a|\n|---|\n|b|", "|a|\n|---|\n|b|"},
        {"two dashes", "|a|\n|--|", "|a|\n|---|"},
        {"text right above", "lead\n|a|\n|-|\n|b|", "lead\n\n|a|\n|---|\n|b|"},
        {"a blank line above already", "lead\n\n|a|\n|-|", "lead\n\n|a|\n|---|"},
        {"a nested table is widened, its list kept whole", "* item\n\t|a|\n\t|-|", "* item\n\t|a|\n\t|---|"},
        {"a dash row under text is no table", "text\n|-|-|", "text\n|-|-|"},
        {"a lone row of cells is no table", "|a|b|\nnext", "|a|b|\nnext"},
        {"fenced code stays as written", "```\n|a|\n|-|\n```\n|b|\n|-|", "```\n|a|\n|-|\n```\n\n|b|\n|---|"},
        {"a longer fence holds a shorter one", "~~~~\n~~~\n|a|\n|-|\n~~~~", "~~~~\n~~~\n|a|\n|-|\n~~~~"},
        {"no table at all", "# t\n* a\n---\n", "# t\n* a\n---\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tablesReadableByMd4c(QString::fromUtf8(c.markdown)), QString::fromUtf8(c.readable)) << c.name;
}

} // namespace
} // namespace mofan
