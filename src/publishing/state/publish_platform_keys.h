#pragma once
// The platform keys of publishing and where each platform's records live in
// PublishIIState; the account panel, the progress list and the publish page
// read the state through these. All pure.
#include "publishing/models/publish_record.h"
#include "publishing/state/publish_ii_event.h"
#include "publishing/state/publish_ii_state.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mofan {

// What generic code reads of a record's bound account.
struct BoundPublishAccount {
    QString platform;
    QString platformUsername;
    QString platformAvatar;
    Nullable<PlatformEntity> platformEntity;
};
MOFAN_RECORD(BoundPublishAccount, platform, platformUsername, platformAvatar, platformEntity)

// The seven publishable platforms, in the state's field order.
const QStringList& publishPlatformKeys();
// The platforms a document of `viewType` goes to: "article" or "video";
// empty for any other type.
QStringList publishPlatformsForViewType(const QString& viewType);

// The entries of `accounts` whose platform suits the view's type, in the
// map's order; empty without a view.
OrderedMap<QString, QList<PlatformEntity>> accountsForViewType(const OrderedMap<QString, QList<PlatformEntity>>& accounts,
                                                               const Nullable<ViewEntity>& view);
// Platform key to its accounts, keys in order of first appearance.
OrderedMap<QString, QList<PlatformEntity>> groupAccountsByPlatform(const QList<PlatformEntity>& accounts);
// The state's records of the platform, in their order; empty for any other key.
QList<PublishRecord> boundAccountsOf(const PublishIIState& state, const QString& platform);
// Every record the state holds, by platform key (platforms without records
// left out).
OrderedMap<QString, QList<PublishRecord>> publishRecordsByPlatform(const PublishIIState& state);
// The state's records of all seven platforms replaced by `records`, platform
// key to records (a record of another platform's type is left out).
void replacePublishRecords(PublishIIState& state, const OrderedMap<QString, QList<PublishRecord>>& records);
// The records to publish: for each platform the user has an account on, that
// suits the view and has records, those records.
OrderedMap<QString, QList<PublishRecord>> boundAccountsByPlatform(const PublishIIState& state,
                                                                 const Nullable<ViewEntity>& view);
// A press on `view`: the document and, while the state holds that
// document's records, its records to publish and all it has (none otherwise).
PublishPress publishPressOf(const PublishIIState& state, const ViewEntity& view);
// A press on the state's document; an empty one without a document.
PublishPress publishPressOf(const PublishIIState& state);
// The record's first bound account when `platform` is the record's own
// platform and it has one.
Nullable<BoundPublishAccount> firstBoundAccountOf(const PublishRecord& record, const QString& platform);
// The account ids (fromCookieID) of all the record's bound accounts, in order,
// under the same condition; empty otherwise.
QList<QString> boundAccountIdsOf(const PublishRecord& record, const QString& platform);

} // namespace mofan
