// The encrypted cookie store with a user stored in a real preferences file:
// the stored cookie text's form, which every installation shares, its
// defects, the key, and the Cookie header built from it.
#include "accounts/services/cookie_store.h"

#include "accounts/services/cookie_cipher.h"
#include "core/storage/preferences_key_value_store.h"
#include "core/user/current_user.h"
#include "support/async.h"
#include "support/strip_ansi.h"
#include "support/udp_log_listener.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <openssl/evp.h>

using namespace mofan;
using mofan::test::runTask;

namespace {

// The key is the user id followed by the suffix: 19 + 13 = 32 ASCII bytes, the length of an
// AES-256 key. The fixed stored text further down opens only with this pair, so neither can be
// changed alone.
constexpr const char* kCookieUserId = "1888081167047983104";
constexpr const char* kCookieKeySuffix = "0123456789abc";

// The AES-256-CBC blocks of `plain` (whole blocks, no padding added) behind
// the IV, as stored text: how a text with a chosen last byte is made.
QString sealedWithoutPadding(const QByteArray& key, const QByteArray& iv, const QByteArray& plain)
{
    // Without padding, CBC gives back as many bytes as it takes, so this size is exact as long as
    // `plain` is a multiple of 16 bytes.
    QByteArray sealed(plain.size(), Qt::Uninitialized);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int written = 0;
    int last = 0;
    EVP_EncryptInit_ex(context, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                       reinterpret_cast<const unsigned char*>(iv.constData()));
    // OpenSSL pads by default. Left on, the final call would write one more block of 16 bytes,
    // past the end of `sealed`.
    EVP_CIPHER_CTX_set_padding(context, 0);
    EVP_EncryptUpdate(context, reinterpret_cast<unsigned char*>(sealed.data()), &written,
                      reinterpret_cast<const unsigned char*>(plain.constData()), int(plain.size()));
    // With whole blocks and no padding nothing is left to write here, so `last` stays 0 and the
    // result needs no trimming.
    EVP_EncryptFinal_ex(context, reinterpret_cast<unsigned char*>(sealed.data()) + written, &last);
    EVP_CIPHER_CTX_free(context);
    // The IV goes in front in the clear, because decryption takes the first 16 bytes of the
    // decoded text as its IV.
    return QString::fromLatin1((iv + sealed).toBase64());
}

// storeUser() and the cookie store work on the same preferences, and the store takes the user from
// them at each call. A test can therefore change the key halfway by storing another user, without
// making a new store.
class CookieStoreTest : public ::testing::Test {
protected:
    void SetUp() override { storeUser(QStringLiteral(R"({"uuid":"%1","username":"u"})").arg(kCookieUserId)); }

    // An empty argument removes the entry instead of writing an empty text, which is how a test
    // gets the state in which no user is stored.
    void storeUser(const QString& userJson)
    {
        if (userJson.isEmpty())
            runTask(prefs_->remove(QString::fromLatin1(kStoredUserKey)));
        else
            runTask(prefs_->write(QString::fromLatin1(kStoredUserKey), userJson));
    }

    // Every store made here shares the fixture's preferences, so two of them differ in their
    // suffix alone.
    std::shared_ptr<CookieStore> storeWithSuffix(const char* suffix)
    {
        return std::make_shared<CookieStore>(prefs_, QByteArray(suffix));
    }

    // Seals under the user stored at this moment. gtest's ASSERT macros cannot be used in a
    // function that returns a value, so a failure is recorded with EXPECT and the caller goes on
    // with an empty text.
    QString encrypt(const QString& text)
    {
        const Result<QString> sealed = runTask(cookies_->encryptCookies(text));
        EXPECT_TRUE(sealed.isRight()) << (sealed.isLeft() ? sealed.failure().msg.toStdString() : "");
        return sealed.isRight() ? sealed.value() : QString();
    }

    // Gives the failure's message. A text that opens against expectation comes back with a prefix,
    // so the mismatch printed by the test shows what was decrypted.
    QString decryptFailure(const QString& stored)
    {
        const Result<QString> text = runTask(cookies_->decryptCookies(stored));
        return text.isLeft() ? text.failure().msg : QStringLiteral("decrypted: ") + text.value();
    }

    // Put together by hand and not asked of the store, so that the blocks made or opened directly
    // with OpenSSL check the store's own key.
    QByteArray key() const { return QByteArray(kCookieUserId) + kCookieKeySuffix; }

    // The order of these members matters: the preferences need the directory's path and the cookie
    // store needs the preferences. They are destroyed in reverse, so the directory goes last.
    QTemporaryDir dir_;
    std::shared_ptr<KeyValueStore> prefs_ =
        std::make_shared<PreferencesKeyValueStore>(dir_.filePath(QStringLiteral("prefs.json")));
    std::shared_ptr<CookieStore> cookies_ = storeWithSuffix(kCookieKeySuffix);
};

} // namespace

TEST_F(CookieStoreTest, TextsComeBackAsTheyWent)
{
    // Besides plain ASCII these cover characters of several UTF-8 bytes, an emoji that takes two
    // UTF-16 units, a text with no bytes at all, and 200 bytes, which fill twelve blocks and half
    // of a thirteenth.
    const QString texts[] = {
        QStringLiteral("[]"),
        QStringLiteral(R"([{"name":"a","value":"1"}])"),
        QStringLiteral(R"([{"name":"墨","value":"帆 😀"}])"),
        QString(),
        QString(200, u'x'),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QString sealed = encrypt(text);
        const Result<QString> back = runTask(cookies_->decryptCookies(sealed));
        ASSERT_TRUE(back.isRight()) << back.failure().msg.toStdString();
        EXPECT_EQ(back.value(), text);
    }
}

TEST_F(CookieStoreTest, AFullBlockGetsAWholePadBlockBehindAFreshIv)
{
    // Exactly two blocks, the length at which padding has to add a block of its own. The assertion
    // below guards that length should the text be edited.
    const QString list = QStringLiteral(R"([{"name":"abcd","value":"wxyz"}])");
    ASSERT_EQ(list.toUtf8().size(), 32);
    const QString first = encrypt(list);
    const QString second = encrypt(list);
    // 32 bytes of text and 16 of padding make 48, and the IV brings them to 64. Base64 turns each
    // started group of three bytes into four characters: 22 groups, 88 characters.
    EXPECT_EQ(first.size(), 88);
    EXPECT_EQ(QByteArray::fromBase64(first.toLatin1()).size(), 16 + 48);
    EXPECT_NE(first, second);
    // Twenty Base64 characters hold 15 bytes, all of them inside the 16-byte IV, so a difference
    // here comes from the IV and not from the blocks behind it.
    EXPECT_NE(first.left(20), second.left(20)) << "another IV";
    for (const QString& sealed : {first, second})
        EXPECT_EQ(runTask(cookies_->decryptCookies(sealed)).value(), list);
    // Decrypted without removing anything, the last block is sixteen 16s.
    const QByteArray bytes = QByteArray::fromBase64(first.toLatin1());
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    QByteArray plain(48, Qt::Uninitialized);
    int written = 0;
    // The array returned by key() lives until the end of this statement. That is long enough,
    // since the context takes over the key and the IV during the call.
    EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key().constData()),
                       reinterpret_cast<const unsigned char*>(bytes.constData()));
    // With padding on, the update call would hold back the last block and the final call would
    // strip it. Turned off, all 48 bytes come out of the one update and the pad bytes can be
    // looked at.
    EVP_CIPHER_CTX_set_padding(context, 0);
    // Decryption starts behind the 16 bytes of the IV.
    EVP_DecryptUpdate(context, reinterpret_cast<unsigned char*>(plain.data()), &written,
                      reinterpret_cast<const unsigned char*>(bytes.constData()) + 16, 48);
    EVP_CIPHER_CTX_free(context);
    EXPECT_EQ(plain.right(16), QByteArray(16, '\x10'));
}

TEST_F(CookieStoreTest, TheKnownAnswerEveryInstallationReads)
{
    // Round trips would still pass if sealing and opening changed together. This fixed text would
    // not: another key rule, IV position, padding or encoding makes it unreadable, as it would the
    // cookies already stored.
    const QString stored = QStringLiteral("AAECAwQFBgcICQoLDA0OD7VTicU1O78PIHlB9r40b8wXtD20UirhesaFEuDovGH4");
    const Result<QString> text = runTask(cookies_->decryptCookies(stored));
    ASSERT_TRUE(text.isRight()) << text.failure().msg.toStdString();
    EXPECT_EQ(text.value(), QStringLiteral(R"([{"name":"a","value":"1"}])"));
    EXPECT_EQ(runTask(cookies_->buildCookieHeader(stored)), QStringLiteral("a=1"));
}

TEST_F(CookieStoreTest, ThePadLengthIsTheLastByteAndOnlyItsSizeIsChecked)
{
    const QByteArray iv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    // The text takes 15 bytes, so the byte appended to it ends the block and is read as the pad
    // length.
    QByteArray zeroEnd = QByteArrayLiteral("[]             ");
    zeroEnd.append('\0');
    const Result<QString> kept = runTask(cookies_->decryptCookies(sealedWithoutPadding(key(), iv, zeroEnd)));
    ASSERT_TRUE(kept.isRight()) << kept.failure().msg.toStdString();
    // Compared as bytes, with the closing zero byte still in place.
    EXPECT_EQ(kept.value().toUtf8(), zeroEnd) << "0 drops nothing";

    // Pad bytes are not checked: 3 drops three bytes whatever they hold.
    const QByteArray odd = QByteArrayLiteral("[1]xxxxxxxxxxab\x03");
    // Of the 16 bytes the last three go, the letters a and b and the length byte itself, which
    // leaves the 13 characters expected here.
    EXPECT_EQ(runTask(cookies_->decryptCookies(sealedWithoutPadding(key(), iv, odd))).value(),
              QStringLiteral("[1]xxxxxxxxxx"));

    // Hexadecimal 11 is 17, one more than the 16 bytes there are to drop from.
    QByteArray tooLong = QByteArrayLiteral("[]             ");
    tooLong.append('\x11');
    EXPECT_EQ(decryptFailure(sealedWithoutPadding(key(), iv, tooLong)),
              QStringLiteral("Padding length is greater than data length"));
    // A pad length of 16 equals the data length and is still allowed: everything is dropped and
    // the result is an empty text, not a failure.
    QByteArray wholeText = QByteArrayLiteral("[]             ");
    wholeText.append('\x10');
    EXPECT_EQ(runTask(cookies_->decryptCookies(sealedWithoutPadding(key(), iv, wholeText))).value(), QString());
}

TEST_F(CookieStoreTest, DefectiveTextsFail)
{
    // The IV's bytes do not matter here. The cases fail either on the form of the stored text or
    // on what the decrypted bytes are.
    const QByteArray iv(16, 'i');
    struct Case {
        const char* name;
        QString stored;
        const char* reason;
    };
    // Each text gets past the checks named before it and fails at its own. The four letters in the
    // second case would be valid Base64 by themselves, so the characters before them have to be
    // refused and not skipped. An IV with nothing behind it counts as an incomplete block. The
    // last case is 3 + 12 + 1 = 16 bytes with a pad length of 1, so only its first bytes are at
    // fault.
    const Case cases[] = {
        {"not Base64", QStringLiteral("@@not base64@@"), "not Base64"},
        {"not Latin-1", QStringLiteral("墨帆AAAA"), "not Base64"},
        {"under 16 bytes", QString::fromLatin1(QByteArray(15, 'x').toBase64()), "shorter than its IV"},
        {"IV only", QString::fromLatin1(iv.toBase64()), "not a whole number of blocks"},
        {"part of a block", QString::fromLatin1((iv + QByteArray(20, 'c')).toBase64()), "not a whole number of blocks"},
        {"not UTF-8", sealedWithoutPadding(key(), iv, QByteArray("\xff\xfe\xfd", 3) + QByteArray(12, 'x') + '\x01'),
         "not UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(decryptFailure(c.stored).contains(QString::fromLatin1(c.reason))) << decryptFailure(c.stored).toStdString();
    }
}

TEST_F(CookieStoreTest, AKeyOfTheWrongLengthFailsWithALoggedReasonThatNeverShowsTheKey)
{
    // Sealed with the right key beforehand, so the failed decryption below is due to the key and
    // not to the text.
    const QString sealed = encrypt(QStringLiteral("[]"));
    struct Case {
        const char* suffix;
        const char* reason;
    };
    // The user id has 19 characters; with the 10 of this suffix the key has 29. A missing setting
    // has a message of its own and is not reported as a wrong length.
    const Case cases[] = {
        {"0123456789", "is 29 bytes long; it must be 16, 24 or 32"},
        {"", "The cookie key setting COOKIE_KEY_SUFFIX is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix);
        auto store = storeWithSuffix(c.suffix);
        // A listener for each case, made before the calls, so that the lines counted below belong
        // to this case.
        test::UdpLogListener logs;
        const Result<QString> encrypted = runTask(store->encryptCookies(QStringLiteral("[]")));
        ASSERT_TRUE(encrypted.isLeft());
        EXPECT_TRUE(encrypted.failure().msg.contains(QString::fromLatin1(c.reason))) << encrypted.failure().msg.toStdString();
        const Result<QString> decrypted = runTask(store->decryptCookies(sealed));
        ASSERT_TRUE(decrypted.isLeft());
        // The header builder has no failure to return: what the other two report as a failure
        // becomes an empty header here.
        EXPECT_EQ(runTask(store->buildCookieHeader(sealed)), QString());
        // One line for each of the three calls above: encrypting, decrypting and building the
        // header.
        const QStringList lines = logs.lines(3);
        ASSERT_EQ(lines.size(), 3);
        for (const QString& line : lines) {
            EXPECT_TRUE(test::stripAnsi(line).contains(QStringLiteral("【Cookie 秘钥】"))) << line.toStdString();
            EXPECT_FALSE(line.contains(QString::fromLatin1(kCookieUserId)));
            // Every text contains the empty text, so this check would fail without cause for an
            // empty suffix.
            if (*c.suffix) {
                EXPECT_FALSE(line.contains(QString::fromLatin1(c.suffix)));
            }
        }
    }
    // Keys of 16 and 24 bytes work too; an empty setting never does, even
    // where the user id alone would fit.
    struct Fit {
        const char* uuid;
        const char* suffix;
        bool works;
    };
    // 11 + 5 = 16 bytes and 19 + 5 = 24 bytes, the two shorter AES key lengths.
    const Fit fits[] = {
        {"12345678901", "abcde", true},
        {"1234567890123456789", "abcde", true},
        {"0123456789abcdef", "", false},
    };
    for (const auto& f : fits) {
        SCOPED_TRACE(std::string(f.uuid) + f.suffix);
        // The user has to be stored before the store is used, because the key is made from whoever
        // is stored at the time of the call.
        storeUser(QStringLiteral(R"({"uuid":"%1"})").arg(QString::fromLatin1(f.uuid)));
        auto store = storeWithSuffix(f.suffix);
        const Result<QString> sealedHere = runTask(store->encryptCookies(QStringLiteral("[1]")));
        ASSERT_EQ(sealedHere.isRight(), f.works);
        if (f.works) {
            EXPECT_EQ(runTask(store->decryptCookies(sealedHere.value())).value(), QStringLiteral("[1]"));
        }
    }
}

TEST_F(CookieStoreTest, TheKeyIsTheStoredUsersUuidAndTheSuffix)
{
    const Result<Secret> key = runTask(cookies_->cookieEncryptionKey());
    ASSERT_TRUE(key.isRight());
    EXPECT_EQ(key.value().value(), QStringLiteral("18880811670479831040123456789abc"));
    EXPECT_EQ(runTask(cookies_->storedUserId()), std::optional<QString>(QString::fromLatin1(kCookieUserId)));

    // Made while the user is still stored; in the loop only the key is missing, not a readable
    // text.
    const QString sealed = encrypt(QStringLiteral("[]"));
    // In order: no entry at all, text that is not JSON, a user without an id, an id that is a
    // number, and a list in place of an object. A number is not converted to text; it counts as no
    // id.
    const QString noUser[] = {QString(), QStringLiteral("not json"), QStringLiteral(R"({"username":"u"})"),
                              QStringLiteral(R"({"uuid":7})"), QStringLiteral("[]")};
    for (const QString& stored : noUser) {
        SCOPED_TRACE(stored.toStdString());
        storeUser(stored);
        EXPECT_EQ(runTask(cookies_->storedUserId()), std::nullopt);
        const Result<Secret> none = runTask(cookies_->cookieEncryptionKey());
        ASSERT_TRUE(none.isLeft());
        EXPECT_EQ(none.failure().msg, QStringLiteral("获取用户秘钥失败"));
        // The key's failure is passed on unchanged by both directions, so callers see the same
        // message wherever it arises.
        EXPECT_EQ(runTask(cookies_->encryptCookies(QStringLiteral("[]"))).failure().msg, QStringLiteral("获取用户秘钥失败"));
        EXPECT_EQ(runTask(cookies_->decryptCookies(sealed)).failure().msg, QStringLiteral("获取用户秘钥失败"));
        EXPECT_EQ(runTask(cookies_->buildCookieHeader(sealed)), QString());
    }
}

TEST_F(CookieStoreTest, TheCookieHeaderJoinsTheCookiesInListOrderOrIsEmpty)
{
    struct Case {
        const char* name;
        QString stored;
        QString header;
    };
    // Seals a list as another user and then puts the usual one back. This has to happen before the
    // table is built, since its texts are sealed under the user stored then. Without the second
    // storeUser() this text would open again and give a=1.
    const QString otherUsers = [this] {
        storeUser(QStringLiteral(R"({"uuid":"1999999999999999999"})"));
        const QString sealed = encrypt(QStringLiteral(R"([{"name":"a","value":"1"}])"));
        storeUser(QStringLiteral(R"({"uuid":"%1"})").arg(kCookieUserId));
        return sealed;
    }();
    // The order is that of the list, not of the names: z comes before a. A number as value is
    // written out as text. One item without a name empties the whole header, even though the
    // cookie before it was fine, so a header is never sent with part of its cookies.
    const Case cases[] = {
        {"two cookies", encrypt(QStringLiteral(R"([{"name":"a","value":"1"},{"name":"b","value":"2"}])")),
         QStringLiteral("a=1; b=2")},
        {"captured order", encrypt(QStringLiteral(R"([{"name":"z","value":"9","domain":".x.com","sameSite":"Lax"},)"
                                                  R"({"name":"a","value":"1","isSecure":true}])")),
         QStringLiteral("z=9; a=1")},
        {"a value that is no text", encrypt(QStringLiteral(R"([{"name":"n","value":5}])")), QStringLiteral("n=5")},
        {"empty text", QString(), QString()},
        {"empty list", encrypt(QStringLiteral("[]")), QString()},
        {"another user's key", otherUsers, QString()},
        {"no list", encrypt(QStringLiteral(R"({"name":"a","value":"1"})")), QString()},
        {"no JSON", encrypt(QStringLiteral("a=1")), QString()},
        {"an item that is no cookie", encrypt(QStringLiteral(R"([{"name":"a","value":"1"},{"value":"2"}])")),
         QString()},
        {"not Base64", QStringLiteral("%%%"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runTask(cookies_->buildCookieHeader(c.stored)), c.header);
    }
}
