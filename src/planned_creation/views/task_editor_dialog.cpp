/*
 * Runs the modal dialog in which a task draft is edited, with a header, a stacked body and a
 * footer around one TaskEditor that holds the state. Taps go to the editor, the editor announces a
 * new TaskEditorState, and render() passes it on to the header, footer and form. The dialog ends
 * in one of two ways: the editor closes it through finish(), which delivers the answer first, or
 * it is dismissed from outside, which drops the answer and closes the editor.
 * showTaskEditorDialog() wraps this in a coroutine that waits for the modal to end and then reads
 * the answer from a shared holder.
 */
#include "planned_creation/views/task_editor_dialog.h"

#include "planned_creation/state/task_editor.h"
#include "planned_creation/views/task_editor_form.h"
#include "planned_creation/views/task_editor_parts.h"

#include "article_templates/state/ai_article_template_bloc.h"

#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace mofan {

namespace {
constexpr int kTaskDialogPaddingH = spaceStep::kXl;
constexpr int kTaskDialogButtonGap = spaceStep::kMd;
constexpr int kTaskDialogIconSize = 20;
constexpr int kTaskDialogIconBox = 32;
// Room kept between the dialog and the window's edges.
constexpr int kTaskDialogWindowMargin = spaceStep::k3xl;

// A round icon button of the header.
TapArea* taskHeaderButton(int icon, const QColor& colour, const QString& name, std::function<void()> onTap)
{
    // Made without a parent; the header's layout takes the button over when it is added to the
    // row.
    auto* button = new TapArea(std::move(onTap));
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(kTaskDialogIconBox, kTaskDialogIconBox);
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(materialIcon(icon, kTaskDialogIconSize, colour), 0, Qt::AlignCenter);
    return button;
}

// The question takes a QPointer because the dialog may already be gone when the editor asks. That
// case answers false, the same as a refusal, so nothing is deleted without a confirmed choice.
QCoro::Task<bool> askTaskDeletion(QPointer<QWidget> context, DeleteTaskQuestion question)
{
    if (!context)
        co_return false;
    DecisionDialog::Params params = DecisionDialog::Params::deletion(question.title, question.message);
    // The editor's own button texts replace those of the deletion preset.
    params.cancelText = question.cancelText;
    params.confirmText = question.confirmText;
    const bool confirmed = co_await showDecisionDialog(params, context);
    co_return confirmed;
}
} // namespace

bool canSubmitTask(const TaskDraft& draft)
{
    // The account condition applies while publishing: title "A" with no accounts passes when
    // shouldPublish is false and fails when it is true.
    return !draft.title.isEmpty() && (!draft.shouldPublish || !draft.targetAccountIds.isEmpty());
}

TaskEditorHeader::TaskEditorHeader(std::function<void()> onDelete, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("taskEditorHeader"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kTaskDialogPaddingH, 0, kTaskDialogPaddingH - spaceStep::kXs, 0);
    row->setSpacing(spaceStep::kSm);
    // The title stays centred: the left gets as much room as the buttons take.
    row->addSpacing(2 * kTaskDialogIconBox + spaceStep::kSm);
    title_ = new GeneralText({.text = kNewTitle,
                              .fontSize = typeStep::kTitle,
                              .fontWeight = 600,
                              .textAlign = Qt::AlignHCenter,
                              .maxLines = 1,
                              .overflow = GeneralText::Overflow::ellipsis});
    row->addWidget(title_, 1, Qt::AlignVCenter);
    const AppTheme& theme = themeOf(this);
    delete_ = taskHeaderButton(material::kDelete, theme.colors.red, QStringLiteral("taskEditorDelete"),
                               std::move(onDelete));
    row->addWidget(delete_);
    // No colour of its own: the icon follows the theme's icon colour.
    close_ = taskHeaderButton(material::kClose, QColor(), QStringLiteral("taskEditorClose"),
                              std::move(onClose));
    row->addWidget(close_);
}

TapArea* TaskEditorHeader::deleteButton() const
{
    // isVisibleTo(this) ignores whether the header itself is on screen, so the answer is already
    // right before the dialog is shown.
    return delete_->isVisibleTo(this) ? delete_ : nullptr;
}

void TaskEditorHeader::setInputs(bool isEditing, bool canDelete, bool busy)
{
    title_->setText(isEditing ? kEditTitle : kNewTitle);
    // Kept in the layout when hidden, so the title stays where it is.
    QSizePolicy policy = delete_->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    delete_->setSizePolicy(policy);
    delete_->setVisible(isEditing && canDelete);
    // While the editor is busy neither button reacts, so a running save or delete is not
    // interrupted from the header.
    delete_->setEnabled(!busy);
    close_->setEnabled(!busy);
}

void TaskEditorHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(themeOf(this).colors.divider, 1));
    // The half pixel centres the 1 px pen on the last pixel row: at a height of 60 the line lies
    // at 59.5 and fills row 59.
    p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}

TaskEditorFooter::TaskEditorFooter(std::function<void()> onToTop, std::function<void()> onCancel,
                                   std::function<void()> onSubmit, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("taskEditorFooter"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kTaskDialogPaddingH, 0, kTaskDialogPaddingH, 0);
    row->setSpacing(kTaskDialogButtonGap);
    const AppTheme& theme = themeOf(this);

    GeneralButton::Params toTop;
    toTop.type = ButtonType::text;
    toTop.text = kToTop;
    toTop.icon = taskEditorIcon(TaskEditorIcon::arrowUp, 16, theme.colorScheme().primary);
    toTop.onPressed = std::move(onToTop);
    toTop_ = new GeneralButton(std::move(toTop));
    row->addWidget(toTop_);
    row->addStretch(1);

    GeneralButton::Params cancel;
    cancel.type = ButtonType::outline;
    cancel.text = kCancel;
    cancel.onPressed = std::move(onCancel);
    cancel_ = new GeneralButton(std::move(cancel));
    row->addWidget(cancel_);

    GeneralButton::Params submit;
    submit.type = ButtonType::primary;
    submit.text = kCreate;
    submit.width = 96;
    submit.onPressed = std::move(onSubmit);
    main_ = new GeneralButton(std::move(submit));
    main_->setObjectName(QStringLiteral("taskEditorSubmit"));
    row->addWidget(main_);
}

void TaskEditorFooter::setInputs(bool isEditing, bool canSubmit, bool busy)
{
    main_->setButtonText(isEditing ? kUpdate : kCreate);
    main_->setLoading(busy);
    // Busy overrides a valid draft, which keeps a second tap from submitting again while the first
    // submission runs.
    main_->setEnabled(canSubmit && !busy);
    cancel_->setEnabled(!busy);
    toTop_->setEnabled(!busy);
}

void TaskEditorFooter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(themeOf(this).colors.divider, 1));
    p.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
}

TaskEditorDialog::TaskEditorDialog(Params params, QWidget* parent)
    : DialogCard(parent), params_(std::move(params)), templates_(std::make_shared<AIArticleTemplateBloc>())
{
    setObjectName(QStringLiteral("taskEditorDialog"));
    TaskEditorHost host;
    host.save = params_.save;
    // Copied rather than moved out of params_, because render() later tests params_.remove to
    // decide whether the delete button is shown.
    host.remove = params_.remove;
    const QPointer<QWidget> self(this);
    host.confirmDeletion = [self](DeleteTaskQuestion question) { return askTaskDeletion(self, std::move(question)); };
    host.closeDialog = [this](Nullable<TaskDraft> result) { finish(result); };
    // The editor and the form share this one template holder; render() passes the same pointer to
    // the form.
    editor_ = std::make_shared<TaskEditor>(params_.draft, params_.virtualHumans, std::move(host), params_.store,
                                           templates_, params_.toasts);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The button callbacks below capture this pointer, so the editor has to be made before the
    // header and footer. editor_ is not replaced afterwards.
    TaskEditor* editor = editor_.get();
    // deleteTask() is a coroutine and a tap handler cannot await it, so it runs detached; its
    // outcome comes back through the state and closeDialog.
    header_ = new TaskEditorHeader([editor] { runDetached(editor->deleteTask()); }, [editor] { editor->closeEditor(); });
    column->addWidget(header_);
    auto* bodyHost = new QWidget;
    // Page 0 has to stay the empty widget, since render() selects it by index; the form is added
    // behind it later.
    body_ = new QStackedLayout(bodyHost);
    body_->addWidget(new QWidget); // the empty surface while the options load
    column->addWidget(bodyHost, 1);
    footer_ = new TaskEditorFooter(
        [this] {
            // There is no form until the options have loaded, so a tap before that does nothing.
            if (form_)
                form_->scrollEditorToTop();
        },
        [editor] { editor->closeEditor(); }, [editor] { runDetached(editor->submitTask()); });
    column->addWidget(footer_);

    // Subscribed after the header, body and footer exist, because render() uses all three, and
    // before start(), so that a state announced during the start is not missed.
    subscription_ = editor_->listen([this](const TaskEditorState& state) { render(state); });
    // Started first: the options' load is under way before the form is made.
    editor_->start();
    // Draws the current state once directly, so the first picture does not depend on a change
    // being announced.
    render(editor_->state());
}

TaskEditorDialog::~TaskEditorDialog()
{
    // The subscription goes first, so that closing the editor below cannot call render() on a
    // dialog that is being destroyed.
    subscription_ = {};
    onFinished_ = nullptr;
    // The form goes with its children after this; nothing may reach it from here on.
    runDetached(editor_->close());
    runDetached(templates_->close());
}

void TaskEditorDialog::render(const TaskEditorState& state)
{
    const TaskDraft& draft = state.draft;
    header_->setInputs(draft.isEditing, static_cast<bool>(params_.remove), state.isBusy);
    footer_->setInputs(draft.isEditing, canSubmitTask(draft), state.isBusy);
    // Header and footer are already updated at this point. If loading begins again later, the form
    // is hidden behind the empty page but kept.
    if (state.isLoadingOptions) {
        body_->setCurrentIndex(0);
        return;
    }
    // Made once, on the first state with loaded options; later states reuse the form and whatever
    // its widgets hold.
    if (!form_) {
        form_ = new TaskEditorForm({editor_, templates_, params_.points, params_.store}, body_->parentWidget());
        body_->addWidget(form_);
    }
    body_->setCurrentWidget(form_);
    form_->render(state);
}

void TaskEditorDialog::finish(const Nullable<TaskDraft>& result)
{
    // The callback is emptied before it is called, so a second finish() cannot deliver a second
    // answer. It runs before the modal closes because the waiting coroutine reads the answer right
    // after that.
    if (auto onFinished = std::exchange(onFinished_, nullptr))
        onFinished(result);
    closeModalDialog(this);
}

void TaskEditorDialog::dismissed()
{
    // With the callback gone, an operation that completes after the dismissal can no longer hand
    // over a draft, and the opener gets none.
    onFinished_ = nullptr;
    // The destructor calls close() on the same editor again, so close() has to accept a second
    // call.
    runDetached(editor_->close());
}

QCoro::Task<Nullable<TaskDraft>> showTaskEditorDialog(QWidget* context, TaskEditorDialog::Params params)
{
    auto* dialog = new TaskEditorDialog(std::move(params));
    if (QWidget* window = context ? context->window() : nullptr) {
        const int width = std::min(TaskEditorDialog::kMaxWidth, window->width() - 2 * kTaskDialogWindowMargin);
        const int height = std::min(TaskEditorDialog::kMaxHeight, window->height() - 2 * kTaskDialogWindowMargin);
        // The lower bound wins over the window: with 700 px available the width is 700, with 200
        // px it is 320 even though that exceeds the room. Without a context no size is fixed.
        dialog->setFixedSize(std::max(width, 320), std::max(height, 320));
    }
    // Shared with the callback, so the holder lives as long as either side needs it. It starts
    // without a draft, which is what the opener gets if the callback never runs.
    auto result = std::make_shared<Nullable<TaskDraft>>();
    const std::function<void(Nullable<TaskDraft>)> onFinished = [result](Nullable<TaskDraft> saved) {
        *result = std::move(saved);
    };
    dialog->setOnFinished(onFinished);
    // The closing callback may run after the dialog has been deleted, so it holds a guarded
    // pointer and then does nothing.
    const QPointer<TaskEditorDialog> shown(dialog);
    const std::function<void()> onClosed = [shown] {
        if (shown)
            shown->dismissed();
    };
    co_await showModalDialog(dialog, context, onClosed, ModalDismissal::byEscape);
    co_return Nullable<TaskDraft>(*result);
}

} // namespace mofan
