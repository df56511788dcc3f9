#pragma once
// Where the history panel stands on the instant-creation page: the panel
// while the appearance's isRagLeftPanelExpanded is on, nothing (no width)
// while it is off. Each showing makes the panel anew, so it asks the history
// holder once more: for the next page of older creations when the holder
// has some already.
#include "records/broadcast.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace mofan {

class AIAgentBloc;
class AppearanceSettingsCubit;
class CreationHistoryList;

class CreationHistorySlot : public QWidget {
    Q_OBJECT
public:
    CreationHistorySlot(std::shared_ptr<AIAgentBloc> agentBloc, std::shared_ptr<AppearanceSettingsCubit> appearance,
                        QWidget* parent = nullptr);
    ~CreationHistorySlot() override;

    // The panel while it shows, else nullptr.
    CreationHistoryList* panel() const { return panel_; }

private:
    void follow(bool expanded);

    std::shared_ptr<AIAgentBloc> agentBloc_;
    std::shared_ptr<AppearanceSettingsCubit> appearance_;
    Subscription subscription_;
    QPointer<CreationHistoryList> panel_;
};

} // namespace mofan
