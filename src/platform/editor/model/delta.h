#pragma once
// Rich text as a list of operations: insert(text, attributes?),
// retain(count, attributes?), delete(count). A block's stored text holds
// inserts only; retains and deletes describe changes. Lengths and offsets
// count UTF-16 code units.
#include "records/json.h"

#include <QtCore/QString>

#include <climits>
#include <vector>

namespace mofan {

struct DeltaOperation {
    enum class Kind { insert, retain, delete_ };

    Kind kind = Kind::insert;
    QString text;    // insert
    int count = 0;   // retain, delete
    Json attributes; // null when none; never set on a delete

    static DeltaOperation insert(QString text, Json attributes = nullptr);
    static DeltaOperation retain(int count, Json attributes = nullptr);
    static DeltaOperation delete_(int count);

    bool isInsert() const { return kind == Kind::insert; }
    bool isRetain() const { return kind == Kind::retain; }
    bool isDelete() const { return kind == Kind::delete_; }
    bool hasAttributes() const { return attributes.is_object() && !attributes.empty(); }
    int length() const { return isInsert() ? static_cast<int>(text.size()) : count; }

    // Same kind, text or count, and equal attributes (member order ignored).
    bool operator==(const DeltaOperation& other) const;
    Json toJson() const;
};

class Delta {
public:
    Delta() = default;
    // Builds through push(), so the result is minimal.
    explicit Delta(const std::vector<DeltaOperation>& operations);

    // Reads a stored "delta" array as it is (no merging). Entries that are no
    // operation are skipped; a non-array gives an empty delta.
    static Delta fromJson(const Json& json);
    Json toJson() const;

    Delta& insert(const QString& text, Json attributes = nullptr);
    Delta& retain(int count, Json attributes = nullptr);
    Delta& delete_(int count);
    // Normalising append: empty operations vanish, neighbours of the same kind
    // with equal attributes merge, deletes add up, and an insert without
    // attributes goes before a trailing delete.
    void push(DeltaOperation operation);

    const std::vector<DeltaOperation>& operations() const { return ops_; }
    bool isEmpty() const { return ops_.empty(); }
    // Sum of the operations' lengths.
    int length() const;
    // The length of the text a change applies to (its retains and deletes).
    int baseLength() const;
    QString toPlainText() const;

    // Operations covering [start, end) of this delta.
    Delta slice(int start, int end = INT_MAX) const;
    // This delta followed by `other` (applying a change to a text).
    Delta compose(const Delta& other) const;
    // The change that undoes this change when applied after it over `base`.
    Delta invert(const Delta& base) const;

    bool operator==(const Delta& other) const { return ops_ == other.ops_; }

private:
    std::vector<DeltaOperation> ops_;
};

} // namespace mofan
