#pragma once
// The one place where a view's document is opened and saved. Every opened
// document keeps a local copy in the signed-in user's document table; opening
// prefers that copy while it is at least as new as the caller's view, saving
// stores the next version flagged for the article sync, which uploads it.
// Holds no state of its own.
#include "core/result/result.h"
#include "platform/editor/model/editor_document.h"
#include "workspace/models/document_entity.h"
#include "workspace/models/view_entity.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace mofan {

class DatabaseManager;

class DocumentService : public std::enable_shared_from_this<DocumentService> {
public:
    static constexpr const char* kNotFoundMessage = "Document not found";
    static constexpr const char* kRenameNotFoundMessage = "not found item";

    explicit DocumentService(std::shared_ptr<DatabaseManager> databaseManager);

    // The local copy when its version is not below the view's, else the
    // server's copy, which is then stored; nothing when neither can be had.
    // Never fails: every error is logged.
    QCoro::Task<std::optional<EditorDocument>> mustOpenDocument(ViewEntity view);

    // Stores the document under the view's id with the version after the
    // local row's (after the view's when there is no row), the view's name
    // and the sync flag set. The document is written out before this returns.
    // False when the view was removed (DocumentEntityDao::removeDocument):
    // nothing is stored.
    QCoro::Task<Result<bool>> saveDocument(const EditorDocument& document, ViewEntity view);

    // The local row; the failure kNotFoundMessage when there is none.
    // Database errors throw.
    QCoro::Task<Result<DocumentEntity>> loadLocalDocument(QString id);

    // A row built from the server's view (not stored): its id, version and
    // name, its content rewritten as a document (a blank page when it has
    // none) and the sync flag clear.
    QCoro::Task<Result<DocumentEntity>> loadRemoteDocument(QString id);

    // Gives the local row the view's name; its version, document and sync
    // flag stay. The failure kRenameNotFoundMessage when there is no row.
    QCoro::Task<Result<bool>> renameDocument(ViewEntity view);

    // The row's document; nothing when its text is empty or no document
    // (the latter is logged).
    static std::optional<EditorDocument> documentFromRow(const DocumentEntity& row);

    // saveDocument for a document already written out as its JSON text.
    QCoro::Task<Result<bool>> saveDocumentText(QString text, ViewEntity view);

    // The open document's save, in one step on the database: `text` goes in
    // as the version after the local row's (after the view's without a row),
    // under the row's own name, flagged for the upload. Gives the row as it
    // was before with `text` as its doc (the view's row without one); nothing
    // when the view was removed, which stores nothing.
    QCoro::Task<Result<std::optional<DocumentEntity>>> saveEditedText(QString text, ViewEntity view);

    // A text that could not be saved is kept in a file of its own in
    // "unsaved" beside the databases' folder, where the next start finds it and offers it back, until the
    // saver that kept it saves again or the user takes it back or throws it
    // away. False when even that file cannot be written.
    bool keepUnsavedText(const QString& viewId, const QString& text) const;
    // The kept text of the view; nothing when none is kept.
    std::optional<QString> unsavedText(const QString& viewId) const;
    void dropUnsavedText(const QString& viewId) const;

private:
    QString unsavedTextPath(const QString& viewId) const;

    std::shared_ptr<DatabaseManager> databaseManager_;
};

} // namespace mofan
