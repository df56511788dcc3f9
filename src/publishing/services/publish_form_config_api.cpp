/*
 * Reads the Toutiao and Zhihu form settings from the server, with one shared slot per path. A read
 * first gets the sign-in digest, then either waits on the slot's answer for that same sign-in or
 * puts an open answer of its own there and asks the server. Completing that answer releases the
 * forms that joined meanwhile.
 */
#include "publishing/services/publish_form_config_api.h"

#include "core/api/api_client.h"
#include "core/logging/log.h"
#include "core/user/current_user.h"
#include "core/user/run_sign_in.h"
#include "records/json_read.h"

namespace mofan {

namespace {

// The data of a success reply to a GET of the path.
QCoro::Task<std::optional<Json>> publishFormConfigData(QString path)
{
    try {
        const ApiClient client = co_await createApiClient();
        const Result<ApiResult> reply = co_await client.get(path);
        if (reply.isRight() && reply.value().success && reply.value().data)
            co_return reply.value().data.value();
    } catch (const std::exception& error) {
        logWarning(QStringLiteral("Loading ") + path + QStringLiteral(" failed: ") + QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

template <class Config>
std::optional<Config> readPublishFormConfig(const std::optional<Json>& data)
{
    if (!data)
        return std::nullopt;
    try {
        return Config::fromJson(*data);
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
}

// The stored sign-in's digest; empty when nobody is signed in.
QCoro::Task<QByteArray> publishFormConfigSignIn()
{
    const Ref<UserInfo> user = co_await readCurrentUser();
    co_return user ? signInDigest(user->tokenText()) : QByteArray();
}

} // namespace

std::shared_ptr<PublishFormConfigs> PublishFormConfigs::create()
{
    return std::shared_ptr<PublishFormConfigs>(new PublishFormConfigs());
}

template <class Config>
QCoro::Task<std::optional<Config>> PublishFormConfigs::read(SharedRead<Config> PublishFormConfigs::*slot,
                                                            const char* path)
{
    // Keeps this object alive across the waits below, even if its owner drops it while a read is
    // running.
    const std::shared_ptr<PublishFormConfigs> self = shared_from_this();
    QCoro::Task<QByteArray> reading = publishFormConfigSignIn();
    const QByteArray signIn = co_await std::move(reading);
    // The number has to be checked too: an unused slot has an empty digest, just as a signed-out
    // user does, and its answer would never be completed.
    if ((this->*slot).number != 0 && (this->*slot).signIn == signIn) {
        OneShot<std::optional<Config>> kept = (this->*slot).answer;
        const std::optional<Config> shared = co_await kept;
        co_return shared;
    }
    // Example: read 1 is under way when another sign-in starts read 2 in the same slot. If read 1
    // then fails, it finds number 2 there and leaves the slot alone.
    const std::uint64_t number = ++reads_;
    // The slot is filled with no co_await since the check above, so a form asking during the
    // request finds this answer and joins it.
    OneShot<std::optional<Config>> answer;
    (this->*slot).number = number;
    (this->*slot).signIn = signIn;
    (this->*slot).answer = answer;
    QCoro::Task<std::optional<Json>> asking = publishFormConfigData(QString::fromLatin1(path));
    const std::optional<Json> data = co_await std::move(asking);
    const std::optional<Config> config = readPublishFormConfig<Config>(data);
    // A failure is not kept: the next form asks again.
    if (!config && (this->*slot).number == number) {
        (this->*slot).number = 0;
        (this->*slot).signIn.clear();
        (this->*slot).answer = OneShot<std::optional<Config>>();
    }
    // Completed after a failed slot is cleared, so a waiter that asks again at once starts a new
    // read. Those already waiting get the failure too.
    answer.complete(config);
    co_return config;
}

QCoro::Task<std::optional<ToutiaoConfig>> PublishFormConfigs::toutiao()
{
    return read(&PublishFormConfigs::toutiao_, kToutiaoConfigPath);
}

QCoro::Task<std::optional<ZhihuConfig>> PublishFormConfigs::zhihu()
{
    return read(&PublishFormConfigs::zhihu_, kZhihuConfigPath);
}

} // namespace mofan
