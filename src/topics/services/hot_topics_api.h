#pragma once
// The server calls of the hot topics, each with a client for the signed-in
// user. A refusal gives the failure; no signed-in user throws ServiceError and
// a transport error throws TransportError.
#include "core/result/result.h"
#include "topics/models/new_hot_collection.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>

namespace mofan {

class HotTopicsApi {
public:
    static constexpr const char* kHotDataPath = "/api/v1/hot/data";
    static constexpr const char* kCreateCollectionPath = "/api/v1/create-hot-collection";
    static constexpr const char* kCollectionsPath = "/api/v1/get-hot-collection";
    static constexpr const char* kDeleteCollectionPath = "/api/v1/delete-hot-collection";
    static constexpr int kPageSize = 50;
    static constexpr int kCollectionsPageSize = 10;

    // GET without query; data: the hot data of every source.
    QCoro::Task<Result<ApiResult>> hotData() const;
    // GET with "platform", "page" and "size" 50; data shaped like hotData's.
    QCoro::Task<Result<ApiResult>> hotPage(QString platform, std::int64_t page) const;
    // GET with "page" and "size" 10; data {"items", "max_page"}.
    QCoro::Task<Result<ApiResult>> collections(std::int64_t page) const;
    // POST {"platform", "hot_item_id", "title", "cover", "url", "hot_value"}.
    QCoro::Task<Result<ApiResult>> createCollection(NewHotCollection item) const;
    // POST {"id"}.
    QCoro::Task<Result<ApiResult>> deleteCollection(QString id) const;
};

} // namespace mofan
