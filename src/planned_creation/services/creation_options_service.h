#pragma once
// The creation options the task editor offers, from the same configuration
// as the instant-creation input, read by the same reader.
#include "creation_options/models/creation_config_field.h"

#include "core/result/result.h"

#include <QList>

#include <qcoro/qcorotask.h>

namespace mofan {

// Fetches the configuration for the signed-in user. A reply that is not a
// success gives its failure. Throws when nobody is signed in (ServiceError),
// when no reply comes (TransportError) and when the reply's data or one of
// its options has the wrong form (JsonReadError); the fee rules are checked
// to be a list and otherwise not kept.
QCoro::Task<Result<QList<CreationConfigField>>> fetchCreationOptions();

} // namespace mofan
