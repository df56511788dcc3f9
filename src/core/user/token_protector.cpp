/*
 * Seals a token with AES-256-GCM under a random key kept in a file, and opens it again. The sealed
 * form is a prefix followed by the base64 of nonce, ciphertext and tag in that order, a layout
 * encrypt and decrypt must agree on. protect creates the key file on first use, whereas unprotect
 * only reads it, since a new key could not open anything sealed before. Failures in sealing throw
 * TokenProtectionError, which unprotect turns into an empty result.
 */
#include "core/user/token_protector.h"

#include "core/config/app_settings.h"
#include "core/config/private_files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace mofan {

namespace {

constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
// Both the mark isProtected looks for and part of the stored format: with another prefix, texts
// already stored would pass for clear tokens.
const QString kPrefix = QStringLiteral("mofan-gcm1:");
// Authenticated along with the token but not stored. decrypt must supply the same bytes or the tag
// check fails, so changing them makes existing sealed tokens unreadable.
const QByteArray kAssociatedData = QByteArrayLiteral("mofan.user.token");
const QString kKeyFileName = QStringLiteral("token.key");

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext()
{
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx)
        throw TokenProtectionError("cannot create a cipher context");
    return ctx;
}

const unsigned char* bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

// data() detaches a shared QByteArray, so writing through this pointer does not alter another
// copy.
unsigned char* bytes(QByteArray& data)
{
    return reinterpret_cast<unsigned char*>(data.data());
}

// A missing file gives an empty result, which lets protect create a key; an unreadable or
// wrong-sized one throws, so the existing file is not replaced.
std::optional<QByteArray> readKey(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    makePrivateFolder(QFileInfo(path).absolutePath());
    makePrivateFile(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TokenProtectionError("cannot read the token key file");
    const QByteArray key = file.readAll();
    if (key.size() != kKeySize)
        throw TokenProtectionError("the token key file is damaged");
    return key;
}

QByteArray createKey(const QString& path)
{
    QByteArray key(kKeySize, Qt::Uninitialized);
    if (RAND_bytes(bytes(key), kKeySize) != 1)
        throw TokenProtectionError("cannot generate a token key");
    makePrivateFolder(QFileInfo(path).absolutePath());
    QFile file(path);
    // NewOnly: another writer may have created it first; then its key wins.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        // Opening can also fail for other reasons than an existing file; if there is none to read,
        // the error below is thrown.
        if (auto existing = readKey(path))
            return *existing;
        throw TokenProtectionError("cannot create the token key file");
    }
    // A partly written key file is removed, because its wrong size would make later calls of
    // readKey throw.
    if (file.write(key) != kKeySize || !file.flush()) {
        file.close();
        file.remove();
        throw TokenProtectionError("cannot write the token key file");
    }
    return key;
}

QByteArray encrypt(const QByteArray& key, const QByteArray& plain)
{
    // GCM must not see the same nonce twice under one key, so each call draws a new one; sealing a
    // token twice therefore gives different texts.
    QByteArray nonce(kNonceSize, Qt::Uninitialized);
    if (RAND_bytes(bytes(nonce), kNonceSize) != 1)
        throw TokenProtectionError("cannot generate a nonce");
    auto ctx = newContext();
    QByteArray cipher(plain.size() + kTagSize, Qt::Uninitialized);
    int len = 0;
    int total = 0;
    // The order matters: cipher first, then the nonce length, then key and nonce. The update
    // without an output buffer feeds in the associated data, which has to come before the
    // plaintext.
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1
        || EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1
        || EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytes(kAssociatedData), int(kAssociatedData.size())) != 1
        || EVP_EncryptUpdate(ctx.get(), bytes(cipher), &len, bytes(plain), int(plain.size())) != 1)
        throw TokenProtectionError("cannot encrypt the token");
    total = len;
    if (EVP_EncryptFinal_ex(ctx.get(), bytes(cipher) + total, &len) != 1)
        throw TokenProtectionError("cannot encrypt the token");
    total += len;
    // The tag exists only after the final step and goes right behind the ciphertext, into the 16
    // spare bytes. A 40-byte token gives 12 + 40 + 16 = 68 bytes with the nonce.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, bytes(cipher) + total) != 1)
        throw TokenProtectionError("cannot encrypt the token");
    cipher.resize(total + kTagSize);
    return nonce + cipher;
}

std::optional<QByteArray> decrypt(const QByteArray& key, const QByteArray& sealed)
{
    // The shortest sealed form is 28 bytes, an empty token's nonce and tag; anything less would
    // make the ciphertext length below negative.
    if (sealed.size() < kNonceSize + kTagSize)
        return std::nullopt;
    const QByteArray nonce = sealed.left(kNonceSize);
    QByteArray tag = sealed.right(kTagSize);
    const QByteArray cipher = sealed.mid(kNonceSize, sealed.size() - kNonceSize - kTagSize);
    auto ctx = newContext();
    QByteArray plain(cipher.size() + kTagSize, Qt::Uninitialized);
    int len = 0;
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1
        || EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1
        || EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytes(kAssociatedData), int(kAssociatedData.size())) != 1
        || EVP_DecryptUpdate(ctx.get(), bytes(plain), &len, bytes(cipher), int(cipher.size())) != 1)
        return std::nullopt;
    int total = len;
    // The plaintext is unverified until the final step has checked the tag, so it is not returned
    // before that; a wrong key or altered bytes end here.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, bytes(tag)) != 1
        || EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + total, &len) != 1)
        return std::nullopt;
    total += len;
    plain.resize(total);
    return plain;
}

} // namespace

TokenProtector::TokenProtector(QString keyFilePath) : keyFilePath_(std::move(keyFilePath)) {}

TokenProtector TokenProtector::forSupportFolder()
{
    return TokenProtector(QDir(AppSettings::instance().supportFolder()).filePath(kKeyFileName));
}

bool TokenProtector::isProtected(const QString& stored)
{
    return stored.startsWith(kPrefix);
}

QString TokenProtector::protect(const QString& token) const
{
    QByteArray key;
    if (auto existing = readKey(keyFilePath_))
        key = *existing;
    else
        key = createKey(keyFilePath_);
    const QByteArray sealed = encrypt(key, token.toUtf8());
    return kPrefix + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> TokenProtector::unprotect(const QString& stored) const
{
    if (!isProtected(stored))
        return stored;
    try {
        const auto key = readKey(keyFilePath_);
        if (!key)
            return std::nullopt;
        // Decoding is strict: a stray character fails here instead of being skipped.
        const auto decoded = QByteArray::fromBase64Encoding(stored.mid(kPrefix.size()).toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        const auto plain = decrypt(*key, *decoded);
        if (!plain)
            return std::nullopt;
        return QString::fromUtf8(*plain);
    } catch (const TokenProtectionError&) {
        return std::nullopt;
    }
}

} // namespace mofan
