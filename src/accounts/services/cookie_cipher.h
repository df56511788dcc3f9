#pragma once
// The cipher of the stored cookie text: the UTF-8 bytes of a text encrypted
// with AES in CBC mode (a key of 16, 24 or 32 bytes picks AES-128, -192 or
// -256), padded per PKCS#7, behind a fresh random IV of 16 bytes, the whole
// written as standard Base64 with "=" padding. Every installation reads and
// writes this form, so it cannot change (and carries no MAC).
#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace mofan {

class CookieCipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kCookieCipherIvSize = 16;

// Whether the key has a length AES takes.
bool isCookieKeySize(qsizetype size);

// Throws CookieCipherError for a key of the wrong length or when the random
// source fails.
QString encryptCookieText(const QByteArray& key, const QString& text);

// The text back. The pad length is the last byte: one greater than the data
// fails with "Padding length is greater than data length", 0 drops nothing,
// the pad bytes themselves are not checked. Throws CookieCipherError for text
// that is not Base64, fewer than 16 bytes, a ciphertext that is empty or not
// whole blocks, a key of the wrong length and bytes that are not UTF-8 (which
// is how a wrong key mostly shows).
QString decryptCookieText(const QByteArray& key, const QString& stored);

} // namespace mofan
