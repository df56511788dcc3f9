#pragma once
// The detail dialog of an analysis report: the objective, the synthesis as
// selectable markdown whose links do nothing, and the sources, each opening
// its address in the browser; "插入爆文" in the header.
#include "studio_tasks/views/knowledge/artifact_detail_view.h"

namespace mofan {

class AnalysisReportView : public ArtifactDetailView {
    Q_OBJECT
public:
    AnalysisReportView(KnowledgeArtifact artifact, StudioTaskPalette palette, ArtifactInsertHost insertHost,
                       int windowWidth, QWidget* parent = nullptr);

protected:
    QList<QWidget*> buildHeaderActions() override;
    QWidget* buildArtifactContent() override;
};

} // namespace mofan
