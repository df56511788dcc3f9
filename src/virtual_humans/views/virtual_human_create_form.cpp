/*
 * Sets up the creating variant of the shared form: the base is built with Kind::create and no
 * existing human, and its button row gets a single submit button that leads to the base's submit.
 * What follows a success is decided in succeeded.
 */
#include "virtual_humans/views/virtual_human_create_form.h"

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
constexpr int kCreateFormButtonHeight = 48;
constexpr int kCreateFormIconSize = 18;
} // namespace

VirtualHumanCreateForm::VirtualHumanCreateForm(QWidget* parent) : VirtualHumanForm(Kind::create, std::nullopt, parent)
{
    setObjectName(QStringLiteral("virtualHumanCreateForm"));
    GeneralButton::Params params;
    params.size = ButtonSize::large;
    params.type = ButtonType::primary;
    params.height = kCreateFormButtonHeight;
    params.icon = materialIcon(material::kStars, kCreateFormIconSize, themeOf(this).colors.onPrimary);
    params.text = QStringLiteral("开始生成");
    params.onPressed = [this] { submitCreateForm(); };
    submit_ = new GeneralButton(std::move(params));
    submit_->setObjectName(QStringLiteral("submit"));
    submit_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttonRow()->addWidget(submit_);
}

void VirtualHumanCreateForm::succeeded()
{
    showSuccessToast(this, QStringLiteral("虚拟人创建成功"));
    // The toast appears with or without a bloc. Holding the shared_ptr keeps the bloc alive across
    // both events.
    if (const std::shared_ptr<VirtualHumanListBloc> list = bloc()) {
        list->add(AIVirtualHumanEventInit{});
        // Sent after init, this moves the page off index -3, the one that shows this form.
        list->add(AIVirtualHumanEventSetSelectedIndex{AIVirtualHumanState::kHint});
    }
}

} // namespace mofan
