/*
 * Adds the two buttons of an edit to the shared form and decides what happens when it ends. Saving
 * goes through the base class's submit, which calls succeeded after a reply without a failure.
 * Cancelling skips the request. Both ways end in done, which first tells the list bloc and then
 * the owner.
 */
#include "virtual_humans/views/virtual_human_edit_form.h"

#include "virtual_humans/state/virtual_human_list_bloc.h"

#include "kit/buttons/general_button.h"
#include "kit/feedback/toast.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QLayout>

namespace mofan {

namespace {
constexpr int kEditFormButtonHeight = 48;
constexpr int kEditFormIconSize = 18;
} // namespace

VirtualHumanEditForm::VirtualHumanEditForm(VirtualHuman human, int listIndex, std::function<void()> onDone,
                                           QWidget* parent)
    : VirtualHumanForm(Kind::edit, std::move(human), parent), listIndex_(listIndex), onDone_(std::move(onDone))
{
    // The base constructor has already built the fields and the empty button row, so only the
    // buttons are left to make here.
    setObjectName(QStringLiteral("virtualHumanEditForm"));
    const QColor red = themeOf(this).colors.red;
    GeneralButton::Params cancel;
    cancel.size = ButtonSize::large;
    cancel.type = ButtonType::outline;
    cancel.height = kEditFormButtonHeight;
    cancel.textColor = red;
    cancel.borderColor = red;
    cancel.icon = materialIcon(material::kClose, kEditFormIconSize, red);
    cancel.text = QStringLiteral("取消修改");
    cancel.onPressed = [this] { cancelEditForm(); };
    cancel_ = new GeneralButton(std::move(cancel));
    cancel_->setObjectName(QStringLiteral("cancelEdit"));

    GeneralButton::Params save;
    save.size = ButtonSize::large;
    save.type = ButtonType::primary;
    save.height = kEditFormButtonHeight;
    save.icon = materialIcon(material::kCheckCircle, kEditFormIconSize, themeOf(this).colors.onPrimary);
    save.text = QStringLiteral("保存修改");
    save.onPressed = [this] { saveEditForm(); };
    save_ = new GeneralButton(std::move(save));
    save_->setObjectName(QStringLiteral("saveEdit"));
    // The expanding policy on both buttons lets them share the row's width, with cancel on the
    // left.
    for (GeneralButton* button : {cancel_, save_}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttonRow()->addWidget(button);
    }
}

void VirtualHumanEditForm::cancelEditForm()
{
    done();
}

void VirtualHumanEditForm::succeeded()
{
    showSuccessToast(this, QStringLiteral("虚拟人更新成功"));
    done();
}

// Outside a manager page bloc() is null and only the callback runs. onDone_ comes last because the
// owner may replace this form there, so no member is touched after it.
void VirtualHumanEditForm::done()
{
    if (const std::shared_ptr<VirtualHumanListBloc> list = bloc())
        list->add(AIVirtualHumanEventInitWithIndex{listIndex_});
    if (onDone_)
        onDone_();
}

} // namespace mofan
