#include "platform/editor/model/delta.h"

#include "platform/editor/model/text_attributes.h"

#include <algorithm>

namespace mofan {

namespace {

// Walks a list of operations, handing out pieces of at most a given length.
class OperationIterator {
public:
    explicit OperationIterator(const std::vector<DeltaOperation>& ops) : ops_(ops) {}

    bool hasNext() const { return index_ < ops_.size(); }
    int peekLength() const { return hasNext() ? ops_[index_].length() - offset_ : INT_MAX; }
    DeltaOperation::Kind peekKind() const
    {
        return hasNext() ? ops_[index_].kind : DeltaOperation::Kind::retain;
    }

    DeltaOperation next(int length = INT_MAX)
    {
        if (!hasNext())
            return DeltaOperation::retain(length);
        const DeltaOperation& op = ops_[index_];
        const int start = offset_;
        const int left = op.length() - offset_;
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
        if (start == 0 && length == op.length())
            return op;
        return DeltaOperation::insert(op.text.mid(start, length), op.attributes);
    }

private:
    const std::vector<DeltaOperation>& ops_;
    std::size_t index_ = 0;
    int offset_ = 0;
};

std::optional<int> readCount(const Json& value)
{
    if (!value.is_number_integer())
        return std::nullopt;
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX))
            return std::nullopt;
        return static_cast<int>(value.get<std::uint64_t>());
    }
    const auto count = value.get<std::int64_t>();
    // A negative count is no operation at all.
    if (count < 0 || count > INT_MAX)
        return std::nullopt;
    return static_cast<int>(count);
}

Json readOperationAttributes(const Json& entry)
{
    const auto it = entry.find("attributes");
    if (it == entry.end())
        return nullptr;
    return normalizedAttributes(*it);
}

} // namespace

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
        json["insert"] = text.toStdString();
        break;
    case Kind::retain:
        json["retain"] = count;
        break;
    case Kind::delete_:
        json["delete"] = count;
        return json;
    }
    if (hasAttributes())
        json["attributes"] = attributes;
    return json;
}

Delta::Delta(const std::vector<DeltaOperation>& operations)
{
    for (const auto& op : operations)
        push(op);
}

Delta Delta::fromJson(const Json& json)
{
    Delta delta;
    if (!json.is_array())
        return delta;
    delta.ops_.reserve(json.size());
    for (const auto& entry : json) {
        if (!entry.is_object())
            continue;
        if (const auto insert = entry.find("insert"); insert != entry.end() && insert->is_string()) {
            delta.ops_.push_back(DeltaOperation::insert(QString::fromStdString(insert->get_ref<const std::string&>()),
                                                        readOperationAttributes(entry)));
            continue;
        }
        if (const auto retain = entry.find("retain"); retain != entry.end()) {
            if (const auto count = readCount(*retain)) {
                delta.ops_.push_back(DeltaOperation::retain(*count, readOperationAttributes(entry)));
                continue;
            }
        }
        if (const auto del = entry.find("delete"); del != entry.end()) {
            if (const auto count = readCount(*del))
                delta.ops_.push_back(DeltaOperation::delete_(*count));
        }
    }
    return delta;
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

void Delta::push(DeltaOperation op)
{
    if (op.length() <= 0)
        return;
    if (ops_.empty()) {
        ops_.push_back(std::move(op));
        return;
    }
    DeltaOperation& last = ops_.back();
    if (last.isDelete() && op.isDelete()) {
        last.count += op.count;
        return;
    }
    if (!attributesEqual(last.attributes, op.attributes)) {
        ops_.push_back(std::move(op));
        return;
    }
    if (last.isInsert() && op.isInsert()) {
        last.text += op.text;
        return;
    }
    if (last.isRetain() && op.isRetain()) {
        last.count += op.count;
        return;
    }
    if (last.isDelete() && op.isInsert()) {
        // Keep inserts in front of deletes so that equal changes look alike.
        DeltaOperation deletion = std::move(last);
        ops_.pop_back();
        push(std::move(op));
        ops_.push_back(std::move(deletion));
        return;
    }
    ops_.push_back(std::move(op));
}

int Delta::length() const
{
    int total = 0;
    for (const auto& op : ops_)
        total += op.length();
    return total;
}

int Delta::baseLength() const
{
    int total = 0;
    for (const auto& op : ops_) {
        if (!op.isInsert())
            total += op.count;
    }
    return total;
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

Delta Delta::slice(int start, int end) const
{
    Delta result;
    OperationIterator it(ops_);
    int index = 0;
    while (index < end && it.hasNext()) {
        DeltaOperation op;
        if (index < start) {
            op = it.next(start - index);
        } else {
            op = it.next(end - index);
            result.push(op);
        }
        index += op.length();
    }
    return result;
}

Delta Delta::compose(const Delta& other) const
{
    Delta result;
    result.ops_.reserve(ops_.size() + other.ops_.size());
    OperationIterator a(ops_);
    OperationIterator b(other.ops_);
    while (a.hasNext() || b.hasNext()) {
        if (b.peekKind() == DeltaOperation::Kind::insert) {
            result.push(b.next());
            continue;
        }
        if (a.peekKind() == DeltaOperation::Kind::delete_) {
            result.push(a.next());
            continue;
        }
        const int length = std::min(a.peekLength(), b.peekLength());
        DeltaOperation x = a.next(length);
        DeltaOperation y = b.next(length);
        if (y.isRetain()) {
            if (x.isRetain())
                result.push(DeltaOperation::retain(length, composeAttributes(x.attributes, y.attributes, true)));
            else if (y.hasAttributes())
                result.push(DeltaOperation::insert(std::move(x.text), composeAttributes(x.attributes, y.attributes, false)));
            else
                result.push(std::move(x));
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
    if (!result.ops_.empty() && result.ops_.back().isRetain() && !result.ops_.back().hasAttributes())
        result.ops_.pop_back();
    return result;
}

Delta Delta::invert(const Delta& base) const
{
    Delta inverted;
    OperationIterator baseIt(base.ops_);
    for (const auto& op : ops_) {
        if (op.isInsert()) {
            inverted.push(DeltaOperation::delete_(op.length()));
            continue;
        }
        int remaining = op.count;
        if (op.isRetain() && !op.hasAttributes()) {
            inverted.push(DeltaOperation::retain(remaining));
            while (remaining > 0 && baseIt.hasNext())
                remaining -= baseIt.next(remaining).length();
            continue;
        }
        while (remaining > 0 && baseIt.hasNext()) {
            DeltaOperation piece = baseIt.next(remaining);
            remaining -= piece.length();
            if (op.isDelete())
                inverted.push(std::move(piece));
            else
                inverted.push(DeltaOperation::retain(piece.length(), invertAttributes(op.attributes, piece.attributes)));
        }
    }
    if (!inverted.ops_.empty() && inverted.ops_.back().isRetain() && !inverted.ops_.back().hasAttributes())
        inverted.ops_.pop_back();
    return inverted;
}

} // namespace mofan
