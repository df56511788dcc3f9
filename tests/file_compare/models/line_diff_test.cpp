// Two texts become two line tables of marked code units; the rows of the
// diff panes read them by line number.
#include "file_compare/models/diff_segments.h"
#include "file_compare/models/line_diff.h"
#include "platform/diff/diff_engine.h"
#include "support/async.h"

#include <gtest/gtest.h>

#include <sstream>

namespace mofan {
namespace {

// Goes through the table's stream operator, so the expected strings below depend on its printed
// form too.
std::string lineTableText(const DiffLineTable& table)
{
    std::ostringstream out;
    out << table;
    return out.str();
}

// One pair of texts with the printed table expected for each side.
struct LineTablesCase {
    const char* name;
    QString left;
    QString right;
    std::string leftLines;
    std::string rightLines;
};

TEST(LineDiff, TextsBecomeTwoLineTables)
{
    // ls: line-start item, pad: padding item, + added, - removed.
    const std::vector<LineTablesCase> cases = {
        {"both empty", u""_qs, u""_qs, "{}", "{}"},
        {"left empty", u""_qs, u"a\nb"_qs, "{1: [pad], 2: [pad]}", "{1: [a+], 2: [ls, b+]}"},
        {"right empty", u"a\nb"_qs, u""_qs, "{1: [a-], 2: [ls, b-]}", "{1: [pad], 2: [pad]}"},
        {"identical", u"a\nb"_qs, u"a\nb"_qs, "{1: [a], 2: [ls, b]}", "{1: [a], 2: [ls, b]}"},
        {"line inserted first", u"a\nb"_qs, u"x\na\nb"_qs, "{1: [a], 2: [ls, b], 3: [pad]}",
         "{1: [x+], 2: [ls, a], 3: [ls, b]}"},
        {"trailing break", u"a\n"_qs, u"a\n"_qs, "{1: [a], 2: [ls]}", "{1: [a], 2: [ls]}"},
        {"leading break", u"\na"_qs, u"\na"_qs, "{2: [ls, a]}", "{2: [ls, a]}"},
        {"crlf", u"a\r\nb"_qs, u"a\r\nb"_qs, "{1: [a, \r], 2: [ls, b]}", "{1: [a, \r], 2: [ls, b]}"},
        {"change inside a line", u"abc"_qs, u"abd"_qs, "{1: [a, b, c-]}", "{1: [a, b, d+]}"},
    };
    for (const LineTablesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LineDiffResult result = computeLineDiffNow(c.left, c.right);
        EXPECT_EQ(lineTableText(result.leftLines), c.leftLines);
        EXPECT_EQ(lineTableText(result.rightLines), c.rightLines);
        // Padding brings the shorter side up to the longer one, so both panes can show the same
        // number of rows.
        EXPECT_EQ(result.leftLines.lastLineNumber(), result.rightLines.lastLineNumber());
    }
}

TEST(LineDiff, ItemsCarryTheirKind)
{
    const LineDiffResult result = computeLineDiffNow(u""_qs, u"a\nb"_qs);
    // Stops the test before the two index accesses below if the line is shorter than expected.
    ASSERT_EQ(result.rightLines.line(2).size(), 2u);
    const DiffLineItem lineStart = result.rightLines.line(2)[0];
    // A line start and a padding item both have empty text and unchanged status. isPadding() is
    // what tells them apart.
    EXPECT_EQ(lineStart.text(), QString());
    EXPECT_FALSE(lineStart.isPadding());
    EXPECT_EQ(lineStart.status(), DiffBlockType::unchanged);
    const DiffLineItem character = result.rightLines.line(2)[1];
    EXPECT_EQ(character.text(), u"b"_qs);
    EXPECT_FALSE(character.isPadding());
    EXPECT_EQ(character.status(), DiffBlockType::added);
    const DiffLineItem padding = result.leftLines.line(1)[0];
    EXPECT_EQ(padding.text(), QString());
    EXPECT_TRUE(padding.isPadding());
    EXPECT_EQ(padding.status(), DiffBlockType::unchanged);

    std::ostringstream printed;
    printed << character;
    EXPECT_EQ(printed.str(), "DiffLineItem(text: b, isPadding: false, status: DiffBlockType.added)");
}

TEST(LineDiff, ALeadingBreakLeavesNoLineOne)
{
    const LineDiffResult result = computeLineDiffNow(u"\nab"_qs, u"\nab"_qs);
    EXPECT_FALSE(result.leftLines.contains(1));
    EXPECT_TRUE(result.leftLines.line(1).empty());
    EXPECT_EQ(result.leftLines.lineNumbers(), std::vector<int>({2}));
    // Asking for a line that is not in the table gives an empty one instead of failing, both past
    // the end and at 0.
    EXPECT_TRUE(result.leftLines.line(3).empty());
    EXPECT_TRUE(result.leftLines.line(0).empty());
}

TEST(LineDiff, TheWalkAdvancesEachSideOnItsOwnParts)
{
    // Built from parts directly: a delete advances only the left counter, an
    // insert only the right; rows pair by number, not by content.
    const QList<DiffPart> parts {{DiffOperation::equal, u"a\n"_qs},
                                 {DiffOperation::delete_, u"b\nc\n"_qs},
                                 {DiffOperation::insert, u"x\n"_qs},
                                 {DiffOperation::equal, u"d"_qs}};
    const auto [left, right] = buildLineTables(parts);
    EXPECT_EQ(lineTableText(left), "{1: [a], 2: [ls, b-], 3: [ls, c-], 4: [ls, d]}");
    EXPECT_EQ(lineTableText(right), "{1: [a], 2: [ls, x+], 3: [ls, d], 4: [pad]}");
}

TEST(LineDiff, ComputesOffTheInterfaceThreadWithTheSameResult)
{
    const QString left = u"# 标题\n\n第一段。\n第二段。\n"_qs;
    const QString right = u"# 新标题\n\n第一段。\n第三段。\n"_qs;
    // runTask waits for the asynchronous version, whose result must equal that of the direct call.
    const LineDiffResult result = test::runTask(computeLineDiff(left, right));
    EXPECT_EQ(result, computeLineDiffNow(left, right));
    EXPECT_EQ(result.leftLines.lastLineNumber(), 5);
    // Only one character was added to the heading, which splits its line into three segments, with
    // unchanged text on both sides.
    const QList<DiffSegment> firstLine {{u"# "_qs, DiffBlockType::unchanged},
                                        {u"新"_qs, DiffBlockType::added},
                                        {u"标题"_qs, DiffBlockType::unchanged}};
    EXPECT_EQ(mergeLineSegments(result.rightLines.line(1)), firstLine);
}

TEST(LineSegments, MergeRunsOfOneStatus)
{
    // Builds a character item, unchanged unless a status is given, to keep the cases short.
    const auto ch = [](char16_t unit, DiffBlockType status = DiffBlockType::unchanged) {
        return DiffLineItem::character(unit, status);
    };
    struct SegmentsCase {
        const char* name;
        std::vector<DiffLineItem> items;
        QList<DiffSegment> segments;
    };
    // Line starts and padding have no text and yield no segment, so an unchanged line start before
    // added text leaves no empty segment in front. Runs join only when they are neighbours: in the
    // last case a and d are both added but stay apart, because bc lies between them.
    const std::vector<SegmentsCase> cases = {
        {"empty line", {}, {}},
        {"line start only", {DiffLineItem::lineStart()}, {}},
        {"padding", {DiffLineItem::padding()}, {}},
        {"unchanged then removed",
         {DiffLineItem::lineStart(), ch(u'a'), ch(u'b'), ch(u'c', DiffBlockType::removed)},
         {{u"ab"_qs, DiffBlockType::unchanged}, {u"c"_qs, DiffBlockType::removed}}},
        {"line start before an added line",
         {DiffLineItem::lineStart(), ch(u'x', DiffBlockType::added), ch(u'y', DiffBlockType::added)},
         {{u"xy"_qs, DiffBlockType::added}}},
        {"three runs",
         {ch(u'a', DiffBlockType::added), ch(u'b'), ch(u'c'), ch(u'd', DiffBlockType::added)},
         {{u"a"_qs, DiffBlockType::added}, {u"bc"_qs, DiffBlockType::unchanged}, {u"d"_qs, DiffBlockType::added}}},
    };
    for (const SegmentsCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mergeLineSegments(c.items), c.segments);
    }
}

} // namespace
} // namespace mofan
