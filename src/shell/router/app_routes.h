#pragma once
// The application's route table. Pages of later layers are handed in as
// builders (the shell cannot name them); a location without a builder shows a
// placeholder named after it.
#include "shell/router/app_router.h"

#include <QHash>
#include <QVariantList>
#include <QVariantMap>

namespace mofan {

using PageBuilder = std::function<QWidget*(const RouteExtra&)>;

struct AppRouterOptions {
    // Whether the signed-in user's profile can be fetched; "/" goes on to
    // "/my" when it can. Absent: no redirect.
    std::function<QCoro::Task<bool>()> profileAvailable;
    // Page builders by route path.
    QHash<QString, PageBuilder> pages;
};

namespace routes {
inline const QString start = QStringLiteral("/");
inline const QString signIn = QStringLiteral("/SignInScreen");
inline const QString signUp = QStringLiteral("/SignUpScreen");
inline const QString workspaceError = QStringLiteral("/WorkspaceErrorScreen");
inline const QString my = QStringLiteral("/my");
inline const QString myPaginatedList = QStringLiteral("/my/paginated_list");
inline const QString myHotDetail = QStringLiteral("/my/hot_detail");
inline const QString data = QStringLiteral("/data");
inline const QString platform = QStringLiteral("/platform");
inline const QString creationII = QStringLiteral("/creationII");
inline const QString aiVirtualHuman = QStringLiteral("/ai_virtual_human");
inline const QString aiStudio = QStringLiteral("/ai_studio_v2");
inline const QString aiStudioDetail = QStringLiteral("/ai_studio_detail");
inline const QString taskKnowledgeDetail = QStringLiteral("/ai_studio_v2/task_knowledge_detail");
inline const QString aiMarket = QStringLiteral("/ai_market");
inline const QString aiAgent = QStringLiteral("/ai_agent");
inline const QString history = QStringLiteral("/history");
inline const QString feedback = QStringLiteral("/feedback");
inline const QString files = QStringLiteral("/files");
inline const QString diffComparison = QStringLiteral("/diff_comparison");
inline const QString plannedCreation = QStringLiteral("/planned_creation");
} // namespace routes

AppRouter* createAppRouter(AppRouterOptions options = {}, QObject* parent = nullptr);

} // namespace mofan
