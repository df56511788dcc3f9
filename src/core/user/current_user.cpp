/*
 * Moves the signed-in user between its stored text and a UserInfo, with the token sealed in the
 * store and clear in memory. protectStoredUserText prepares a text for storing and
 * parseStoredUserText reverses it; the read functions fetch the text from the KeyValueStore and
 * build on that parser. A failed read ends as a null user, so callers cannot tell a missing user
 * from an unreadable one.
 */
#include "core/user/current_user.h"

#include "core/registry/service_registry.h"
#include "core/storage/key_value_store.h"
#include "core/user/token_protector.h"
#include "records/json_read.h"
#include "records/text.h"

namespace mofan {

QString protectStoredUserText(const QString& userJsonText)
{
    auto parsed = parseJson(userJsonText.toUtf8());
    if (!parsed || !parsed->is_object())
        return userJsonText;
    Json& user = *parsed;
    auto token = user.find("token");
    if (token != user.end() && token->is_string()) {
        const QString clear = fromUtf8(token->get_ref<const std::string&>());
        // A token that already carries the prefix is left alone, so running this twice does not
        // seal it twice.
        if (!TokenProtector::isProtected(clear))
            *token = toUtf8(TokenProtector::forSupportFolder().protect(clear));
    }
    return jsonToText(user);
}

Ref<UserInfo> parseStoredUserText(const QString& storedText)
{
    auto parsed = parseJson(storedText.toUtf8());
    if (!parsed || !parsed->is_object())
        return nullptr;
    try {
        UserInfo user = UserInfo::fromJson(*parsed);
        if (user.token) {
            // unprotect returns a token without the prefix as it is, so a user stored with a clear
            // token still loads.
            auto clear = TokenProtector::forSupportFolder().unprotect(user.token->value());
            if (!clear)
                return nullptr;
            user.token = Secret(*clear);
        }
        return makeRef<UserInfo>(std::move(user));
    } catch (const std::exception&) {
        return nullptr;
    }
}

QCoro::Task<std::optional<QString>> readCurrentUserId()
{
    const Ref<UserInfo> user = co_await readCurrentUser();
    if (!user || !user->uuid)
        co_return std::nullopt;
    // A copy: co_return moves from an lvalue it is given.
    co_return std::optional<QString>(*user->uuid);
}

QCoro::Task<Ref<UserInfo>> readCurrentUser()
{
    try {
        const auto store = ServiceRegistry::instance().get<KeyValueStore>();
        const auto stored = co_await store->read(QString::fromLatin1(kStoredUserKey));
        if (stored.isLeft())
            co_return Ref<UserInfo>();
        co_return parseStoredUserText(stored.value());
    } catch (const std::exception&) {
        co_return Ref<UserInfo>();
    }
}

} // namespace mofan
