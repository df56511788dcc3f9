// Which side panel stands beside a creation, and the colours of the AI
// probability in both themes.
#include "instant_creation/result/models/creation_side_panel.h"

#include "kit/theme/app_theme.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

// A null mode leaves the creation's mode unset, which differs from a mode that is set but unknown.
TDWIMAiRagCreation modeCreation(const char* mode)
{
    TDWIMAiRagCreation creation;
    creation.id = QStringLiteral("1");
    if (mode)
        creation.creationMode = QString::fromUtf8(mode);
    return creation;
}

// A pending pro run wins over the record: a normal creation gets the pro panel while one is
// pending, and so does a page with no record.
TEST(CreationSidePanelModel, TheProPanelForAProCreationOrAPendingProRun)
{
    struct Case {
        const char* mode; // nullptr: no record
        bool hasRecord;
        bool proPending;
        CreationSidePanelKind kind;
    };
    // The last case is a record whose mode is missing, not a missing record; hasRecord tells the
    // two apart. An unknown mode and a missing one both give no panel.
    const Case cases[] = {
        {"pro", true, false, CreationSidePanelKind::pro},
        {"normal", true, true, CreationSidePanelKind::pro},
        {"normal", true, false, CreationSidePanelKind::normal},
        {nullptr, false, true, CreationSidePanelKind::pro},
        {nullptr, false, false, CreationSidePanelKind::none},
        {"other", true, false, CreationSidePanelKind::none},
        {nullptr, true, false, CreationSidePanelKind::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode ? c.mode : "none") + (c.proPending ? " pending" : ""));
        const Nullable<TDWIMAiRagCreation> record =
            c.hasRecord ? Nullable<TDWIMAiRagCreation>(modeCreation(c.mode)) : Nullable<TDWIMAiRagCreation>();
        EXPECT_EQ(chooseSidePanel(record, c.proPending), c.kind);
    }
}

// The scores sit on both sides of the steps at 80, 65, 50, 35 and 20, so moving a limit by one
// fails a case. The dark theme takes a lighter shade for the same band: 80 gives 0xFFA000 there,
// which is what 79 gives in the light.
TEST(CreationSidePanelModel, AiProbabilityIsAmberFromFiftyAndGreenBelowOneShadeLighterInTheDark)
{
    struct Case {
        int score;
        bool dark;
        QRgb colour;
    };
    const Case cases[] = {
        {100, false, 0xFF8F00}, {80, false, 0xFF8F00}, {80, true, 0xFFA000}, {79, false, 0xFFA000},
        {65, true, 0xFFB300},   {64, false, 0xFFC107}, {50, false, 0xFFC107}, {50, true, 0xFFCA28},
        {49, false, 0x4CAF50},  {35, true, 0x66BB6A},  {34, false, 0x388E3C}, {20, true, 0x43A047},
        {19, false, 0x2E7D32},  {0, true, 0x388E3C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.score) + (c.dark ? " dark" : " light"));
        const AppTheme& theme = AppTheme::defaultOf(c.dark ? Brightness::dark : Brightness::light);
        // rgb() sets the top byte to full opacity, while the table holds only red, green and blue,
        // so that byte is masked off before comparing.
        EXPECT_EQ(aiProbabilityColor(c.score, theme).rgb() & 0xFFFFFF, c.colour);
    }
}

// -1 lies outside the range of scores, so a real score of 0 stays distinct from no score.
TEST(CreationSidePanelModel, AMissingScoreReadsAsNotScored)
{
    TDWIMAiRagCreation creation = modeCreation("pro");
    EXPECT_EQ(shownAiScore(creation), -1);
    creation.aiScore = std::int64_t{0};
    EXPECT_EQ(shownAiScore(creation), 0);
}

} // namespace
} // namespace mofan
