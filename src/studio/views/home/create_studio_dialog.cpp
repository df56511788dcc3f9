/*
 * A form that creates a studio or, when one is passed in, edits it. The constructor builds the
 * inputs through addField(), which also sets the member pointers that validate() and
 * submitStudioForm() read later. Submitting checks the fields, marks the form busy through
 * loading_ and awaits the cubit; a failure keeps the form open with an error toast, while success
 * closes it, runs the callback and shows a toast. The dialog can be closed during the request, so
 * the coroutine works on copies and checks that the dialog still exists before touching it again.
 */
#include "studio/views/home/create_studio_dialog.h"

#include "studio/views/guide_navigation_buttons.h"
#include "studio/views/studio_roles.h"
#include "kit/theme/palettes/studio_palette.h"

#include "studio/state/studio_cubits.h"

#include "core/logging/log_text.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/toast.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/type_steps.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kCreateStudioRadius = 16;
// Prefilled for a new studio, and the fallback in submitStudioForm().
constexpr int kCreateStudioMembersDefault = 10;
// Inclusive. The message in checkMaxMembers() spells the number out, so the two must change
// together.
constexpr int kCreateStudioMembersMax = 50;
constexpr GeneralText::Overflow kCreateStudioCut = GeneralText::Overflow::ellipsis;
constexpr TextFormat kCreateStudioBodySemibold{studioRole::text, typeStep::kBody, 600};
constexpr TextFormat kCreateStudioBodySemiboldDanger{studioRole::danger, typeStep::kBody, 600};
constexpr TextFormat kCreateStudioBodySmallSecondary{studioRole::secondaryText, typeStep::kBodySmall, 400};
constexpr TextFormat kCreateStudioCaptionDanger{studioRole::danger, typeStep::kCaption, 400};
constexpr TextFormat kCreateStudioHeadlineSmallBold{studioRole::text, typeStep::kHeadlineSmall, 700};
constexpr TextFormat kCreateStudioSubtitleSemibold{studioRole::text, typeStep::kSubtitle, 600};

// The only collaboration mode, always chosen.
class ModeTile : public QWidget {
public:
    // Shows the same fixed mode that submitStudioForm() sends. The tile takes no input, so a
    // second mode would need changes here and in both requests.
    explicit ModeTile(QWidget* parent) : QWidget(parent)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(spaceStep::kLg, spaceStep::kMd, spaceStep::kLg, spaceStep::kMd);
        row->setSpacing(spaceStep::kMd);
        row->addWidget(
            materialIcon(material::kAutoAwesome, spaceStep::k2xl, StudioPalette::of(this).collaboration, this));
        auto* texts = new QVBoxLayout;
        texts->addWidget(new GeneralText({.text = collaborationModeLabel(CollaborationMode::intelligent),
                                          .maxLines = 1,
                                          .overflow = kCreateStudioCut},
                                         kCreateStudioSubtitleSemibold, this));
        texts->addWidget(new GeneralText({.text = collaborationModeDescription(CollaborationMode::intelligent),
                                          .maxLines = 1,
                                          .overflow = kCreateStudioCut},
                                         kCreateStudioBodySmallSecondary, this));
        row->addLayout(texts, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor green = StudioPalette::of(this).collaboration;
        QColor tint = green;
        tint.setAlphaF(0.06f);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(green, 2));
        p.setBrush(tint);
        // The inset is half of the 2 px pen, which keeps the whole border inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    }
};

} // namespace

// Returns the message to show, or nullopt when the name is acceptable. Both limits are inclusive:
// 2 and 50 pass, 1 and 51 do not. QString::size() counts UTF-16 units, so a common Chinese
// character counts as 1 and an emoji usually as 2 or more.
std::optional<QString> checkStudioName(const QString& text)
{
    // Submitting trims as well, so the length checked is the length sent: "  ab  " counts as 2.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("请输入工作室名称");
    if (trimmed.size() < 2)
        return QStringLiteral("工作室名称至少2个字");
    if (trimmed.size() > 50)
        return QStringLiteral("工作室名称不超过50个字");
    return std::nullopt;
}

// Works like checkStudioName() with limits of 10 and 200, both inclusive.
std::optional<QString> checkStudioDescription(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("请输入工作室描述");
    if (trimmed.size() < 10)
        return QStringLiteral("工作室描述至少10个字");
    if (trimmed.size() > 200)
        return QStringLiteral("工作室描述不超过200个字");
    return std::nullopt;
}

std::optional<QString> checkMaxMembers(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("请输入最大成员数");
    bool ok = false;
    // toInt() clears ok for anything that is not a whole number in the range of int, so "3.5",
    // "abc" and a number too large to hold are refused with the same message as 0 or 51. " 12 "
    // passes as 12.
    const int value = trimmed.toInt(&ok);
    if (!ok || value < 1 || value > kCreateStudioMembersMax)
        return QStringLiteral("最大成员数应在1到50之间");
    return std::nullopt;
}

CreateStudioDialog::CreateStudioDialog(std::shared_ptr<StudioManagementCubit> management, std::optional<AIStudio> studio,
                                       std::function<void(const AIStudio&)> onStudioUpdated, QWidget* parent)
    : QWidget(parent), management_(std::move(management)), studio_(std::move(studio)),
      onStudioUpdated_(std::move(onStudioUpdated))
{
    // The width is fixed and only the height is bounded, so the dialog can grow when error lines
    // appear.
    setFixedWidth(kWidth);
    setMaximumHeight(kMaxHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(spaceStep::k2xl, spaceStep::kXl, spaceStep::k2xl, spaceStep::k2xl);
    column->setSpacing(spaceStep::kSm);

    auto* header = new QHBoxLayout;
    header->setSpacing(spaceStep::kMd);
    header->addWidget(materialIcon(material::kAddBusiness, spaceStep::k2xl, StudioPalette::of(this).accentDeep, this));
    title_ = new GeneralText({.text = isEditing() ? QStringLiteral("编辑工作室") : QStringLiteral("创建工作室"),
                              .maxLines = 1,
                              .overflow = kCreateStudioCut},
                             kCreateStudioHeadlineSmallBold, this);
    header->addWidget(title_, 1);
    // Unlike the cancel button this one does not look at loading_, so the dialog can go away in
    // the middle of a request. The QPointer in submitStudioForm() is there for that case.
    close_ = new GuideRoundButton(material::kClose, QStringLiteral("关闭"), [this] { closeModalDialog(this); }, this);
    header->addWidget(close_);
    column->addLayout(header);
    column->addSpacing(spaceStep::kSm);

    addField(column, QStringLiteral("工作室名称"), QStringLiteral("输入工作室名称"), 1, name_, nameError_);
    addField(column, QStringLiteral("工作室描述"), QStringLiteral("描述工作室的用途和目标"), 2, description_,
             descriptionError_);
    column->addWidget(new GeneralText({.text = QStringLiteral("协作模式"), .maxLines = 1, .overflow = kCreateStudioCut},
                                      kCreateStudioBodySemibold, this));
    column->addWidget(new ModeTile(this));
    column->addSpacing(spaceStep::kSm);
    column->addWidget(
        new GeneralText({.text = QStringLiteral("工作室设置"), .maxLines = 1, .overflow = kCreateStudioCut},
                        kCreateStudioBodySemibold, this));
    addField(column, QStringLiteral("最大成员数"), QStringLiteral("输入最大成员数"), 1, maxMembers_, maxMembersError_);

    column->addSpacing(spaceStep::kMd);
    column->addLayout(buildButtons());

    // The inputs exist only after the addField() calls, so values are filled in last. The default
    // is set first and then replaced by the studio's own limit when editing.
    maxMembers_->controller()->setText(QString::number(kCreateStudioMembersDefault));
    if (studio_) {
        name_->controller()->setText(studio_->name);
        description_->controller()->setText(studio_->description);
        // The form has no input for the cover. An existing one is kept here so that an update
        // sends it back; a null one becomes an empty string, which submitting treats as no cover.
        coverImageUrl_ = studio_->coverImageUrl ? *studio_->coverImageUrl : QString();
        maxMembers_->controller()->setText(QString::number(studio_->settings.maxMembers));
    }
}

// A required field: its title with a red star, the text field, its error line.
void CreateStudioDialog::addField(QVBoxLayout* column, const QString& label, const QString& hint, int lines,
                                  AppTextField*& input, GeneralText*& error)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(spaceStep::kXs);
    row->addWidget(new GeneralText({.text = label, .maxLines = 1, .overflow = kCreateStudioCut},
                                   kCreateStudioBodySemibold, this));
    row->addWidget(new GeneralText({.text = QStringLiteral("*"), .maxLines = 1, .overflow = kCreateStudioCut},
                                   kCreateStudioBodySemiboldDanger, this));
    row->addStretch(1);
    column->addLayout(row);
    AppTextField::Params params;
    params.hint = hint;
    params.minLines = lines;
    params.maxLines = lines;
    // `input` and `error` are references to the dialog's member pointers, so this assignment is
    // what makes the field reachable for validate() and the getters.
    input = new AppTextField(std::move(params), this);
    if (lines == 1)
        input->setMinimumHeight(spaceStep::k4xl);
    column->addWidget(input);
    error = new GeneralText({.maxLines = 2, .overflow = kCreateStudioCut}, kCreateStudioCaptionDanger, this);
    // A hidden label takes no room in the column. Its hidden state also means "no error" to
    // nameError() and its siblings, so text and visibility must change together, as they do in
    // validate().
    error->hide();
    column->addWidget(error);
}

QHBoxLayout* CreateStudioDialog::buildButtons()
{
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(spaceStep::kMd);
    GeneralButton::Params cancel;
    cancel.type = ButtonType::outline;
    cancel.text = QStringLiteral("取消");
    cancel.onPressed = [this] {
        // Checked in addition to the disabled state that setLoading() gives the button.
        if (!loading_)
            closeModalDialog(this);
    };
    cancel_ = new GeneralButton(std::move(cancel), this);
    buttons->addWidget(cancel_, 1);
    GeneralButton::Params submit;
    submit.type = ButtonType::primary;
    submit.text = isEditing() ? QStringLiteral("更新工作室") : QStringLiteral("创建工作室");
    submit.backgroundColor = StudioPalette::of(this).accent;
    submit.textColor = StudioPalette::of(this).onAccent;
    // The press handler cannot await, so the coroutine runs detached and has to report its own
    // failures, which it does by toast.
    submit.onPressed = [this] { runDetached(submitStudioForm()); };
    submit_ = new GeneralButton(std::move(submit), this);
    buttons->addWidget(submit_, 1);
    return buttons;
}

CreateStudioDialog::~CreateStudioDialog() = default;

QString CreateStudioDialog::titleText() const
{
    return title_->text();
}

QString CreateStudioDialog::nameError() const
{
    // isHidden() tells whether the label itself was hidden, so the answer is also right before the
    // dialog is on screen, when isVisible() would be false.
    return nameError_->isHidden() ? QString() : nameError_->text();
}

QString CreateStudioDialog::descriptionError() const
{
    return descriptionError_->isHidden() ? QString() : descriptionError_->text();
}

QString CreateStudioDialog::maxMembersError() const
{
    return maxMembersError_->isHidden() ? QString() : maxMembersError_->text();
}

bool CreateStudioDialog::validate()
{
    bool valid = true;
    // Shows or clears one error line and folds the outcome into `valid`. A null message empties
    // the label and hides it, which removes an error left from an earlier try.
    const auto show = [&valid](GeneralText* error, const std::optional<QString>& message) {
        error->setText(message.value_or(QString()));
        error->setVisible(message.has_value());
        valid = valid && !message;
    };
    // The three checks run regardless of each other's outcome, so the user sees all errors at once
    // instead of one per attempt.
    show(nameError_, checkStudioName(name_->text()));
    show(descriptionError_, checkStudioDescription(description_->text()));
    show(maxMembersError_, checkMaxMembers(maxMembers_->text()));
    return valid;
}

void CreateStudioDialog::setLoading(bool loading)
{
    loading_ = loading;
    cancel_->setEnabled(!loading);
    submit_->setLoading(loading);
    // The label is blank while loading and is then chosen again by mode, so these texts must match
    // those in buildButtons().
    submit_->setButtonText(loading ? QString()
                                   : (isEditing() ? QStringLiteral("更新工作室") : QStringLiteral("创建工作室")));
}

QCoro::Task<> CreateStudioDialog::submitStudioForm()
{
    // A second press during a request stops here. Nothing suspends between this test and
    // setLoading(true), so two submissions cannot both get past it.
    if (loading_ || !validate())
        co_return;
    const QPointer<CreateStudioDialog> self(this);
    setLoading(true);
    // Inputs are read before the await, because the widgets may be gone when the coroutine
    // resumes.
    const QString name = name_->text().trimmed();
    const QString description = description_->text().trimmed();
    const QString cover = coverImageUrl_.trimmed();
    // Built afresh for creating and editing alike: only maxMembers comes from the form, the other
    // values are the fixed ones below.
    StudioSettings settings;
    settings.autoTaskAssignment = true;
    settings.enableNotifications = true;
    settings.allowMemberInvites = false;
    bool read = false;
    const int maximum = maxMembers_->text().trimmed().toInt(&read);
    // validate() has just accepted this same text, so the default is merely a guard.
    settings.maxMembers = read ? maximum : kCreateStudioMembersDefault;
    settings.customSettings = Json::object();
    // Copies in the coroutine's frame keep the cubit and the callback usable after the dialog is
    // destroyed.
    const std::shared_ptr<StudioManagementCubit> management = management_;
    const std::function<void(const AIStudio&)> onUpdated = onStudioUpdated_;
    const bool editing = isEditing();
    std::optional<AIStudio> answer;
    std::exception_ptr error;
    try {
        if (editing) {
            UpdateStudioRequest request;
            request.name = name;
            request.description = description;
            // An empty cover leaves the field of the update request unset, whereas creating passes
            // an explicit null.
            if (!cover.isEmpty())
                request.coverImageUrl = cover;
            request.collaborationMode = CollaborationMode::intelligent;
            request.settings = settings;
            // The task gets a name before it is awaited, the same precaution against GCC 12 as in
            // showStudioGenerationResult().
            auto call = management->updateStudio(studio_->id, request);
            answer = co_await std::move(call);
        } else {
            const Nullable<QString> coverOrNone = cover.isEmpty() ? Nullable<QString>() : Nullable<QString>(cover);
            auto call = management->createStudio(name, description, coverOrNone, CollaborationMode::intelligent, settings);
            answer = co_await std::move(call);
        }
    } catch (...) {
        // Kept for later instead of being handled here, so that the test of `self` below comes
        // before any outcome touches the dialog.
        error = std::current_exception();
    }
    // Nothing may use a member before this line. If the dialog was closed meanwhile, the request's
    // outcome is dropped: no toast appears and the callback does not run.
    if (!self)
        co_return;
    if (error) {
        showErrorToast(this, QStringLiteral("操作失败: ") + describeException(error));
        // Makes the form usable again with its input intact; without it the guard at the top would
        // block each further try.
        setLoading(false);
        co_return;
    }
    if (!answer) {
        // Refused: the input stays for another try, with the holder's reason.
        QString reason = management->state().errorMessage ? *management->state().errorMessage : QString();
        // Strips the prefix wherever it occurs: "Exception: 名称已存在" is shown as "名称已存在". If nothing
        // is left, the general message is used.
        reason.remove(QStringLiteral("Exception: "));
        qDebug().noquote() << QStringLiteral("[CreateStudioDialog] 跳过创建回调: onStudioUpdated=")
                                  + (onUpdated ? QStringLiteral("true") : QStringLiteral("false"))
                                  + QStringLiteral(", createdStudio=false");
        showErrorToast(this, reason.isEmpty() ? QStringLiteral("操作失败") : reason);
        setLoading(false);
        co_return;
    }
    // Taken before closing, since window() needs the dialog. From the close on, only locals are
    // used: `answer`, `onUpdated`, `editing` and `host`.
    const QPointer<QWidget> host(window());
    closeModalDialog(this);
    if (!editing)
        qDebug().noquote() << QStringLiteral("[CreateStudioDialog] 触发创建回调，工作室ID: ") + answer->id;
    // Runs after the close, so the callback may open a dialog of its own. It might also take the
    // window down, which is why `host` is tested again before the toast.
    if (onUpdated)
        onUpdated(*answer);
    if (host)
        showSuccessToast(host, editing ? QStringLiteral("工作室更新成功") : QStringLiteral("工作室创建成功"));
}

void CreateStudioDialog::paintEvent(QPaintEvent*)
{
    const StudioPalette colours = StudioPalette::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colours.border, 1));
    p.setBrush(colours.card);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCreateStudioRadius, kCreateStudioRadius);
}

// Without a studio the dialog creates one, with a studio it edits that one. The task completes
// when showModalDialog() does; the outcome reaches the caller only through onStudioUpdated.
QCoro::Task<> showCreateStudioDialog(QWidget* context, std::shared_ptr<StudioManagementCubit> management,
                                     std::optional<AIStudio> studio,
                                     std::function<void(const AIStudio&)> onStudioUpdated)
{
    auto* dialog = new CreateStudioDialog(std::move(management), std::move(studio), std::move(onStudioUpdated));
    co_await showModalDialog(dialog, context);
}

} // namespace mofan
