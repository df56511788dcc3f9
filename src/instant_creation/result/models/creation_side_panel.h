#pragma once
// Which side panel stands beside a creation's result, and the colour of its
// AI-probability card.
#include "instant_creation/engine/models/tdwim_ai_rag_creation.h"

#include "records/enum.h"
#include "records/maybe.h"

#include <QColor>

namespace mofan {

struct AppTheme;

// pro: web images, Pixabay, charts, score and the AI check; normal: charts,
// score and the AI check; none: nothing.
enum class CreationSidePanelKind { none, pro, normal };
MOFAN_ENUM(CreationSidePanelKind, none, pro, normal)

// A pro creation shown or a pro run pending gives the pro panel, a normal
// creation the normal one.
CreationSidePanelKind chooseSidePanel(const Nullable<TDWIMAiRagCreation>& record, bool proPending);

// Amber from 50 up, green below, darker the further from the middle; one
// shade lighter in the dark theme.
QColor aiProbabilityColor(int score, const AppTheme& theme);

// A loaded creation without the number reads as "not scored" (-1), without a
// counter as 0.
int shownAiScore(const TDWIMAiRagCreation& record);

} // namespace mofan
