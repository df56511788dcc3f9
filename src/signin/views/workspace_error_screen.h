#pragma once
// The page at "/WorkspaceErrorScreen": the failure that stopped the
// workspace, a sign-out button and a reset button behind a confirmation.
// Signing out clears the stored user and, once that is done, relaunches.
#include "core/launch/launch_app_fn.h"
#include "core/result/api_failure.h"
#include "records/broadcast.h"
#include "signin/models/user_folder.h"
#include "signin/state/workspace_error_state.h"

#include <QWidget>
#include <memory>
#include <optional>

namespace mofan {

class GeneralText;
class IconTextButton;
class WorkspaceErrorBloc;

class WorkspaceErrorScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 500;

    WorkspaceErrorScreen(ApiFailure error, UserFolder userFolder, LaunchAppFn launchApp, QWidget* parent = nullptr);
    ~WorkspaceErrorScreen() override;

    // The page's extras: {"error": ApiFailure, "userFolder": UserFolder};
    // nullptr when the error is missing.
    static WorkspaceErrorScreen* fromExtra(const QVariant& extra, LaunchAppFn launchApp);
    // The failure and the folder held by the page's extras.
    static std::optional<ApiFailure> errorOf(const QVariant& extra);
    static UserFolder userFolderOf(const QVariant& extra);

    const std::shared_ptr<WorkspaceErrorBloc>& bloc() const { return bloc_; }
    const UserFolder& userFolder() const { return userFolder_; }
    GeneralText* messageText() const { return message_; }
    GeneralText* codeText() const { return code_; }
    IconTextButton* logoutButton() const { return logout_; }
    IconTextButton* resetButton() const { return reset_; }

private:
    void render(const WorkspaceErrorState& state);

    std::shared_ptr<WorkspaceErrorBloc> bloc_;
    UserFolder userFolder_;
    LaunchAppFn launchApp_;
    Subscription subscription_;
    WorkspaceStatus shownStatus_ = WorkspaceStatus::initial();
    GeneralText* message_ = nullptr;
    GeneralText* code_ = nullptr;
    IconTextButton* logout_ = nullptr;
    IconTextButton* reset_ = nullptr;
};

} // namespace mofan
