/*
 * Opens, saves and renames a view's document in the signed-in user's local table, with the server
 * as source when the table has no usable copy. Each database call opens the current user's
 * database anew and works on it through a DocumentEntityDao. Opening tries the local row, then
 * loadRemoteDocument, whose row goes into the table through saveDocument. Saving, renaming and
 * remote loading turn exceptions into the left side of a Result, while loadLocalDocument lets them
 * pass. Apart from the database, three file functions keep, read and drop a text that could not be
 * saved.
 */
#include "workspace/services/document_service.h"

#include "core/database/app_database.h"
#include "core/database/database_manager.h"
#include "core/logging/log.h"
#include "records/json_read.h"
#include "workspace/models/document_text.h"
#include "workspace/models/document_versions.h"
#include "workspace/services/document_entity_dao.h"
#include "workspace/services/workspace_view_api.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <exception>

namespace mofan {

namespace {

// The text of the exception being handled.
QString currentErrorText()
{
    // Rethrows the exception now being handled to find out its type, so that catch (...) blocks
    // can share this helper. Call it only from inside a catch handler: with no exception being
    // handled, a bare throw ends the program.
    try {
        throw;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace

DocumentService::DocumentService(std::shared_ptr<DatabaseManager> databaseManager)
    : databaseManager_(std::move(databaseManager))
{
}

QCoro::Task<std::optional<EditorDocument>> DocumentService::mustOpenDocument(ViewEntity view)
{
    // The coroutine frame holds only the raw this, so this reference keeps the service alive while
    // the call is suspended. It needs a service owned by a shared_ptr; otherwise shared_from_this
    // throws.
    auto self = shared_from_this();
    try {
        auto database = co_await databaseManager_->openForCurrentUser();
        DocumentEntityDao dao(*database);
        // A listed view exists, also one whose row went after publishing.
        co_await dao.reopenDocument(view.id);
        const auto row = co_await dao.selectDocumentRowById(view.id);
        if (row && compareVersions(view.version, row->version) <= 0) {
            // A row that is new enough but has an empty or unreadable text falls through to the
            // server, just as a missing or older row does.
            if (auto document = documentFromRow(*row)) {
                logDebug(QStringLiteral("【DocumentService->mustOpenDocument】加载本地缓存文章，ID:") + view.id
                         + QStringLiteral(",Version:") + row->version);
                co_return std::move(document);
            }
        }
    } catch (...) {
        // A local failure is only logged and the server is tried next. That attempt stands in a
        // try of its own because co_await is not allowed inside a catch handler.
        logError(currentErrorText());
    }

    try {
        const Result<DocumentEntity> remote = co_await loadRemoteDocument(view.id);
        if (remote.isLeft()) {
            logError(remote.failure().msg);
            co_return std::nullopt;
        }
        const DocumentEntity& row = remote.value();
        logDebug(QStringLiteral("【DocumentService->mustOpenDocument】本地数据 Miss,加载远端文章，ID:") + view.id
                 + QStringLiteral(",Version:") + view.version);
        // The view to be stored takes its version and name from the server's row, so without a
        // local row the stored version counts on from the server's and not from the caller's.
        ViewEntity fetched = view;
        fetched.version = row.version;
        fetched.name = row.name;
        fetched.content = row.doc;
        auto document = documentFromRow(row);
        if (!document)
            co_return std::nullopt;
        // The document is returned whether or not it could be stored. A left side is logged;
        // false, meaning a removed view, passes without a log line.
        const Result<bool> saved = co_await saveDocument(*document, fetched);
        if (saved.isLeft())
            logError(saved.failure().msg);
        else if (saved.value())
            logDebug(QStringLiteral("【远端数据缓存成功】") + toString(view));
        co_return std::move(document);
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<Result<bool>> DocumentService::saveDocument(const EditorDocument& document, ViewEntity view)
{
    // This is a plain function and no coroutine: the text is made before the task is returned, so
    // the caller's document need not outlive the call.
    return saveDocumentText(documentText(document), std::move(view));
}

QCoro::Task<Result<bool>> DocumentService::saveDocumentText(QString text, ViewEntity view)
{
    auto self = shared_from_this();
    try {
        nextVersionText(view.version); // fails before anything is opened
        auto database = co_await databaseManager_->openForCurrentUser();
        DocumentEntityDao dao(*database);
        const DocumentEntityDao::NextVersionWrite write =
            co_await dao.upsertNextVersion(view.id, text, view.name, view.version, false);
        co_return write.stored;
    } catch (...) {
        const QString error = currentErrorText();
        logError(QStringLiteral("【本地保存失败】") + view.id + QStringLiteral(": ") + error);
        co_return ApiFailure(error);
    }
}

QCoro::Task<Result<std::optional<DocumentEntity>>> DocumentService::saveEditedText(QString text, ViewEntity view)
{
    using Saved = std::optional<DocumentEntity>;
    auto self = shared_from_this();
    try {
        auto database = co_await databaseManager_->openForCurrentUser();
        DocumentEntityDao dao(*database);
        const DocumentEntityDao::NextVersionWrite write =
            co_await dao.upsertNextVersion(view.id, text, view.name, view.version, true);
        // An empty optional in a successful Result tells the caller that the view was removed,
        // which is kept apart from an error on the left side.
        if (!write.stored)
            co_return Saved();
        if (!write.before) {
            // Without a local copy the text is still kept: it was stored
            // after the view's own version.
            logDebug(QStringLiteral("【无法读取本地 DB 数据】") + toString(view));
            co_return Saved(view.documentRow(text, 1));
        }
        // Only the doc is replaced, so the row handed back still has the version from before this
        // save, not the one just stored.
        co_return Saved(write.before->copyWith(text));
    } catch (...) {
        const QString error = currentErrorText();
        logError(QStringLiteral("【本地保存失败】") + view.id + QStringLiteral(": ") + error);
        co_return ApiFailure(error);
    }
}

QCoro::Task<Result<DocumentEntity>> DocumentService::loadLocalDocument(QString id)
{
    auto self = shared_from_this();
    auto database = co_await databaseManager_->openForCurrentUser();
    DocumentEntityDao dao(*database);
    auto row = co_await dao.selectDocumentRowById(id);
    if (!row)
        co_return ApiFailure(QString::fromLatin1(kNotFoundMessage));
    co_return DocumentEntity(*row);
}

QCoro::Task<Result<DocumentEntity>> DocumentService::loadRemoteDocument(QString id)
{
    auto self = shared_from_this();
    try {
        const Result<ApiResult> reply = co_await WorkspaceViewApi().fetchView(id);
        if (reply.isLeft())
            co_return ApiFailure::fromResult(reply.failure());
        const ViewEntity view = ViewEntity::fromJson(reply.value().data.valueOr(Json()));
        const QString doc = view.content && !view.content->isEmpty() ? rewrittenDocumentText(*view.content)
                                                                     : blankDocumentText();
        co_return view.documentRow(doc, 0);
    } catch (...) {
        const QString error = currentErrorText();
        logDebug(error);
        co_return ApiFailure(error);
    }
}

QCoro::Task<Result<bool>> DocumentService::renameDocument(ViewEntity view)
{
    auto self = shared_from_this();
    try {
        auto database = co_await databaseManager_->openForCurrentUser();
        DocumentEntityDao dao(*database);
        const auto row = co_await dao.selectDocumentRowById(view.id);
        if (!row)
            co_return ApiFailure(QString::fromLatin1(kRenameNotFoundMessage));
        co_await dao.replaceDocumentRow(row->copyWith(std::nullopt, std::nullopt, view.name));
        co_return true;
    } catch (...) {
        co_return ApiFailure(currentErrorText());
    }
}

// The same id gives the same path, so a view has at most one kept text and a newer one replaces
// it. With the databases in "data/db" the file is "data/unsaved/" plus 64 hex digits and ".json".
// The callers check databaseManager_ first, since it is used here without a test.
QString DocumentService::unsavedTextPath(const QString& viewId) const
{
    // The id comes from the server: hashed, it is always a safe file name.
    const QByteArray name = QCryptographicHash::hash(viewId.toUtf8(), QCryptographicHash::Sha256).toHex();
    // Beside the databases' folder, not in it: a folder made read-only under
    // the databases leaves this one writable.
    const QDir support = QFileInfo(databaseManager_->databaseFolder()).dir();
    return support.filePath(QStringLiteral("unsaved/") + QString::fromLatin1(name) + QStringLiteral(".json"));
}

bool DocumentService::keepUnsavedText(const QString& viewId, const QString& text) const
{
    if (!databaseManager_)
        return false;
    const QString path = unsavedTextPath(viewId);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and renames it on commit, so a failure halfway leaves
    // an earlier kept text whole. The result of write need not be tested, because commit fails
    // after a write error; a folder that mkpath could not make shows as a failed open.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        logError(QStringLiteral("【未保存文字无法留存】") + file.errorString());
        return false;
    }
    file.write(text.toUtf8());
    if (!file.commit()) {
        logError(QStringLiteral("【未保存文字无法留存】") + file.errorString());
        return false;
    }
    return true;
}

std::optional<QString> DocumentService::unsavedText(const QString& viewId) const
{
    if (!databaseManager_)
        return std::nullopt;
    QFile file(unsavedTextPath(viewId));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A kept file without content gives an empty string, which callers can tell from nothing kept.
    return QString::fromUtf8(file.readAll());
}

void DocumentService::dropUnsavedText(const QString& viewId) const
{
    if (databaseManager_)
        QFile::remove(unsavedTextPath(viewId));
}

std::optional<EditorDocument> DocumentService::documentFromRow(const DocumentEntity& row)
{
    if (row.doc.isEmpty())
        return std::nullopt;
    // A text that cannot be read makes the reader throw; turning that into nothing lets
    // mustOpenDocument go on to the server.
    try {
        return readEditorDocumentText(row.doc.toStdString());
    } catch (...) {
        logError(currentErrorText());
        return std::nullopt;
    }
}

} // namespace mofan
