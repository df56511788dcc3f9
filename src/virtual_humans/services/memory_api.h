#pragma once
// The server calls on one virtual human's memory documents, each with a
// client for the signed-in user's token. The readers take the reply's data
// whatever the envelope's code, so a refused call fails on its missing data.
// Throws ServiceError without a signed-in user, TransportError without a
// reply and JsonReadError for data that cannot be read; uploadMemoryFile
// never throws.
#include "virtual_humans/models/memory_document_page.h"
#include "virtual_humans/models/memory_segment_list.h"

#include "core/result/result.h"
#include "core/user/run_sign_in.h"

#include <QString>

#include <memory>

#include <qcoro/qcorotask.h>

namespace mofan {

class ImageCacheService;

class MemoryApi {
public:
    static constexpr const char* kDocumentsPath = "/api/v1/ai/memory/documents";
    static constexpr const char* kSegmentsPath = "/api/v1/ai/memory/document/segments";
    static constexpr const char* kDeletePath = "/api/v1/ai/memory/delete-document";
    static constexpr const char* kCreatePath = "/api/v1/ai/memory/create-document";
    static constexpr const char* kEditResourcePath = "/api/v1/edit-resource";
    static constexpr int kPageSize = 20;

    // GET with virtual_human_id, page and limit "20".
    QCoro::Task<MemoryDocumentPage> documentsPage(QString virtualHumanId, std::int64_t page) const;
    // GET with document_id and virtual_human_id.
    QCoro::Task<MemorySegmentList> segments(QString documentId, QString virtualHumanId) const;
    // POST {"document_id", "virtual_human_id"}.
    QCoro::Task<Result<ApiResult>> deleteDocument(QString documentId, QString virtualHumanId) const;
    // Uploads the local file to the user's cloud space with `storage` (which
    // shows its own messages) and registers it as a memory document: POST
    // {"resource_id", "virtual_human_id", "file_name" (the path's last
    // component), "upload_dify_file" (the bytes as numbers)}. True when the
    // server created the document; false on every failure, and without a
    // request once `signIn` (the upload's) no longer holds.
    QCoro::Task<bool> uploadMemoryFile(std::shared_ptr<ImageCacheService> storage, QString path,
                                       QString virtualHumanId, RunSignIn signIn) const;
    // Renames a cloud-space file: POST {"id", "file_name"}.
    QCoro::Task<Result<ApiResult>> renameResource(QString id, QString fileName) const;
};

} // namespace mofan
