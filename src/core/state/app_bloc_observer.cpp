/*
 * Writes a reported error's text to the log, without the holder's name.
 */
#include "core/state/app_bloc_observer.h"

#include "core/logging/log.h"

namespace mofan {

void AppBlocObserver::onError(const QString& holderName, const QString& error)
{
    Q_UNUSED(holderName);
    logError(error);
}

} // namespace mofan
