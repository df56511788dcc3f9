#pragma once
// The state holder behind the task editor dialog. The dialog hands it the
// draft to edit, the user's virtual humans and what the opener and the dialog
// do for it (TaskEditorHost); it reads the draft and the flags from the state
// and calls the operations below. At its start the editor fills what the
// draft lacks: a new task gets the virtual human, switches, taxonomy,
// template and creation options the user last chose in instant creation, an
// existing one its own taxonomy and template objects back from their ids;
// meanwhile it loads the creation options. Every change replaces the draft
// with a changed copy; the draft is checked before it is saved.
//
// Closing the editor (the dialog went) ends everything still waiting: no
// load, restore, save or delete changes anything or closes the dialog
// afterwards.
#include "planned_creation/models/task_draft.h"

#include "article_templates/state/template_list_wait.h"
#include "core/state/cubit.h"
#include "core/state/request_order.h"
#include "creation_options/models/creation_config_field.h"
#include "records/json.h"
#include "records/maybe.h"
#include "records/one_shot.h"
#include "records/record.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

namespace mofan {

class AIArticleTemplateBloc;
class KeyValueStore;
class ToastPresenter;

struct TaskEditorState {
    TaskDraft draft;
    // A save or delete runs: the dialog disables its controls.
    bool isBusy = false;
    // The creation options load: the dialog shows no options form yet.
    bool isLoadingOptions = false;
    QList<CreationConfigField> options {};
    // The options form's working values and categories; the draft takes them
    // once the options have loaded and at every change of the form.
    Json chosenOptions = Json::object();
    CreationCategories chosenCategories {};
};
MOFAN_RECORD(TaskEditorState, draft, isBusy, isLoadingOptions, options, chosenOptions, chosenCategories)

// The question asked before a task is deleted.
struct DeleteTaskQuestion {
    QString title;
    QString message;
    QString cancelText;
    QString confirmText; // the destructive action
};
MOFAN_RECORD(DeleteTaskQuestion, title, message, cancelText, confirmText)

// What the opener and the dialog do for the editor.
struct TaskEditorHost {
    // Stores the draft; true closes the dialog with it, false keeps it open
    // without a message, an error is shown.
    std::function<QCoro::Task<bool>(TaskDraft)> save;
    // Deletes the task in the same way; empty for a new task.
    std::function<QCoro::Task<bool>(TaskDraft)> remove;
    // Asks the question; true means delete.
    std::function<QCoro::Task<bool>(DeleteTaskQuestion)> confirmDeletion;
    // Closes the dialog with the saved draft, or with none.
    std::function<void(Nullable<TaskDraft>)> closeDialog;
};

class TaskEditor : public Cubit<TaskEditorState> {
public:
    static inline const QString kTitleMissing = QStringLiteral("请输入任务标题");
    static inline const QString kNoAccount = QStringLiteral("请选择至少一个发布账号");
    static inline const QString kXiaohongshuNeedsImages = QStringLiteral("发布到小红书必须要求进行图片生成");
    static inline const QString kTimePassed = QStringLiteral("所选时间已过，请选择未来时间");
    static inline const QString kSaveFailedPrefix = QStringLiteral("保存失败: ");
    static inline const QString kDeleteFailedPrefix = QStringLiteral("删除失败: ");
    static inline const QString kOptionsRefused = QStringLiteral("获取配置失败");
    static inline const QString kOptionsFailedPrefix = QStringLiteral("获取配置失败: ");
    static inline const QString kXiaohongshuPlatform = QStringLiteral("xiaohongshu");
    // How far in the past a planned time may lie when it is saved.
    static constexpr qint64 kPastToleranceMs = 60 * 1000;

    // Takes the draft's option maps as the working maps at once (logged for
    // an existing task); start() begins the loads.
    TaskEditor(TaskDraft initialDraft, QList<VirtualHuman> virtualHumans, TaskEditorHost host,
               std::shared_ptr<KeyValueStore> store, std::shared_ptr<AIArticleTemplateBloc> templates,
               std::shared_ptr<ToastPresenter> toasts);

    // Starts the creation options' load, the virtual human's choice (which
    // then restores the taxonomy and template) and the switches, side by
    // side; each applies what it finds as it arrives.
    void start();

    const TaskDraft& initialDraft() const { return initialDraft_; }
    const QList<VirtualHuman>& virtualHumans() const { return virtualHumans_; }

    // The title field's text as typed.
    void setTitle(const QString& title);
    void setScheduledTime(const QDateTime& time);
    // Clears the taxonomy and template and restores the new virtual human's
    // remembered ones (without waiting for that).
    void selectVirtualHuman(const VirtualHuman& human);
    // "" turns publishing on or off; an account id is chosen or dropped, and
    // the platform keys follow the chosen accounts that are known and valid.
    void togglePublishTarget(const QString& accountId);
    // Each level clears the levels below it and the template, also when the
    // same entry is chosen again; none clears the level itself too.
    void selectDomain(const Nullable<CreationDomain>& domain);
    void selectSubDomain(const Nullable<CreationSubDomain>& subDomain);
    void selectTrack(const Nullable<CreationTrack>& track);
    // The chosen template again deselects it.
    void selectTemplate(const Ref<ArticleTemplate>& articleTemplate);
    void setCreationConfigs(const Json& configs);
    void setCreationCategories(const CreationCategories& categories);
    void setWebSearchEnabled(bool enabled);
    void setImageGeneration(bool enabled, const Json& settings);

    // Shows the first problem of the draft as an error toast and gives
    // whether it may be saved.
    bool validateTaskDraft();
    // Checks, then saves; closes the dialog with the draft when saved.
    QCoro::Task<> submitTask();
    // Asks, then deletes; closes the dialog with no draft when deleted.
    QCoro::Task<> deleteTask();
    // Closes the dialog with no draft.
    void closeEditor();

    // The start-up routines, each also run by start().
    QCoro::Task<> loadCreationOptions();
    QCoro::Task<> initDraftVirtualHuman();
    QCoro::Task<> initDraftFeatureStates();
    // Chooses the taxonomy and template objects for `human`: an existing
    // task's stored ids, a new task's remembered choice of that virtual human.
    // An id no longer offered falls back to the first entry of its level. A
    // later run (another virtual human chosen) makes an earlier one stop.
    QCoro::Task<> restoreCreationChoices(VirtualHuman human);

protected:
    void onClosed() override;

private:
    void restoreDraftOptions();
    QCoro::Task<> loadRememberedOptionSelections();
    // The first template state with a list and no load running, as system
    // then user templates; none when the editor closed first.
    QCoro::Task<Nullable<TemplateList>> waitForTemplateList();
    bool isCurrentRestore(RequestOrder::Ticket run) const { return !isClosed() && restores_.isLatest(run); }

    void updateDraft(const std::function<void(TaskDraft&)>& change);
    void setBusy(bool busy);
    // "[TaskEditor] 界面交互: <what> - " and the task the draft makes, as JSON.
    void logInteraction(const QString& what) const;
    void finish(const Nullable<TaskDraft>& result);
    void showError(const QString& message) const;

    TaskDraft initialDraft_;
    QList<VirtualHuman> virtualHumans_;
    TaskEditorHost host_;
    std::shared_ptr<KeyValueStore> store_;
    std::shared_ptr<AIArticleTemplateBloc> templates_;
    std::shared_ptr<ToastPresenter> toasts_;
    RequestOrder restores_;
    std::vector<std::shared_ptr<TemplateListWait>> templateWaits_;
};

} // namespace mofan
