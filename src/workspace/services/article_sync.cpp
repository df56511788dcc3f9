#include "workspace/services/article_sync.h"

#include "core/api/run_client.h"
#include "core/database/app_database.h"
#include "core/database/database_manager.h"
#include "records/json_read.h"
#include "workspace/services/document_entity_dao.h"
#include "workspace/services/workspace_view_api.h"

namespace mofan {

QCoro::Task<> syncLocalDocuments(std::shared_ptr<DatabaseManager> databaseManager)
{
    // Nobody signed in (the sign-in window): there is nothing to upload.
    if (!co_await databaseManager->hasCurrentUser())
        co_return;
    // The rows are this user's: none goes up after a sign-out, nor with the
    // token of someone who signed in meanwhile.
    const RunSignIn signIn = co_await RunSignIn::current();
    auto database = co_await databaseManager->openForCurrentUser();
    DocumentEntityDao dao(*database);
    const QList<DocumentEntity> rows = co_await dao.selectRowsToSync();
    for (const DocumentEntity& row : rows) {
        // A document removed since the rows were read is not uploaded.
        const bool listed = co_await dao.hasDocumentRow(row.id);
        if (!listed)
            continue;
        Json body = Json::object();
        body["view_id"] = jsonText(row.id);
        body["version"] = jsonText(row.version);
        body["content"] = jsonText(row.doc);
        body["name"] = jsonText(row.name);
        const std::optional<TokenApiClient> client = co_await clientOfRun(signIn);
        if (!client)
            co_return;
        const QString path = QString::fromLatin1(WorkspaceViewApi::kUpdatePath);
        const Result<ApiResult> reply = co_await client->postJson(path, body);
        if (reply.isLeft())
            continue; // kept flagged for the next sync
        if (database->isClosed())
            co_return;
        co_await dao.clearSyncFlagIfVersion(row.id, row.version);
    }
}

} // namespace mofan
