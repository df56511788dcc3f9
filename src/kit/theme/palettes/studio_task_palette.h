#pragma once
// The fixed display colours of the studio task enumerations, the same in both
// modes, each list in the enumeration's declaration order: task types,
// task statuses, priorities and complexities (their swatches' primary shade)
// and knowledge artifact types.
#include <QColor>

#include <array>

namespace mofan {

struct StudioTaskPalette {
    std::array<QColor, 7> taskTypes;
    std::array<QColor, 8> taskStatuses;
    std::array<QColor, 4> priorities;
    std::array<QColor, 3> complexities;
    std::array<QColor, 17> artifactTypes;

    static StudioTaskPalette colours();
};

} // namespace mofan
