/*
 * Uploads the signed-in user's locally changed documents one at a time and clears each row's sync
 * mark once the server has accepted it. The rows are a snapshot read before the first request.
 */
#include "core/launch/article_sync.h"

#include "core/api/api_client.h"
#include "core/database/app_database.h"
#include "core/database/database_manager.h"
#include "core/database/document_entity_dao.h"
#include "records/json_read.h"

namespace mofan {

QCoro::Task<> syncLocalDocuments(std::shared_ptr<DatabaseManager> databaseManager)
{
    // Nobody signed in (the sign-in window): there is nothing to upload.
    if (!co_await databaseManager->hasCurrentUser())
        co_return;
    auto database = co_await databaseManager->openForCurrentUser();
    const QList<DocumentEntity> rows = co_await database->documentEntityDao().selectRowsToSync();
    for (const DocumentEntity& row : rows) {
        Json body = Json::object();
        body["view_id"] = jsonText(row.id);
        body["version"] = jsonText(row.version);
        body["content"] = jsonText(row.doc);
        body["name"] = jsonText(row.name);
        const ApiClient client = co_await createApiClient();
        const auto reply = co_await client.postJson(QStringLiteral("/api/v1/update-workspace-view"), body);
        if (reply.isLeft())
            continue; // kept flagged for the next sync
        // The database may have been closed while the request was under way, so this is checked
        // before it is touched again.
        if (database->isClosed())
            co_return;
        // Passes the uploaded version: a row sent as version 3 and edited to 4 meanwhile keeps its
        // flag.
        co_await database->documentEntityDao().clearSyncFlagIfVersion(row.id, row.version);
    }
}

} // namespace mofan
