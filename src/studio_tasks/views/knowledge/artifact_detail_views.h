#pragma once
// The detail dialogs of a task log, a fetched web page and a web search, in
// the frame of ArtifactDetailView. Their content scrolls inside the frame;
// links open in the browser, a text that is no web address opens nothing.
#include "studio_tasks/views/knowledge/artifact_detail_view.h"

namespace mofan {

class TaskLogDetailView : public ArtifactDetailView {
    Q_OBJECT
public:
    TaskLogDetailView(KnowledgeArtifact artifact, StudioTaskPalette palette, ArtifactInsertHost insertHost,
                      int windowWidth, QWidget* parent = nullptr);

protected:
    QWidget* buildArtifactContent() override;
};

// "插入爆文" takes the purified text, else the cleaned, else the raw one.
class WebPageDetailView : public ArtifactDetailView {
    Q_OBJECT
public:
    WebPageDetailView(KnowledgeArtifact artifact, StudioTaskPalette palette, ArtifactInsertHost insertHost,
                      int windowWidth, QWidget* parent = nullptr);

protected:
    QList<QWidget*> buildHeaderActions() override;
    QWidget* buildArtifactContent() override;
};

class WebSourcesDetailView : public ArtifactDetailView {
    Q_OBJECT
public:
    WebSourcesDetailView(KnowledgeArtifact artifact, StudioTaskPalette palette, ArtifactInsertHost insertHost,
                         int windowWidth, QWidget* parent = nullptr);

protected:
    QWidget* buildArtifactContent() override;
};

// A scroll area over the content, its ground left to the dialog.
QWidget* scrollingDetailContent(QWidget* content);

} // namespace mofan
