/*
 * Turns the filters of one load into query text and fetches that page of jobs with a signed-in
 * GET. The text is built first, then the client is awaited, then the reply. A std::exception
 * thrown from the client on ends in one catch, so the caller gets an empty optional and no error.
 */
#include "publishing/views/history/publish_history_source.h"

#include "core/api/token_api_client.h"
#include "core/logging/log.h"
#include "publishing/views/history/publish_history_entry.h"
#include "records/json_read.h"

#include <QNetworkRequest>
#include <QUrl>

#include <stdexcept>

namespace mofan {

namespace {

// Form encoding: percent-encoded, a space as "+".
QByteArray formEncoded(const QString& text)
{
    // Spaces are left out of the percent-encoding and swapped afterwards; a typed plus is already
    // "%2B" by then, so "a b+c" becomes "a+b%2Bc".
    return QUrl::toPercentEncoding(text, " ").replace(' ', '+');
}

} // namespace

QString publishHistoryQueryText(const PublishHistoryQuery& query)
{
    const std::pair<const char*, QString> members[] = {
        {"page", QString::number(query.page - 1)},
        {"size", QString::number(kPublishHistoryPageSize)},
        {"sort", query.sort},
        {"keyword", query.keyword},
        {"type", query.type},
        {"start", query.start.value_or(QString())},
        {"end", query.end.value_or(QString())},
    };
    QByteArray text;
    for (const auto& [key, value] : members) {
        if (!text.isEmpty())
            text += '&';
        text += key;
        // With page 1 and no filters the text starts with "page=0" and ends with
        // "&keyword&type&start&end".
        if (!value.isEmpty())
            text += '=' + formEncoded(value);
    }
    return QString::fromLatin1(text);
}

QCoro::Task<std::optional<PaginatedList>> fetchPublishJobs(PublishHistoryQuery query)
{
    const QString queryText = publishHistoryQueryText(query);
    try {
        const TokenApiClient client = co_await createSignedInTokenClient();
        QNetworkRequest request = client.request(QString::fromLatin1(kPublishJobsPath));
        QUrl url = request.url();
        // The text is already encoded; strict mode keeps QUrl from correcting it.
        url.setQuery(queryText, QUrl::StrictMode);
        request.setUrl(url);
        const Result<ApiResult> reply = co_await ApiConnection::send("GET", request);
        const ApiResult& result = reply.isLeft() ? static_cast<const ApiResult&>(reply.failure()) : reply.value();
        if (!result.data || !result.data.value().is_object()) {
            // The throw lands in the catch below, so an unusable reply takes the same way out as a
            // failed request.
            const QString why = result.msg.isEmpty() ? QStringLiteral("the reply holds no page") : result.msg;
            throw std::runtime_error(why.toStdString());
        }
        std::optional<PaginatedList> list = PaginatedList::fromJson(result.data.value());
        co_return list;
    } catch (const std::exception& error) {
        logDebug(QStringLiteral("获取发布历史数据失败: ") + QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

} // namespace mofan
