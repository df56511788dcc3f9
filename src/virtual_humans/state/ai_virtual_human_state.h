#pragma once
// The state of VirtualHumanListBloc: the loaded personas in server order and
// what the manager's detail pane shows (selectedIndex). The update and
// creation fields are part of the value; no event sets them.
#include "virtual_humans/models/virtual_human.h"

#include "records/maybe.h"
#include "records/record.h"

#include <QList>
#include <QString>

namespace mofan {

struct AIVirtualHumanState {
    // Values of selectedIndex besides a position in the list.
    static constexpr int kHint = -1;
    static constexpr int kCreateForm = -3;
    static constexpr int kGenerationView = -4;

    QList<VirtualHuman> virtualHumans;
    bool isLoading = false;
    bool hasError = false;
    Nullable<QString> errorMessage;
    bool isUpdating = false;
    bool updateHasError = false;
    Nullable<QString> updateErrorMessage;
    bool isCreating = false;
    bool createHasError = false;
    Nullable<QString> createErrorMessage;
    int selectedIndex = kCreateForm;
};
MOFAN_RECORD(AIVirtualHumanState, virtualHumans, isLoading, hasError, errorMessage, isUpdating, updateHasError,
             updateErrorMessage, isCreating, createHasError, createErrorMessage, selectedIndex)

} // namespace mofan
