#pragma once
// The detail dialog of a collaboration plan: the strategy and rounds, the
// quality goal, the participants in the plan's order, the analysis entries in
// the server's order and the summary, as plain texts.
#include "studio_tasks/views/knowledge/artifact_detail_view.h"

#include "records/json.h"

namespace mofan {

// "风格" for style and the other known keys; any other key unchanged.
QString analysisKeyLabel(const QString& key);
// A text unchanged, numbers in decimal (reals with a fraction), lists and
// objects in brackets and braces.
QString planValueText(const Json& value);

class CollaborationPlanView : public ArtifactDetailView {
    Q_OBJECT
public:
    CollaborationPlanView(KnowledgeArtifact artifact, StudioTaskPalette palette, ArtifactInsertHost insertHost,
                          int windowWidth, QWidget* parent = nullptr);

protected:
    QWidget* buildArtifactContent() override;
};

} // namespace mofan
