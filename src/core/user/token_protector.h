#pragma once
// Protects the access token at rest: AES-256-GCM with a random key kept in a
// file that only the current user may read (mode 0600) in the app's support
// folder. The protected form is a text with its own prefix, so a record that
// still holds a plain-text token is recognised and read as it is.
#include <QString>

#include <optional>
#include <stdexcept>

namespace mofan {

class TokenProtectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TokenProtector {
public:
    explicit TokenProtector(QString keyFilePath);

    // The protector whose key lives in the app's support folder.
    static TokenProtector forSupportFolder();

    // The protected form of the token; creates the key file on first use.
    // Throws TokenProtectionError when the key cannot be made or read.
    QString protect(const QString& token) const;

    // The token back from its protected form; a text that is not in protected
    // form is a plain-text token and comes back unchanged. Nothing when the
    // protected form cannot be opened (missing or other key, damaged text).
    std::optional<QString> unprotect(const QString& stored) const;

    static bool isProtected(const QString& stored);

    const QString& keyFilePath() const { return keyFilePath_; }

private:
    QString keyFilePath_;
};

} // namespace mofan
