/*
 * Creates or removes the history panel as the appearance state's flag changes, and sets its own
 * width to match. The constructor applies the current flag once and the listener passes on later
 * ones; without an appearance holder the panel stays shown.
 */
#include "instant_creation/result/views/creation_history_slot.h"

#include "instant_creation/result/views/creation_history_list.h"

#include "shell/appearance/appearance_settings_cubit.h"

#include <QVBoxLayout>

namespace mofan {

CreationHistorySlot::CreationHistorySlot(std::shared_ptr<AIAgentBloc> agentBloc,
                                         std::shared_ptr<AppearanceSettingsCubit> appearance, QWidget* parent)
    : QWidget(parent), agentBloc_(std::move(agentBloc)), appearance_(std::move(appearance))
{
    setObjectName(QStringLiteral("creationHistorySlot"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!appearance_) {
        follow(true);
        return;
    }
    QPointer<CreationHistorySlot> self(this);
    subscription_ = appearance_->listen([self](const AppearanceSettingsState& state) {
        if (self)
            self->follow(state.isRagLeftPanelExpanded);
    });
    follow(appearance_->state().isRagLeftPanelExpanded);
}

CreationHistorySlot::~CreationHistorySlot()
{
    subscription_.cancel();
}

void CreationHistorySlot::follow(bool expanded)
{
    // The panel's existence is the only record of what is shown. States that leave the flag
    // unchanged stop here, so they neither rebuild the panel nor trigger another load.
    if (expanded == !panel_.isNull())
        return;
    if (!expanded) {
        panel_->hide();
        panel_->deleteLater();
        // Cleared at once, since deleteLater leaves the object alive for a while and a quick
        // reopening must see no panel.
        panel_ = nullptr;
        setFixedWidth(0);
        return;
    }
    panel_ = new CreationHistoryList(agentBloc_);
    layout()->addWidget(panel_);
    setFixedWidth(CreationHistoryList::kWidth);
    panel_->show();
}

} // namespace mofan
