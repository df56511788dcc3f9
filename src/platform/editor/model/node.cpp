/*
 * Implements the block tree: reading blocks from JSON, writing them back, moving around the tree
 * and changing it. One template reads both sources through two adapters, one for Json values and
 * one for a parsed text. Data from a kept parsed text stays there until the attributes are needed
 * as a Json value. The written JSON, the delta, the id and the last index are cached inside const
 * methods without locking, so threads sharing a node need a lock of their own. Changes of
 * attributes must go through changeableAttributes() or setAttributes(), which drop the written
 * form.
 */
#include "platform/editor/model/node.h"

#include "platform/editor/model/document_format_error.h"
#include "records/json_dom_read.h"

#include <QtCore/QRandomGenerator>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <type_traits>
#include <utility>

namespace mofan {

namespace {

// Each character takes six bits, so 36 of the 64 random bits are used and 64^6, about 69 billion,
// ids are possible.
QString newNodeId()
{
    static constexpr char alphabet[] = "ModuleSymbhasOwnPr-0123456789ABCDEFGHNRVfgctiUvz_KqYTJkLxpZXIjQW";
    // Six independent draws from 64 characters: six bits each of one number.
    quint64 bits = QRandomGenerator::global()->generate64();
    QChar id[6];
    for (QChar& c : id) {
        c = QLatin1Char(alphabet[bits & 63]);
        bits >>= 6;
    }
    return QString(id, 6);
}

// Block types repeat through a document: read, they share one copy each.
QString blockType(const std::string& name)
{
    // One list per thread needs no lock. It stops growing at 64 names, so a text full of odd types
    // cannot swell it; a further type still gets its string, just not a shared one.
    thread_local std::vector<std::pair<std::string, QString>> known;
    for (const auto& [utf8, type] : known) {
        if (utf8 == name)
            return type;
    }
    QString type = QString::fromStdString(name);
    if (known.size() < 64)
        known.emplace_back(name, type);
    return type;
}

// Lives as long as the program, so attribute() can return a reference even for a missing key.
const Json& nullJson()
{
    static const Json null;
    return null;
}

} // namespace

// Data not yet converted. The shared tree keeps the memory behind `data` alive, and `depth` counts
// the arrays and objects around it, which the conversion needs for the nesting limit. Copies of a
// node share one const StoredData.
struct Node::StoredData {
    std::shared_ptr<const simdjson::dom::document> tree;
    simdjson::dom::element data; // an object, held to the nesting limit
    int depth;
};

// Attributes that are no object become an empty one, so later code can look up and set members
// without testing the type. Children must not be null, as appendChild() writes their parent.
Node::Node(QString type, Json attributes, Children children)
    : type_(std::move(type)), attributes_(attributes.is_object() ? std::move(attributes) : Json::object())
{
    children_.reserve(children.size());
    for (auto& child : children)
        appendChild(std::move(child));
}

Node::Node(QString type, std::shared_ptr<const StoredData> stored) : type_(std::move(type)), stored_(std::move(stored)) {}

Node::~Node() = default;

std::unique_ptr<Node> Node::create(QString type, Json attributes, Children children)
{
    return std::make_unique<Node>(std::move(type), std::move(attributes), std::move(children));
}

std::unique_ptr<Node> Node::paragraph(const Delta& delta)
{
    Json attributes = Json::object();
    attributes["delta"] = delta.toJson();
    return create(QStringLiteral("paragraph"), std::move(attributes));
}

namespace {

// One stored block as a Json value: copied, or taken when the caller gives
// the value up.
template <typename StoredJson>
class JsonBlock {
public:
    explicit JsonBlock(StoredJson& json) : json_(json) {}

    bool isObject() const { return json_.is_object(); }
    // The first member that is null, if any.
    std::optional<std::string> nullMember() const
    {
        for (auto it = json_.begin(); it != json_.end(); ++it) {
            if (it->is_null())
                return it.key();
        }
        return std::nullopt;
    }
    const std::string* type() const
    {
        const auto type = json_.find("type");
        return type != json_.end() && type->is_string() ? &type->template get_ref<const std::string&>() : nullptr;
    }
    bool has(std::string_view key) const { return json_.find(key) != json_.end(); }
    // Looks up without testing for the end, so has("data") must be true first. The same holds for
    // deltaProblem() and takeData(), and with "children" for the child methods.
    bool dataIsObject() const { return json_.find("data")->is_object(); }
    std::optional<std::string> deltaProblem() const
    {
        const auto& data = *json_.find("data");
        const auto delta = data.find("delta");
        return delta != data.end() ? Delta::countProblem(*delta) : std::nullopt;
    }
    Json takeData() const
    {
        // A const source is copied. Otherwise the data is moved out and the caller's value keeps a
        // null in its place, so this works once per block.
        if constexpr (std::is_const_v<StoredJson>)
            return *json_.find("data");
        else
            return std::move(*json_.find("data"));
    }
    bool childrenIsArray() const { return json_.find("children")->is_array(); }
    std::size_t childCount() const { return json_.find("children")->size(); }
    template <typename Read>
    void forEachChild(Read read) const
    {
        for (auto& child : *json_.find("children"))
            read(JsonBlock(child), child.is_object());
    }

private:
    StoredJson& json_;
};

// One stored block as an element of a parsed text, read without a Json value
// for the block itself. Of a repeated key the last value counts, as in a Json
// value.
class DomBlock {
public:
    // The text was parsed without a walk for the nesting limit: what the
    // reader converts is held to it on the way (the data by jsonFromDom, the
    // children block by block), everything else here.
    DomBlock(simdjson::dom::element element, int depth, const std::shared_ptr<const simdjson::dom::document>& tree)
        : element_(element), depth_(depth), tree_(tree)
    {
        if (!element_.is_object())
            return;
        // Each level of blocks adds two to the depth, so this also ends the recursion of read() on
        // deeply nested blocks.
        if (depth_ >= kJsonMaxDepth)
            checkJsonDepth(element_, depth_); // refuses
        // A replaced value reaches no converter; without this check a too deep "data" followed by
        // a second, harmless "data" would get past the limit.
        const auto take = [this](std::optional<simdjson::dom::element>& slot, simdjson::dom::element value) {
            if (slot)
                checkJsonDepth(*slot, depth_ + 1); // a repeated key: the earlier value is skipped
            slot = value;
        };
        const simdjson::dom::object fields = element_.get_object().value_unsafe();
        for (const simdjson::dom::key_value_pair field : fields) {
            if (field.key == "type")
                take(type_, field.value);
            else if (field.key == "data")
                take(data_, field.value);
            else if (field.key == "children")
                take(children_, field.value);
            else
                checkJsonDepth(field.value, depth_ + 1);
        }
        if (type_)
            checkJsonDepth(*type_, depth_ + 1);
        // An object is checked later, when read() keeps or converts it.
        if (data_ && !data_->is_object())
            checkJsonDepth(*data_, depth_ + 1);
        // Child blocks check themselves, at depth_ + 2. An empty array has no child to do so,
        // hence the test for an array that is itself at the limit.
        if (children_ && (!children_->is_array() || depth_ + 1 >= kJsonMaxDepth))
            checkJsonDepth(*children_, depth_ + 1);
    }

    bool isObject() const { return element_.is_object(); }
    std::optional<std::string> nullMember() const
    {
        // The first pass settles a block without nulls and allocates nothing.
        const simdjson::dom::object fields = element_.get_object().value_unsafe();
        bool anyNull = false;
        for (const simdjson::dom::key_value_pair field : fields)
            anyNull = anyNull || field.value.is_null();
        if (!anyNull)
            return std::nullopt;
        // The value of a key that counts is its last one.
        std::vector<std::pair<std::string_view, bool>> last;
        // With the last value counting, {"a":null,"a":1} passes, while {"a":1,"a":null} names "a".
        for (const simdjson::dom::key_value_pair field : fields) {
            const auto seen = std::find_if(last.begin(), last.end(), [&](const auto& m) { return m.first == field.key; });
            if (seen != last.end())
                seen->second = field.value.is_null();
            else
                last.emplace_back(field.key, field.value.is_null());
        }
        for (const auto& [key, isNull] : last) {
            if (isNull)
                return std::string(key);
        }
        return std::nullopt;
    }
    const std::string* type() const
    {
        if (!type_ || !type_->is_string())
            return nullptr;
        // typeText_ owns the characters behind the returned pointer, which therefore holds only
        // while this block lives.
        typeText_ = std::string(type_->get_string().value_unsafe());
        return &typeText_;
    }
    // Answers for "children" on anything but "data"; read() asks for these two alone.
    bool has(std::string_view key) const { return key == "data" ? data_.has_value() : children_.has_value(); }
    bool dataIsObject() const { return data_->is_object(); }
    std::optional<std::string> deltaProblem() const
    {
        const auto delta = findMember(*data_, "delta");
        return delta ? Delta::countProblemInDom(*delta) : std::nullopt;
    }
    Json takeData() const { return jsonFromDom(*data_, depth_ + 1); }
    // Where the data can stay until it is read: the tree, when it is kept.
    const std::shared_ptr<const simdjson::dom::document>& tree() const { return tree_; }
    simdjson::dom::element data() const { return *data_; }
    int dataDepth() const { return depth_ + 1; }
    bool childrenIsArray() const { return children_->is_array(); }
    std::size_t childCount() const { return children_->get_array().value_unsafe().size(); }
    template <typename Read>
    void forEachChild(Read read) const
    {
        const simdjson::dom::array children = children_->get_array().value_unsafe();
        for (const simdjson::dom::element child : children) {
            // The DomBlock constructor passes over values that are no object, so they are checked
            // here, before read() refuses their shape. With the page at depth 1, its array is at 2
            // and its blocks are at 3.
            if (!child.is_object())
                checkJsonDepth(child, depth_ + 2);
            read(DomBlock(child, depth_ + 2, tree_), child.is_object());
        }
    }

private:
    simdjson::dom::element element_;
    int depth_; // arrays and objects around the block
    // Refers to the pointer that fromDom() holds during the whole read, so making a DomBlock does
    // not touch the reference count.
    const std::shared_ptr<const simdjson::dom::document>& tree_;
    std::optional<simdjson::dom::element> type_;
    std::optional<simdjson::dom::element> data_;
    std::optional<simdjson::dom::element> children_;
    mutable std::string typeText_;
};

} // namespace

std::unique_ptr<Node> Node::fromJson(const Json& json)
{
    return read(JsonBlock<const Json>(json));
}

// Data is moved out block by block, parents before children. If a later block is refused, `json`
// has already lost the data of the blocks before it.
std::unique_ptr<Node> Node::fromJson(Json&& json)
{
    return read(JsonBlock<Json>(json));
}

std::unique_ptr<Node> Node::fromDom(const simdjson::dom::element& block, int depth,
                                    std::shared_ptr<const simdjson::dom::document> tree)
{
    return read(DomBlock(block, depth, tree));
}

// The tests come in the order the adapters need: an object first, then no nulls, then the type,
// then each member's shape before its use. A throw frees the part built so far, since unique_ptrs
// hold it. Wrong shapes throw DocumentFormatError; excess nesting in a parsed text throws
// JsonParseError, which Document::fromJsonText() turns into the former.
template <typename Block>
std::unique_ptr<Node> Node::read(const Block& block)
{
    if (!block.isObject())
        throw DocumentFormatError("a block must be an object");
    if (const auto key = block.nullMember())
        throw DocumentFormatError("block key \"" + *key + "\" is null");
    const std::string* type = block.type();
    if (!type)
        throw DocumentFormatError("block \"type\" must be a text");
    std::unique_ptr<Node> node;
    if (block.has("data")) {
        if (!block.dataIsObject())
            throw DocumentFormatError("block \"data\" must be an object");
        if (auto problem = block.deltaProblem())
            throw DocumentFormatError("block \"" + *type + "\" holds " + *problem);
        if constexpr (std::is_same_v<Block, DomBlock>) {
            if (block.tree()) {
                // The conversion may come much later, so the limit is checked now: a too deep text
                // fails on loading and not on some later read of an attribute.
                checkJsonDepth(block.data(), block.dataDepth());
                node.reset(new Node(blockType(*type), std::make_shared<const StoredData>(
                                                          StoredData{block.tree(), block.data(), block.dataDepth()})));
            }
        }
        if (!node)
            node = create(blockType(*type), block.takeData());
    } else {
        node = create(blockType(*type));
    }
    if (block.has("children")) {
        if (!block.childrenIsArray())
            throw DocumentFormatError("block \"children\" must be an array");
        node->children_.reserve(block.childCount());
        block.forEachChild([&node](const Block& child, bool isObject) {
            if (!isObject)
                throw DocumentFormatError("a child block must be an object");
            node->appendChild(read(child));
        });
    }
    return node;
}

// Null attributes are left out, and so are "data" and "children" when empty: a "divider" with
// neither gives {"type":"divider"}. appendJsonText() must keep to the same rules and the same
// order.
Json Node::toJson() const
{
    Json json = Json::object();
    json["type"] = type_.toStdString();
    if (!children_.empty()) {
        Json children = Json::array();
        children.get_ref<Json::array_t&>().reserve(children_.size());
        for (const auto& child : children_)
            children.push_back(child->toJson());
        json["children"] = std::move(children);
    }
    Json data = Json::object();
    const Json& attributes = this->attributes();
    for (auto it = attributes.begin(); it != attributes.end(); ++it) {
        if (!it->is_null())
            data[it.key()] = it.value();
    }
    if (!data.empty())
        json["data"] = std::move(data);
    return json;
}

namespace {

// Invalid UTF-8 is written as U+FFFD; with the default handler dump() would throw.
void appendDumped(std::string& out, const Json& value)
{
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

// Caches the block's own text without its children, so changing one block leaves the cached text
// of its ancestors usable. The split marks where the children go: for
// {"type":"paragraph","data":{...}} it is 19, right after the type, and the children are written
// between the two halves.
void Node::appendJsonText(std::string& out) const
{
    // A built text holds at least the type, so an empty one can stand for "not built".
    if (jsonText_.empty()) {
        std::string text = "{\"type\":";
        appendDumped(text, Json(type_.toStdString()));
        jsonTextSplit_ = text.size();
        // Unread stored data is written from a passing value: writing keeps
        // the block as light as it was.
        const Json passing = stored_ ? jsonFromDom(stored_->data, stored_->depth) : Json();
        const Json& attributes = stored_ ? passing : attributes_;
        bool first = true;
        for (auto it = attributes.begin(); it != attributes.end(); ++it) {
            if (it->is_null())
                continue;
            // The first attribute written opens "data". If all are null it is not opened, and
            // `first` keeps the code below from closing it.
            text += first ? ",\"data\":{" : ",";
            first = false;
            appendDumped(text, Json(it.key()));
            text += ':';
            appendDumped(text, it.value());
        }
        if (!first)
            text += '}';
        text += '}';
        jsonText_ = std::move(text);
    }
    if (children_.empty()) {
        out += jsonText_;
        return;
    }
    out.append(jsonText_, 0, jsonTextSplit_);
    out += ",\"children\":[";
    bool first = true;
    for (const auto& child : children_) {
        if (!first)
            out += ',';
        first = false;
        child->appendJsonText(out);
    }
    out += ']';
    out.append(jsonText_, jsonTextSplit_);
}

// Made on the first request, so a block whose id is not asked for draws no random number.
const QString& Node::id() const
{
    if (id_.isEmpty())
        id_ = newNodeId();
    return id_;
}

const Json& Node::attribute(std::string_view key) const
{
    const Json& attributes = this->attributes();
    const auto it = attributes.find(key);
    return it == attributes.end() ? nullJson() : *it;
}

// From here on attributes_ is the one source. The tree is let go only after the conversion, since
// `stored_->data` points into it.
Json& Node::readStored() const
{
    if (stored_) {
        attributes_ = jsonFromDom(stored_->data, stored_->depth);
        stored_.reset();
    }
    return attributes_;
}

// Use the returned reference at once: a text written between this call and the change would be
// cached without the change.
Json& Node::changeableAttributes()
{
    // The caller changes them: the written form no longer holds.
    jsonText_.clear();
    return readStored();
}

// deltaRead_ is needed because a null delta_ is also a result, that of a block without text.
// Callers share the const delta and keep theirs when invalidateDelta() drops the cache.
std::shared_ptr<const Delta> Node::delta() const
{
    if (!deltaRead_) {
        if (stored_) {
            // The text straight from the tree: showing or counting it needs
            // no Json value of the block.
            const auto stored = findMember(stored_->data, "delta");
            delta_ = stored && stored->is_array() ? std::make_shared<const Delta>(Delta::fromDom(*stored)) : nullptr;
        } else {
            const Json& stored = attribute("delta");
            delta_ = stored.is_array() ? std::make_shared<const Delta>(Delta::fromJson(stored)) : nullptr;
        }
        deltaRead_ = true;
    }
    return delta_;
}

QString Node::plainText() const
{
    const auto text = delta();
    return text ? text->toPlainText() : QString();
}

// next() and previous() rely on the null for an index out of range at both ends of the list.
Node* Node::childAt(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

Node* Node::next() const
{
    return parent_ ? parent_->childAt(index() + 1) : nullptr;
}

Node* Node::previous() const
{
    return parent_ ? parent_->childAt(index() - 1) : nullptr;
}

int Node::index() const
{
    if (!parent_)
        return -1;
    // Search outwards from the last known index: an insertion or deletion
    // nearby moves a node by only a few places.
    const auto& siblings = parent_->children_;
    const int count = static_cast<int>(siblings.size());
    // A node with a parent is in its list, so count is at least 1 and the range is valid. With
    // hint 5 and the node now at 7, places 5, 6, 4 and 7 are looked at, and 7 becomes the new
    // hint.
    const int hint = std::clamp(indexHint_, 0, count - 1);
    for (int distance = 0; distance < count; ++distance) {
        const int after = hint + distance;
        if (after < count && siblings[static_cast<std::size_t>(after)].get() == this)
            return indexHint_ = after;
        const int before = hint - distance;
        if (before >= 0 && siblings[static_cast<std::size_t>(before)].get() == this)
            return indexHint_ = before;
        if (after >= count && before < 0)
            break;
    }
    return -1;
}

Path Node::path() const
{
    Path path;
    for (const Node* node = this; node->parent_; node = node->parent_)
        path.push_back(node->index());
    // Collected from the node upwards: the second child of the fourth top-level block gives 1, 3,
    // turned into [3, 1]. The root gives [].
    std::reverse(path.begin(), path.end());
    return path;
}

Node* Node::descendant(const Path& relative) const
{
    const Node* node = this;
    for (const int index : relative) {
        node = node->childAt(index);
        if (!node)
            return nullptr;
    }
    return const_cast<Node*>(node);
}

bool Node::isAncestorOf(const Node& other) const
{
    // Starts at the parent, as a node is not its own ancestor.
    for (const Node* node = other.parent_; node; node = node->parent_) {
        if (node == this)
            return true;
    }
    return false;
}

// Children first, then the next sibling, then that of the nearest ancestor having one. For A with
// children A1 and A2, followed by B, the steps are A, A1, A2, B. The climb does not stop where a
// walk began, so a caller that wants one subtree needs its own end.
Node* Node::nextInDocumentOrder() const
{
    if (!children_.empty())
        return children_.front().get();
    for (const Node* node = this; node; node = node->parent_) {
        if (Node* sibling = node->next())
            return sibling;
    }
    return nullptr;
}

// The copy has no parent and makes its own id; its delta and written text are built anew when
// asked for.
std::unique_ptr<Node> Node::copy() const
{
    // Stored data is shared: the copy reads the same values when it is read.
    auto copy = stored_ ? std::unique_ptr<Node>(new Node(type_, stored_)) : create(type_, attributes_);
    copy->extraInfo_ = extraInfo_;
    copy->children_.reserve(children_.size());
    for (const auto& child : children_)
        copy->appendChild(child->copy());
    return copy;
}

// Later siblings keep a hint that is now one too low, which index() corrects. The written text
// needs no clearing, as it holds no children.
void Node::insertChild(int index, std::unique_ptr<Node> child)
{
    index = std::clamp(index, 0, childCount());
    child->parent_ = this;
    child->indexHint_ = index;
    children_.insert(children_.begin() + index, std::move(child));
}

void Node::appendChild(std::unique_ptr<Node> child)
{
    child->parent_ = this;
    child->indexHint_ = childCount();
    children_.push_back(std::move(child));
}

std::unique_ptr<Node> Node::takeChild(int index)
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // The slot is emptied first, so erase() removes a null and does not destroy the child. The
    // caller owns the result, and dropping it destroys the whole subtree.
    auto child = std::move(children_[static_cast<std::size_t>(index)]);
    children_.erase(children_.begin() + index);
    child->parent_ = nullptr;
    return child;
}

// The old values are replaced as a whole, so stored data is dropped without being converted.
void Node::setAttributes(Json attributes)
{
    attributes_ = attributes.is_object() ? std::move(attributes) : Json::object();
    stored_.reset();
    jsonText_.clear();
    invalidateDelta();
}

// A null value is kept here and merely left out on writing; updateAttributes() removes it.
void Node::setAttribute(std::string_view key, Json value)
{
    changeableAttributes()[std::string(key)] = std::move(value);
    if (key == "delta")
        invalidateDelta();
}

void Node::removeAttribute(std::string_view key)
{
    changeableAttributes().erase(std::string(key));
    if (key == "delta")
        invalidateDelta();
}

void Node::updateAttributes(const Json& changes)
{
    // Called for its effect: it fills attributes_ from stored data, and the lines below use
    // attributes_ directly.
    changeableAttributes();
    if (changes.is_object()) {
        for (auto it = changes.begin(); it != changes.end(); ++it)
            attributes_[it.key()] = it.value();
    }
    // A null in `changes` means removal: {"level":1,"align":"left"} changed by
    // {"level":2,"align":null} ends as {"level":2}. erase() returns the next position, so the loop
    // must not step again.
    for (auto it = attributes_.begin(); it != attributes_.end();) {
        if (it->is_null())
            it = attributes_.erase(it);
        else
            ++it;
    }
    invalidateDelta();
}

// The attribute must already be a text: a missing key is created as null, and get_ref() throws on
// anything but a string.
void Node::appendToAttributeText(std::string_view key, std::string_view suffix)
{
    changeableAttributes()[std::string(key)].get_ref<std::string&>().append(suffix);
}

// `length` counts UTF-8 bytes, not the UTF-16 units of a delta. It must not exceed the present
// length, or resize() pads with zero bytes.
void Node::truncateAttributeText(std::string_view key, std::size_t length)
{
    changeableAttributes()[std::string(key)].get_ref<std::string&>().resize(length);
}

// The given delta goes straight into the cache, sparing a read of the JSON just written;
// deltaWritten_ tells it from one filled by reading.
void Node::setDelta(const Delta& delta)
{
    changeableAttributes()["delta"] = delta.toJson();
    delta_ = std::make_shared<const Delta>(delta);
    deltaRead_ = true;
    deltaWritten_ = true;
}

void Node::reorderAttributes(const std::vector<std::string>& keys)
{
    changeableAttributes();
    // Just the leading attributes are compared: with keys a, b the attributes a, b, c are in order
    // already.
    bool inOrder = true;
    {
        std::size_t i = 0;
        for (auto it = attributes_.begin(); it != attributes_.end() && i < keys.size(); ++it, ++i) {
            if (it.key() != keys[i]) {
                inOrder = false;
                break;
            }
        }
    }
    if (inOrder)
        return;
    Json ordered = Json::object();
    // Keys without an attribute are skipped. A key must not be given twice, as the second round
    // would move the null left by the first.
    for (const auto& key : keys) {
        if (const auto it = attributes_.find(key); it != attributes_.end())
            ordered[key] = std::move(*it);
    }
    // Attributes not named in `keys` follow in their old order. Those moved above still have their
    // key here, now with a null, and the contains() test keeps them from being taken again.
    for (auto it = attributes_.begin(); it != attributes_.end(); ++it) {
        if (!ordered.contains(it.key()))
            ordered[it.key()] = std::move(it.value());
    }
    attributes_ = std::move(ordered);
}

// Must follow a change that can touch "delta", or delta() would go on returning the old text.
void Node::invalidateDelta() const
{
    delta_.reset();
    deltaRead_ = false;
    deltaWritten_ = false;
}

} // namespace mofan
