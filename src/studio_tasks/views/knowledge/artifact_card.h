#pragma once
// The card of one artifact in the knowledge page's sections: the frame (a
// surface outlined in the type's colour, one tap target without a hover
// look) around the content of the card for the artifact's type. The content
// is read from the artifact's data when the card is made; links inside it
// ("打开页面", a search result) take their click, so the card does not tap.
#include "studio_tasks/models/task_records.h"

#include "kit/hover/tap_area.h"
#include "kit/theme/palettes/studio_task_palette.h"

#include <QString>

#include <functional>

namespace mofan {

class ArtifactCard : public TapArea {
    Q_OBJECT
public:
    ArtifactCard(KnowledgeArtifact artifact, std::function<void()> onTap, StudioTaskPalette palette,
                 QWidget* parent = nullptr);

    const KnowledgeArtifact& artifact() const { return artifact_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KnowledgeArtifact artifact_;
    StudioTaskPalette palette_;
};

// The card for the artifact's type (the draft card for every type without
// one of its own); null when its data does not fit the type's record.
ArtifactCard* buildArtifactCard(const KnowledgeArtifact& artifact, std::function<void()> onTap,
                                const StudioTaskPalette& palette, QWidget* parent = nullptr);

// At most 120 characters: the last "。", else ".", past position 80 ends it;
// else the first 120 and "...".
QString synthesisPreviewText(const QString& text);
// At most 150 characters: the last blank line, else "。", else ".", past
// position 100 ends it; else the first 150 and "...".
QString draftPreviewText(const QString& text);

// "<points> 积分" in amber.
QWidget* buildPointsChip(const KnowledgeArtifact& artifact, const StudioTaskPalette& palette);

} // namespace mofan
