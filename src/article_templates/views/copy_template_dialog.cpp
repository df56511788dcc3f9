/*
 * Lets the user copy a template through a modal dialog that runs inside a detached coroutine. The
 * coroutine builds the dialog, waits for it to close and asks the picker to reload only if a copy
 * was confirmed. The copy event itself is sent from the dialog's callback, before the dialog
 * closes. A shared flag carries the outcome from that callback to the code after the wait.
 */
#include "article_templates/views/copy_template_dialog.h"

#include "article_templates/state/ai_article_template_bloc.h"
#include "article_templates/views/template_picker_panel.h"
#include "article_templates/views/template_text_field.h"

#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/dialog_rows.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/inputs/text_controller.h"
#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace mofan {

namespace {
constexpr int kCopyTemplateDialogPadding = spaceStep::k2xl;
constexpr int kCopyTemplateDialogGapBelowTitle = spaceStep::kLg;
constexpr int kCopyTemplateDialogFieldGap = spaceStep::kMd;
constexpr int kCopyTemplateDialogGapAboveButtons = spaceStep::kXl;
constexpr int kCopyTemplateDialogDescriptionLines = 3;
constexpr int kCopyTemplateDialogTitleWeight = 700;

// Both parameters are taken by value so they live in the coroutine's frame; references to the
// caller's variables could dangle once the dialog is being awaited.
QCoro::Task<> runCopyTemplateDialog(QPointer<TemplatePickerPanel> picker, Ref<ArticleTemplate> articleTemplate)
{
    if (!picker || !articleTemplate)
        co_return;
    // Holding the bloc by shared pointer lets the copy event be sent even if the picker is
    // destroyed while the dialog is open.
    const std::shared_ptr<AIArticleTemplateBloc> templates = picker->params().templates;
    if (!templates)
        co_return;
    const QString templateId = articleTemplate->id;
    // The callback and the coroutine share this flag, so nothing has to be read from the dialog
    // after it closes.
    auto confirmed = std::make_shared<bool>(false);
    CopyTemplateDialog::Params params;
    params.articleTemplate = articleTemplate;
    params.onConfirmed = [templates, templateId, confirmed](const QString& name, const QString& description) {
        templates->add(AIArticleTemplateEventCopyTemplate{templateId, name, description});
        *confirmed = true;
    };
    auto* dialog = new CopyTemplateDialog(std::move(params));
    std::function<void()> noCloseAction;
    co_await showModalDialog(dialog, picker, noCloseAction);
    // The picker is checked again because it may have gone during the wait; the QPointer is null
    // then and the reload is skipped.
    if (*confirmed && picker)
        picker->reloadTemplatesSoon();
}

} // namespace

// The template is dereferenced without a check, so params must carry one; runCopyTemplateDialog
// returns early on null before it gets here.
CopyTemplateDialog::CopyTemplateDialog(Params params, QWidget* parent)
    : DialogSurface(kDefaultRadius, parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("copyTemplateDialog"));
    setFixedWidth(kWidth);
    const ArticleTemplate& t = *params_.articleTemplate;
    // A template named "周报" is offered as "周报 副本".
    name_ = new TextController(t.name + QStringLiteral(" 副本"), this);
    description_ = new TextController(t.description, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kCopyTemplateDialogPadding, kCopyTemplateDialogPadding, kCopyTemplateDialogPadding,
                               kCopyTemplateDialogPadding);
    column->setSpacing(0);
    auto* title = new GeneralText({.text = QStringLiteral("复制模板"),
                                   .fontSize = typeStep::kTitle,
                                   .fontWeight = kCopyTemplateDialogTitleWeight});
    title->setObjectName(QStringLiteral("dialogTitle"));
    column->addWidget(title);
    column->addSpacing(kCopyTemplateDialogGapBelowTitle);

    form_ = new QWidget;
    form_->setObjectName(QStringLiteral("copyTemplateForm"));
    auto* fields = new QVBoxLayout(form_);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(kCopyTemplateDialogFieldGap);
    // Enter in this field confirms just as the button does. The description has several lines and
    // gets no such handler.
    nameField_ = new TemplateTextField({.value = name_,
                                        .label = QStringLiteral("模板名称"),
                                        .validator = TemplateTextField::required(QStringLiteral("请输入模板名称")),
                                        .onSubmitted = [this] { confirm(); }});
    fields->addWidget(nameField_);
    descriptionField_ =
        new TemplateTextField({.value = description_,
                               .label = QStringLiteral("模板描述"),
                               .lines = kCopyTemplateDialogDescriptionLines,
                               .validator = TemplateTextField::required(QStringLiteral("请输入模板描述"))});
    fields->addWidget(descriptionField_);
    column->addWidget(form_);
    column->addSpacing(kCopyTemplateDialogGapAboveButtons);

    const DialogActions actions = dialogActions(this, QStringLiteral("确定"), [this] { confirm(); });
    cancel_ = actions.cancel;
    cancel_->setObjectName(QStringLiteral("cancel"));
    confirm_ = actions.confirm;
    confirm_->setObjectName(QStringLiteral("confirm"));
    column->addLayout(actions.row);
}

// Reached from the button and from Enter. A failed check leaves confirmed_ false, so the user can
// correct the fields and try again; once it is set, a second press returns early and the copy is
// not sent twice.
void CopyTemplateDialog::confirm()
{
    if (confirmed_ || !validateTemplateFields(form_))
        return;
    confirmed_ = true;
    if (params_.onConfirmed)
        params_.onConfirmed(name_->text(), description_->text());
    closeModalDialog(this);
}

void showCopyTemplateDialog(TemplatePickerPanel* picker, const Ref<ArticleTemplate>& articleTemplate)
{
    runDetached(runCopyTemplateDialog(QPointer<TemplatePickerPanel>(picker), articleTemplate));
}

} // namespace mofan
