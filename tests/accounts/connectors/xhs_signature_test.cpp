// Xiaohongshu's request signature: the signing script (a test script in place
// of the platform's) run by the web engine helper in a page of its own, and
// the user lookup that sends the signature.
#include "accounts/connectors/xhs_signature.h"

#include "accounts/connectors/platform_connector.h"
#include "core/logging/log.h"
#include "support/async.h"
#include "support/header_order_server.h"
#include "support/platform_sites_on_loopback.h"
#include "support/strip_ansi.h"
#include "support/test_server.h"
#include "support/udp_log_listener.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mofan {
namespace {

using test::runTask;

// Echoes what it was called with, counts its runs in the page and gives
// "X-t" as a real number.
constexpr const char* kXhsEchoScript = R"(
function getSign(path, data) {
  window.signRuns = (window.signRuns || 0) + 1;
  return {"X-s": "s:" + path + ":" + JSON.stringify(data), "X-t": 1700000000.0, "runs": window.signRuns};
}
getSign(param1, JSON.parse(param2))
)";

TEST(XhsSignatureText, ValuesBecomeHeaderTexts)
{
    // Whole reals lose their fraction, so 1700000000.0 gives the same header text as the integer,
    // while 1.5 keeps it. Texts go in without the quotes that a JSON dump would add.
    const std::pair<Json, const char*> cases[] = {
        {Json(1700000000.0), "1700000000"}, {Json(1700000000), "1700000000"}, {Json(1.5), "1.5"},
        {Json("XYW_abc"), "XYW_abc"},       {Json(true), "true"},             {Json(-2.0), "-2"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(value.dump());
        EXPECT_EQ(xhsSignatureValueText(value), text);
    }
}

// Keeps the signing script in a temporary directory and points XhsSignScript at it. Tests swap the
// script with useScript and sign through the same global path as the connector.
class XhsSignatureTest : public ::testing::Test {
protected:
    XhsSignatureTest() { useScript(kXhsEchoScript); }
    // The path is global and dir_ deletes the script right after this body, so the path must not
    // outlive the fixture.
    ~XhsSignatureTest() override { XhsSignScript::setPath(QString()); }

    // Writes each script to the same file. It is a method of its own also because ASSERT_TRUE
    // returns from the function, which a constructor does not allow.
    void useScript(const char* script)
    {
        const QString path = dir_.filePath(QStringLiteral("sign.js"));
        QFile file(path);
        // Truncate keeps the tail of a longer earlier script from staying behind a shorter one.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(script);
        // Closing writes out the buffered text before anything reads the file.
        file.close();
        XhsSignScript::setPath(path);
    }

    // The signature, or the test is skipped when this build has no web engine helper.
    std::optional<QMap<QString, QString>> sign(const QString& path, std::optional<QString> data = std::nullopt)
    {
        try {
            return runTask(signXhsRequest(path, data), 60000);
        } catch (const std::runtime_error& e) {
            const std::string error = e.what();
            // A build without the helper is known only by these two message texts. Other runtime
            // errors are thrown on, so a real signing failure is not taken for a skip.
            if (error.find("is missing") != std::string::npos || error.find("no embedded web view") != std::string::npos)
                return std::nullopt;
            throw;
        }
    }

    QTemporaryDir dir_;
    test::UdpLogListener logs_;
};

TEST_F(XhsSignatureTest, PathAndDataGoInAsLiteralsAndEachRunHasAPageOfItsOwn)
{
    // Both quote marks, a backslash, an escaped line break and "//" would break or change the
    // script if path and data were pasted in without escaping.
    const auto first = sign(QStringLiteral("/api/a'b\"c\\"), QStringLiteral(R"({"k": "v'\")\n//"})"));
    if (!first)
        GTEST_SKIP() << "no web engine helper in this build";
    // The script parses the data and writes it again, so the blank after the colon is gone while
    // the escapes come back the same.
    EXPECT_EQ(first->value(QStringLiteral("X-s")), QStringLiteral(R"(s:/api/a'b"c\:{"k":"v'\")\n//"})"));
    EXPECT_EQ(first->value(QStringLiteral("X-t")), QStringLiteral("1700000000"));
    EXPECT_EQ(first->value(QStringLiteral("runs")), QStringLiteral("1"));

    // Without data the script receives the text null, which JSON.parse turns into a null value.
    const auto second = sign(QStringLiteral("/api/galaxy/user/info"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->value(QStringLiteral("X-s")), QStringLiteral("s:/api/galaxy/user/info:null"));
    // The counter lives on the page's window object, so a page used twice would give 2 here.
    EXPECT_EQ(second->value(QStringLiteral("runs")), QStringLiteral("1")) << "a fresh page, not the first one's";

    // Written after both signatures, so its arrival shows that the lines before it can be
    // searched.
    logDebug(QStringLiteral("signing done"));
    QStringList lines;
    ASSERT_TRUE(test::pumpUntil([&] {
        lines = test::stripAnsi(logs_.lines());
        return lines.contains(QStringLiteral("signing done"));
    }));
    // The signing line shows the raw result, with X-t as a number, before the values are turned
    // into header texts.
    EXPECT_TRUE(lines.contains(QStringLiteral(
        R"(小红书签名：参数：[/api/galaxy/user/info], [null] ,type:object, value: {"X-s":"s:/api/galaxy/user/info:null","X-t":1700000000,"runs":1})")))
        << lines.join(QLatin1Char('\n')).toStdString();
}

TEST_F(XhsSignatureTest, AResultThatIsNoMapOrDataThatIsNoJsonFails)
{
    // Needs no skip: a missing helper also throws a std::exception, so the expectation holds in
    // either kind of build.
    EXPECT_THROW(runTask(signXhsRequest(QStringLiteral("/p"), QStringLiteral("{not json"))), std::exception);

    // The script runs without an error but returns a text, so the failure has to come from the
    // check of the result's type.
    useScript("function getSign(path, data) { return 'just text'; }\ngetSign(param1, JSON.parse(param2))\n");
    try {
        runTask(signXhsRequest(QStringLiteral("/p")), 60000);
        FAIL() << "a text result signed";
    } catch (const std::runtime_error& e) {
        const std::string error = e.what();
        if (error.find("is missing") != std::string::npos || error.find("no embedded web view") != std::string::npos)
            GTEST_SKIP() << "no web engine helper in this build";
        EXPECT_NE(error.find("no map"), std::string::npos) << error;
    }

    // Reached only with a working helper, since the skip above leaves the test. The script defines
    // getSign but never calls it, so there is no signature to return.
    useScript("function getSign(path, data) { return {}; }\n");
    EXPECT_THROW(runTask(signXhsRequest(QStringLiteral("/p"))), std::runtime_error) << "a script without the entry call";
}

TEST_F(XhsSignatureTest, TheLookupSendsTheSignatureAndATraceIdBeforeTheCookie)
{
    test::HeaderOrderServer server;
    test::PlatformSitesOnLoopback sites(server.baseUrl());
    // A refusal is enough, as the request is what matters; it also brings out the failure line
    // checked at the end.
    server.setBody("/api/galaxy/user/info", R"({"success":false,"msg":"未登录"})");
    const auto connector = connectorFor(QStringLiteral("xiaohongshu"));
    BrowserCookie login;
    // The login cookie's name follows the site's host, which is the loopback address here.
    login.name = QStringLiteral("access-token-127.0.0.1");
    login.value = "xhs-login-secret";
    std::optional<PlatformUserInfo> user;
    try {
        user = runTask(connector->fetchUserInfo({login}), 60000);
    } catch (const std::runtime_error& e) {
        const std::string error = e.what();
        if (error.find("is missing") != std::string::npos || error.find("no embedded web view") != std::string::npos)
            GTEST_SKIP() << "no web engine helper in this build";
        FAIL() << error;
    }
    EXPECT_FALSE(user);
    ASSERT_EQ(server.requests().size(), 1u);
    const auto seen = server.requests().front();
    std::vector<std::string> names;
    for (const auto& header : seen.headers)
        names.push_back(header.first);
    // Gives the position of a header, or the number of headers when it is absent. The chain of "+
    // 1" checks below therefore fails if one of them is missing.
    const auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    EXPECT_LT(at("User-Agent"), at("X-s"));
    EXPECT_EQ(at("X-s") + 1, at("X-t"));
    EXPECT_EQ(at("X-t") + 1, at("x-b3-traceid"));
    EXPECT_EQ(at("x-b3-traceid") + 1, at("Cookie"));
    // The signature covers the path without the host, and null stands for the data this GET-style
    // lookup does not have.
    EXPECT_EQ(seen.header("X-s"), "s:/api/galaxy/user/info:null");
    EXPECT_EQ(seen.header("X-t"), "1700000000");
    // The trace id is checked only for its shape, 16 lower case hex digits, not for a fixed value.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-f0-9]{16}$"))
                    .match(QString::fromStdString(seen.header("x-b3-traceid")))
                    .hasMatch())
        << seen.header("x-b3-traceid");
    EXPECT_EQ(seen.header("Cookie"), "access-token-127.0.0.1=xhs-login-secret");
    EXPECT_EQ(seen.header("Referer"), server.baseUrl().toStdString() + "/publish/publish");

    logDebug(QStringLiteral("lookup done"));
    QStringList lines;
    ASSERT_TRUE(test::pumpUntil([&] {
        lines = test::stripAnsi(logs_.lines());
        return lines.contains(QStringLiteral("lookup done"));
    }));
    EXPECT_TRUE(lines.contains(QStringLiteral(R"(【Connector 拉取用户信息失败: {"success":false,"msg":"未登录"}】)")))
        << lines.join(QLatin1Char('\n')).toStdString();
    // Covers the signing lines as well as the lookup's, since both were written before the marker.
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QLatin1String("xhs-login-secret"))) << line.toStdString();
}

} // namespace
} // namespace mofan
