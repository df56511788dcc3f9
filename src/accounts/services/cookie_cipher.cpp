/*
 * Turns text into the stored cookie form and back with OpenSSL's AES-CBC. Encryption draws an IV,
 * lets the cipher pad, and joins IV and ciphertext before the Base64 step; decryption undoes this
 * in reverse but takes the padding off by hand. Both pick the cipher from the key's length first,
 * so a key of the wrong size fails before the text is looked at. The functions share no state.
 */
#include "accounts/services/cookie_cipher.h"

#include <QStringDecoder>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace mofan {

namespace {

constexpr int kCookieCipherBlockSize = 16;

using CookieCipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The unique_ptr frees the context on every way out, including the throws after a failed cipher
// call.
CookieCipherContext newCookieCipherContext()
{
    CookieCipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        throw CookieCipherError("Cannot create a cipher context");
    return context;
}

// Has to take the same lengths as isCookieKeySize: CookieStore asks that function first, and a
// length allowed there but not here would end in this throw.
const EVP_CIPHER* cookieCipherFor(const QByteArray& key)
{
    switch (key.size()) {
    case 16:
        return EVP_aes_128_cbc();
    case 24:
        return EVP_aes_192_cbc();
    case 32:
        return EVP_aes_256_cbc();
    default:
        throw CookieCipherError("The cookie key must be 16, 24 or 32 bytes long, not "
                                + std::to_string(key.size()));
    }
}

const unsigned char* cookieBytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

// The non-const data() detaches a shared array, so writing through the pointer leaves other copies
// alone. Resizing the array makes the pointer stale.
unsigned char* cookieBytes(QByteArray& data)
{
    return reinterpret_cast<unsigned char*>(data.data());
}

} // namespace

bool isCookieKeySize(qsizetype size)
{
    return size == 16 || size == 24 || size == 32;
}

QString encryptCookieText(const QByteArray& key, const QString& text)
{
    const EVP_CIPHER* cipher = cookieCipherFor(key);
    QByteArray iv(kCookieCipherIvSize, Qt::Uninitialized);
    // CBC needs an unpredictable IV for each message. It is no secret, so it can travel in front
    // of the ciphertext, where decryptCookieText cuts it off again.
    if (RAND_bytes(cookieBytes(iv), kCookieCipherIvSize) != 1)
        throw CookieCipherError("The random source gave no IV");
    const QByteArray plain = text.toUtf8();
    // PKCS#7, done by the cipher: 1 to 16 bytes, a whole block on a full one.
    QByteArray sealed(plain.size() + kCookieCipherBlockSize, Qt::Uninitialized);
    auto context = newCookieCipherContext();
    // A text of 20 bytes gets a buffer of 36: the update writes 16, the final call 16 more with
    // the padding, and truncating leaves 32. With the IV that is 48 bytes, or 64 Base64
    // characters.
    int written = 0;
    int last = 0;
    if (EVP_EncryptInit_ex(context.get(), cipher, nullptr, cookieBytes(key), cookieBytes(iv)) != 1
        || EVP_EncryptUpdate(context.get(), cookieBytes(sealed), &written, cookieBytes(plain), int(plain.size())) != 1
        || EVP_EncryptFinal_ex(context.get(), cookieBytes(sealed) + written, &last) != 1)
        throw CookieCipherError("The cookies could not be encrypted");
    sealed.truncate(written + last);
    return QString::fromLatin1((iv + sealed).toBase64());
}

QString decryptCookieText(const QByteArray& key, const QString& stored)
{
    const EVP_CIPHER* cipher = cookieCipherFor(key);
    const auto decoded = QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // toLatin1 turns a character beyond Latin-1 into '?', which is no Base64.
    if (!decoded)
        throw CookieCipherError("The cookie text is not Base64");
    const QByteArray& bytes = *decoded;
    if (bytes.size() < kCookieCipherIvSize)
        throw CookieCipherError("The cookie text is shorter than its IV");
    const QByteArray iv = bytes.left(kCookieCipherIvSize);
    const QByteArray sealed = bytes.mid(kCookieCipherIvSize);
    // The test for emptiness also guarantees that plain has a last byte to read the pad length
    // from.
    if (sealed.isEmpty() || sealed.size() % kCookieCipherBlockSize != 0)
        throw CookieCipherError("The cookie ciphertext is not a whole number of blocks");

    QByteArray plain(sealed.size(), Qt::Uninitialized);
    auto context = newCookieCipherContext();
    int written = 0;
    int last = 0;
    // The cipher's own padding check is switched off after the init and before any data goes in.
    // Left on, the final call would reject pad bytes that this format does not check.
    if (EVP_DecryptInit_ex(context.get(), cipher, nullptr, cookieBytes(key), cookieBytes(iv)) != 1
        || EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1
        || EVP_DecryptUpdate(context.get(), cookieBytes(plain), &written, cookieBytes(sealed), int(sealed.size())) != 1
        || EVP_DecryptFinal_ex(context.get(), cookieBytes(plain) + written, &last) != 1)
        throw CookieCipherError("The cookies could not be decrypted");
    plain.truncate(written + last);

    // The cast makes a last byte of 0xF0 count as 240; as a negative number it would pass the
    // comparison below. For example, 32 bytes ending in 12 leave 20.
    const int padLength = static_cast<unsigned char>(plain.back());
    if (padLength > plain.size())
        throw CookieCipherError("Padding length is greater than data length");
    plain.chop(padLength);

    // A leading byte-order mark is kept as a character, like every other byte.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // The decoding runs when the result is converted to QString, so hasError() has an answer only
    // after this line.
    QString text = utf8.decode(plain);
    if (utf8.hasError())
        throw CookieCipherError("The decrypted cookies are not UTF-8");
    return text;
}

} // namespace mofan
