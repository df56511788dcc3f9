#pragma once
// Events of PublishIIBloc: loading the user's accounts, choosing the document
// and its records, editing them and starting a publish run of a pinned press.
#include "publishing/models/publish_job.h"
#include "publishing/models/publish_record.h"
#include "records/json.h"
#include "records/ordered_map.h"
#include "records/ref.h"
#include "records/record.h"
#include "workspace/models/view_entity.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <variant>

namespace mofan {

// Loads the user's bound accounts.
struct PublishIIEventInitial {};
MOFAN_RECORD_NAMED(PublishIIEventInitial, "PublishIIEvent.initial")

// Clears the time of the last failed validation once it has been shown.
struct PublishIIEventResetValidateTime {};
MOFAN_RECORD_NAMED(PublishIIEventResetValidateTime, "PublishIIEvent.resetValidateTime")

struct PublishIIEventSelectView {
    ViewEntity view;
};
MOFAN_RECORD_NAMED(PublishIIEventSelectView, "PublishIIEvent.selectView", view)

struct PublishIIEventRefreshViewData {
    ViewEntity view;
};
MOFAN_RECORD_NAMED(PublishIIEventRefreshViewData, "PublishIIEvent.refreshViewData", view)

struct PublishIIEventOpenPlatform {
    QString openPlatform;
};
MOFAN_RECORD_NAMED(PublishIIEventOpenPlatform, "PublishIIEvent.openPlatform", openPlatform)

struct PublishIIEventSelectViewByIndex {
    QString platform;
    std::int64_t index = 0;
};
MOFAN_RECORD_NAMED(PublishIIEventSelectViewByIndex, "PublishIIEvent.selectViewByIndex", platform, index)

// Platform key to the ids of the accounts chosen on it.
struct PublishIIEventUpdateSelectedAccounts {
    OrderedMap<QString, QList<QString>> selectedAccounts;
};
MOFAN_RECORD_NAMED(PublishIIEventUpdateSelectedAccounts, "PublishIIEvent.updateSelectedAccounts", selectedAccounts)

struct PublishIIEventDeleteAccount {
    QString platform;
    QString viewID;
};
MOFAN_RECORD_NAMED(PublishIIEventDeleteAccount, "PublishIIEvent.deleteAccount", platform, viewID)

// The changed fields of one record, under the names its platform's update
// reads.
struct PublishIIEventUpdateViewGeneric {
    PublishRecord view;
    OrderedMap<QString, Json> data;
};
MOFAN_RECORD_NAMED(PublishIIEventUpdateViewGeneric, "PublishIIEvent.updateViewGeneric", view, data)

// What a press of go-publish checked, pinned for its run: the document the
// job was made for, as it was then, its records to publish, by platform, and
// every record it had, by platform, which the job's report lists.
struct PublishPress {
    ViewEntity view;
    OrderedMap<QString, QList<PublishRecord>> records;
    OrderedMap<QString, QList<PublishRecord>> listed;
};
MOFAN_RECORD(PublishPress, view, records, listed)

// The job just created on the server for this run, held by identity, and
// the press it was made for.
struct PublishIIEventClickPublish {
    Ref<PublishJob> publishJob;
    PublishPress press;
};
MOFAN_RECORD_NAMED(PublishIIEventClickPublish, "PublishIIEvent.clickPublish", publishJob, press)

using PublishIIEvent =
    std::variant<PublishIIEventInitial, PublishIIEventResetValidateTime, PublishIIEventSelectView,
                 PublishIIEventRefreshViewData, PublishIIEventOpenPlatform, PublishIIEventSelectViewByIndex,
                 PublishIIEventUpdateSelectedAccounts, PublishIIEventDeleteAccount, PublishIIEventUpdateViewGeneric,
                 PublishIIEventClickPublish>;

} // namespace mofan
