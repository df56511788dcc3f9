/*
 * Adds up the points of a task's artifacts in one pass, in total and per type label, and formats
 * averages and shares from the sums. The raw sums stay integers; rounding happens only in the
 * texts.
 */
#include "studio_tasks/models/task_points.h"

#include "studio_tasks/models/task_enums.h"

#include <algorithm>

namespace mofan {

namespace {

QString pointsOneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

QString TaskPointsSummary::averageText() const
{
    // Converted before dividing, so 7 points over 2 outputs give "3.5" rather than 3.
    return pointsOneDecimal(count > 0 ? double(total) / double(count) : 0.0);
}

QString TaskPointsSummary::shareText(const TaskPointsByType& entry) const
{
    if (total < 1)
        return QStringLiteral("0");
    // Each share is rounded on its own: three equal entries read "33.3" each and add up to 99.9.
    return pointsOneDecimal(double(entry.points) / double(total) * 100.0);
}

TaskPointsSummary taskPointsSummary(const QList<KnowledgeArtifact>& artifacts)
{
    TaskPointsSummary summary;
    summary.count = artifacts.size();
    for (const KnowledgeArtifact& artifact : artifacts) {
        summary.total += artifact.finalDeductionPower;
        const QString label = knowledgeArtifactTypeLabel(artifact.type);
        // A linear search keeps the entries in order of first occurrence, which a sorted map would
        // lose.
        auto entry = std::find_if(summary.byType.begin(), summary.byType.end(),
                                  [&label](const TaskPointsByType& e) { return e.label == label; });
        if (entry == summary.byType.end())
            summary.byType.append({label, artifact.finalDeductionPower});
        else
            entry->points += artifact.finalDeductionPower;
    }
    return summary;
}

TaskPointsSummary taskPointsSummary(const GlobalTask& task)
{
    return task.knowledgeCore ? taskPointsSummary(task.knowledgeCore->artifacts) : TaskPointsSummary{};
}

} // namespace mofan
