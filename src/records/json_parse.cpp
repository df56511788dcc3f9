#include "records/json_parse.h"

#include "records/json_dom.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mofan {

namespace {

// Up to this many members a repeated key is found by looking at each one.
constexpr std::size_t kLinearMembers = 16;

std::string tooDeepMessage()
{
    // Appended one by one: GCC 12 warns wrongly about "literal" + string.
    std::string message = "JSON nested deeper than ";
    message += std::to_string(kJsonMaxDepth);
    message += " levels";
    return message;
}

[[noreturn]] void refuseDepth()
{
    throw JsonParseError(JsonParseError::Reason::tooDeep, tooDeepMessage());
}

// Adds members in order; a repeated key keeps its first place and takes the
// last value. Large objects get an index, so hostile text with many members
// costs linear time.
class ObjectBuilder {
public:
    ObjectBuilder(Json& object, std::size_t expected) : members_(&object.get_ref<Json::object_t&>())
    {
        members_->reserve(expected);
    }

    void add(std::string_view key, Json value)
    {
        if (index_.empty() && members_->size() < kLinearMembers) {
            for (auto& member : *members_) {
                if (member.first == key) {
                    member.second = std::move(value);
                    return;
                }
            }
            members_->emplace_back(std::string(key), std::move(value));
            return;
        }
        if (index_.empty()) {
            for (std::size_t i = 0; i < members_->size(); ++i)
                index_.emplace((members_->begin() + static_cast<std::ptrdiff_t>(i))->first, i);
        }
        const auto [at, added] = index_.try_emplace(std::string(key), members_->size());
        if (!added) {
            (members_->begin() + static_cast<std::ptrdiff_t>(at->second))->second = std::move(value);
            return;
        }
        members_->emplace_back(std::string(key), std::move(value));
    }

private:
    Json::object_t* members_;
    std::unordered_map<std::string, std::size_t> index_;
};

// depth: the number of arrays and objects around the element.
Json fromElement(simdjson::dom::element element, int depth)
{
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
    case Type::ARRAY: {
        if (depth >= kJsonMaxDepth)
            refuseDepth();
        const simdjson::dom::array items = element.get_array().value_unsafe();
        Json array(Json::value_t::array);
        auto& out = array.get_ref<Json::array_t&>();
        out.reserve(items.size());
        for (const simdjson::dom::element item : items)
            out.push_back(fromElement(item, depth + 1));
        return array;
    }
    case Type::OBJECT: {
        if (depth >= kJsonMaxDepth)
            refuseDepth();
        const simdjson::dom::object fields = element.get_object().value_unsafe();
        Json object(Json::value_t::object);
        ObjectBuilder members(object, fields.size());
        for (const simdjson::dom::key_value_pair field : fields)
            members.add(field.key, fromElement(field.value, depth + 1));
        return object;
    }
    case Type::STRING:
        return Json(std::string(element.get_string().value_unsafe()));
    case Type::INT64: {
        const std::int64_t value = element.get_int64().value_unsafe();
        // As the JSON library reads it: a number that is not negative is unsigned.
        return value >= 0 ? Json(static_cast<std::uint64_t>(value)) : Json(value);
    }
    case Type::UINT64:
        return Json(element.get_uint64().value_unsafe());
    case Type::DOUBLE:
        return Json(element.get_double().value_unsafe());
    case Type::BOOL:
        return Json(element.get_bool().value_unsafe());
    case Type::NULL_VALUE:
        break;
    }
    return Json();
}

// The slower reader for the rare text holding an integer beyond 64 bits, which
// the fast one does not take: the JSON library's own parser, with the same
// limits and the same member rule.
class SaxBuilder final : public nlohmann::json_sax<Json> {
public:
    bool null() override { return add(Json()); }
    bool boolean(bool value) override { return add(Json(value)); }
    bool number_integer(number_integer_t value) override { return add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return add(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return add(Json(value)); }
    bool string(string_t& value) override { return add(Json(std::move(value))); }
    bool binary(binary_t&) override { return false; } // JSON text has none
    bool start_object(std::size_t) override { return open(Json::value_t::object); }
    bool key(string_t& key) override
    {
        frames_.back().key = std::move(key);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Json::value_t::array); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error) override
    {
        if (error.id == 406) {
            reason_ = JsonParseError::Reason::outOfRange;
            error_ = "number beyond the range of a real: " + token;
        } else {
            error_ = "invalid JSON at byte " + std::to_string(position) + ": " + describe(error);
        }
        return false;
    }

    JsonParseError error() const { return JsonParseError(reason_, error_); }
    Json take() { return std::move(root_); }

private:
    struct Frame {
        Json value;
        std::string key;
        std::unique_ptr<ObjectBuilder> members;
    };

    static std::string describe(const nlohmann::detail::exception& error)
    {
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        std::string text = error.what();
        if (const auto end = text.find("] "); text.starts_with('[') && end != std::string::npos)
            text.erase(0, end + 2);
        return text;
    }

    bool open(Json::value_t kind)
    {
        if (frames_.size() >= static_cast<std::size_t>(kJsonMaxDepth)) {
            reason_ = JsonParseError::Reason::tooDeep;
            error_ = tooDeepMessage();
            return false;
        }
        Frame frame{Json(kind), {}, nullptr};
        if (kind == Json::value_t::object)
            frame.members = std::make_unique<ObjectBuilder>(frame.value, 0);
        frames_.push_back(std::move(frame));
        return true;
    }

    bool close()
    {
        Frame done = std::move(frames_.back());
        frames_.pop_back();
        return add(std::move(done.value));
    }

    bool add(Json value)
    {
        if (frames_.empty())
            root_ = std::move(value);
        else if (Frame& parent = frames_.back(); parent.members)
            parent.members->add(parent.key, std::move(value));
        else
            parent.value.get_ref<Json::array_t&>().push_back(std::move(value));
        return true;
    }

    std::vector<Frame> frames_;
    Json root_;
    JsonParseError::Reason reason_ = JsonParseError::Reason::invalid;
    std::string error_;
};

Json parseSlowly(std::string_view text)
{
    SaxBuilder builder;
    if (!Json::sax_parse(text, &builder))
        throw builder.error();
    return builder.take();
}

std::unique_ptr<simdjson::dom::parser> newParser(std::size_t capacity)
{
    auto parser = std::make_unique<simdjson::dom::parser>();
    // Deeper than we take: the walks below give the exact limit (simdjson
    // counts arrays and objects a little differently).
    if (parser->allocate(capacity, kJsonMaxDepth + 2) != simdjson::SUCCESS)
        throw std::bad_alloc();
    return parser;
}

// Refuses an element nested deeper than the limit.
void checkDepth(simdjson::dom::element element, int depth)
{
    using Type = simdjson::dom::element_type;
    if (element.type() == Type::ARRAY) {
        if (depth >= kJsonMaxDepth)
            refuseDepth();
        // Named first: value_unsafe() refers into the temporary result.
        const simdjson::dom::array items = element.get_array().value_unsafe();
        for (const simdjson::dom::element item : items)
            checkDepth(item, depth + 1);
    } else if (element.type() == Type::OBJECT) {
        if (depth >= kJsonMaxDepth)
            refuseDepth();
        const simdjson::dom::object fields = element.get_object().value_unsafe();
        for (const simdjson::dom::key_value_pair field : fields)
            checkDepth(field.value, depth + 1);
    }
}

} // namespace

// The thread's parsers, one per JsonDom alive at once (a reader may parse
// JSON held in a text while it walks the outer one), kept for the next text:
// a parser made afresh for a reply of megabytes costs ten times the parse
// itself. A parser keeps the room of the largest text it took, up to
// kReusedParserBytes; a bigger text, or one met while all kReusedLevels are
// in use, gets a parser of its own that goes with its JsonDom.
struct JsonDom::Lease {
    static constexpr std::size_t kReusedParserBytes = 64u << 20;
    static constexpr std::size_t kReusedLevels = 4;

    explicit Lease(std::size_t size)
    {
        struct Slot {
            std::unique_ptr<simdjson::dom::parser> parser;
            bool busy = false;
        };
        thread_local std::array<Slot, kReusedLevels> reused;
        if (size <= kReusedParserBytes) {
            for (Slot& slot : reused) {
                if (slot.busy)
                    continue;
                if (!slot.parser)
                    slot.parser = newParser(4096);
                parser = slot.parser.get();
                busyFlag = &slot.busy;
                slot.busy = true;
                return;
            }
        }
        own = newParser(size);
        parser = own.get();
    }
    ~Lease()
    {
        if (busyFlag)
            *busyFlag = false;
    }

    simdjson::dom::parser* parser = nullptr;
    std::unique_ptr<simdjson::dom::parser> own;
    bool* busyFlag = nullptr;
};

JsonDom::JsonDom(std::string_view text) : JsonDom(text, true, false) {}

JsonDom::JsonDom(std::string_view text, KeptByReader) : JsonDom(text, false, true) {}

JsonDom::JsonDom(std::string_view text, bool walkDepth, bool keep)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    // JSON has no raw NUL byte anywhere; the slower reader would stop at one
    // and take what came before.
    if (text.find('\0') != std::string_view::npos)
        throw JsonParseError(JsonParseError::Reason::invalid, "invalid JSON: a NUL byte");
    lease_ = std::make_unique<Lease>(text.size());
    simdjson::dom::element root;
    std::shared_ptr<simdjson::dom::document> kept;
    if (keep)
        kept = std::make_shared<simdjson::dom::document>();
    // A kept tree is a document of its own; the parser keeps its room.
    const auto error = kept ? lease_->parser->parse_into_document(*kept, text.data(), text.size()).get(root)
                            : lease_->parser->parse(text.data(), text.size()).get(root);
    switch (error) {
    case simdjson::SUCCESS:
        tree_ = std::move(kept);
        if (walkDepth)
            checkDepth(root, 0);
        root_ = root;
        return;
    case simdjson::NUMBER_ERROR:
        // An integer beyond 64 bits, or a malformed number: the slower reader
        // takes the first and tells the second.
        text_ = text;
        return;
    case simdjson::DEPTH_ERROR:
        refuseDepth();
    case simdjson::MEMALLOC:
        throw std::bad_alloc();
    default:
        throw JsonParseError(JsonParseError::Reason::invalid, std::string("invalid JSON: ") + simdjson::error_message(error));
    }
}

JsonDom::~JsonDom() = default;

Json JsonDom::slowly() const
{
    return parseSlowly(text_);
}

Json jsonFromDom(simdjson::dom::element element, int depth)
{
    return fromElement(element, depth);
}

void checkJsonDepth(simdjson::dom::element element, int depth)
{
    checkDepth(element, depth);
}

Json parseJsonText(std::string_view text)
{
    // The walk that builds the value checks the depth on its way.
    const JsonDom dom(text, false, false);
    return dom.root() ? fromElement(*dom.root(), 0) : dom.slowly();
}

Json parseJsonText(const QByteArray& text)
{
    return parseJsonText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

std::optional<Json> parseJson(std::string_view text)
{
    try {
        return parseJsonText(text);
    } catch (const JsonParseError&) {
        return std::nullopt;
    }
}

std::optional<Json> parseJson(const QByteArray& text)
{
    return parseJson(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

} // namespace mofan
