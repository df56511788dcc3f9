#include "publishing/services/kuaishou_signature.h"

#include "core/logging/log.h"
#include "core/sites/outside_request.h"
#include "core/sites/signing_service.h"
#include "records/json_parse.h"
#include "records/json_read.h"

#include <QCryptographicHash>
#include <QHash>

#include <deque>
#include <stdexcept>

namespace mofan {

namespace {

constexpr qsizetype kKuaishouSignaturesKept = 256;

// The signatures learnt from the service now set, oldest first.
struct KuaishouSignatureCache {
    quint64 generation = 0;
    QHash<QString, QString> signatures;
    std::deque<QString> order;

    void follow(quint64 serviceGeneration)
    {
        if (generation == serviceGeneration)
            return;
        generation = serviceGeneration;
        signatures.clear();
        order.clear();
    }

    void remember(const QString& text, const QString& signature)
    {
        if (!signatures.contains(text))
            order.push_back(text);
        signatures.insert(text, signature);
        while (qsizetype(order.size()) > kKuaishouSignaturesKept) {
            signatures.remove(order.front());
            order.pop_front();
        }
    }
};

KuaishouSignatureCache& kuaishouSignatureCache()
{
    static KuaishouSignatureCache cache;
    return cache;
}

} // namespace

QCoro::Task<QString> requestKuaishouSignature(QString text)
{
    KuaishouSignatureCache& cache = kuaishouSignatureCache();
    const quint64 generation = SigningService::generation();
    cache.follow(generation);
    if (const auto found = cache.signatures.constFind(text); found != cache.signatures.constEnd()) {
        QString signature = *found;
        co_return signature;
    }
    QString signature;
    try {
        const std::optional<QUrl> url = SigningService::nextUrl(QStringLiteral("/Sign/GetSign"));
        if (!url)
            throw std::runtime_error("no signing service is set");
        const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex();
        const Json body{{"url", ""},
                        {"cookie", digest.toStdString()},
                        {"signType", "browser"},
                        {"signCommand", "kuaishou"}};
        OutsideRequest request;
        request.method = "POST";
        request.url = *url;
        request.headers = OutsideHeaders{{"Content-Type", "application/json"}};
        request.body = jsonToUtf8(body);
        const HttpReply reply = co_await sendOutsideRequest(std::move(request));
        const QString answerText = reply.bodyText();
        logDebug(QStringLiteral("快手签名请求结果: ") + answerText);
        const Json answer = parseJsonText(answerText.toUtf8());
        signature = readText(answer, "signature");
        // A service changed meanwhile signs for itself.
        if (!signature.isEmpty() && SigningService::generation() == generation)
            kuaishouSignatureCache().remember(text, signature);
    } catch (const std::exception& error) {
        logError(QStringLiteral("快手签名异常: ") + QString::fromUtf8(error.what()));
        signature.clear();
    }
    co_return signature;
}

} // namespace mofan
