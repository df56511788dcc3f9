#pragma once
// What a service operation gives: an ApiFailure (left) or the value (right).
#include "core/result/api_failure.h"
#include "records/either.h"

namespace mofan {

template <class T>
using Result = Either<ApiFailure, T>;

} // namespace mofan
