#pragma once
// The server's side of a memory upload: the space check, the object store's
// PUT, the file record, and the memory document that is refused for the one
// file name the test chose.
#include "support/test_server.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace mofan::test {

inline const std::string kMemoryCreateDocumentPath = "/api/v1/ai/memory/create-document";

// The server's answer to the registration of a memory file named `name`.
inline Json memoryFileRegistered(const std::string& name)
{
    return Json{{"code", 0},
                {"data",
                 {{"id", "f-" + name}, {"uuid", "u1"}, {"file_name", name}, {"file_size", 1},
                  {"file_type", "text"}, {"oss_key", "u1/k"}, {"is_deleted", false},
                  {"created_at", ""}, {"updated_at", ""}}},
                {"msg", "ok"}};
}

// The name of the file whose memory document the server refuses ("" for
// none), shared with the server's thread, which may read it after the test.
class RefusedMemoryFile {
public:
    void set(std::string name)
    {
        std::lock_guard lock(mutex_);
        name_ = std::move(name);
    }
    bool is(const std::string& name) const
    {
        std::lock_guard lock(mutex_);
        return !name_.empty() && name_ == name;
    }

private:
    mutable std::mutex mutex_;
    std::string name_;
};

// The refused name is read at each request, so a test may change it between uploads.
inline void replyMemoryUploadRoutes(TestServer& server, std::shared_ptr<const RefusedMemoryFile> refused)
{
    server.replyJson("POST", "/api/v1/add-resource-check", {{"code", 0}, {"data", nullptr}, {"msg", "ok"}});
    server.reply("PUT", "/u1/*", Reply::empty(200));
    server.handle("POST", "/api/v1/add-resource", [](const RecordedRequest& r) {
        return Reply::json(memoryFileRegistered(r.json()["filename"].get<std::string>()));
    });
    server.handle("POST", kMemoryCreateDocumentPath, [refused](const RecordedRequest& r) {
        const bool refuse = refused->is(r.json()["file_name"].get<std::string>());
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
