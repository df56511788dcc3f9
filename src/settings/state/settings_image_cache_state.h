/*
 * Builds one of two alternatives through the static factories, so a holder starts with initial()
 * and later replaces the whole value with didReceivedSize(size).
 */
#pragma once
// The image-cache section's state: the size not known yet, or the size in bytes.
#include "records/record.h"
#include "records/union.h"

#include <QtGlobal>

namespace mofan {

struct SettingsImageCacheStateInitial {};
MOFAN_RECORD_NAMED(SettingsImageCacheStateInitial, "SettingsImageCacheState.initial")

struct SettingsImageCacheStateDidReceivedSize {
    // Zero is a known size too: didReceivedSize(0) holds this alternative and stays distinct from
    // initial(), which carries no number.
    qint64 size = 0;
};
MOFAN_RECORD_NAMED(SettingsImageCacheStateDidReceivedSize, "SettingsImageCacheState.didReceivedSize", size)

class SettingsImageCacheState
    : public Union<SettingsImageCacheState, SettingsImageCacheStateInitial, SettingsImageCacheStateDidReceivedSize> {
public:
    using Union::Union;
    static SettingsImageCacheState initial() { return SettingsImageCacheStateInitial{}; }
    static SettingsImageCacheState didReceivedSize(qint64 size) { return SettingsImageCacheStateDidReceivedSize{size}; }
};

} // namespace mofan
