#pragma once
// The images a user confirmed in the cloud image library: their object keys
// and their addresses, at the same positions. Both empty when nothing was
// chosen.
#include "records/record.h"

#include <QStringList>

namespace mofan {

struct CloudImageChoice {
    QStringList objectKeys;
    QStringList addresses;
};
MOFAN_RECORD(CloudImageChoice, objectKeys, addresses)

} // namespace mofan
