#include "instant_creation/result/models/creation_side_panel.h"

namespace mofan {

CreationSidePanelKind chooseSidePanel(const Nullable<TDWIMAiRagCreation>& record, bool proPending)
{
    const QString mode = record ? record->creationMode.valueOr(QString()) : QString();
    if (record && mode == u"pro")
        return CreationSidePanelKind::pro;
    if (proPending)
        return CreationSidePanelKind::pro;
    if (record && mode == u"normal")
        return CreationSidePanelKind::normal;
    return CreationSidePanelKind::none;
}

QColor aiProbabilityColor(int score, bool dark)
{
    // Material amber and green, shades 400 to 800.
    static constexpr QRgb amber[] = {0xFFCA28, 0xFFC107, 0xFFB300, 0xFFA000, 0xFF8F00};
    static constexpr QRgb green[] = {0x66BB6A, 0x4CAF50, 0x43A047, 0x388E3C, 0x2E7D32};
    // Index of the light theme's shade: 400 → 0 ... 800 → 4.
    int shade = 0;
    const QRgb* palette = amber;
    if (score >= 80)
        shade = 4;
    else if (score >= 65)
        shade = 3;
    else if (score >= 50)
        shade = 1;
    else {
        palette = green;
        if (score >= 35)
            shade = 1;
        else if (score >= 20)
            shade = 3;
        else
            shade = 4;
    }
    if (dark)
        shade -= 1;
    return QColor::fromRgb(palette[shade]);
}

int shownAiScore(const TDWIMAiRagCreation& record)
{
    return int(record.aiScore.valueOr(std::int64_t{-1}));
}

} // namespace mofan
