#include "article_templates/models/template_reading.h"

#include "creation_options/models/creation_domain.h"

#include <string>

namespace mofan::templates {

namespace {

using TemplateDomType = simdjson::dom::element_type;

[[noreturn]] void refuseKeywordsText()
{
    throw JsonReadError("keywords", "is a text that does not hold a JSON list");
}

// The elements of a keywords list as texts.
template <class List>
QStringList keywordWords(const List& items)
{
    QStringList words;
    words.reserve(qsizetype(items.size()));
    for (const auto& word : items)
        words.append(jsonTextForm(word));
    return words;
}

// The words of a keywords text, read straight from the text: a page of
// templates holds thousands of them.
QStringList keywordsFromText(std::string_view text)
{
    try {
        const JsonDom dom(text);
        if (!dom.root()) {
            // Only an integer beyond 64 bits gets here.
            const Json slow = dom.slowly();
            if (!slow.is_array())
                refuseKeywordsText();
            return keywordWords(slow);
        }
        if (dom.root()->type() != TemplateDomType::ARRAY)
            refuseKeywordsText();
        return keywordWords(dom.root()->get_array().value_unsafe());
    } catch (const JsonParseError&) {
        refuseKeywordsText();
    }
}

// A list as the server may send it: its words kept together as one keyword,
// so that nothing is lost when the point is written back.
template <class List>
QStringList keywordsFromList(const List& items)
{
    if (items.size() == 0)
        return {};
    return {keywordWords(items).join(QLatin1Char(','))};
}

} // namespace

void requireObject(simdjson::dom::element json, const char* what)
{
    if (json.type() != TemplateDomType::OBJECT)
        throw JsonReadError(what, "is not an object");
}

Ref<Json> readMetadata(simdjson::dom::element json)
{
    const std::optional<simdjson::dom::element> value = findMember(json, "metadata");
    if (!value || value->type() == TemplateDomType::NULL_VALUE)
        return {};
    if (value->type() == TemplateDomType::OBJECT)
        return makeRef<Json>(jsonOfElement(*value));
    if (value->type() == TemplateDomType::STRING)
        return metadataFromText(value->get_string().value_unsafe());
    throw JsonReadError("metadata", "is neither an object nor a text holding one");
}

QStringList readKeyPointKeywords(const Json& json)
{
    const Json* value = findMember(json, "keywords");
    if (value && value->is_string())
        return keywordsFromText(value->get_ref<const std::string&>());
    if (value && value->is_array())
        return keywordsFromList(*value);
    return {};
}

QStringList readKeyPointKeywords(simdjson::dom::element json)
{
    const std::optional<simdjson::dom::element> value = findMember(json, "keywords");
    if (value && value->type() == TemplateDomType::STRING)
        return keywordsFromText(value->get_string().value_unsafe());
    if (value && value->type() == TemplateDomType::ARRAY)
        return keywordsFromList(value->get_array().value_unsafe());
    return {};
}

CreationDomain readTemplateDomain(const Json& json)
{
    return creationDomainFromJson(json);
}

CreationDomain readTemplateDomain(simdjson::dom::element json)
{
    return creationDomainFromJson(jsonOfElement(json));
}

} // namespace mofan::templates
