#pragma once
// What a task's outputs cost: their number, the points in all and the points
// per type label, the labels in the order they first occur (types sharing a
// label share an entry). A task without a knowledge core has none.
#include "studio_tasks/models/task_records.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace mofan {

struct TaskPointsByType {
    QString label;
    std::int64_t points = 0;

    bool operator==(const TaskPointsByType&) const = default;
};

struct TaskPointsSummary {
    qsizetype count = 0;
    std::int64_t total = 0;
    QList<TaskPointsByType> byType;

    // The points per output with one decimal ("0.0" without outputs).
    QString averageText() const;
    // The entry's part of the total in per cent with one decimal; "0" while
    // the total is below 1.
    QString shareText(const TaskPointsByType& entry) const;

    bool operator==(const TaskPointsSummary&) const = default;
};

TaskPointsSummary taskPointsSummary(const QList<KnowledgeArtifact>& artifacts);
TaskPointsSummary taskPointsSummary(const GlobalTask& task);

} // namespace mofan
