#pragma once
// The main frame as the application builds it around its shell pages: the
// registry's expired-login signal and profile request, the relaunch, the
// update check, the workspace's view list, the points balance and the
// notification centre as frame-wide holders, the header's notification button
// and delete button and the hot-topic reload before "/my".
#include <QList>

#include <optional>

class QWidget;

namespace mofan {

class MainFrame;
class ServiceRegistry;
class ViewListBloc;
struct UserInfo;
struct UserWorkspace;

MainFrame* buildMainFrame(QWidget* content, ServiceRegistry& registry);

// The workspace the view list shows: the first one marked opened, else the
// first; none without workspaces.
std::optional<UserWorkspace> viewListWorkspace(const UserInfo& profile);

// Sends deleteView for the first selected view of the list; nothing when none
// is selected.
void deleteSelectedView(ViewListBloc& viewList);

} // namespace mofan
