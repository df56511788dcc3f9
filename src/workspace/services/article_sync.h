#pragma once
// Uploads the documents edited locally. Every row of the signed-in user's
// document table with the sync flag set is posted to the view update path
// (WorkspaceViewApi::kUpdatePath) as {"view_id", "version", "content", "name"};
// its flag is cleared only after the server accepted it (code 0) and only
// while the row still holds the uploaded version, so neither a rejected upload
// nor an edit saved meanwhile is lost: both go again at the next sync. A row
// removed while the sync runs is not posted.
// A rejected row does not stop the others; an error (no database, no
// connection) ends the sync and reaches the caller. While nobody is signed in
// it does nothing, and it stops once the sign-in it started with no longer
// holds (a sign-out, someone else signed in).
#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class DatabaseManager;

QCoro::Task<> syncLocalDocuments(std::shared_ptr<DatabaseManager> databaseManager);

} // namespace mofan
