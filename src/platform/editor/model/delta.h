#pragma once
// Rich text as a list of operations: insert(text, attributes?),
// retain(count, attributes?), delete(count). A block's stored text holds
// inserts only; retains and deletes describe changes. Lengths and offsets
// count UTF-16 code units.
//
// Counts run from 0 to INT_MAX and no sum of them overflows: neighbours merge
// only while their sum fits, lengths stop at INT_MAX, and negative offsets
// count as 0.
//
// No change splits a character made of two units: an offset that falls
// between its halves (in slice, compose and invert) counts as the offset
// after it, so formatting [0, 2) of "a😀b" formats "a😀". A text that holds a
// lone half anyway is written with U+FFFD in its place, never "?".
#include "records/json.h"

#include <QtCore/QString>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace simdjson::dom {
class element;
}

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
    // operation, or whose count does not fit, are skipped; a non-array gives
    // an empty delta.
    static Delta fromJson(const Json& json);
    // Same, of an element of a parsed text (records/json_dom.h).
    static Delta fromDom(const simdjson::dom::element& json);
    // Why a stored "delta" array cannot be a text: a "retain" or "delete"
    // count outside 0..INT_MAX, or a total length beyond INT_MAX. Nothing
    // when it can (entries that are no operation do not matter).
    static std::optional<std::string> countProblem(const Json& json);
    // Same, of an element of a parsed text (records/json_dom.h). Named apart:
    // a Json value converts to anything, an incomplete type included.
    static std::optional<std::string> countProblemInDom(const simdjson::dom::element& json);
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
    // This delta followed by `change` (applying a change to a text).
    Delta compose(const Delta& change) const;
    // The change that undoes this change when applied after it over `base`.
    Delta invert(const Delta& base) const;

    bool operator==(const Delta& other) const { return ops_ == other.ops_; }
    // Whether both write identical Json (toJson()), told without writing.
    bool writesSameJsonAs(const Delta& other) const;

private:
    // A stored "delta" as a Json value or an element of a parsed text.
    template <typename Stored>
    static Delta readStored(const Stored& json);

    std::vector<DeltaOperation> ops_;
};

} // namespace mofan
