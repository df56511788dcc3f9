#pragma once
// The task editor: the modal dialog in which the user plans a new task or
// changes an existing one. It is opened with the draft, the virtual humans
// and the opener's save and (for an existing task) delete, and answers the
// saved draft, or nothing after a delete, "取消", the close button or Escape.
//
// The frame has a header (the title, the delete and close buttons), the form
// (an empty surface while the creation options load) and a footer ("回到顶部",
// "取消" and the main button). The dialog makes the editor state and the
// template holder the form reads, and closes both when it goes.
#include "planned_creation/models/task_draft.h"

#include "kit/dialogs/dialog_card.h"
#include "records/broadcast.h"
#include "records/maybe.h"

#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class QStackedLayout;

namespace mofan {

class AIArticleTemplateBloc;
class GeneralButton;
class GeneralText;
class KeyValueStore;
class PointsBloc;
class TapArea;
class TaskEditor;
class TaskEditorForm;
class ToastPresenter;
struct TaskEditorState;

// The main button is active: a title of at least one character (blanks
// count) and, while publishing, at least one chosen account.
bool canSubmitTask(const TaskDraft& draft);

class TaskEditorHeader : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNewTitle = QStringLiteral("创建任务");
    static inline const QString kEditTitle = QStringLiteral("编辑任务");
    static constexpr int kHeight = 60;

    TaskEditorHeader(std::function<void()> onDelete, std::function<void()> onClose, QWidget* parent = nullptr);
    void setInputs(bool isEditing, bool canDelete, bool busy);

    GeneralText* title() const { return title_; }
    // Null without a delete operation or for a new task.
    TapArea* deleteButton() const;
    TapArea* closeButton() const { return close_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GeneralText* title_ = nullptr;
    TapArea* delete_ = nullptr;
    TapArea* close_ = nullptr;
};

class TaskEditorFooter : public QWidget {
    Q_OBJECT
public:
    static inline const QString kToTop = QStringLiteral("回到顶部");
    static inline const QString kCancel = QStringLiteral("取消");
    static inline const QString kCreate = QStringLiteral("创建");
    static inline const QString kUpdate = QStringLiteral("更新");
    static constexpr int kHeight = 70;

    TaskEditorFooter(std::function<void()> onToTop, std::function<void()> onCancel, std::function<void()> onSubmit,
                     QWidget* parent = nullptr);
    void setInputs(bool isEditing, bool canSubmit, bool busy);

    GeneralButton* toTopButton() const { return toTop_; }
    GeneralButton* cancelButton() const { return cancel_; }
    GeneralButton* mainButton() const { return main_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GeneralButton* toTop_ = nullptr;
    GeneralButton* cancel_ = nullptr;
    GeneralButton* main_ = nullptr;
};

class TaskEditorDialog : public DialogCard {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 960;
    static constexpr int kMaxHeight = 1024;

    struct Params {
        TaskDraft draft;
        QList<VirtualHuman> virtualHumans;
        std::function<QCoro::Task<bool>(TaskDraft)> save;
        // None: no delete button.
        std::function<QCoro::Task<bool>(TaskDraft)> remove;
        // The remembered choices of instant creation.
        std::shared_ptr<KeyValueStore> store;
        // Where the editor's errors go; the app's toasts when none.
        std::shared_ptr<ToastPresenter> toasts;
        // The points balance the template editor shows.
        std::shared_ptr<PointsBloc> points;
    };

    explicit TaskEditorDialog(Params params, QWidget* parent = nullptr);
    ~TaskEditorDialog() override;

    // Called once with the dialog's answer when the editor closes it.
    void setOnFinished(std::function<void(Nullable<TaskDraft>)> onFinished) { onFinished_ = std::move(onFinished); }
    // The dialog went by another way (Escape, its window): the editor ends.
    void dismissed();

    const std::shared_ptr<TaskEditor>& editor() const { return editor_; }
    const std::shared_ptr<AIArticleTemplateBloc>& templates() const { return templates_; }
    TaskEditorHeader* header() const { return header_; }
    TaskEditorFooter* footer() const { return footer_; }
    // The form once the creation options have loaded; nullptr before.
    TaskEditorForm* form() const { return form_; }

private:
    void render(const TaskEditorState& state);
    void finish(const Nullable<TaskDraft>& result);

    Params params_;
    std::shared_ptr<AIArticleTemplateBloc> templates_;
    std::shared_ptr<TaskEditor> editor_;
    Subscription subscription_;
    std::function<void(Nullable<TaskDraft>)> onFinished_;
    TaskEditorHeader* header_ = nullptr;
    TaskEditorFooter* footer_ = nullptr;
    QStackedLayout* body_ = nullptr;
    TaskEditorForm* form_ = nullptr;
};

// Shows the dialog over the window of `context` (at most 960 by 1024) and
// gives the saved draft, or none.
QCoro::Task<Nullable<TaskDraft>> showTaskEditorDialog(QWidget* context, TaskEditorDialog::Params params);

} // namespace mofan
