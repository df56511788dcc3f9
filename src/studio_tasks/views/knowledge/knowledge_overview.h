#pragma once
// The knowledge page's content above and below the fold: the overview of
// what a task produced (a summary sentence, the draft buttons, four key
// figures and the type distribution) and the artifacts' cards in one section
// per type. Both are pure functions of the artifact list (newest first) they
// are made with; every figure is computed again when they are made.
#include "studio_tasks/models/task_records.h"

#include "kit/theme/palettes/studio_task_palette.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class QBoxLayout;

namespace mofan {

// 999 "999", 1500 "1.5k", 999999 "1000.0k", 2500000 "2.5M".
QString formatMetricNumber(std::int64_t n);
inline QString formatCompactNumber(std::int64_t n) { return formatMetricNumber(n); }

struct KnowledgeTypeCount {
    QString label;
    int count = 0;
};

struct KnowledgeFigures {
    int totalCount = 0;
    QList<int> drafts; // positions of the drafts, in list order; the first is the newest
    std::int64_t totalPoints = 0;
    std::int64_t draftCharacters = 0; // UTF-16 code units
    QList<KnowledgeTypeCount> typeCounts; // in order of first appearance
    std::int64_t averagePoints = 0;
    std::int64_t averageCharacters = 0;
    QString dominantLabel; // "未知" without artifacts

    int distinctTypes() const { return static_cast<int>(typeCounts.size()); }
};

KnowledgeFigures knowledgeFigures(const QList<KnowledgeArtifact>& artifacts);
QString knowledgeSummaryText(const KnowledgeFigures& figures);
// By count, highest first; equal counts in their order of first appearance.
QList<KnowledgeTypeCount> knowledgeDistribution(const KnowledgeFigures& figures);
// "42.9%" for 3 of 7.
QString knowledgeShareText(int count, int total);

struct ArtifactSection {
    KnowledgeArtifactType type;
    QList<KnowledgeArtifact> artifacts; // newest first
};

// One per type, in order of first appearance.
QList<ArtifactSection> artifactSections(const QList<KnowledgeArtifact>& artifacts);

// The overview lays out in two columns from this width on.
inline constexpr int kKnowledgeOverviewWideWidth = 1280;

class KnowledgeOverview : public QWidget {
    Q_OBJECT
public:
    KnowledgeOverview(QList<KnowledgeArtifact> artifacts, StudioTaskPalette palette,
                      std::function<void()> onViewLatestDraft, std::function<void()> onCompareVersions,
                      QWidget* parent = nullptr);

    bool isWideLayout() const { return wide_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild(bool wide);
    QWidget* buildActions();
    QWidget* buildMetricsPanel();

    QList<KnowledgeArtifact> artifacts_;
    StudioTaskPalette palette_;
    std::function<void()> onViewLatestDraft_;
    std::function<void()> onCompareVersions_;
    KnowledgeFigures figures_;
    QBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
    bool wide_ = false;
};

class ArtifactSectionList : public QWidget {
    Q_OBJECT
public:
    ArtifactSectionList(const QList<KnowledgeArtifact>& artifacts, const StudioTaskPalette& palette,
                        std::function<void(const KnowledgeArtifact&)> onArtifactTap, QWidget* parent = nullptr);
};

} // namespace mofan
