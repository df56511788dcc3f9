#pragma once
// The process's object storage: one OssClient, set up from the stored user's
// storage settings and kept while that user stays signed in. When another
// user is stored, the client and its cached credentials are dropped and set
// up anew for that user.
#include "core/cloud/oss_credentials.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class OssClient;

class ObjectStorage {
public:
    static ObjectStorage& instance();

    // Sets the client up unless it exists for the stored user. Without a stored user
    // or storage settings it logs an error and stays unset, so the next
    // operation tries again. Throws std::runtime_error, before any credential
    // is fetched, when the settings lack the bucket or the endpoint or either
    // is no host name.
    QCoro::Task<> initialise();

    bool isInitialised() const { return client_ != nullptr; }
    // Null until set up.
    std::shared_ptr<OssClient> client() const { return client_; }

    // A GET address of the object: set-up first, then the client's signed
    // address. Throws std::runtime_error when no client could be set up.
    QCoro::Task<QString> signObjectUrl(QString key, qint64 validitySeconds = 600);

    // Where the client sends its requests instead of "https://<bucket>.<endpoint>"
    // (tests: the loopback server); empty for the real host. Applies to
    // clients set up afterwards.
    void setOriginOverride(QString origin) { originOverride_ = std::move(origin); }
    // Forgets the client and the origin override (tests).
    void reset();

private:
    ObjectStorage() = default;

    std::shared_ptr<OssClient> client_;
    QString owner_; // uuid of the user the client was set up for
    QString originOverride_;
};

// GET "/api/v1/aliyun-upload-token" with the signed-in user's token: the
// "Credentials" of the reply. A refused or failed request shows the error
// toast "获取上传凭证失败，请重启应用后重试" and throws std::runtime_error with
// that text; a reply without valid credentials throws JsonReadError.
QCoro::Task<OssCredentials> fetchUploadCredentials();

// A name that may stand in a host: labels of letters, digits and "-" (not at
// either end), 1 to 63 characters each, joined by "." and 253 at most.
bool isHostName(const QString& text);

} // namespace mofan
