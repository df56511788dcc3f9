/*
 * Turns the capability dialogs' values into request bodies, checks them, filters loaded
 * capabilities and reads a page of them from JSON. Form values go through validateCapabilityForm,
 * which returns one message or none, then through a build function that trims the texts into a
 * create or update request, whose toJson gives the body. The check functions measure a built
 * request by their own limits and throw instead. None of these steps calls another, so the caller
 * keeps the order.
 */
#include "studio/models/capability_requests.h"

#include "studio/models/studio_json.h"

#include "records/text.h"

#include <QDebug>

namespace mofan {

namespace {

// toUcs4 gives one element per code point, so a character outside the BMP, such as an emoji,
// counts 1 here, where QString::size counts its surrogate pair as 2.
qsizetype codePoints(const QString& text)
{
    return text.toUcs4().size();
}

Json requestJsonOrNull(const Nullable<Json>& value)
{
    return value ? *value : Json();
}

} // namespace

Json CreateCapabilityRequest::toJson() const
{
    return Json{
        {"name", jsonText(name)},         {"description", jsonText(description)}, {"prompt", jsonText(prompt)},
        {"variables", jsonTextList(variables)}, {"category", jsonText(category)},  {"tags", jsonTextList(tags)},
    };
}

Json UpdateCapabilityRequest::toJson() const
{
    // Presence decides, not content: a field holding an empty text still gets its key, while an
    // absent one leaves no key at all. Requests from buildUpdateCapabilityRequest therefore go out
    // without "variables" and "tags", which it does not set.
    Json json = Json::object();
    if (description)
        json["description"] = jsonText(*description);
    if (prompt)
        json["prompt"] = jsonText(*prompt);
    if (variables)
        json["variables"] = jsonTextList(*variables);
    if (category)
        json["category"] = jsonText(*category);
    if (tags)
        json["tags"] = jsonTextList(*tags);
    json["status"] = wireJson(kCapabilityStatusWire, status);
    if (name)
        json["name"] = jsonText(*name);
    return json;
}

void checkCreateCapabilityRequest(const CreateCapabilityRequest& request)
{
    // Problems are gathered before the one throw, so a single error names them all: name "a" (1)
    // with prompt "short" (5) gives two messages. Trimming only measures; the request keeps its
    // texts as they came.
    QStringList problems;
    const qsizetype name = request.name.trimmed().size();
    if (name < 2 || name > 100)
        problems << QStringLiteral("名称(name)长度需在2-100字符");
    if (request.description.trimmed().size() > 500)
        problems << QStringLiteral("描述(description)长度不得超过500字符");
    if (request.prompt.trimmed().size() < 10)
        problems << QStringLiteral("提示词(prompt)长度至少10字符");
    if (request.category.trimmed().size() > 50)
        problems << QStringLiteral("分类(category)长度不得超过50字符");
    if (!problems.isEmpty())
        throw CapabilityRequestError(toUtf8(problems.join(QStringLiteral("；"))));
}

void checkUpdateCapabilityRequest(const UpdateCapabilityRequest& request)
{
    QStringList problems;
    if (request.description && request.description->trimmed().size() > 500)
        problems << QStringLiteral("描述(description)长度不得超过500字符");
    // An absent prompt is left unchecked, and one that trims to nothing passes as well; only
    // lengths 1 to 9 are refused.
    if (request.prompt) {
        const qsizetype prompt = request.prompt->trimmed().size();
        if (prompt > 0 && prompt < 10)
            problems << QStringLiteral("提示词(prompt)长度至少10字符");
    }
    if (request.category && request.category->trimmed().size() > 50)
        problems << QStringLiteral("分类(category)长度不得超过50字符");
    if (!problems.isEmpty())
        throw CapabilityRequestError(toUtf8(problems.join(QStringLiteral("；"))));
}

QStringList capabilityCategories()
{
    return {QStringLiteral("通用"), QStringLiteral("写作"), QStringLiteral("编程"),
            QStringLiteral("分析"), QStringLiteral("创意"), QStringLiteral("客服"),
            QStringLiteral("翻译"), QStringLiteral("教育"), QStringLiteral("娱乐")};
}

Nullable<QString> validateCapabilityForm(const CapabilityFormData& form)
{
    const qsizetype name = codePoints(form.name.trimmed());
    const qsizetype description = codePoints(form.description.trimmed());
    const qsizetype prompt = codePoints(form.prompt.trimmed());
    // The tests run in the order name, description, prompt and the first failure returns, so the
    // empty case must come before the minimum to get its own wording. A name of 1 code point falls
    // to the next test; an empty description passes.
    if (name == 0)
        return QStringLiteral("请输入能力名称");
    if (name < 2)
        return QStringLiteral("能力名称至少需要2个字符");
    if (name > 100)
        return QStringLiteral("能力名称不能超过100个字符");
    if (description > 200)
        return QStringLiteral("描述不能超过200个字符");
    if (prompt == 0)
        return QStringLiteral("请输入提示词");
    if (prompt < 10)
        return QStringLiteral("提示词至少需要10个字符");
    if (prompt > 1000)
        return QStringLiteral("提示词不能超过1000个字符");
    return {};
}

CreateCapabilityRequest buildCreateCapabilityRequest(const CapabilityFormData& form)
{
    // Positional initialisation: the values follow the member order of CreateCapabilityRequest,
    // with {} for variables and for tags. Reordering those members could swap texts without a
    // compile error.
    return {form.name.trimmed(), form.description.trimmed(), form.prompt.trimmed(), {}, form.category, {}};
}

UpdateCapabilityRequest buildUpdateCapabilityRequest(const CapabilityFormData& form)
{
    UpdateCapabilityRequest request;
    request.name = form.name.trimmed();
    request.description = form.description.trimmed();
    request.prompt = form.prompt.trimmed();
    request.category = form.category;
    request.status = form.status.valueOr(CapabilityStatus::active);
    return request;
}

QList<SoftCapability> filterCapabilities(const QList<SoftCapability>& capabilities,
                                         const Nullable<CapabilityStatus>& statusFilter, const QString& searchText)
{
    const QString search = searchText.trimmed().toLower();
    QList<SoftCapability> kept;
    for (const SoftCapability& c : capabilities) {
        if (statusFilter && c.status != *statusFilter)
            continue;
        if (!search.isEmpty()) {
            // The fields are joined into one text, so a search may span two of them: name "Foo"
            // and description "Bar" match "foo bar". Both sides are lowercased, which makes the
            // match ignore case.
            const QString text = (c.name + u' ' + c.description + u' ' + c.category + u' ' + c.tags.join(u',')).toLower();
            if (!text.contains(search))
                continue;
        }
        kept.append(c);
    }
    return kept;
}

QueryParameters CapabilityListQuery::toQueryParameters() const
{
    QueryParameters parameters;
    parameters.insert(QStringLiteral("page"), QString::number(page));
    parameters.insert(QStringLiteral("page_size"), QStringLiteral("20"));
    return parameters;
}

VirtualHumanSoftCapabilitiesResponse VirtualHumanSoftCapabilitiesResponse::fromJson(const Json& json)
{
    const Json* items = nullptr;
    // The first key with a non-null value wins even if that value is no list: an object under
    // "capabilities" hides a filled "items", and the page has no items.
    for (const char* key : {"capabilities", "items", "data", "records"}) {
        const Json* member = findMember(json, key);
        if (member && !member->is_null()) {
            items = member;
            break;
        }
    }
    const qsizetype itemCount = items && items->is_array() ? qsizetype(items->size()) : 0;
    // Reads without throwing on the kind: a missing member or one that is no integer counts as
    // absent, so the caller can fall back to another key or a default.
    const auto integerAt = [&json](const char* key) -> Nullable<std::int64_t> {
        const Json* member = findMember(json, key);
        if (member && member->is_number_integer())
            return member->get<std::int64_t>();
        return {};
    };
    VirtualHumanSoftCapabilitiesResponse page;
    // With two items and neither total present, the total becomes 2. optionalInt is reached only
    // when "total_count" gives no integer, so a bad "total" beside a good "total_count" does not
    // throw.
    if (const Nullable<std::int64_t> total = integerAt("total_count"))
        page.totalCount = *total;
    else
        page.totalCount = optionalInt(json, "total").valueOr(itemCount);
    if (const Nullable<std::int64_t> number = integerAt("page"))
        page.page = *number;
    else
        page.page = optionalInt(json, "current_page").valueOr(0);
    page.pageSize = integerAt("page_size").valueOr(20);
    const Json* more = findMember(json, "has_more");
    page.hasMore = more && more->is_boolean() && more->get<bool>();
    qDebug().noquote() << QStringLiteral("[VirtualHumanSoftCapabilitiesResponse] total=%1, page=%2, pageSize=%3, hasMore=%4")
                              .arg(page.totalCount)
                              .arg(page.page)
                              .arg(page.pageSize)
                              .arg(page.hasMore ? QStringLiteral("true") : QStringLiteral("false"));
    if (items && items->is_array())
        for (const Json& item : *items) {
            // One bad item fails the whole page; the log line above has been written by then.
            if (!item.is_object())
                throw JsonReadError("capabilities", "item is not an object");
            page.capabilities.append(SoftCapability::fromJson(item));
        }
    return page;
}

Json VirtualHumanSoftCapabilitiesResponse::toJson() const
{
    Json list = Json::array();
    for (const SoftCapability& c : capabilities)
        list.push_back(c.toJson());
    return Json{{"capabilities", std::move(list)},
                {"total_count", totalCount},
                {"page", page},
                {"page_size", pageSize},
                {"has_more", hasMore}};
}

Json SoftCapabilityEnableRequest::toJson() const
{
    return Json{
        {"virtual_human_id", jsonText(virtualHumanId)},
        {"soft_capability_id", jsonText(softCapabilityId)},
        {"is_enabled", isEnabled},
        {"priority", priority},
        {"custom_prompt", jsonNullableText(customPrompt)},
        {"custom_config", requestJsonOrNull(customConfig)},
        {"usage_limits", requestJsonOrNull(usageLimits)},
    };
}

} // namespace mofan
