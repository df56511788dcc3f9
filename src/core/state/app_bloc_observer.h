#pragma once
// The app's observer of state holders: every error a bloc or cubit reports
// becomes one error line.
#include "core/state/bloc_observer.h"

namespace mofan {

class AppBlocObserver : public BlocObserver {
public:
    void onError(const QString& holderName, const QString& error) override;
};

} // namespace mofan
