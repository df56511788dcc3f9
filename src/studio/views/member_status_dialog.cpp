/*
 * Lets the user choose a member's status and sends the choice only on confirmation. A tap on a row
 * goes to selectStatus, which moves selected_, the rows and the badge together; the confirm button
 * starts confirmMemberStatus, a coroutine that compares selected_ with the status the member came
 * with, awaits the member holder and then closes the dialog or reports the failure. updating_
 * gates both: while it is set, neither a new choice nor a second confirmation is taken. The dialog
 * may be destroyed during that await, so the coroutine copies what it needs afterwards.
 */
#include "studio/views/member_status_dialog.h"

#include "studio/views/member_avatar_stack.h"
#include "kit/theme/palettes/studio_palette.h"

#include "studio/state/virtual_member_cubit.h"
#include "studio/views/show_studio_errors.h"

#include "core/feedback/toast_presenter.h"

#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace mofan {

namespace {

constexpr int kStatusDialogRadius = 20;
constexpr int kStatusDialogPadding = spaceStep::k2xl;
constexpr int kStatusDialogBadge = 40;
constexpr int kStatusDialogDot = 16;
constexpr int kStatusDialogRowHeight = 48;
constexpr int kStatusDialogRowRadius = 12;
constexpr TextFormat kStatusDialogTitle{studioRole::text, typeStep::kTitle, 700};
constexpr TextFormat kStatusDialogName{studioRole::text, typeStep::kSubtitle, 600};

// Replaces the alpha rather than scaling it: a colour that comes in at 0.5 leaves at 0.15 when
// 0.15 is asked for. The colour is a copy, so the caller's stays as it was.
QColor statusTint(QColor colour, double opacity)
{
    colour.setAlphaF(float(opacity));
    return colour;
}

// The circle in the selected status's colour with the person icon.
class MemberStatusBadge : public QWidget {
public:
    MemberStatusBadge(AIStudioMemberStatus status, QWidget* parent) : QWidget(parent), status_(status)
    {
        setFixedSize(kStatusDialogBadge, kStatusDialogBadge);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        icon_ = materialIcon(material::kPerson, spaceStep::kXl, QColor(), this);
        layout->addWidget(icon_, 0, Qt::AlignCenter);
        // Has to come after icon_ is created, because setStatus colours the icon, which starts
        // with an invalid colour.
        setStatus(status);
    }
    void setStatus(AIStudioMemberStatus status)
    {
        status_ = status;
        icon_->setColor(memberStatusColour(status_, this));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(statusTint(memberStatusColour(status_, this), 0.15));
        p.drawEllipse(QRectF(rect()));
    }
    void changeEvent(QEvent* event) override
    {
        // The icon keeps the colour it was last given, while paintEvent looks the circle's colour
        // up anew; without this the icon would stay in the old theme's colour.
        if (event->type() == QEvent::PaletteChange)
            setStatus(status_);
        QWidget::changeEvent(event);
    }

private:
    AIStudioMemberStatus status_;
    SvgIcon* icon_;
};

} // namespace

MemberStatusOption::MemberStatusOption(AIStudioMemberStatus status, std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent), status_(status)
{
    setFixedHeight(kStatusDialogRowHeight);
}

QString MemberStatusOption::label() const
{
    return memberStatusLabel(status_);
}

// Changes this row alone. That at most one row is selected is kept by the dialog, which sets all
// rows in selectStatus.
void MemberStatusOption::setSelected(bool selected)
{
    selected_ = selected;
    update();
}

void MemberStatusOption::paintEvent(QPaintEvent*)
{
    const StudioPalette colours = StudioPalette::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 1 px pen is centred on its path, so the half-pixel inset puts the border on whole pixels:
    // in a 48 px row the path runs from 0.5 to 47.5 and the stroke covers 0 to 1 and 47 to 48.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (selected_) {
        p.setPen(QPen(statusTint(colours.accent, 0.5), 1));
        p.setBrush(statusTint(colours.accent, 0.1));
    } else {
        p.setPen(QPen(colours.border, 1));
        p.setBrush(isHovered() ? colours.hoverFill : Qt::transparent);
    }
    p.drawRoundedRect(box, kStatusDialogRowRadius, kStatusDialogRowRadius);

    p.setPen(Qt::NoPen);
    p.setBrush(memberStatusColour(status_, this));
    // Centres the dot: (48 - 16) / 2 puts its top at 16.
    const double dotTop = (height() - kStatusDialogDot) / 2.0;
    p.drawEllipse(QRectF(spaceStep::kLg, dotTop, kStatusDialogDot, kStatusDialogDot));

    QFont f = font();
    f.setPixelSize(typeStep::kBody);
    f.setWeight(selected_ ? QFont::DemiBold : QFont::Normal);
    p.setFont(f);
    p.setPen(selected_ ? colours.accent : colours.text);
    const int textLeft = spaceStep::kLg + kStatusDialogDot + spaceStep::kMd;
    p.drawText(QRect(textLeft, 0, width() - textLeft, height()), Qt::AlignVCenter | Qt::TextDontClip, label());
    if (selected_) {
        // The check mark.
        p.setPen(QPen(colours.accent, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The mark is 14 px wide and ends kLg from the right edge, matching the dot's inset on the
        // left. In a 48 px row y is 24, so it goes from 24 down to 29 and up to 19. A polyline is
        // not filled, so the brush left from the dot does not show.
        const double x = width() - spaceStep::kLg - 14, y = height() / 2.0;
        const QPointF mark[] = {{x, y}, {x + 5, y + 5}, {x + 14, y - 5}};
        p.drawPolyline(mark, 3);
    }
}

// selected_ is read from member_, not from the parameter, which has been moved from by then. This
// relies on member_ being declared before selected_ in the class.
MemberStatusDialog::MemberStatusDialog(AIStudioMember member, std::function<void()> onUpdated,
                                       std::shared_ptr<VirtualMemberCubit> members, QWidget* parent)
    : QWidget(parent), member_(std::move(member)), onUpdated_(std::move(onUpdated)), members_(std::move(members)),
      selected_(member_.status)
{
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kStatusDialogPadding, kStatusDialogPadding, kStatusDialogPadding, kStatusDialogPadding);
    column->setSpacing(spaceStep::kLg);

    column->addWidget(new GeneralText({.text = QStringLiteral("设置成员状态")}, kStatusDialogTitle, this));

    auto* who = new QHBoxLayout;
    who->setSpacing(spaceStep::kMd);
    badge_ = new MemberStatusBadge(selected_, this);
    who->addWidget(badge_, 0, Qt::AlignVCenter);
    name_ = new GeneralText({.text = memberName(), .maxLines = 1, .overflow = GeneralText::Overflow::ellipsis},
                            kStatusDialogName, this);
    who->addWidget(name_, 1, Qt::AlignVCenter);
    column->addLayout(who);

    auto* list = new QVBoxLayout;
    list->setSpacing(spaceStep::kSm);
    for (AIStudioMemberStatus status : offeredStatuses()) {
        // status is captured by value, since the loop variable is gone when the row is tapped. If
        // the member's current status is not among those offered, no row starts selected, and
        // confirming without a choice just closes.
        auto* option = new MemberStatusOption(status, [this, status] { selectStatus(status); }, this);
        option->setSelected(status == selected_);
        options_.append(option);
        list->addWidget(option);
    }
    column->addLayout(list);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(spaceStep::kMd);
    GeneralButton::Params cancel;
    cancel.type = ButtonType::outline;
    cancel.text = QStringLiteral("取消");
    cancel.onPressed = [this] { closeModalDialog(this); };
    cancel_ = new GeneralButton(std::move(cancel), this);
    buttons->addWidget(cancel_, 1);
    GeneralButton::Params confirm;
    confirm.type = ButtonType::primary;
    confirm.text = QStringLiteral("确定");
    confirm.backgroundColor = StudioPalette::of(this).accent;
    confirm.textColor = StudioPalette::of(this).onAccent;
    // A button callback cannot await, so the coroutine is handed to runDetached; it therefore has
    // to deal with a failed update itself.
    confirm.onPressed = [this] { runDetached(confirmMemberStatus()); };
    confirm_ = new GeneralButton(std::move(confirm), this);
    buttons->addWidget(confirm_, 1);
    column->addLayout(buttons);
}

MemberStatusDialog::~MemberStatusDialog() = default;

QList<AIStudioMemberStatus> MemberStatusDialog::offeredStatuses()
{
    return {AIStudioMemberStatus::online, AIStudioMemberStatus::offline};
}

QString MemberStatusDialog::memberName() const
{
    return memberDisplayName(member_);
}

// Ignored during an update, so the choice on show stays the one being sent.
void MemberStatusDialog::selectStatus(AIStudioMemberStatus status)
{
    if (updating_)
        return;
    selected_ = status;
    for (MemberStatusOption* option : options_)
        option->setSelected(option->status() == status);
    // badge_ is a plain QWidget pointer in the header because the badge class is local here. The
    // cast holds as long as the constructor assigns nothing else to it.
    static_cast<MemberStatusBadge*>(badge_)->setStatus(status);
}

// The rows stay enabled; selectStatus turns their taps away by checking updating_. Clearing the
// flag brings the confirm label back and leaves selected_ alone.
void MemberStatusDialog::setUpdating(bool updating)
{
    updating_ = updating;
    cancel_->setEnabled(!updating);
    confirm_->setButtonText(updating ? QString() : QStringLiteral("确定"));
    confirm_->setLoading(updating);
}

QCoro::Task<> MemberStatusDialog::confirmMemberStatus()
{
    // setUpdating(true) runs before the first suspension, so a second tap during the request
    // already ends here.
    if (updating_)
        co_return;
    // Compared with the status the dialog was opened with. Nothing is sent, and the on-updated
    // callback does not run.
    if (selected_ == member_.status) {
        closeModalDialog(this);
        co_return;
    }
    // After the co_await this may be dangling, so members of the dialog may be used only behind a
    // check of self. The copies below serve the rest, and the shared_ptr copy keeps the holder
    // alive until the request is done.
    const QPointer<MemberStatusDialog> self(this);
    setUpdating(true);
    const std::shared_ptr<VirtualMemberCubit> members = members_;
    const QString studioId = member_.studioId;
    const QString memberId = member_.id;
    const AIStudioMemberStatus status = selected_;
    // The row's callback, which outlives a dialog dismissed meanwhile.
    const std::function<void()> onUpdated = onUpdated_;
    std::exception_ptr failure;
    try {
        // The call itself is inside the try as well, so an exception thrown before the await is
        // handled like one thrown during it.
        auto update = members->updateMemberStatus(studioId, memberId, status);
        co_await std::move(update);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Told also when the dialog was dismissed meanwhile: the list only
        // puts the status back.
        presentErrorToast(QStringLiteral("更新失败：") + studioFailureText(failure));
        // selected_ still differs from member_.status, so pressing confirm again repeats the
        // request.
        if (self)
            setUpdating(false);
        co_return;
    }
    // Runs even if the dialog is gone. The test is needed because calling an empty std::function
    // throws. self is checked only afterwards, as the callback may itself bring the dialog down.
    if (onUpdated)
        onUpdated();
    if (self)
        closeModalDialog(this);
}

void MemberStatusDialog::paintEvent(QPaintEvent*)
{
    const StudioPalette colours = StudioPalette::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colours.border, 1));
    p.setBrush(colours.card);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kStatusDialogRadius, kStatusDialogRadius);
}

// The by-value parameters are moved on into the dialog, which thus owns its member and callback
// and shares the holder.
QCoro::Task<> showMemberStatusDialog(QWidget* context, AIStudioMember member, std::function<void()> onUpdated,
                                     std::shared_ptr<VirtualMemberCubit> members)
{
    auto* dialog = new MemberStatusDialog(std::move(member), std::move(onUpdated), std::move(members));
    co_await showModalDialog(dialog, context);
}

} // namespace mofan
