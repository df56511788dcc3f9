/*
 * Checks that a token sealed by protect comes back through unprotect only with the same key and
 * unchanged bytes. The key lives in a 32-byte file that protect creates when needed, so one
 * protector object can open what another sealed. unprotect gives the token, hands plain text back
 * as it is, or gives no value when a sealed text cannot be opened.
 */
#include "core/user/token_protector.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mofan;

TEST(UserTokenProtectorTest, ProtectedTokenIsNotInTheClearAndComesBack)
{
    QTemporaryDir dir;
    // The support subfolder does not exist yet, so protect has to create it along with the key.
    const QString keyPath = dir.filePath("support/token.key");
    TokenProtector protector(keyPath);
    const QString token = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.secret-令牌");

    const QString first = protector.protect(token);
    const QString second = protector.protect(token);
    EXPECT_FALSE(first.contains(token));
    EXPECT_FALSE(first.contains("secret"));
    EXPECT_TRUE(TokenProtector::isProtected(first));
    EXPECT_NE(first, second) << "each protection uses a fresh nonce";
    EXPECT_EQ(protector.unprotect(first), token);
    // The new object has only the path to go by, so it must read the key back from the file.
    EXPECT_EQ(TokenProtector(keyPath).unprotect(second), token);

    QFileInfo key(keyPath);
    ASSERT_TRUE(key.exists());
    EXPECT_EQ(key.size(), 32);
    // Qt's User flags describe the current user and may be set beside the Owner ones, so they are
    // masked out before comparing.
    EXPECT_EQ(key.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner)
        << "only the owner may read or write the key";
}

TEST(UserTokenProtectorTest, PlainTextTokenIsReadAsItIs)
{
    QTemporaryDir dir;
    TokenProtector protector(dir.filePath("token.key"));
    // The last text resembles the prefix of a sealed token but lacks its "1:", so it still counts
    // as plain.
    for (const QString& plain : {QStringLiteral("plain-token"), QString(), QStringLiteral("mofan-gcm")})
        EXPECT_EQ(protector.unprotect(plain), plain);
    EXPECT_FALSE(QFile::exists(dir.filePath("token.key"))) << "reading creates no key";
}

TEST(UserTokenProtectorTest, ProtectedFormThatCannotBeOpenedGivesNothing)
{
    QTemporaryDir dir;
    const QString keyPath = dir.filePath("token.key");
    TokenProtector protector(keyPath);
    const QString sealed = protector.protect("tok");

    // One bit changed in the sealed bytes themselves: a changed base64 letter
    // near the end may only touch padding bits and decode to the same bytes.
    const qsizetype payloadAt = sealed.indexOf(QLatin1Char(':')) + 1;
    QByteArray raw = QByteArray::fromBase64(sealed.mid(payloadAt).toLatin1());
    // Flips the lowest bit of the middle byte; length and prefix stay as they were.
    raw[raw.size() / 2] = char(raw[raw.size() / 2] ^ 0x01);
    const QString flipped = sealed.left(payloadAt) + QString::fromLatin1(raw.toBase64());

    QTemporaryDir otherDir;
    TokenProtector otherKey(otherDir.filePath("token.key"));
    // Creates the second key; without it, the "another key" case would only repeat the one with no
    // key file.
    otherKey.protect("make a key");

    const QList<std::pair<const char*, std::function<std::optional<QString>()>>> cases = {
        {"changed text", [&] { return protector.unprotect(flipped); }},
        {"not base64", [&] { return protector.unprotect("mofan-gcm1:@@@"); }},
        {"too short", [&] { return protector.unprotect("mofan-gcm1:AAAA"); }},
        {"another key", [&] { return otherKey.unprotect(sealed); }},
        {"no key file", [&] { return TokenProtector(dir.filePath("missing.key")).unprotect(sealed); }},
    };
    for (const auto& [name, open] : cases)
        EXPECT_EQ(open(), std::nullopt) << name;
}
