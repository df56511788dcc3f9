#pragma once
// What the account panel reads of the publish state: its platforms, the open
// record and its account, a record's validation errors and the accounts the
// records hold. All pure.
#include "publishing/state/publish_platform_keys.h"

#include <cstdint>

namespace mofan {

// The platforms the user has accounts on that suit the document, in the
// order of the user's accounts.
QStringList publishPanelPlatformKeys(const PublishIIState& state, const ViewEntity& view);

// The open platform's index; 0 when it has none.
std::int64_t publishOpenIndexOf(const PublishIIState& state);
// The open platform's record at the open index; none when the index lies
// outside its records.
Nullable<PublishRecord> openRecordOf(const PublishIIState& state);
// The bound account of the open record; none without an open record.
Nullable<BoundPublishAccount> openBoundAccountOf(const PublishIIState& state);

// The record has errors of its last validation.
bool hasValidateErrors(const PublishIIState& state, const QString& recordId);
// Its messages, and its error codes, one a line; "" without errors.
QString validateErrorMessagesOf(const PublishIIState& state, const QString& recordId);
QString validateErrorCodesOf(const PublishIIState& state, const QString& recordId);

// For each platform in order, the account ids of every bound account of every
// record of it, records and accounts in order; a platform without records
// gets an empty list. What the account dialog starts from.
OrderedMap<QString, QList<QString>> boundAccountIdsByPlatform(const PublishIIState& state,
                                                              const QStringList& platformKeys);

} // namespace mofan
