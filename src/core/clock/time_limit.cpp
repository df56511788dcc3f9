/*
 * Puts the exceeded limit into the error text and keeps it for callers.
 */
#include "core/clock/time_limit.h"

#include <string>

namespace mofan {

TimeLimitError::TimeLimitError(qint64 limitMs)
    : std::runtime_error("TimeoutException after " + std::to_string(limitMs) + " ms: Future not completed"),
      limitMs_(limitMs)
{
}

} // namespace mofan
