#pragma once
// The feedback page's server calls; the page has no service of its own.
#include "core/paging/paginated_list.h"
#include "feedback/models/feedback_form_state.h"
#include "records/enum.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace mofan {

// How a send ended: taken, refused by the server, or no answer at all.
enum class FeedbackSendOutcome { accepted, refused, unreachable };
MOFAN_ENUM(FeedbackSendOutcome, accepted, refused, unreachable)

// All entries sent so far, in one list; nothing (and a log line) on any
// failure of the request or its reply.
QCoro::Task<std::optional<PaginatedList>> fetchFeedbacks();

// Sends the form's title, content and image keys; logs the reply or the
// error.
QCoro::Task<FeedbackSendOutcome> createFeedback(FeedbackFormState form);

// Deletes the entry; a failure is logged.
QCoro::Task<> deleteFeedback(QString id);

} // namespace mofan
