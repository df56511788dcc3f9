#pragma once
// The object-storage client of the process: bucket and endpoint from the
// signed-in user's storage settings, temporary credentials fetched when
// missing or expired, signed PUT uploads and signed GET addresses.
//
// Requests go to "https://<bucket>.<endpoint>" unless the client is given
// another origin (tests point it at a loopback server).
#include "core/api/http_reply.h"
#include "core/cloud/oss_credentials.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace mofan {

class OssClient : public std::enable_shared_from_this<OssClient> {
public:
    using CredentialsGetter = std::function<QCoro::Task<OssCredentials>()>;
    // (bytes done, bytes total)
    using ProgressCallback = std::function<void(qint64, qint64)>;

    static constexpr qint64 kDefaultValiditySeconds = 600;

    OssClient(QString bucket, QString endpoint, CredentialsGetter credentialsGetter, QString origin = {});

    const QString& bucket() const { return bucket_; }
    const QString& endpoint() const { return endpoint_; }
    const std::optional<OssCredentials>& cachedCredentials() const { return cachedCredentials_; }

    // The origin followed by "/" and the key, each segment of the key
    // percent-encoded.
    QString objectUrl(const QString& key) const;

    // The cached credentials, or new ones from the getter when there are none
    // or they expired.
    QCoro::Task<OssCredentials> getCredentials();

    // PUT of the bytes under the key, signed, with the object's content type
    // and overwriting an existing object. Gives the reply; throws
    // HttpStatusError for a status outside 200 to 299 and TransportError
    // when no reply arrives.
    QCoro::Task<HttpReply> putObject(QByteArray bytes, QString key, ProgressCallback onSendProgress = {},
                                     ProgressCallback onReceiveProgress = {});

    // A GET address of the object valid for the given seconds.
    QCoro::Task<QString> signedUrl(QString key, qint64 validitySeconds = kDefaultValiditySeconds);

private:
    QString bucket_;
    QString endpoint_;
    CredentialsGetter credentialsGetter_;
    QString origin_;
    std::optional<OssCredentials> cachedCredentials_;
};

} // namespace mofan
