#pragma once
// The feedback page's state holder: the entries sent so far, loaded when the
// page asks and again after every send and delete. A failed load, or a list
// with one unreadable element, leaves the entries as they were. Of loads that
// overlap (two deletes in a row) only the latest one's answer lands.
//
// A send that fails gives the input back to the form holder, unless the user
// has started another one meanwhile, so nothing typed is lost.
#include "core/state/cubit.h"
#include "core/state/request_order.h"
#include "feedback/models/feedback_form_state.h"
#include "feedback/models/feedback_item.h"
#include "feedback/services/feedback_requests.h"
#include "records/record.h"

#include <QList>

#include <memory>

namespace mofan {

class FeedbackCubit;

struct FeedbackListState {
    QList<FeedbackItem> items;
};
MOFAN_RECORD(FeedbackListState, items)

class FeedbackListCubit : public Cubit<FeedbackListState> {
public:
    explicit FeedbackListCubit(std::shared_ptr<FeedbackCubit> form);

    QCoro::Task<> load();
    // Starts a reload unless the server did not answer; the caller shows a
    // failure.
    QCoro::Task<FeedbackSendOutcome> send(FeedbackFormState input);
    // Reloads afterwards, also when the delete failed.
    QCoro::Task<> remove(QString id);

private:
    std::shared_ptr<FeedbackCubit> form_;
    RequestOrder loadOrder_;
};

} // namespace mofan
