#pragma once
// The page at "/ai_studio_v2/task_knowledge_detail": what the studio produced
// for one task. A header (back to the studio's task list, the title, download
// and refresh) over a body that is a spinner while the first load runs, the
// error view with "重试" while nothing was loaded, the empty view, or the
// overview and sections. Its state holder is its own and closes with it; a
// refresh that fails over shown artifacts keeps them and says nothing.
#include "studio_tasks/views/knowledge/export_knowledge_markdown.h"

#include "instant_creation/actions/views/output_action_host.h"

#include "records/maybe.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class QBoxLayout;

namespace mofan {

class Subscription;
class TaskKnowledgeCubit;
struct TaskKnowledgeState;

struct TaskKnowledgePageServices {
    // The export's save dialog and downloads folder.
    KnowledgeSaveChooser chooseSaveFile;
    DownloadsFolderLookup downloadsFolder;
    // Where "插入爆文" of a detail dialog puts its article.
    NewArticleServices newArticle;
};

// The whole dialog of an artifact, chosen by its type, over `page`.
void openArtifactDetail(const KnowledgeArtifact& artifact, const QList<KnowledgeArtifact>& artifacts, QWidget* page,
                        const NewArticleServices& services);

class KnowledgeContentView : public QWidget {
    Q_OBJECT
public:
    KnowledgeContentView(const QList<KnowledgeArtifact>& artifacts, QWidget* page, NewArticleServices services,
                         QWidget* parent = nullptr);
};

class TaskKnowledgePage : public QWidget {
    Q_OBJECT
public:
    TaskKnowledgePage(QString taskId, Nullable<QString> taskTitle, TaskKnowledgePageServices services,
                      QWidget* parent = nullptr);
    ~TaskKnowledgePage() override;

    const std::shared_ptr<TaskKnowledgeCubit>& cubit() const { return cubit_; }

    void goBack();
    void download();
    void refresh();

protected:
    void changeEvent(QEvent* event) override;

private:
    enum class Body { none, loading, error, empty, content };

    void build();
    void showState(const TaskKnowledgeState& state, bool force);
    QWidget* buildHeader();
    QWidget* buildCentred(int icon, const QString& text, bool retry);

    QString taskId_;
    Nullable<QString> taskTitle_;
    TaskKnowledgePageServices services_;
    std::shared_ptr<TaskKnowledgeCubit> cubit_;
    std::unique_ptr<Subscription> subscription_;
    QBoxLayout* column_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* body_ = nullptr;
    Body shown_ = Body::none;
    QList<KnowledgeArtifact> shownArtifacts_;
    QString shownError_;
    bool dark_ = false;
};

} // namespace mofan
