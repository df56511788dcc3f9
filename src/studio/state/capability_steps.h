#pragma once
// The steps the capability dialogs and the member capability section run on
// a CapabilityCubit. A dialog hands in what it is (hooks) so the steps stay
// free of widgets; every hook may be empty.
#include "studio/models/capability_records.h"
#include "studio/models/capability_requests.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace mofan {

class CapabilityCubit;
class CapabilityMountCubit;

struct CapabilityDialogHooks {
    std::function<bool()> fieldsValid; // the form's own field checks
    std::function<bool()> isShown;     // the dialog still on screen
    std::function<void(bool)> setSubmitting;
    std::function<void()> onDone; // onDuplicated / onUpdated
    std::function<void()> close;
};

// The dialog submits below stay open, with the user's texts and without
// onDone, when the holder reports a refused request (its toast tells why).

// Submit of the create dialog: a failed form check is toasted and nothing sent.
QCoro::Task<> createSoftCapability(std::shared_ptr<CapabilityCubit> cubit, CapabilityFormData form,
                                   CapabilityDialogHooks hooks);
// Submit of the duplicate dialog: no form check, the copy created.
QCoro::Task<> duplicateSoftCapability(std::shared_ptr<CapabilityCubit> cubit, CapabilityFormData form,
                                      CapabilityDialogHooks hooks);
// Submit of the edit dialog: a failed form check is toasted and nothing sent.
QCoro::Task<> saveSoftCapabilityEdits(std::shared_ptr<CapabilityCubit> cubit, QString capabilityId,
                                      CapabilityFormData form, CapabilityDialogHooks hooks);

// The section's status switch: the other status, then page 0, then rebuild;
// errors ignored.
QCoro::Task<> toggleCapabilityStatus(std::shared_ptr<CapabilityCubit> cubit, SoftCapability capability,
                                     std::function<void()> rebuild);

// The section's confirmed delete: close the question, delete, then the
// members and the centre told (its mount lists), also after a failed delete.
QCoro::Task<> deleteSectionCapability(std::shared_ptr<CapabilityCubit> cubit, QString capabilityId,
                                      std::function<void()> closeQuestion, std::function<void()> onMembersUpdated,
                                      std::function<void()> onCapabilitiesChanged);

// The centre's answer to a capability added or deleted: the line logged and
// the studio's enables with the first capability page reloaded, not awaited.
void refreshCapabilityEnables(const std::shared_ptr<CapabilityMountCubit>& mount);

} // namespace mofan
