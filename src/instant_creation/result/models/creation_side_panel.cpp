/*
 * Picks the side panel and the score colour for a creation from its stored mode, its score and the
 * theme.
 */
#include "instant_creation/result/models/creation_side_panel.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/instant_creation_palette.h"

namespace mofan {

CreationSidePanelKind chooseSidePanel(const Nullable<TDWIMAiRagCreation>& record, bool proPending)
{
    // A missing record or mode becomes empty text, which matches neither mode below.
    const QString mode = record ? record->creationMode.valueOr(QString()) : QString();
    if (record && mode == u"pro")
        return CreationSidePanelKind::pro;
    // Tested before the normal mode, so a pending pro run wins over a normal creation still shown.
    if (proPending)
        return CreationSidePanelKind::pro;
    if (record && mode == u"normal")
        return CreationSidePanelKind::normal;
    return CreationSidePanelKind::none;
}

QColor aiProbabilityColor(int score, const AppTheme& theme)
{
    const InstantCreationPalette colours = InstantCreationPalette::of(theme);
    // Index of the light theme's shade: 400 → 0 ... 800 → 4.
    int shade = 0;
    const std::array<QColor, 5>* palette = &colours.scoreAmber;
    if (score >= 80)
        shade = 4;
    else if (score >= 65)
        shade = 3;
    else if (score >= 50)
        shade = 1;
    else {
        palette = &colours.scoreGreen;
        if (score >= 35)
            shade = 1;
        else if (score >= 20)
            shade = 3;
        else
            shade = 4;
    }
    // Each branch above sets at least 1, so the index stays within 0 to 3 here. A score of 70
    // gives 3, or 2 when dark; 40 gives green 1, or 0.
    if (theme.isDark())
        shade -= 1;
    return palette->at(shade);
}

int shownAiScore(const TDWIMAiRagCreation& record)
{
    return int(record.aiScore.valueOr(std::int64_t{-1}));
}

} // namespace mofan
