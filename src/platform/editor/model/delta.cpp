/*
 * Keeps rich text, and changes to it, as a list of insert, retain and delete operations, and
 * reads, writes, cuts, composes and inverts such lists. Lengths are UTF-16 units and have to fit
 * an int, so sums are made in 64 bits or checked first. Lists built by editing go through push(),
 * which merges neighbours, while lists read from storage keep their operations as they were
 * written. compose() and invert() first shift the change's offsets out of the middle of surrogate
 * pairs and then walk both lists in step.
 */
#include "platform/editor/model/delta.h"

#include "platform/editor/model/text_attributes.h"
#include "records/json_dom_read.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mofan {

namespace {

// Walks a list of operations, handing out pieces of at most a given length.
class OperationIterator {
public:
    // Keeps a reference, so the list must outlive the iterator and stay unchanged meanwhile.
    explicit OperationIterator(const std::vector<DeltaOperation>& ops) : ops_(ops) {}

    bool hasNext() const { return index_ < ops_.size(); }
    // A list that has run out acts as an endless plain retain: the huge length lets the other list
    // decide the size of the next step in compose().
    int peekLength() const { return hasNext() ? ops_[index_].length() - offset_ : INT_MAX; }
    DeltaOperation::Kind peekKind() const
    {
        return hasNext() ? ops_[index_].kind : DeltaOperation::Kind::retain;
    }

    // A piece of at most `length` (at least 1) units.
    DeltaOperation next(int length = INT_MAX)
    {
        // At least one unit is asked for, so that a call always moves on when something is left.
        length = std::max(length, 1);
        if (!hasNext())
            return DeltaOperation::retain(length);
        const DeltaOperation& op = ops_[index_];
        const int start = offset_;
        const int left = op.length() - offset_;
        // A piece never crosses into the next operation. It may be shorter than asked for, so
        // callers count by the length of what they got.
        if (length >= left) {
            length = left;
            ++index_;
            offset_ = 0;
        } else {
            offset_ += length;
        }
        switch (op.kind) {
        case DeltaOperation::Kind::delete_:
            return DeltaOperation::delete_(length);
        case DeltaOperation::Kind::retain:
            return DeltaOperation::retain(length, op.attributes);
        case DeltaOperation::Kind::insert:
            break;
        }
        // A whole insert is handed out as it is, without cutting its text or normalizing its
        // attributes again.
        if (start == 0 && length == op.length())
            return op;
        return DeltaOperation::insert(op.text.mid(start, length), op.attributes);
    }

private:
    const std::vector<DeltaOperation>& ops_;
    std::size_t index_ = 0;
    int offset_ = 0;
};

// A count that fits: an integer from 0 to INT_MAX.
std::optional<int> readCount(const Json& value)
{
    // Compared at full width before the cast; 4294967297 would otherwise shrink to 1 and pass as a
    // valid count.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                   ? std::optional<int>(static_cast<int>(value.get<std::uint64_t>()))
                   : std::nullopt;
    if (value.is_number_integer()) {
        const auto count = value.get<std::int64_t>();
        if (count >= 0 && count <= INT_MAX)
            return static_cast<int>(count);
    }
    return std::nullopt;
}

// UTF-16 units of a UTF-8 text: one per character, two for those outside
// the basic plane.
std::int64_t utf16Length(std::string_view utf8)
{
    std::int64_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Counts every byte that does not continue a character, and the next line adds one for
        // four-byte characters. The two bytes C3 A9 make 1 unit, the four bytes F0 9F 98 80 make
        // 2.
        units += (byte & 0xC0) != 0x80;
        units += byte >= 0xF0;
    }
    return units;
}

// Reads the units of a delta's result at offsets that never go back; the
// units under a retain are unknown and a delete leaves none.
class UnitCursor {
public:
    explicit UnitCursor(const std::vector<DeltaOperation>& ops) : ops_(ops) {}

    // True when `offset` falls between the two halves of one character.
    bool splitsPair(std::int64_t offset)
    {
        // The two halves may lie in different operations, since each unit is looked up by its
        // offset in the whole result.
        return offset > 0 && QChar::isHighSurrogate(unitAt(offset - 1)) && QChar::isLowSurrogate(unitAt(offset));
    }

private:
    char16_t unitAt(std::int64_t offset)
    {
        // An offset before the current operation starts the search again from the front: slower,
        // but still right.
        if (offset < start_) {
            index_ = 0;
            start_ = 0;
        }
        while (index_ < ops_.size()) {
            const DeltaOperation& op = ops_[index_];
            const std::int64_t length = op.isDelete() ? 0 : op.length();
            // The zero given for a retained unit is no surrogate, so no split is ever reported
            // inside unknown text.
            if (offset < start_ + length)
                return op.isInsert() ? op.text[offset - start_].unicode() : u'\0';
            start_ += length;
            ++index_;
        }
        return u'\0';
    }

    const std::vector<DeltaOperation>& ops_;
    std::size_t index_ = 0;
    std::int64_t start_ = 0;
};

// `change` with every offset that falls between the two halves of a
// character of `base`'s result moved to the end of that character, so that
// no change splits one. Nothing is copied when no offset needs to move.
const Delta& alignedToCharacters(const std::vector<DeltaOperation>& base, const Delta& change, Delta& storage)
{
    // Runs twice with the same arithmetic, first only to learn whether an offset moves, then to
    // build the moved change.
    const auto moved = [&base, &change](auto onOperation) {
        UnitCursor cursor(base);
        std::int64_t end = 0;
        std::int64_t movedEnd = 0;
        bool any = false;
        for (const auto& op : change.operations()) {
            if (op.isInsert()) {
                onOperation(op, 0);
                continue;
            }
            // Counts come from the moved ends. Over "a", one surrogate pair and "b", retain 2 and
            // delete 2 end at 2 and 4; the 2 moves to 3, which gives retain 3 and delete 1. A
            // delete 1 ending at 3 would come down to 0, and push() drops it.
            const std::int64_t start = movedEnd;
            end += op.count;
            movedEnd = cursor.splitsPair(end) ? end + 1 : end;
            any = any || movedEnd != end;
            onOperation(op, static_cast<int>(std::clamp<std::int64_t>(movedEnd - start, 0, INT_MAX)));
        }
        return any;
    };
    if (!moved([](const DeltaOperation&, int) {}))
        return change;
    // The result refers to the caller's storage, which therefore has to live as long as the result
    // is used.
    storage = Delta();
    moved([&storage](const DeltaOperation& op, int count) {
        if (op.isInsert())
            storage.push(op);
        else if (op.isRetain())
            storage.push(DeltaOperation::retain(count, op.attributes));
        else
            storage.push(DeltaOperation::delete_(count));
    });
    return storage;
}

// UTF-8 of a text in which every half of a character that lost its other
// half becomes U+FFFD (one unit, like the half), never the "?" of a plain
// conversion.
std::string storedText(const QString& text)
{
    // The first pass only looks, so that text without broken pairs is converted without being
    // copied and mended.
    const auto units = QStringView(text);
    bool broken = false;
    for (qsizetype i = 0; i < units.size() && !broken; ++i) {
        if (units[i].isHighSurrogate() && i + 1 < units.size() && units[i + 1].isLowSurrogate())
            ++i;
        else
            broken = units[i].isSurrogate();
    }
    if (!broken)
        return text.toStdString();
    QString mended = text;
    for (qsizetype i = 0; i < mended.size(); ++i) {
        if (mended[i].isHighSurrogate() && i + 1 < mended.size() && mended[i + 1].isLowSurrogate())
            ++i;
        else if (mended[i].isSurrogate())
            mended[i] = QChar::ReplacementCharacter;
    }
    return mended.toStdString();
}

Json readOperationAttributes(const Json& entry)
{
    const auto it = entry.find("attributes");
    if (it == entry.end())
        return nullptr;
    return normalizedAttributes(*it);
}

} // namespace

// Insert and retain both normalize their attributes here, so push() and the comparisons can rely
// on one form.
DeltaOperation DeltaOperation::insert(QString text, Json attributes)
{
    DeltaOperation op;
    op.kind = Kind::insert;
    op.text = std::move(text);
    op.attributes = normalizedAttributes(std::move(attributes));
    return op;
}

DeltaOperation DeltaOperation::retain(int count, Json attributes)
{
    DeltaOperation op;
    op.kind = Kind::retain;
    op.count = count;
    op.attributes = normalizedAttributes(std::move(attributes));
    return op;
}

DeltaOperation DeltaOperation::delete_(int count)
{
    DeltaOperation op;
    op.kind = Kind::delete_;
    op.count = count;
    return op;
}

// Only the field that belongs to the kind is compared: the text for inserts, the count for the
// others.
bool DeltaOperation::operator==(const DeltaOperation& other) const
{
    if (kind != other.kind)
        return false;
    if (isInsert() ? text != other.text : count != other.count)
        return false;
    return attributesEqual(attributes, other.attributes);
}

Json DeltaOperation::toJson() const
{
    Json json = Json::object();
    switch (kind) {
    case Kind::insert:
        json["insert"] = storedText(text);
        break;
    case Kind::retain:
        json["retain"] = count;
        break;
    case Kind::delete_:
        json["delete"] = count;
        // Returns early, so a delete is written without attributes.
        return json;
    }
    if (hasAttributes())
        json["attributes"] = attributes;
    return json;
}

// Compares operation by operation and does not merge first: "ab" in one insert differs from "a"
// and "b" in two. Attributes go through jsonIdentical here, not through attributesEqual as in
// operator==.
bool Delta::writesSameJsonAs(const Delta& other) const
{
    return std::ranges::equal(ops_, other.ops_, [](const DeltaOperation& a, const DeltaOperation& b) {
        if (a.kind != b.kind || (a.isInsert() ? a.text != b.text : a.count != b.count))
            return false;
        if (a.isDelete())
            return true;
        return a.hasAttributes() == b.hasAttributes() && (!a.hasAttributes() || jsonIdentical(a.attributes, b.attributes));
    });
}

// Pushes one at a time, so the new list may be shorter than the given one.
Delta::Delta(const std::vector<DeltaOperation>& operations)
{
    for (const auto& op : operations)
        push(op);
}


namespace {

// The stored operations as a Json value or as an element of a parsed text
// (of a repeated key the last value counts, as in a Json value).
const Json& entriesOf(const Json& json)
{
    return json;
}

simdjson::dom::array entriesOf(simdjson::dom::element json)
{
    // Unchecked access: callers must have had a yes from isList() first. The other unchecked reads
    // below follow a type check in the same way.
    return json.get_array().value_unsafe();
}

bool isList(const Json& json)
{
    return json.is_array();
}

bool isList(simdjson::dom::element json)
{
    return json.is_array();
}

bool isEntry(const Json& entry)
{
    return entry.is_object();
}

bool isEntry(simdjson::dom::element entry)
{
    return entry.is_object();
}

// The inserted text, when the entry inserts one.
std::optional<std::string_view> insertedText(const Json& entry)
{
    const auto insert = entry.find("insert");
    if (insert == entry.end() || !insert->is_string())
        return std::nullopt;
    // The view points into the parsed JSON and is valid only as long as that is.
    return insert->get_ref<const std::string&>();
}

std::optional<std::string_view> insertedText(simdjson::dom::element entry)
{
    const auto insert = findMember(entry, "insert");
    if (!insert || !insert->is_string())
        return std::nullopt;
    return insert->get_string().value_unsafe();
}

// The member under `key` when it is an integer (a number: no allocation).
std::optional<Json> integerMember(const Json& entry, const char* key)
{
    const auto value = entry.find(key);
    if (value == entry.end() || !value->is_number_integer())
        return std::nullopt;
    return *value;
}

std::optional<Json> integerMember(simdjson::dom::element entry, const char* key)
{
    const auto value = findMember(entry, key);
    if (!value || !(value->is_int64() || value->is_uint64()))
        return std::nullopt;
    return jsonOfElement(*value);
}

Json operationAttributes(const Json& entry)
{
    return readOperationAttributes(entry);
}

Json operationAttributes(simdjson::dom::element entry)
{
    const auto attributes = findMember(entry, "attributes");
    return attributes ? normalizedAttributes(jsonOfElement(*attributes)) : Json(nullptr);
}

// Describes the first count out of range or a total length above INT_MAX. Gives nothing when the
// counts are fine or the value is no list.
template <typename Stored>
std::optional<std::string> countProblemOf(const Stored& json)
{
    if (!isList(json))
        return std::nullopt;
    std::int64_t counts = 0;
    std::int64_t textBytes = 0;
    for (const auto& entry : entriesOf(json)) {
        if (!isEntry(entry))
            continue;
        // Text wins over counts in the same entry, as it does in readStored().
        if (const auto text = insertedText(entry)) {
            textBytes += static_cast<std::int64_t>(text->size());
            continue;
        }
        for (const char* key : {"retain", "delete"}) {
            const auto count = integerMember(entry, key);
            if (!count)
                continue;
            if (!readCount(*count))
                return std::string("a text operation's \"") + key + "\" count " + count->dump() + " is out of range";
            counts += count->template get<std::int64_t>();
            // One count for each entry: "delete" is looked at only when there is no integer under
            // "retain".
            break;
        }
        // The limit is already passed, so the rest need not be read. Stopping here also keeps the
        // sum far from overflowing.
        if (counts > INT_MAX)
            break;
    }
    // A UTF-8 text never has more UTF-16 units than bytes: count them only
    // when the bytes alone could pass the limit.
    std::int64_t total = counts + textBytes;
    if (total > INT_MAX) {
        // Counts again exactly: a character of three bytes can be a single unit, so the bytes may
        // pass the limit while the units do not.
        total = counts;
        for (const auto& entry : entriesOf(json)) {
            if (const auto text = isEntry(entry) ? insertedText(entry) : std::nullopt)
                total += utf16Length(*text);
        }
    }
    if (total > INT_MAX)
        return "a text longer than " + std::to_string(INT_MAX) + " units";
    return std::nullopt;
}

} // namespace

// Appends straight to the list without push(), so stored operations are neither merged nor
// reordered. Entries that are no objects, or that hold neither a text nor a usable count, are
// skipped.
template <typename Stored>
Delta Delta::readStored(const Stored& json)
{
    Delta delta;
    if (!isList(json))
        return delta;
    std::vector<DeltaOperation>& ops = delta.ops_;
    ops.reserve(entriesOf(json).size());
    // Operations past the longest text an offset can reach are dropped, so no
    // sum of lengths overflows (the document reader refuses such texts).
    std::int64_t total = 0;
    const auto add = [&ops, &total](DeltaOperation op) {
        total += op.length();
        if (total <= INT_MAX)
            ops.push_back(std::move(op));
        else
            total -= op.length();
    };
    for (const auto& entry : entriesOf(json)) {
        if (!isEntry(entry))
            continue;
        if (const auto text = insertedText(entry)) {
            add(DeltaOperation::insert(QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size())),
                                       operationAttributes(entry)));
            continue;
        }
        if (const auto retain = integerMember(entry, "retain")) {
            // A retain count out of range does not end the entry; "delete" is still tried.
            if (const auto count = readCount(*retain)) {
                add(DeltaOperation::retain(*count, operationAttributes(entry)));
                continue;
            }
        }
        if (const auto del = integerMember(entry, "delete")) {
            if (const auto count = readCount(*del))
                add(DeltaOperation::delete_(*count));
        }
    }
    return delta;
}

Delta Delta::fromJson(const Json& json)
{
    return readStored(json);
}

Delta Delta::fromDom(const simdjson::dom::element& json)
{
    return readStored(json);
}

std::optional<std::string> Delta::countProblem(const Json& json)
{
    return countProblemOf(json);
}

std::optional<std::string> Delta::countProblemInDom(const simdjson::dom::element& json)
{
    return countProblemOf(json);
}

Json Delta::toJson() const
{
    Json json = Json::array();
    for (const auto& op : ops_)
        json.push_back(op.toJson());
    return json;
}

Delta& Delta::insert(const QString& text, Json attributes)
{
    push(DeltaOperation::insert(text, std::move(attributes)));
    return *this;
}

Delta& Delta::retain(int count, Json attributes)
{
    push(DeltaOperation::retain(count, std::move(attributes)));
    return *this;
}

Delta& Delta::delete_(int count)
{
    push(DeltaOperation::delete_(count));
    return *this;
}

// Appends an operation and keeps the list compact: empty operations are dropped, and an operation
// joins the last one when kind and attributes agree.
void Delta::push(DeltaOperation op)
{
    if (op.length() <= 0)
        return;
    if (ops_.empty()) {
        ops_.push_back(std::move(op));
        return;
    }
    DeltaOperation& last = ops_.back();
    // Counts merge only while their sum fits.
    const bool sumFits = op.isInsert() || last.count <= INT_MAX - op.count;
    if (last.isDelete() && op.isDelete() && sumFits) {
        last.count += op.count;
        return;
    }
    // Text or retains with different attributes must stay apart, or one formatting would spread
    // over the other.
    if (!attributesEqual(last.attributes, op.attributes)) {
        ops_.push_back(std::move(op));
        return;
    }
    if (last.isInsert() && op.isInsert()) {
        last.text += op.text;
        return;
    }
    if (last.isRetain() && op.isRetain() && sumFits) {
        last.count += op.count;
        return;
    }
    if (last.isDelete() && op.isInsert()) {
        // Keep inserts in front of deletes so that equal changes look alike.
        DeltaOperation deletion = std::move(last);
        // The delete is lifted off so that the insert can merge with what stands before it: insert
        // "a", delete 2, then insert "b" becomes insert "ab", delete 2.
        ops_.pop_back();
        push(std::move(op));
        ops_.push_back(std::move(deletion));
        return;
    }
    ops_.push_back(std::move(op));
}

// Adds up all kinds, deletes included, and stops at INT_MAX. Insert "x", retain 3, delete 2 gives
// 6.
int Delta::length() const
{
    std::int64_t total = 0;
    for (const auto& op : ops_)
        total += op.length();
    return static_cast<int>(std::min<std::int64_t>(total, INT_MAX));
}

// How much of the text underneath a change covers, so inserts are left out: insert "x", retain 3,
// delete 2 gives 5.
int Delta::baseLength() const
{
    std::int64_t total = 0;
    for (const auto& op : ops_) {
        if (!op.isInsert())
            total += op.count;
    }
    return static_cast<int>(std::min<std::int64_t>(total, INT_MAX));
}

QString Delta::toPlainText() const
{
    QString text;
    for (const auto& op : ops_) {
        if (op.isInsert())
            text += op.text;
    }
    return text;
}

// Gives the units from start up to but not including end. A negative start counts as 0, and an end
// past the last unit simply takes the rest.
Delta Delta::slice(int start, int end) const
{
    Delta result;
    start = std::max(start, 0);
    if (end <= start)
        return result;
    UnitCursor cursor(ops_);
    // Both ends move by the same rule, so adjoining slices neither lose nor repeat a character.
    // With "a", a surrogate pair and "b", slice(0, 2) includes the pair and slice(2, 4) is just
    // "b".
    if (cursor.splitsPair(start))
        ++start;
    if (cursor.splitsPair(end))
        ++end;
    OperationIterator it(ops_);
    int index = 0;
    while (index < end && it.hasNext()) {
        DeltaOperation op;
        if (index < start) {
            // Steps over what lies before start without going past it, so the next piece begins
            // exactly there.
            op = it.next(start - index);
        } else {
            op = it.next(end - index);
            result.push(op);
        }
        index += op.length();
    }
    return result;
}

// Gives one delta with the effect of this one followed by the change. Insert "hello" with retain
// 2, delete 1 goes: "he" is kept, the first "l" meets the delete and vanishes, "lo" is copied, and
// push() joins the parts to "helo".
Delta Delta::compose(const Delta& change) const
{
    Delta alignedStorage;
    const Delta& other = alignedToCharacters(ops_, change, alignedStorage);
    Delta result;
    result.ops_.reserve(ops_.size() + other.ops_.size());
    OperationIterator a(ops_);
    OperationIterator b(other.ops_);
    while (a.hasNext() || b.hasNext()) {
        // Inserted text uses up nothing of this delta, so only the change moves on.
        if (b.peekKind() == DeltaOperation::Kind::insert) {
            result.push(b.next());
            continue;
        }
        // What this delta deletes is not there for the change to count, so only this delta moves
        // on.
        if (a.peekKind() == DeltaOperation::Kind::delete_) {
            result.push(a.next());
            continue;
        }
        // Both sides give pieces of one common length, so each pair below covers the same units.
        const int length = std::min(a.peekLength(), b.peekLength());
        DeltaOperation x = a.next(length);
        DeltaOperation y = b.next(length);
        if (y.isRetain()) {
            // The last argument differs because a retain is still a change to some other text,
            // while an insert is text itself.
            if (x.isRetain())
                result.push(DeltaOperation::retain(length, composeAttributes(x.attributes, y.attributes, true)));
            else if (y.hasAttributes())
                result.push(DeltaOperation::insert(std::move(x.text), composeAttributes(x.attributes, y.attributes, false)));
            else
                result.push(std::move(x));
            // With the change used up, the rest of this delta is copied as it is, beginning with
            // what remains of a partly read operation.
            if (!b.hasNext()) {
                while (a.hasNext())
                    result.push(a.next());
                break;
            }
        } else if (y.isDelete() && x.isRetain()) {
            result.push(std::move(y));
        }
        // A delete over an insert: both vanish.
    }
    // A plain retain at the end changes nothing, and without it equal changes look alike.
    if (!result.ops_.empty() && result.ops_.back().isRetain() && !result.ops_.back().hasAttributes())
        result.ops_.pop_back();
    return result;
}

// Gives the change that undoes this one, where base is the text before it. For base "hello" and
// the change retain 2, delete 1, it is retain 2, insert "l".
Delta Delta::invert(const Delta& base) const
{
    Delta alignedStorage;
    const Delta& change = alignedToCharacters(base.ops_, *this, alignedStorage);
    Delta inverted;
    OperationIterator baseIt(base.ops_);
    for (const auto& op : change.ops_) {
        if (op.isInsert()) {
            // Base never held this text, so its iterator stays where it is.
            inverted.push(DeltaOperation::delete_(op.length()));
            continue;
        }
        int remaining = op.count;
        if (op.isRetain() && !op.hasAttributes()) {
            inverted.push(DeltaOperation::retain(remaining));
            // Nothing needs restoring here, but base must still be stepped over, or later
            // operations would read the wrong text.
            while (remaining > 0 && baseIt.hasNext())
                remaining -= baseIt.next(remaining).length();
            continue;
        }
        // Goes through base piece by piece because each piece can have attributes of its own to
        // bring back. It stops early when base is shorter than the change expects.
        while (remaining > 0 && baseIt.hasNext()) {
            DeltaOperation piece = baseIt.next(remaining);
            remaining -= piece.length();
            if (op.isDelete())
                inverted.push(std::move(piece));
            else
                inverted.push(DeltaOperation::retain(piece.length(), invertAttributes(op.attributes, piece.attributes)));
        }
    }
    // Drops a closing retain without attributes, as compose() does.
    if (!inverted.ops_.empty() && inverted.ops_.back().isRetain() && !inverted.ops_.back().hasAttributes())
        inverted.ops_.pop_back();
    return inverted;
}

} // namespace mofan
