#pragma once
// The sign-in a run the user started belongs to. A run that goes on writing
// its records after its page closed (a publish job's report, a stored
// creation) checks, before each write after a wait, that the same sign-in is
// still stored: after a sign-out, or once another user signed in, it stops,
// so no record goes out with someone else's token.
//
//   const RunSignIn signIn = co_await RunSignIn::current();
//   ... long wait ...
//   if (!co_await signIn.holds())
//       co_return;
#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

// A token's digest, to tell sign-ins apart without keeping the secret; empty
// for no token.
QByteArray signInDigest(const QString& token);

class RunSignIn {
public:
    // The sign-in stored now; an empty one when nobody is signed in.
    static QCoro::Task<RunSignIn> current();

    bool isSignedIn() const { return !tokenDigest_.isEmpty(); }
    // The same user with the same token is still stored (a sign-in again
    // makes a new token, so it counts as another sign-in).
    QCoro::Task<bool> holds() const;

private:
    QString userId_;
    QByteArray tokenDigest_; // the token's digest: no second copy of the secret is kept
};

} // namespace mofan
