#pragma once
// The selected task of the task page, kept for the whole run of the
// application so that a page opened again selects it again; never stored.
#include "records/maybe.h"

#include <QString>

namespace mofan {

class GlobalTaskSelectionState {
public:
    static GlobalTaskSelectionState& instance();

    const Nullable<QString>& selectedTaskId() const { return selectedTaskId_; }
    void setSelectedTaskId(const QString& taskId);
    void clearSelection();
    // Tests start from no selection.
    void resetForTests() { selectedTaskId_ = {}; }

private:
    GlobalTaskSelectionState() = default;

    Nullable<QString> selectedTaskId_;
};

} // namespace mofan
