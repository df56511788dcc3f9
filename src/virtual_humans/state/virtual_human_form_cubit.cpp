/*
 * Sends a form's draft to the server and fetches the domains the form offers. A submit leaves the
 * state alone and gives its outcome only as the returned text, while a domain load reports only
 * through the state. Whether the draft has an id decides both the body's first key and which of
 * the two requests is sent.
 */
#include "virtual_humans/state/virtual_human_form_cubit.h"

#include "core/logging/log_text.h"
#include "records/json_read.h"

#include <exception>

namespace mofan {

namespace {

// The body, keys in the order the server reads them.
Json virtualHumanDraftBody(const VirtualHumanDraft& draft)
{
    Json ids = Json::array();
    for (const QString& id : draft.domainIds)
        ids.push_back(jsonText(id));
    Json body = Json::object();
    if (draft.id)
        body["id"] = jsonText(*draft.id);
    body["avatar"] = jsonText(draft.avatar);
    body["name"] = jsonText(draft.name);
    body["sex"] = jsonText(draft.sex);
    body["age"] = draft.age;
    body["domain_ids"] = std::move(ids);
    body["dialogue"] = jsonText(draft.dialogue);
    body["personality"] = jsonText(draft.personality);
    // The profile travels as a string that holds JSON text, not as a nested object.
    body["property"] = jsonText(jsonToText(virtualHumanProfileToJson(draft.property)));
    return body;
}

} // namespace

VirtualHumanFormCubit::VirtualHumanFormCubit(VirtualHumanApi api) : Cubit(VirtualHumanFormState {}), api_(api) {}

QCoro::Task<> VirtualHumanFormCubit::loadDomains()
{
    // Holds the cubit across the await, since its owner may let go of it before the answer comes.
    auto self = keepAlive();
    const VirtualHumanApi api = api_;
    const std::optional<QList<DomainOption>> options = co_await api.creationDomainOptions();
    // Without options nothing is emitted, so those of an earlier load stay in the state.
    if (!options)
        co_return;
    VirtualHumanFormState next = state();
    next.domainOptions = *options;
    emit(std::move(next));
}

QCoro::Task<std::optional<QString>> VirtualHumanFormCubit::submit(VirtualHumanDraft draft)
{
    auto self = keepAlive();
    const VirtualHumanApi api = api_;
    Json body = virtualHumanDraftBody(draft);
    const bool update = draft.id.has_value();
    std::optional<Result<ApiResult>> reply;
    QString error;
    try {
        if (update)
            reply.emplace(co_await api.updateSimple(std::move(body)));
        else
            reply.emplace(co_await api.createSimple(std::move(body)));
    } catch (...) {
        error = describeException(std::current_exception());
    }
    // The reply is filled only when nothing threw, so the error is tested before the reply is
    // read.
    if (error.isEmpty() && reply->isLeft())
        error = QStringLiteral("Exception: ") + reply->failure().msg;
    if (!error.isEmpty())
        co_return std::optional<QString>(error);
    co_return std::nullopt;
}

} // namespace mofan
