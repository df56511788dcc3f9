/*
 * Runs the one-click generation and keeps its progress and result in the state. A generation emits
 * twice: once with the flag raised before the request, and once with it lowered after the reply
 * has been read, whether that worked or not. Only then does the caller get its text, so the state
 * is already settled when the outcome is told.
 */
#include "virtual_humans/state/virtual_human_generation_cubit.h"

#include "core/logging/log_text.h"
#include "records/json_read.h"

#include <exception>

namespace mofan {

VirtualHumanGenerationCubit::VirtualHumanGenerationCubit(VirtualHumanApi api)
    : Cubit(VirtualHumanGenerationState {}), api_(api)
{
}

QCoro::Task<> VirtualHumanGenerationCubit::loadDomains()
{
    auto self = keepAlive();
    const VirtualHumanApi api = api_;
    const std::optional<QList<DomainOption>> options = co_await api.creationDomainOptions();
    if (!options)
        co_return;
    VirtualHumanGenerationState next = state();
    next.domainOptions = *options;
    emit(std::move(next));
}

QCoro::Task<std::optional<QString>> VirtualHumanGenerationCubit::generate(QString description, QString avatar,
                                                                          QStringList domainIds)
{
    auto self = keepAlive();
    VirtualHumanGenerationState started = state();
    started.isGenerating = true;
    emit(std::move(started));

    const VirtualHumanApi api = api_;
    std::optional<Result<ApiResult>> reply;
    QString error;
    try {
        reply.emplace(co_await api.generateComplete(description, avatar, domainIds));
    } catch (...) {
        error = describeException(std::current_exception());
    }
    std::optional<VirtualHuman> generated;
    if (error.isEmpty() && reply->isRight()) {
        try {
            // A reply without data becomes an empty Json, fails the object check and is reported
            // like any unreadable reply.
            const Json data = reply->value().data.valueOr(Json());
            if (!data.is_object())
                throw JsonReadError("data", "is not an object");
            generated = virtualHumanFromJson(data);
        } catch (...) {
            error = describeException(std::current_exception());
        }
    }
    // The state is read again after the await, so domains that loaded meanwhile are kept. If this
    // generation failed, the persona of an earlier one stays too.
    VirtualHumanGenerationState ended = state();
    ended.isGenerating = false;
    if (generated)
        ended.generated = *generated;
    emit(std::move(ended));
    if (!error.isEmpty())
        co_return std::optional<QString>(kFailedPrefix + error);
    // Reached only without an error, so the reply is filled here.
    if (reply->isLeft()) {
        const QString message = reply->failure().msg;
        co_return std::optional<QString>(message.isEmpty() ? kFailed : message);
    }
    co_return std::nullopt;
}

} // namespace mofan
