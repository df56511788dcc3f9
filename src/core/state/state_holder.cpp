/*
 * Closes a holder once and reports its errors to the observer taken at construction, under a name
 * derived from the object's dynamic type.
 */
#include "core/state/state_holder.h"

#include "core/registry/type_name.h"

#include <typeinfo>

namespace mofan {

StateHolder::StateHolder() : observer_(sharedBlocObserver()) {}

StateHolder::~StateHolder() = default;

QCoro::Task<> StateHolder::close()
{
    if (!closed_) {
        // Set before onClosed(), so a close() called from inside it does not run it again.
        closed_ = true;
        onClosed();
    }
    co_return;
}

void StateHolder::addError(const QString& error) { observer_->onError(holderName(), error); }

QString StateHolder::holderName() const
{
    const QString name = typeName(typeid(*this));
    // "mofan::StudioListCubit" -> "StudioListCubit"; template arguments stay.
    const qsizetype args = name.indexOf(QLatin1Char('<'));
    // Searching backwards from the '<' passes over any "::" inside template arguments:
    // "mofan::Box<a::B>" gives "Box<a::B>".
    const qsizetype scope = name.lastIndexOf(QStringLiteral("::"), args < 0 ? -1 : args);
    return scope < 0 ? name : name.mid(scope + 2);
}

} // namespace mofan
