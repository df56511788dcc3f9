/*
 * Derives what the panel shows from the state passed in, holding nothing between calls. The open
 * record is reached in steps: the open platform gives an index, the index picks from that
 * platform's bound records, and the record yields its account. Validation errors are looked up by
 * record id instead, whatever is open.
 */
#include "publishing/state/publish_account_panel_reads.h"

namespace mofan {

QStringList publishPanelPlatformKeys(const PublishIIState& state, const ViewEntity& view)
{
    QStringList keys;
    for (const auto& [platform, accounts] : accountsForViewType(groupAccountsByPlatform(state.platforms), view))
        keys.append(platform);
    return keys;
}

std::int64_t publishOpenIndexOf(const PublishIIState& state)
{
    // The stored number is returned unchecked, so a caller must test it against the records, as
    // openRecordOf does.
    return state.openIndexPerPlatform.value(state.openPlatform, 0);
}

Nullable<PublishRecord> openRecordOf(const PublishIIState& state)
{
    const QList<PublishRecord> records = boundAccountsOf(state, state.openPlatform);
    const std::int64_t index = publishOpenIndexOf(state);
    // With index 2 and two records left, 2 >= 2 gives none; an empty list fails at index 0 too.
    if (index < 0 || index >= records.size())
        return {};
    return records[qsizetype(index)];
}

Nullable<BoundPublishAccount> openBoundAccountOf(const PublishIIState& state)
{
    const Nullable<PublishRecord> record = openRecordOf(state);
    if (!record)
        return {};
    return firstBoundAccountOf(*record, state.openPlatform);
}

bool hasValidateErrors(const PublishIIState& state, const QString& recordId)
{
    // A record may have an entry whose map is empty; that counts as no errors.
    const OrderedMap<QString, QString>* errors = state.validateErrors.find(recordId);
    return errors && !errors->isEmpty();
}

QString validateErrorMessagesOf(const PublishIIState& state, const QString& recordId)
{
    QStringList lines;
    if (const OrderedMap<QString, QString>* errors = state.validateErrors.find(recordId))
        for (const auto& [code, message] : *errors)
            lines.append(message);
    return lines.join(QLatin1Char('\n'));
}

QString validateErrorCodesOf(const PublishIIState& state, const QString& recordId)
{
    // Walks the same map as validateErrorMessagesOf, so codes and messages come in the same order.
    QStringList lines;
    if (const OrderedMap<QString, QString>* errors = state.validateErrors.find(recordId))
        for (const auto& [code, message] : *errors)
            lines.append(code);
    return lines.join(QLatin1Char('\n'));
}

OrderedMap<QString, QList<QString>> boundAccountIdsByPlatform(const PublishIIState& state,
                                                              const QStringList& platformKeys)
{
    OrderedMap<QString, QList<QString>> chosen;
    for (const QString& platform : platformKeys) {
        QList<QString> ids;
        // Ids are joined across records: [a, b] and [c] become [a, b, c].
        for (const PublishRecord& record : boundAccountsOf(state, platform))
            ids.append(boundAccountIdsOf(record, platform));
        chosen.insert(platform, std::move(ids));
    }
    return chosen;
}

} // namespace mofan
