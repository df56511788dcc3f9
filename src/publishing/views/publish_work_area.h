#pragma once
// The publish page's main area, right of the document list: the document the
// view list has selected (or, for a scheduled task, the one document it is
// made for), opened for editing and kept saved. An article shows the
// editor's toolbar, its title field (at most 30), the editor inset 48 at the
// left (where the block bar stands) and 30 at the right and, while the
// bottom panel is open, its general publish settings under a line that ends
// the editor, 16 below it and as far in at the left as the text; a video
// shows its video area (the card or the dashed placeholder) and, with the
// bottom panel, its settings, scrolling. At the right edge stands the publish
// coordinator while the right panel is open, or for an article of a task
// (account ids given) in any case.
//
// The coordinator is made again whenever the document's record changes in
// the list; a task's automatic run belongs to the area, so it starts once
// and stops with the area. After every change the editor keeps a place to
// type (an empty paragraph in a document without blocks, one after a last
// block without text).
#include "publishing/views/creation_document_area.h"
#include "publishing/views/publish_account_panel.h"
#include "records/broadcast.h"
#include "shell/appearance/appearance_settings_state.h"
#include "workspace/models/view_entity.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QScrollArea;

namespace mofan {

class AutoPublishRun;
class Clock;
class CreationDocumentCubit;
class DocumentService;
class EditorCommandShortcuts;
class GeneralPublishSettings;
class PublishCoordinator;
class PublishIIBloc;
class PublishVideoArea;
class ViewListBloc;
class WorkNameField;
struct CreationDocumentState;
struct ViewsState;

struct PublishWorkAreaServices {
    std::shared_ptr<ViewListBloc> viewList;
    // Opens and saves the documents; without it the area shows the hint.
    std::shared_ptr<DocumentService> documents;
    // The page's (or the task run's) publish state holder.
    std::shared_ptr<PublishIIBloc> bloc;
    CreationEditorServices editor;
    std::shared_ptr<EditorCommandShortcuts> shortcuts;
    // The coordinator's account panel; its form services' images are also
    // where the general settings take cover pictures from.
    PublishAccountPanelServices panel;
    // Where video files are picked (the system's dialog without it).
    std::shared_ptr<FilePickerService> videoFiles;
    // A task's document; the view list's selection when empty.
    QString followedId;
    // The app clock unless given.
    Clock* clock = nullptr;
};

class PublishWorkArea : public QWidget {
    Q_OBJECT
public:
    using PublishFinished = std::function<void(bool success, const QStringList& messages, bool published)>;

    // `accountIds` and `onPublishFinished` come only from a scheduled task.
    PublishWorkArea(AppearanceSettingsState appearance, PublishWorkAreaServices services,
                    std::optional<QStringList> accountIds = std::nullopt, PublishFinished onPublishFinished = {},
                    QWidget* parent = nullptr);
    ~PublishWorkArea() override;

    const AppearanceSettingsState& appearance() const { return appearance_; }
    // What shows now: the hint (NoViewChosenHint, or DocumentLoadingHint
    // while the chosen document is on its way), the article's editor area or
    // the video's column.
    QWidget* hint() const { return hint_; }
    CreationDocumentArea* articleArea() const { return article_; }
    PublishVideoArea* videoArea() const { return video_; }
    QScrollArea* videoColumn() const { return videoScroll_; }
    GeneralPublishSettings* generalSettings() const { return settings_; }
    PublishCoordinator* coordinator() const { return coordinator_; }
    // The id of the document shown ("" for none).
    QString viewId() const { return shownId_; }
    EditorState* editorState() const { return shownEditor_.get(); }
    // The automatic run of a task (none otherwise).
    const std::shared_ptr<AutoPublishRun>& autoRun() const { return autoRun_; }
    // Lets go of the editor and the holder (the last change is saved) and
    // drops a task's run; the area is about to go.
    void shutDown();
    // The document a publish job is made for, as the user has it now: the
    // list's record of `held`'s id under the name its title field holds
    // (the list takes a new name only once the server has it).
    ViewEntity currentDocument(const ViewEntity& held) const;

private:
    void follow();
    void buildContent(const ViewEntity* view);
    void buildCoordinator(const ViewEntity* view);
    void dropContent();
    const ViewEntity* shownView() const;
    QWidget* makeSettings(const std::shared_ptr<EditorState>& editor, const ViewEntity& view, QWidget* parent);

    AppearanceSettingsState appearance_;
    PublishWorkAreaServices services_;
    std::optional<QStringList> accountIds_;
    std::shared_ptr<CreationDocumentCubit> document_;
    std::shared_ptr<AutoPublishRun> autoRun_;
    Subscription documentSubscription_;
    Subscription viewsSubscription_;
    QHBoxLayout* row_ = nullptr;
    // What the content was built for.
    QString shownId_;
    std::shared_ptr<EditorState> shownEditor_;
    QString shownType_;
    QList<ViewMedia> shownMedia_;
    bool shownLoading_ = false;
    bool built_ = false;
    QWidget* hint_ = nullptr;
    CreationDocumentArea* article_ = nullptr;
    QScrollArea* videoScroll_ = nullptr;
    PublishVideoArea* video_ = nullptr;
    GeneralPublishSettings* settings_ = nullptr;
    // The article's title (a video's is in its settings).
    QPointer<WorkNameField> articleTitle_;
    PublishCoordinator* coordinator_ = nullptr;
    // The record the coordinator was made for.
    std::optional<ViewEntity> coordinatorView_;
};

} // namespace mofan
