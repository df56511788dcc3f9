#pragma once
// The state holder of the role-attribute block's AI fill: asks the server for
// a whole profile from the form's texts ("/api/v1/ai/generate-virtual-human-property").
// isGenerating holds from the request until its reply, or until the block
// stops waiting (its time-out); a reply after that still comes to the caller.
// After a time-out a second fill can run beside the first: only the latest
// fill's end stops isGenerating, and a reply that comes after a later fill's
// reply is marked old, so it never replaces what that later one brought.
#include "virtual_humans/models/virtual_human_profile.h"
#include "virtual_humans/services/virtual_human_api.h"

#include "core/state/cubit.h"
#include "core/state/request_order.h"
#include "records/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace mofan {

struct RoleAttributeState {
    bool isGenerating = false;
};
MOFAN_RECORD(RoleAttributeState, isGenerating)

// What the form holds when the fill is asked for.
struct RoleAttributeRequest {
    QString name;
    std::int64_t age = 0;
    QString gender;
    QString dialogue;
    QString personality;
    // The chosen domains' names joined with ",".
    QString creationDomains;
};

// The profile the server wrote, or why there is none (the error's printed
// form, "Exception: " and the server's message for a refusal).
struct RoleAttributeReply {
    std::optional<VirtualHumanProfile> profile;
    QString error;
    // False when a later fill's reply came first: this one changes nothing.
    bool current = true;
    // False while a later fill still runs: its waiting stays.
    bool last = true;
};

class RoleAttributeCubit : public Cubit<RoleAttributeState> {
public:
    explicit RoleAttributeCubit(VirtualHumanApi api = {});

    QCoro::Task<RoleAttributeReply> generate(RoleAttributeRequest request);
    // The block no longer waits for the reply.
    void stopWaiting();

private:
    void setGenerating(bool generating);

    VirtualHumanApi api_;
    RequestOrder fillOrder_;
};

} // namespace mofan
