/*
 * Sends the memory-document requests of a virtual human and turns the replies into records. The
 * simple calls build their parameters, await a client for the signed-in user and make one request;
 * the two readers then parse the reply's data, while delete and rename hand back the raw result.
 * Uploading is the long path: cloud storage first, then registration of the document, with the
 * sign-in consulted before each stage. No state is kept between calls.
 */
#include "virtual_humans/services/memory_api.h"

#include "core/api/run_client.h"
#include "core/api/token_api_client.h"
#include "core/cloud/image_cache_service.h"
#include "core/format/path_file_name.h"
#include "core/logging/log.h"
#include "core/logging/log_text.h"
#include "records/json_read.h"

#include <QFile>

#include <exception>
#include <stdexcept>

namespace mofan {

namespace {

// The data of any reply, refused ones included; null when there is none.
Json replyData(const Result<ApiResult>& reply)
{
    // A failure also carries an ApiResult; the cast gives both branches one type, so the same line
    // reads the data of either.
    const ApiResult& result = reply.isLeft() ? static_cast<const ApiResult&>(reply.failure()) : reply.value();
    return result.data.valueOr(Json());
}

} // namespace

// The parameters are taken by value because a coroutine outlives the call expression: a reference
// could dangle after the first co_await. The other calls do the same.
QCoro::Task<MemoryDocumentPage> MemoryApi::documentsPage(QString virtualHumanId, std::int64_t page) const
{
    QueryParameters query;
    query.insert(QStringLiteral("virtual_human_id"), virtualHumanId);
    query.insert(QStringLiteral("page"), QString::number(page));
    query.insert(QStringLiteral("limit"), QString::number(kPageSize));
    const TokenApiClient client = co_await createSignedInTokenClient();
    const Result<ApiResult> reply = co_await client.get(QString::fromLatin1(kDocumentsPath), query);
    co_return memoryDocumentPageFromJson(replyData(reply));
}

// Needs both ids, the document's and that of the persona it belongs to. A refused reply is not
// reported as such; it goes to the parser like any other.
QCoro::Task<MemorySegmentList> MemoryApi::segments(QString documentId, QString virtualHumanId) const
{
    QueryParameters query;
    query.insert(QStringLiteral("document_id"), documentId);
    query.insert(QStringLiteral("virtual_human_id"), virtualHumanId);
    const TokenApiClient client = co_await createSignedInTokenClient();
    const Result<ApiResult> reply = co_await client.get(QString::fromLatin1(kSegmentsPath), query);
    co_return memorySegmentListFromJson(replyData(reply));
}

QCoro::Task<Result<ApiResult>> MemoryApi::deleteDocument(QString documentId, QString virtualHumanId) const
{
    Json body = Json::object();
    body["document_id"] = jsonText(documentId);
    body["virtual_human_id"] = jsonText(virtualHumanId);
    const TokenApiClient client = co_await createSignedInTokenClient();
    co_return co_await client.postJson(QString::fromLatin1(kDeletePath), body);
}

QCoro::Task<bool> MemoryApi::uploadMemoryFile(std::shared_ptr<ImageCacheService> storage, QString path,
                                              QString virtualHumanId, RunSignIn signIn) const
{
    // Stays false unless the final request succeeds, so every path that leaves the try block early
    // reports failure.
    bool created = false;
    QString error;
    try {
        if (!storage)
            throw std::runtime_error("no cloud storage for memory files");
        // Checked before the upload so that a run whose sign-in has ended sends nothing to the
        // cloud.
        const bool beforeUpload = co_await signIn.holds();
        if (!beforeUpload)
            co_return false;
        // An empty result ends the call without a log entry here, because the storage service
        // shows its own messages.
        const std::optional<CloudUploadResult> uploaded = co_await storage->uploadLocalFileToCloud(path);
        if (!uploaded)
            co_return false;
        // The document goes to the user whose file this is, or to nobody.
        const std::optional<TokenApiClient> client = co_await clientOfRun(signIn);
        if (!client)
            co_return false;
        // The local file must still exist after the upload: its bytes are read again here for the
        // request body. An open failure throws and is logged below.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(("Cannot read " + path + ": " + file.errorString()).toStdString());
        const QByteArray bytes = file.readAll();
        file.close();

        Json numbers = Json::array();
        // One JSON value is stored per byte, so reserving the known size avoids repeated regrowth
        // for large files.
        numbers.get_ref<Json::array_t&>().reserve(std::size_t(bytes.size()));
        // The cast keeps each number within 0 to 255. Where char is signed, byte 0xFF would
        // otherwise be sent as -1.
        for (const char byte : bytes)
            numbers.push_back(static_cast<unsigned char>(byte));
        Json body = Json::object();
        body["resource_id"] = jsonText(uploaded->fileId);
        body["virtual_human_id"] = jsonText(virtualHumanId);
        body["file_name"] = jsonText(pathFileName(path));
        body["upload_dify_file"] = std::move(numbers);
        const Result<ApiResult> reply = co_await client->postJson(QString::fromLatin1(kCreatePath), body);
        // A refused request gives false without throwing, so it is not logged here.
        created = reply.isRight();
    } catch (...) {
        error = describeException(std::current_exception());
    }
    // Only exceptions fill the text; the early returns above never get this far.
    if (!error.isEmpty())
        logError(QStringLiteral("创建记忆文档失败"), error);
    co_return created;
}

QCoro::Task<Result<ApiResult>> MemoryApi::renameResource(QString id, QString fileName) const
{
    Json body = Json::object();
    body["id"] = jsonText(id);
    body["file_name"] = jsonText(fileName);
    const TokenApiClient client = co_await createSignedInTokenClient();
    co_return co_await client.postJson(QString::fromLatin1(kEditResourcePath), body);
}

} // namespace mofan
