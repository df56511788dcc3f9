/*
 * Copies a document row with changes, writes it as JSON and hashes it. The hash takes in the same
 * five fields that equality compares, so equal rows hash alike; a change to one must be made in
 * the other.
 */
#include "workspace/models/document_entity.h"


namespace mofan {

DocumentEntity DocumentEntity::copyWith(
    std::optional<QString> newDoc, std::optional<qint64> newSyncRemote, std::optional<QString> newName) const
{
    // An absent argument keeps the old value, while an empty string or 0 that is given replaces
    // it.
    DocumentEntity copy = *this;
    if (newDoc)
        copy.doc = std::move(*newDoc);
    if (newSyncRemote)
        copy.syncRemote = *newSyncRemote;
    if (newName)
        copy.name = std::move(*newName);
    return copy;
}

Json DocumentEntity::toJson() const
{
    Json json = Json::object();
    json["id"] = id.toStdString();
    json["version"] = version.toStdString();
    json["doc"] = doc.toStdString();
    json["name"] = name.toStdString();
    json["sync_remote"] = syncRemote;
    return json;
}

std::size_t DocumentEntity::hashCode() const
{
    std::size_t h = 0;
    h = hashCombine(h, hashValue(id));
    h = hashCombine(h, hashValue(version));
    h = hashCombine(h, hashValue(doc));
    h = hashCombine(h, hashValue(name));
    h = hashCombine(h, hashValue(syncRemote));
    return h;
}

} // namespace mofan
