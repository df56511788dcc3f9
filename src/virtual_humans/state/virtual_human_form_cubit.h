#pragma once
// The state holder of the create and edit forms of a virtual human: the
// creation domains to choose from (loaded when asked; a failure only tells
// the console and leaves none), and the form's request. A create sends
// "/api/v1/ai/create-simple-virtual-human", an edit (a draft with an id)
// "/api/v1/ai/update-simple-virtual-human" with the id first.
#include "virtual_humans/models/domain_option.h"
#include "virtual_humans/models/virtual_human_profile.h"
#include "virtual_humans/services/virtual_human_api.h"

#include "core/state/cubit.h"
#include "records/maybe.h"
#include "records/record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mofan {

struct VirtualHumanFormState {
    // None until the domains have loaded.
    Nullable<QList<DomainOption>> domainOptions;
};
MOFAN_RECORD(VirtualHumanFormState, domainOptions)

// What a form sends, as the user left it.
struct VirtualHumanDraft {
    std::optional<QString> id; // the record's, for an edit
    QString avatar;
    QString name;
    QString sex;
    std::int64_t age = 0;
    QStringList domainIds;
    QString dialogue;
    QString personality;
    VirtualHumanProfile property;
};

class VirtualHumanFormCubit : public Cubit<VirtualHumanFormState> {
public:
    explicit VirtualHumanFormCubit(VirtualHumanApi api = {});

    QCoro::Task<> loadDomains();
    // None once the server has stored it, else why not (the error's printed
    // form, "Exception: " and the server's message for a refusal).
    QCoro::Task<std::optional<QString>> submit(VirtualHumanDraft draft);

private:
    VirtualHumanApi api_;
};

} // namespace mofan
