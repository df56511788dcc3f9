#pragma once
// The global observer of state holders. A holder takes the observer installed
// at the moment it is made and reports its errors there; until the app
// installs its own (AppBlocObserver), the default observer does nothing.
#include <QString>

#include <memory>

namespace mofan {

class BlocObserver {
public:
    virtual ~BlocObserver() = default;
    // An error reported by a bloc or cubit, e.g. one raised inside an event handler.
    virtual void onError(const QString& holderName, const QString& error) {}
};

// Installs the global observer; nullptr goes back to the default one.
void setBlocObserver(std::shared_ptr<BlocObserver> observer);
BlocObserver& blocObserver();
std::shared_ptr<BlocObserver> sharedBlocObserver();

} // namespace mofan
