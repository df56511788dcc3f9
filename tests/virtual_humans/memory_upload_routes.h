#pragma once
// The server's side of a memory upload: the space check, the object store's
// PUT, the file record, and the memory document that is refused for the one
// file name the test chose.
#include "support/test_server.h"

#include <string>
#include <vector>

namespace mofan::test {

inline const std::string kMemoryCreateDocumentPath = "/api/v1/ai/memory/create-document";

// `refusedName` is read at each request, so a test may change it between uploads.
inline void replyMemoryUploadRoutes(TestServer& server, const std::string* refusedName)
{
    server.replyJson("POST", "/api/v1/add-resource-check", {{"code", 0}, {"data", nullptr}, {"msg", "ok"}});
    server.reply("PUT", "/u1/*", Reply::empty(200));
    server.handle("POST", "/api/v1/add-resource", [](const RecordedRequest& r) {
        const std::string name = r.json()["filename"].get<std::string>();
        return Reply::json({{"code", 0},
                            {"data",
                             {{"id", "f-" + name}, {"uuid", "u1"}, {"file_name", name}, {"file_size", 1},
                              {"file_type", "text"}, {"oss_key", "u1/k"}, {"is_deleted", false},
                              {"created_at", ""}, {"updated_at", ""}}},
                            {"msg", "ok"}});
    });
    server.handle("POST", kMemoryCreateDocumentPath, [refusedName](const RecordedRequest& r) {
        const bool refuse = *refusedName == r.json()["file_name"].get<std::string>();
        return Reply::json({{"code", refuse ? 1 : 0}, {"data", nullptr}, {"msg", refuse ? "索引失败" : ""}});
    });
}

// The file names of the memory documents asked for, in order.
inline std::vector<std::string> createdMemoryNames(const TestServer& server)
{
    std::vector<std::string> names;
    for (const RecordedRequest& r : server.requestsTo(kMemoryCreateDocumentPath))
        names.push_back(r.json()["file_name"].get<std::string>());
    return names;
}

} // namespace mofan::test
