#include "bootstrap/compose_app.h"

#include "accounts/register_accounts.h"
#include "agents_market/register_agents_market.h"
#include "ai_editing/register_ai_editing.h"
#include "analytics/register_analytics.h"
#include "core/register_core.h"
#include "feedback/register_feedback.h"
#include "file_compare/register_file_compare.h"
#include "files/register_files.h"
#include "instant_creation/register_instant_creation.h"
#include "notifications/register_notifications.h"
#include "planned_creation/register_planned_creation.h"
#include "publishers/register_publishers.h"
#include "publishing/register_publishing.h"
#include "scheduled_tasks/register_scheduled_tasks.h"
#include "settings/register_settings.h"
#include "shell/composition/app_composition.h"
#include "shell/register_shell.h"
#include "signin/register_signin.h"
#include "studio/register_studio.h"
#include "studio_tasks/register_studio_tasks.h"
#include "topics/register_topics.h"
#include "virtual_humans/register_virtual_humans.h"
#include "workspace/register_workspace.h"

namespace mofan {

void composeApp(AppComposition& app)
{
    // Singletons are made as they are registered, so a part comes after the
    // parts whose services it uses while registering (the notification
    // settings read the core's key-value store as they are made), and the
    // eager singletons are made in this order: the expired-login bloc, the
    // notification settings, then the planned-task store. Header items and
    // overlays state their own place; the launch steps run in their own
    // fixed order whatever the order here.
    registerCore(app);
    registerShell(app);
    registerSignin(app);
    registerSettings(app);
    registerNotifications(app);
    registerScheduledTasks(app);
    registerWorkspace(app);
    registerAiEditing(app);
    registerVirtualHumans(app);
    registerInstantCreation(app);
    registerAccounts(app);
    registerAnalytics(app);
    registerPublishers(app);
    registerPublishing(app);
    registerPlannedCreation(app);
    registerFiles(app);
    registerFileCompare(app);
    registerTopics(app);
    registerStudio(app);
    registerStudioTasks(app);
    registerAgentsMarket(app);
    registerFeedback(app);
}

} // namespace mofan
