/*
 * A tagged choice made through two static factories: initial() carries nothing, and
 * didReceivedPath() moves its by-value argument into the record.
 */
#pragma once
// The data-location section's state: the path not known yet, or the path.
#include "records/record.h"
#include "records/union.h"

#include <QString>

namespace mofan {

struct SettingsLocationStateInitial {};
MOFAN_RECORD_NAMED(SettingsLocationStateInitial, "SettingsLocationState.initial")

struct SettingsLocationStateDidReceivedPath {
    // Kept as received: an empty string is still the received alternative, so emptiness does not
    // mean that the path is unknown.
    QString path;
};
MOFAN_RECORD_NAMED(SettingsLocationStateDidReceivedPath, "SettingsLocationState.didReceivedPath", path)

class SettingsLocationState
    : public Union<SettingsLocationState, SettingsLocationStateInitial, SettingsLocationStateDidReceivedPath> {
public:
    using Union::Union;
    static SettingsLocationState initial() { return SettingsLocationStateInitial{}; }
    static SettingsLocationState didReceivedPath(QString path)
    {
        return SettingsLocationStateDidReceivedPath{std::move(path)};
    }
};

} // namespace mofan
