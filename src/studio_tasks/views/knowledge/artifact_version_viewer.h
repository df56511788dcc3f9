#pragma once
// The detail dialog of an article draft, and of every type without a view of
// its own: the task's drafts as versions of one article (newest first, the
// newest vN). With two or more drafts and a draft opened it shows the version
// history, a pager of the versions and its dots, and "对比"; otherwise one
// card of the opened artifact's "draft" text. "插入爆文" turns the shown text
// into a new article. Texts are selectable; links in them do nothing.
#include "studio_tasks/models/task_records.h"

#include "instant_creation/actions/views/insert_article_button.h"

#include "kit/theme/palettes/studio_task_palette.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QBoxLayout;

namespace mofan {

class VersionDots;
class VersionPager;
struct DiffFileInfo;

// The file of a draft for file compare: its name, draft text, "markdown" and
// when it was last changed.
DiffFileInfo draftDiffFile(const KnowledgeArtifact& artifact);

// "版本对比" of the overview: every draft, oldest first, the oldest left and
// the newest right, titled "文本对比"; nothing once `page` is gone or hidden.
void compareAllDrafts(const QList<KnowledgeArtifact>& artifacts, QWidget* page);

class ArtifactVersionViewer : public QWidget {
    Q_OBJECT
public:
    // `artifacts` are the page's, newest first; `draftMode` when the opened
    // artifact is a draft.
    ArtifactVersionViewer(KnowledgeArtifact artifact, QList<KnowledgeArtifact> artifacts, bool draftMode,
                          StudioTaskPalette palette, ArtifactInsertHost insertHost, int windowWidth,
                          QWidget* parent = nullptr);
    ~ArtifactVersionViewer() override;

    // Another artifact (by id) rebuilds the versions and shows it; the same
    // one changes nothing.
    void setArtifact(KnowledgeArtifact artifact, QList<KnowledgeArtifact> artifacts);

    const QList<KnowledgeArtifact>& versions() const { return versions_; }
    const KnowledgeArtifact& currentVersion() const { return current_; }
    int currentIndex() const { return currentIndex_; }
    // "v" + (N − position), "" when the shown artifact is no version.
    QString versionLabel() const;
    bool showsVersions() const;
    VersionPager* pager() const { return pager_; }
    VersionDots* dots() const { return dots_; }

    // A chip of the history: nothing for the shown version.
    void selectVersion(const KnowledgeArtifact& version);
    void compareDraftVersions();
    void insertDraftAsArticle();

    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void start();
    void rebuild();
    void onVersionPageChanged(int index);
    QWidget* buildHeader();
    QWidget* buildHistoryBar();
    QWidget* buildCollaborationBlock();
    QWidget* buildVersionsArea();
    QWidget* buildPage(int index);
    QWidget* buildSingleCard();

    KnowledgeArtifact opened_;
    QList<KnowledgeArtifact> artifacts_;
    bool draftMode_;
    StudioTaskPalette palette_;
    ArtifactInsertHost insertHost_;
    int windowWidth_;

    QList<KnowledgeArtifact> versions_;
    KnowledgeArtifact current_;
    int currentIndex_ = -1;

    QBoxLayout* column_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* history_ = nullptr;
    QWidget* collaboration_ = nullptr;
    QBoxLayout* bodyColumn_ = nullptr;
    QWidget* area_ = nullptr;
    VersionPager* pager_ = nullptr;
    VersionDots* dots_ = nullptr;
};

// Sized by `context`'s window and shown over it as a modal dialog.
QCoro::Task<> showVersionViewer(ArtifactVersionViewer* viewer, QWidget* context);

} // namespace mofan
