/*
 * Assembles the create, duplicate and edit dialogs from one frame whose texts, icon, size and
 * submit action depend on its Kind. The source's values, if there is one, are copied into data_,
 * the controllers and form callbacks write the user's changes back to it, and submit passes it to
 * a detached coroutine together with a set of hooks. That coroutine can outlive the dialog, so the
 * hooks that touch the dialog go through a guarded pointer, while submitting_ and closed_ stop a
 * second or late submit. The show functions build a dialog, open it and finish once it has closed.
 */
#include "studio/views/capabilities/capability_dialogs.h"

#include "studio/state/capability_cubit.h"
#include "studio/state/capability_steps.h"
#include "studio/views/capabilities/capability_dialog_parts.h"
#include "studio/views/capabilities/capability_form.h"

#include "core/state/run_detached.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/icons/material_icon.h"
#include "kit/inputs/text_controller.h"
#include "kit/theme/palettes/studio_palette.h"
#include "kit/theme/spacing_steps.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {
// Same value as the radius in capability_dialog_parts.cpp, whose header and footer tints follow
// these corners.
constexpr double kCapabilityDialogPanelRadius = 20;
constexpr int kCapabilityDialogNoticeGap = spaceStep::kLg;

// Without a source the default-made data is returned. A copy of "report" starts as "report_copy",
// and a copy of that as "report_copy_copy"; an edit starts with the name unchanged. The source's
// status is carried over for both kinds.
CapabilityFormData startingData(CapabilityDialogFrame::Kind kind, const std::optional<SoftCapability>& source)
{
    CapabilityFormData data;
    if (!source)
        return data;
    data.name = kind == CapabilityDialogFrame::Kind::duplicate ? source->name + QStringLiteral("_copy")
                                                               : source->name;
    data.description = source->description;
    data.prompt = source->prompt;
    data.category = source->category;
    data.status = source->status;
    return data;
}

QString titleOf(CapabilityDialogFrame::Kind kind)
{
    switch (kind) {
    case CapabilityDialogFrame::Kind::create: return QStringLiteral("创建能力");
    case CapabilityDialogFrame::Kind::duplicate: return QStringLiteral("复制能力");
    case CapabilityDialogFrame::Kind::edit: return QStringLiteral("编辑能力");
    }
    // Reached only by a value outside the enum. Leaving out a default label lets the compiler warn
    // when a new kind is not handled above.
    return {};
}

QString submitLabelOf(CapabilityDialogFrame::Kind kind)
{
    switch (kind) {
    case CapabilityDialogFrame::Kind::create: return QStringLiteral("创建能力");
    case CapabilityDialogFrame::Kind::duplicate: return QStringLiteral("创建副本");
    case CapabilityDialogFrame::Kind::edit: return QStringLiteral("保存修改");
    }
    return {};
}

int iconOf(CapabilityDialogFrame::Kind kind)
{
    switch (kind) {
    case CapabilityDialogFrame::Kind::create: return material::kAdd;
    case CapabilityDialogFrame::Kind::duplicate: return material::kCapabilityCopy;
    case CapabilityDialogFrame::Kind::edit: return material::kCapabilityEdit;
    }
    return 0;
}

// The closing callback marks the dialog as closed, which is how a submit still under way learns to
// leave it alone. It holds a QPointer because the dialog may already be destroyed when the
// callback runs.
QCoro::Task<> openCapabilityDialog(CapabilityDialogFrame* dialog, QWidget* context)
{
    QPointer<CapabilityDialogFrame> guard(dialog);
    std::function<void()> onClosed = [guard] {
        if (guard)
            guard->markClosed();
    };
    auto shown = showModalDialog(dialog, context, onClosed);
    co_await std::move(shown);
}

} // namespace

// data_ is computed from the members kind_ and source_, not from the parameters, since source has
// been moved from by then. This relies on both being declared before data_ in the class; keep that
// order.
CapabilityDialogFrame::CapabilityDialogFrame(Kind kind, std::shared_ptr<CapabilityCubit> cubit,
                                             std::optional<SoftCapability> source, std::function<void()> onDone,
                                             QWidget* parent)
    : DialogSurface(kCapabilityDialogPanelRadius, parent), kind_(kind), cubit_(std::move(cubit)),
      source_(std::move(source)), onDone_(std::move(onDone)), data_(startingData(kind_, source_))
{
    setObjectName(QStringLiteral("capabilityDialog"));
    // A maximum, not a fixed size: sizeHint asks for the same size, and a smaller window can still
    // shrink the panel. panelSize chooses by kind_ instead of being virtual, because a virtual
    // call from this constructor would not reach the derived class.
    setMaximumSize(panelSize());
    name_ = new TextController(data_.name, this);
    description_ = new TextController(data_.description, this);
    prompt_ = new TextController(data_.prompt, this);
    // From here on data_ follows every edit, so submit never has to read the controllers. They
    // already hold the starting texts before these connections are made.
    connect(name_, &TextController::changed, this, [this] { data_.name = name_->text(); });
    connect(description_, &TextController::changed, this, [this] { data_.description = description_->text(); });
    connect(prompt_, &TextController::changed, this, [this] { data_.prompt = prompt_->text(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new CapabilityDialogHeader(titleOf(kind_), iconOf(kind_), [this] { close(); });
    column->addWidget(header_);

    auto* content = new QWidget;
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);
    if (kind_ == Kind::duplicate && source_) {
        contentColumn->addWidget(new DuplicateSourceNotice(source_->name));
        contentColumn->addSpacing(kCapabilityDialogNoticeGap);
    }
    CapabilityForm::Params form;
    form.nameController = name_;
    form.descriptionController = description_;
    form.promptController = prompt_;
    form.category = data_.category;
    form.status = data_.status ? std::optional<CapabilityStatus>(*data_.status) : std::nullopt;
    form.categories = capabilityCategories();
    // Category and status have no controller, so the form reports them through callbacks, which
    // write to the same data_.
    form.onCategoryChanged = [this](const QString& category) { data_.category = category; };
    form.isEditMode = kind_ == Kind::edit;
    // Only an edit can change the status. In the other kinds data_.status stays as startingData
    // left it, so a duplicate keeps its source's status.
    if (kind_ == Kind::edit)
        form.onStatusChanged = [this](CapabilityStatus status) { data_.status = status; };
    form_ = new CapabilityForm(std::move(form));
    contentColumn->addWidget(form_);
    // The stretch gives the body the height left over, so the header and footer stay in view while
    // the form scrolls.
    column->addWidget(new CapabilityDialogBody(content), 1);

    footer_ = new CapabilityDialogFooter(submitLabelOf(kind_), [this] { close(); }, [this] { submit(); });
    column->addWidget(footer_);
}

CapabilityDialogFrame::~CapabilityDialogFrame() = default;

QSize CapabilityDialogFrame::panelSize() const
{
    switch (kind_) {
    case Kind::create: return CreateCapabilityDialog::kPanel;
    case Kind::duplicate: return DuplicateCapabilityDialog::kPanel;
    case Kind::edit: return EditCapabilityDialog::kPanel;
    }
    return {};
}

QSize CapabilityDialogFrame::sizeHint() const
{
    return panelSize();
}

void CapabilityDialogFrame::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = StudioPalette::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette.card);
    // Drawn without a pen, so unlike the outlined rows this shape needs no half-pixel inset.
    p.drawRoundedRect(QRectF(rect()), kCapabilityDialogPanelRadius, kCapabilityDialogPanelRadius);
}

// Hides QWidget::close and goes through the modal dialog helper instead. closed_ is not set here
// but by the callback that openCapabilityDialog registers.
void CapabilityDialogFrame::close()
{
    closeModalDialog(this);
}

void CapabilityDialogFrame::setSubmitting(bool submitting)
{
    submitting_ = submitting;
    footer_->setBusy(submitting);
}

// Does nothing while a submit is running or once the dialog has closed. Otherwise it starts the
// coroutine for the kind and returns without waiting for it.
void CapabilityDialogFrame::submit()
{
    if (submitting_ || closed_)
        return;
    QPointer<CapabilityDialogFrame> self(this);
    CapabilityDialogHooks hooks;
    hooks.fieldsValid = [self] { return self && self->form_->validate(); };
    // Both tests are needed: a closed dialog may still exist for a while, and a destroyed one can
    // no longer be asked.
    hooks.isShown = [self] { return self && !self->closed_; };
    hooks.setSubmitting = [self](bool submitting) {
        if (self)
            self->setSubmitting(submitting);
    };
    // Copied, not moved, so that a second try after a refused submit still has the callback. It
    // does not depend on the dialog being alive.
    hooks.onDone = onDone_;
    hooks.close = [self] {
        if (self)
            self->close();
    };
    switch (kind_) {
    case Kind::create: runDetached(createSoftCapability(cubit_, data_, std::move(hooks))); break;
    case Kind::duplicate: runDetached(duplicateSoftCapability(cubit_, data_, std::move(hooks))); break;
    case Kind::edit:
        runDetached(saveSoftCapabilityEdits(cubit_, source_ ? source_->id : QString(), data_, std::move(hooks)));
        break;
    }
}

CreateCapabilityDialog::CreateCapabilityDialog(std::shared_ptr<CapabilityCubit> cubit,
                                               std::function<void()> onCreated, QWidget* parent)
    : CapabilityDialogFrame(Kind::create, std::move(cubit), std::nullopt, std::move(onCreated), parent)
{
    // The frame's constructor has already run, so this replaces the common name "capabilityDialog"
    // with the specific one.
    setObjectName(QStringLiteral("createCapabilityDialog"));
}

DuplicateCapabilityDialog::DuplicateCapabilityDialog(std::shared_ptr<CapabilityCubit> cubit,
                                                     SoftCapability capability, std::function<void()> onDuplicated,
                                                     QWidget* parent)
    : CapabilityDialogFrame(Kind::duplicate, std::move(cubit), std::move(capability), std::move(onDuplicated), parent)
{
    setObjectName(QStringLiteral("duplicateCapabilityDialog"));
}

EditCapabilityDialog::EditCapabilityDialog(std::shared_ptr<CapabilityCubit> cubit, SoftCapability capability,
                                           std::function<void()> onUpdated, QWidget* parent)
    : CapabilityDialogFrame(Kind::edit, std::move(cubit), std::move(capability), std::move(onUpdated), parent)
{
    setObjectName(QStringLiteral("editCapabilityDialog"));
}

// The arguments are taken by value so that the coroutine owns them. The task carries no result:
// its end says only that the dialog has closed, not whether a capability was created.
QCoro::Task<> showCreateCapabilityDialog(QWidget* context, std::shared_ptr<CapabilityCubit> cubit,
                                         std::function<void()> onCreated)
{
    auto open = openCapabilityDialog(new CreateCapabilityDialog(std::move(cubit), std::move(onCreated)), context);
    co_await std::move(open);
}

QCoro::Task<> showDuplicateCapabilityDialog(QWidget* context, std::shared_ptr<CapabilityCubit> cubit,
                                            SoftCapability capability, std::function<void()> onDuplicated)
{
    auto open = openCapabilityDialog(
        new DuplicateCapabilityDialog(std::move(cubit), std::move(capability), std::move(onDuplicated)), context);
    co_await std::move(open);
}

QCoro::Task<> showEditCapabilityDialog(QWidget* context, std::shared_ptr<CapabilityCubit> cubit,
                                       SoftCapability capability, std::function<void()> onUpdated)
{
    auto open = openCapabilityDialog(
        new EditCapabilityDialog(std::move(cubit), std::move(capability), std::move(onUpdated)), context);
    co_await std::move(open);
}

} // namespace mofan
