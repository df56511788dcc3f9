#pragma once
// The detail dialog of a content brief: eight cards (topic and keywords,
// objective and requirements, audience, emotion, structure, data,
// distribution and platforms, sensitivity), every card shown whatever the
// brief holds; map entries in the server's order, as plain texts.
#include "studio_tasks/views/knowledge/artifact_detail_view.h"

#include "records/json.h"

namespace mofan {

// Which card's labels a key is read with.
enum class BriefLabels { audience, emotion, structure, data, distribution, platform, sensitivity };

// null "无"; a list's items joined by ", "; an object's "key: value" joined
// by "; "; anything else in its text form.
QString briefValueText(const Json& value);
// The card's label of a key; else the key with blanks for "_", capitalised.
QString briefKeyLabel(const QString& key, BriefLabels labels);

class ContentBriefView : public ArtifactDetailView {
    Q_OBJECT
public:
    ContentBriefView(KnowledgeArtifact artifact, StudioTaskPalette palette, ArtifactInsertHost insertHost,
                     int windowWidth, QWidget* parent = nullptr);

protected:
    QWidget* buildArtifactContent() override;
};

} // namespace mofan
