/*
 * Builds and sends the requests that start and stop a run of an agent card. The form's inputs go
 * into the body twice, as an object by key and as one summary text, and the client passed in does
 * the sending.
 */
#include "agents_market/services/agent_run_api.h"

#include "core/api/token_api_client.h"
#include "records/json.h"
#include "records/json_read.h"

namespace mofan {

QString agentRunRawText(const CardFormInputs& inputs)
{
    QStringList kept;
    // Only truly empty values are skipped; one made of spaces counts as a value.
    for (const auto& [key, value] : inputs)
        if (!value.isEmpty())
            kept.append(value);
    // Returned before the trim, so a lone " a " keeps its spaces. With " a " and "b" the joined
    // text loses only the outer ones and becomes "a ，b".
    if (kept.size() == 1)
        return kept.front();
    return kept.join(QChar(0xFF0C)).trimmed();
}

Json agentRunBody(const QString& cardId, const CardFormInputs& inputs, const QString& userUuid)
{
    Json values = Json::object();
    // If a key occurs twice, the later value replaces the earlier one here, while raw_text below
    // still lists both.
    for (const auto& [key, value] : inputs)
        values[key.toStdString()] = jsonText(value);
    Json body = Json::object();
    body["card_id"] = jsonText(cardId);
    body["inputs"] = std::move(values);
    body["response_mode"] = "streaming";
    body["user"] = jsonText(userUuid);
    body["raw_text"] = jsonText(agentRunRawText(inputs));
    return body;
}

QString agentStopPath(const Nullable<QString>& renderMode)
{
    return QString::fromLatin1(renderMode.valueOr(QString()) == u"completion" ? kAgentStopCompletionPath
                                                                              : kAgentStopWorkflowPath);
}

QCoro::AsyncGenerator<QString> postAgentRun(const TokenApiClient& client, const Json& body,
                                            StreamedPostOptions options)
{
    return client.postStream(QString::fromLatin1(kAgentRunPath), body, std::move(options));
}

// Path and ids are taken by value so that the suspended coroutine owns them; the client is only
// referenced.
QCoro::Task<Result<ApiResult>> postAgentStop(const TokenApiClient& client, QString path, QString cardId,
                                             QString taskId)
{
    Json body = Json::object();
    body["card_id"] = jsonText(cardId);
    body["task_id"] = jsonText(taskId);
    co_return co_await client.postJson(path, body);
}

} // namespace mofan
