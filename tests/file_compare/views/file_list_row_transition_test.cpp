// A file row blends into its new state: the card over 180 ms on an ease-out
// curve, the name over 200 ms, the icon tile and the hint/badge over 200 ms.
#include "file_compare/views/file_compare_view_env.h"

#include "file_compare/views/file_compare_colors.h"
#include "kit/animation/clock_animation.h"
#include "kit/theme/app_theme_colors.h"

#include <QEasingCurve>

namespace mofan {
namespace {

using test::diffFile;

// Time moves only through advance(), so a transition can be stopped at an exact millisecond and
// compared there.
class FileListRowTransitionTest : public test::SelectionPanelEnv {};

// The fields are in the order of the arguments of setMarks(). For a row that is not selected, left
// is set to false throughout the cases.
struct RowMarks {
    bool selected;
    bool left;
};

// Frames land every 16 ms; the sixth, at 96 ms, is the one nearest halfway.
constexpr qint64 kRowHalfwayFrameMs = 6 * ClockAnimation::kFrameMs;

// At or beyond either end it returns that end's colour itself, so a finished part compares equal
// without any rounding from the blend.
QColor rowColorBetween(const QColor& a, const QColor& b, double t)
{
    return t <= 0 ? a : t >= 1 ? b : lerpColor(a, b, t);
}

// Works out the look expected part way from a to b. The three progress values are separate because
// the card, the name and the fading parts run on their own durations, and the card on a curve as
// well.
FileListRowLook rowLookBetween(const FileListRowLook& a, const FileListRowLook& b, double card, double name,
                               double fade)
{
    FileListRowLook look;
    look.background = rowColorBetween(a.background, b.background, card);
    look.border = rowColorBetween(a.border, b.border, card);
    look.borderWidth = a.borderWidth + (b.borderWidth - a.borderWidth) * card;
    look.shadow = rowColorBetween(a.shadow, b.shadow, card);
    look.shadowOffsetY = a.shadowOffsetY + (b.shadowOffsetY - a.shadowOffsetY) * card;
    look.nameColor = rowColorBetween(a.nameColor, b.nameColor, name);
    // The weight moves in whole steps of 100: going from 500 to 600 at 0.48 gives 548, which is
    // shown as 500.
    look.nameWeight = int(std::lround((a.nameWeight + (b.nameWeight - a.nameWeight) * name) / 100.0)) * 100;
    // Takes the new state's tile first, so that whatever is not blended below already has its
    // final value.
    look.tile = b.tile;
    look.tile.fill = rowColorBetween(a.tile.fill, b.tile.fill, fade);
    look.tile.border = rowColorBetween(a.tile.border, b.tile.border, fade);
    look.tile.borderWidth = a.tile.borderWidth + (b.tile.borderWidth - a.tile.borderWidth) * fade;
    look.iconColor = rowColorBetween(a.iconColor, b.iconColor, fade);
    look.badgeOpacity = a.badgeOpacity + (b.badgeOpacity - a.badgeOpacity) * fade;
    look.rightIconOpacity = a.rightIconOpacity + (b.rightIconOpacity - a.rightIconOpacity) * fade;
    look.badgeFill = rowColorBetween(a.badgeFill, b.badgeFill, fade);
    look.badgeBorder = rowColorBetween(a.badgeBorder, b.badgeBorder, fade);
    return look;
}

// Colours and the weight must match exactly, while the blended numbers are compared as doubles
// with the usual small rounding allowance.
void expectRowLook(const FileListRowLook& shown, const FileListRowLook& expected)
{
    EXPECT_EQ(shown.background, expected.background);
    EXPECT_EQ(shown.border, expected.border);
    EXPECT_DOUBLE_EQ(shown.borderWidth, expected.borderWidth);
    EXPECT_EQ(shown.shadow, expected.shadow);
    EXPECT_DOUBLE_EQ(shown.shadowOffsetY, expected.shadowOffsetY);
    EXPECT_EQ(shown.nameColor, expected.nameColor);
    EXPECT_EQ(shown.nameWeight, expected.nameWeight);
    EXPECT_TRUE(shown.tile == expected.tile);
    EXPECT_EQ(shown.iconColor, expected.iconColor);
    EXPECT_DOUBLE_EQ(shown.badgeOpacity, expected.badgeOpacity);
    EXPECT_DOUBLE_EQ(shown.rightIconOpacity, expected.rightIconOpacity);
    EXPECT_EQ(shown.badgeFill, expected.badgeFill);
    EXPECT_EQ(shown.badgeBorder, expected.badgeBorder);
}

// Each case lets the row come to rest in its first state, changes the marks and compares the look
// at 0, 96, 180 and 200 ms. The ends come from the settled looks, apart from the badge fields that
// are corrected for the case.
TEST_F(FileListRowTransitionTest, RowBlendsIntoItsNewStateAndSettlesThere)
{
    const FileCompareColors colors = FileCompareColors::of(Brightness::light);
    // The look of a row at rest with these marks, taken straight from the colours and free of any
    // animation.
    auto settled = [&](RowMarks marks) { return FileListRowLook::of(colors, false, marks.selected, marks.left); };
    const struct {
        const char* name;
        RowMarks before;
        RowMarks after;
        // The badge's icon shown on the right side at the start and at the end.
        double rightIconBefore;
        // Given by hand, because the look of an unselected row does not tell which side a fading
        // badge shows.
        double rightIconAfter;
    } cases[] = {
        // A badge fading in or out shows one side throughout.
        {"chosen left", {false, false}, {true, true}, 0, 0},
        {"chosen right", {false, false}, {true, false}, 1, 1},
        {"left unchosen", {true, true}, {false, false}, 0, 0},
        // A change of side cross-fades the badge's icon.
        {"left to right", {true, true}, {true, false}, 0, 1},
        {"right to left", {true, false}, {true, true}, 1, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // A fresh panel for each case, so that no transition of the case before is still running.
        makePanel({diffFile(QStringLiteral("A"))});
        FileListRow* fileRow = panel->fileList()->rows().front();
        fileRow->setMarks(row.before.selected, row.before.left);
        // Setting the first marks may itself start a transition; the longest duration has to pass
        // so that the measured one begins at rest.
        advance(FileListRow::kFadeTransitionMs);
        FileListRowLook start = settled(row.before);
        FileListRowLook end = settled(row.after);
        start.rightIconOpacity = row.rightIconBefore;
        end.rightIconOpacity = row.rightIconAfter;
        // The row gains or loses its badge here. On a change of side this is skipped, and the
        // badge colours blend from one side to the other.
        if (row.before.selected != row.after.selected) {
            // The badge keeps its colours while it fades in or out.
            const FileListRowLook badgeSide = row.after.selected ? end : start;
            // Both ends get the colours of the selected state, so the blend between them is
            // constant and only the opacity changes.
            start.badgeFill = end.badgeFill = badgeSide.badgeFill;
            start.badgeBorder = end.badgeBorder = badgeSide.badgeBorder;
        }

        fileRow->setMarks(row.after.selected, row.after.left);
        EXPECT_EQ(fileRow->isSelected(), row.after.selected);
        // No time has passed since the marks changed, so the row must still look as before,
        // although isSelected() already gives the new state.
        expectRowLook(fileRow->shownLook(), start);

        advance(kRowHalfwayFrameMs);
        const double t = double(kRowHalfwayFrameMs);
        // At 96 ms the card is at 96 / 180, about 0.53, before its curve is applied; the name and
        // the fades are at 96 / 200 = 0.48.
        const double card = FileListRow::cardCurve().valueForProgress(t / FileListRow::kCardTransitionMs);
        const double name = t / FileListRow::kNameTransitionMs;
        const double fade = t / FileListRow::kFadeTransitionMs;
        {
            SCOPED_TRACE("halfway");
            expectRowLook(fileRow->shownLook(), rowLookBetween(start, end, card, name, fade));
        }
        // The eased card is ahead of the linear parts.
        EXPECT_GT(card, fade);

        // The card has settled before the name and the fades.
        advance(FileListRow::kCardTransitionMs - kRowHalfwayFrameMs);
        // A further 84 ms bring the time to 180, where the card is done.
        EXPECT_EQ(fileRow->shownLook().background, end.background);
        EXPECT_EQ(fileRow->shownLook().border, end.border);
        EXPECT_DOUBLE_EQ(fileRow->shownLook().shadowOffsetY, end.shadowOffsetY);
        // The name takes 200 ms and must still be under way; this would fail if all parts shared
        // the card's duration.
        EXPECT_NE(fileRow->shownLook().nameColor, end.nameColor);

        // The last 20 ms complete the 200, after which every part has to equal the settled look.
        advance(FileListRow::kFadeTransitionMs - FileListRow::kCardTransitionMs);
        {
            SCOPED_TRACE("end");
            expectRowLook(fileRow->shownLook(), end);
        }
    }
}

} // namespace
} // namespace mofan
