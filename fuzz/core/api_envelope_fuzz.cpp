// The reply envelope rules on any body, status and character set: a result
// or a failure, never an exception.
#include "core/api/api_envelope.h"
#include "core/config/app_settings.h"
#include "support/fuzz_check.h"

using namespace mofan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quietQtMessages();
    // Debug lines go nowhere.
    AppSettings::instance().setLogServerHost(QString());
    if (size < 2)
        return 0;
    static const int statuses[] = {200, 401, 500, 502};
    static const char* const types[] = {"application/json", "application/json; charset=utf-8", "text/html; charset=gbk",
                                        "text/plain; charset=iso-8859-1", ""};
    HttpReply reply;
    reply.status = statuses[data[0] % 4];
    reply.contentType = types[data[1] % 5];
    reply.body = QByteArray(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
    reply.url = QUrl(QStringLiteral("http://127.0.0.1/api/v1/x"));
    const Result<ApiResult> result = parseApiEnvelope(reply);
    if (result.isLeft())
        FUZZ_CHECK(!result.failure().success);
    else
        FUZZ_CHECK(result.value().success);
    return 0;
}
