/*
 * Sends the form's texts to the server and packs whatever comes back, a profile or an error text,
 * into one reply that also says how it stands against other fills. Nothing is thrown for a failed
 * request or an unreadable answer; the caller looks at the reply's fields.
 */
#include "virtual_humans/state/role_attribute_cubit.h"

#include "core/logging/log_text.h"
#include "records/json_read.h"

#include <exception>

namespace mofan {

namespace {

// The body, keys in the order the server reads them.
Json roleAttributeBody(const RoleAttributeRequest& request)
{
    Json body = Json::object();
    body["name"] = jsonText(request.name);
    body["age"] = request.age;
    body["gender"] = jsonText(request.gender);
    body["dialogue"] = jsonText(request.dialogue);
    body["personality"] = jsonText(request.personality);
    body["creation_domains"] = jsonText(request.creationDomains);
    return body;
}

} // namespace

RoleAttributeCubit::RoleAttributeCubit(VirtualHumanApi api) : Cubit(RoleAttributeState {}), api_(api) {}

void RoleAttributeCubit::setGenerating(bool generating)
{
    RoleAttributeState next = state();
    next.isGenerating = generating;
    emit(next);
}

void RoleAttributeCubit::stopWaiting()
{
    // Only the flag drops. The request runs on and keeps its ticket, so its reply can still count
    // as current.
    setGenerating(false);
}

QCoro::Task<RoleAttributeReply> RoleAttributeCubit::generate(RoleAttributeRequest request)
{
    auto self = keepAlive();
    const RequestOrder::Ticket ticket = fillOrder_.take();
    setGenerating(true);
    const VirtualHumanApi api = api_;
    Json body = roleAttributeBody(request);
    std::optional<Result<ApiResult>> reply;
    QString error;
    try {
        reply.emplace(co_await api.generateProperty(std::move(body)));
    } catch (...) {
        error = describeException(std::current_exception());
    }
    RoleAttributeReply outcome;
    // An empty error means the request returned, so reply is dereferenced only then.
    if (error.isEmpty() && reply->isLeft()) {
        error = QStringLiteral("Exception: ") + reply->failure().msg;
    } else if (error.isEmpty()) {
        // Read before anything changes: an unreadable reply leaves the profile as it was.
        try {
            outcome.profile = virtualHumanProfileFromJson(reply->value().data.valueOr(Json()));
        } catch (...) {
            error = describeException(std::current_exception());
        }
    }
    outcome.error = error;
    // Say fill 1 timed out and fill 2 runs. If 1 answers first, it is current but not last, and
    // isGenerating stays on for 2. If 2 answers first, it is both, and 1 is then neither.
    outcome.current = fillOrder_.land(ticket);
    outcome.last = fillOrder_.isLatest(ticket);
    if (outcome.last)
        setGenerating(false);
    co_return RoleAttributeReply(outcome);
}

} // namespace mofan
