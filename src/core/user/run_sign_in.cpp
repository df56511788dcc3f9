/*
 * Takes a snapshot of the stored sign-in as user id and token digest, and later compares it with a
 * fresh one.
 */
#include "core/user/run_sign_in.h"

#include "core/user/current_user.h"

#include <QCryptographicHash>

namespace mofan {

QByteArray signInDigest(const QString& token)
{
    if (token.isEmpty())
        return {};
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256);
}

QCoro::Task<RunSignIn> RunSignIn::current()
{
    const Ref<UserInfo> user = co_await readCurrentUser();
    RunSignIn signIn;
    if (user) {
        // A user without a uuid still counts as signed in if it has a token, since isSignedIn
        // looks at the digest alone.
        signIn.userId_ = user->uuid.valueOr(QString());
        signIn.tokenDigest_ = signInDigest(user->tokenText());
    }
    co_return signIn;
}

QCoro::Task<bool> RunSignIn::holds() const
{
    if (!isSignedIn())
        co_return false;
    const RunSignIn now = co_await current();
    co_return now.isSignedIn() && now.userId_ == userId_ && now.tokenDigest_ == tokenDigest_;
}

} // namespace mofan
