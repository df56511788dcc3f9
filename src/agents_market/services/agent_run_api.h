#pragma once
// The requests of one run of an agent card: the streamed workflow request
// with its body, and the stop of a running task. The caller reads the
// signed-in user itself (the body names its uuid) and hands in the client.
#include "agents_market/models/card_form_inputs.h"

#include "core/result/result.h"
#include "records/json_fwd.h"
#include "records/maybe.h"

#include <QString>

#include <qcoro/qcoroasyncgenerator.h>
#include <qcoro/qcorotask.h>

namespace mofan {

class TokenApiClient;
struct StreamedPostOptions;

inline constexpr const char* kAgentRunPath = "/api/v1/llm/ai-create-workflow";
inline constexpr const char* kAgentStopCompletionPath = "/api/v1/llm/ai-stop-completion";
inline constexpr const char* kAgentStopWorkflowPath = "/api/v1/llm/ai-stop-workflow";

// The request's summary of its inputs: the non-empty values in order, joined
// by "，" and trimmed; a single one is kept exactly as typed.
QString agentRunRawText(const CardFormInputs& inputs);

// {"card_id", "inputs", "response_mode": "streaming", "user", "raw_text"}, in
// this order; the inputs as handed over.
Json agentRunBody(const QString& cardId, const CardFormInputs& inputs, const QString& userUuid);

// The stop path of a card's render mode: a "completion" card stops its
// completion, every other card its workflow.
QString agentStopPath(const Nullable<QString>& renderMode);

// The streamed POST of the run: its reply's blocks.
QCoro::AsyncGenerator<QString> postAgentRun(const TokenApiClient& client, const Json& body,
                                            StreamedPostOptions options);

// POST {"card_id", "task_id"} to the stop path; the client must outlive it.
QCoro::Task<Result<ApiResult>> postAgentStop(const TokenApiClient& client, QString path, QString cardId,
                                             QString taskId);

} // namespace mofan
