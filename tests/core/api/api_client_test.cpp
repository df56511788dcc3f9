/*
 * Runs the HTTP API clients and UserRepository against a loopback server and checks both
 * directions of the traffic. Outgoing, it looks at headers, body text and query; incoming, at how
 * a JSON envelope of code, data and msg turns into a success or a failure. A stored sign-in
 * supplies the token that a client from createApiClient sends, so signIn and any change of base
 * URL come before the client is made. Status 401 is a case of its own: it drops the stored user
 * when the profile is fetched and tells the registered AuthBloc. A request that gets no reply
 * throws from the clients, while UserRepository turns that into a failure.
 */
#include "core/account/user_repository.h"
#include "core/api/api_client.h"
#include "core/api/api_envelope.h"
#include "core/api/auth_bloc.h"
#include "core/api/token_api_client.h"
#include "core/api/transport_error.h"
#include "core/registry/service_registry.h"
#include "core/storage/preferences_key_value_store.h"
#include "core/user/current_user.h"
#include "records/json_dom_read.h"
#include "support/async.h"
#include "support/scoped_registry.h"
#include "support/scoped_settings.h"
#include "support/test_server.h"
#include "support/udp_log_listener.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace mofan;
using mofan::test::Reply;
using mofan::test::refusedBaseUrl;
using mofan::test::runTask;
using mofan::test::TestServer;
using mofan::test::UdpLogListener;

namespace {

// Gives each test its own settings, registry, folder and server, so no sign-in or reply carries
// over. Members are destroyed in reverse order: the server goes first, then the folder, and both
// are gone before registry_ and settings_ end their scope.
class ApiClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings_->setSupportFolder(dir_.path());
        settings_->setBaseUrl(server_.baseUrl());
        // Each call of the lambda makes a new store object, so what signIn saves through one
        // object has to outlive it for a later reader to find.
        registry_->registerFactory<KeyValueStore>([] { return std::make_shared<PreferencesKeyValueStore>(); });
    }

    // Stores a user by the same route as the application, as JSON text handed to UserRepository.
    // The token is pasted in unescaped, so it must hold no quote or backslash. Calling it again
    // replaces the stored token.
    void signIn(const QString& token)
    {
        UserRepository repository;
        runTask(repository.saveStoredUser(QStringLiteral(R"({"uuid":"u","token":"%1"})").arg(token)));
    }

    mofan::test::ScopedSettings settings_;
    mofan::test::ScopedRegistry registry_;
    QTemporaryDir dir_;
    TestServer server_;
};

// An accepted envelope without data: the null arrives as an empty data field in the result, not as
// a JSON null.
const Json kOk = {{"code", 0}, {"data", nullptr}, {"msg", ""}};

// One reply and the result it must give. Both data and msg are expected on refusals too: code 1001
// still carries its data and message. An empty data means the result holds none.
struct EnvelopeCase {
    const char* name;
    Reply reply;
    bool success;
    std::optional<Json> data;
    QString msg;
};

// The table shared by both envelope tests. A reply succeeds when code is the number 0 and msg is a
// text; the HTTP status plays no part here, so a 500 with a valid envelope succeeds. A body that
// is no such envelope comes back whole as msg, while one refused for its depth or an oversized
// number gives the reason instead.
QList<EnvelopeCase> envelopeCases()
{
    const std::string html = "<html><body><h1>502 Bad Gateway</h1></body></html>";
    // Serves as the reply and as the expected msg, because a body lacking msg is handed back word
    // for word.
    const std::string noMsg = R"({"code":0,"data":{"a":1}})";
    // 200 KB of JSON nested 100,000 levels deep: refused with the reason.
    const std::string deep = R"({"code":0,"msg":"","data":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
    // Braces build containers here: Json{1} is the array [1] and Json{{"id", 7}} an object with
    // one member. 18446744073709551616 is 2^64, one more than an unsigned 64-bit integer holds, so
    // it is expected as a real, whereas 1e400 fits no real and refuses the whole reply. The byte
    // FF is no valid UTF-8, so that body is expected back read as Latin-1.
    return {
        {"code 0, data null, empty msg", Reply::json(kOk), true, std::nullopt, ""},
        {"code 0 with data", Reply::json({{"code", 0}, {"data", {{"id", 7}}}, {"msg", "ok"}}), true,
         Json{{"id", 7}}, "ok"},
        {"code 0.0 counts as 0", Reply::text(R"({"code":0.0,"data":[1],"msg":"m"})", 200, "application/json"), true,
         Json{1}, "m"},
        {"code 1001", Reply::json({{"code", 1001}, {"data", {{"f", 1}}}, {"msg", "余额不足"}}), false, Json{{"f", 1}},
         "余额不足"},
        {"code as text is not 0", Reply::json({{"code", "0"}, {"msg", "m"}}), false, std::nullopt, "m"},
        {"no code is not 0", Reply::json({{"data", {{"a", 1}}}, {"msg", "m"}}), false, Json{{"a", 1}}, "m"},
        {"code 0 without msg", Reply::text(noMsg, 200, "application/json"), false, std::nullopt,
         QString::fromStdString(noMsg)},
        {"msg not a text", Reply::text(R"({"code":0,"msg":5})", 200, "application/json"), false, std::nullopt,
         R"({"code":0,"msg":5})"},
        {"JSON but not an object", Reply::text("[1]", 200, "application/json"), false, std::nullopt, "[1]"},
        {"status 502 with HTML", Reply::text(html, 502, "text/html"), false, std::nullopt,
         QString::fromStdString(html)},
        {"status 500 with a valid envelope", Reply::json(kOk, 500), true, std::nullopt, ""},
        {"nested 100,000 deep", Reply::text(deep, 200, "application/json"), false, std::nullopt,
         "JSON nested deeper than 512 levels"},
        {"a number beyond a real", Reply::text(R"({"code":0,"data":[1e400],"msg":""})", 200, "application/json"), false,
         std::nullopt, "number beyond the range of a real: 1e400"},
        {"an integer beyond 64 bits", Reply::text(R"({"code":0,"data":18446744073709551616,"msg":""})", 200, "application/json"),
         true, Json(18446744073709551616.0), ""},
        {"a repeated key counts with its last value",
         Reply::text(R"({"code":1,"msg":"a","data":null,"code":0,"msg":"b","data":[2]})", 200, "application/json"), true,
         Json{2}, "b"},
        {"malformed UTF-8", Reply::text("{\"code\":0,\"msg\":\"\xff\"}", 200, "text/plain; charset=iso-8859-1"),
         false, std::nullopt, QString::fromLatin1("{\"code\":0,\"msg\":\"\xff\"}")},
    };
}


} // namespace

// A user is signed in for the TokenApiClient cases as well: they must send the token they were
// given and not the stored one. The header holds the bare token, with no scheme word before it.
TEST_F(ApiClientTest, EveryRequestCarriesTheCommonHeaders)
{
    signIn("stored-token");
    for (const char* method : {"GET", "POST", "PUT", "DELETE"})
        server_.replyJson(method, "/api/v1/thing", kOk);
    const ApiClient client = runTask(createApiClient());
    const TokenApiClient tokenClient = runTask(createTokenApiClient("given token"));

    struct Case {
        const char* name;
        std::function<Result<ApiResult>()> call;
        const char* method;
        const char* authorization;
        std::string body;
    };
    // The keys are out of alphabetical order, one is not ASCII and one value is a whole real. The
    // expected text therefore pins three things: insertion order is kept, 版本 is not escaped, and
    // 1.0 is not shortened to 1.
    const Json body = {{"view_id", "v1"}, {"版本", 2}, {"ratio", 1.0}};
    const QList<Case> cases = {
        {"ApiClient GET", [&] { return runTask(client.get("/api/v1/thing")); }, "GET", "stored-token", ""},
        {"ApiClient POST", [&] { return runTask(client.postJson("/api/v1/thing", body)); }, "POST", "stored-token",
         R"({"view_id":"v1","版本":2,"ratio":1.0})"},
        {"TokenApiClient GET", [&] { return runTask(tokenClient.get("/api/v1/thing")); }, "GET", "given token", ""},
        {"TokenApiClient POST", [&] { return runTask(tokenClient.postJson("/api/v1/thing", body)); }, "POST",
         "given token", R"({"view_id":"v1","版本":2,"ratio":1.0})"},
        {"TokenApiClient PUT", [&] { return runTask(tokenClient.put("/api/v1/thing", Json::object())); }, "PUT",
         "given token", "{}"},
        {"TokenApiClient DELETE", [&] { return runTask(tokenClient.delete_("/api/v1/thing")); }, "DELETE",
         "given token", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the requests of earlier cases, so that the count of 1 below proves this call was
        // sent exactly once.
        server_.clearRequests();
        EXPECT_TRUE(c.call().isRight());
        ASSERT_EQ(server_.requestCount(), 1u);
        const auto request = server_.lastRequest();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.path, "/api/v1/thing");
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        EXPECT_EQ(request.header("Authorization"), c.authorization);
        EXPECT_EQ(request.header("App-Version"), MOFAN_VERSION);
        EXPECT_EQ(request.header("App-Platform"), "windows");
        EXPECT_EQ(request.body, c.body);
    }
    EXPECT_EQ(client.appVersion(), QStringLiteral(MOFAN_VERSION));
}

// The test server's HTTP library drops header lines with an empty value, so
// this one reads the raw request head from its own loopback socket.
TEST_F(ApiClientTest, WithoutStoredUserTheAuthorizationHeaderIsEmpty)
{
    QTcpServer raw;
    ASSERT_TRUE(raw.listen(QHostAddress::LocalHost));
    QByteArray head;
    // Collects bytes until the blank line that ends a request head, since the head may arrive in
    // several pieces, and answers then. Content-Length must equal the length of the literal body,
    // 31 bytes; with a larger number the client would go on waiting for the rest.
    QObject::connect(&raw, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = raw.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, [&head, socket] {
            head += socket->readAll();
            if (head.contains("\r\n\r\n"))
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 31\r\n\r\n"
                              R"({"code":0,"data":null,"msg":""})");
        });
    });
    settings_->setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(raw.serverPort()));
    const ApiClient client = runTask(createApiClient());
    EXPECT_EQ(client.token(), QString());
    EXPECT_TRUE(runTask(client.get("/api/v1/get-user")).isRight());
    // Splitting at the line feed leaves the carriage return on each line, which is why the
    // expected lines end in \r.
    const QList<QByteArray> lines = head.split('\n');
    EXPECT_TRUE(lines.contains("Authorization: \r")) << head.toStdString();
    EXPECT_TRUE(lines.contains("App-Platform: windows\r"));
}

// Parameters passed to get drop the query already in the path, as old=x shows; without parameters
// that query stays. The value with & and = must be escaped on the way, or it would arrive as two
// parameters, so it is compared after decoding.
TEST_F(ApiClientTest, QueryParametersReplaceTheQuery)
{
    server_.replyJson("GET", "/api/v1/list", kOk);
    const ApiClient client = runTask(createApiClient());
    runTask(client.get("/api/v1/list", QueryParameters{{"page", "1"}}));
    EXPECT_EQ(server_.lastRequest().target, "/api/v1/list?page=1");
    runTask(client.get("/api/v1/list?old=x", QueryParameters{{"page", "2"}, {"key word", "写作&a=b"}}));
    const auto request = server_.lastRequest();
    EXPECT_FALSE(request.hasParam("old"));
    EXPECT_EQ(request.param("page"), "2");
    EXPECT_EQ(request.param("key word"), "写作&a=b");
    runTask(client.get("/api/v1/list?kept=1"));
    EXPECT_EQ(server_.lastRequest().target, "/api/v1/list?kept=1");
}

TEST_F(ApiClientTest, EnvelopeRules)
{
    const QList<EnvelopeCase> cases = envelopeCases();
    const ApiClient client = runTask(createApiClient());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.reply("GET", "/api/v1/envelope", c.reply);
        const auto result = runTask(client.get("/api/v1/envelope"));
        ASSERT_EQ(result.isRight(), c.success);
        // A failure is an ApiResult too, so both outcomes can be checked through one reference.
        // Only the side that isRight names may be read, hence the ASSERT before it.
        const ApiResult& r = c.success ? result.value() : static_cast<const ApiResult&>(result.failure());
        EXPECT_EQ(r.success, c.success);
        EXPECT_EQ(r.msg, c.msg);
        EXPECT_EQ(r.data.hasValue(), c.data.has_value());
        if (c.data && r.data) {
            EXPECT_EQ(*r.data, *c.data);
        }
        // A success has no kind. A refused envelope gives Internal, whether the server's code, the
        // body's shape or the JSON reader refused it.
        EXPECT_EQ(r.kind, c.success ? Nullable<ErrorCode>() : Nullable<ErrorCode>(ErrorCode::Internal));
    }
}

// The same rules with a reader taking the accepted data straight from the
// parsed text: it gets what the result would have held (a null when there
// is none), the result keeps no data, and a refusal never reaches it.
TEST_F(ApiClientTest, EnvelopeRulesWithADataReader)
{
    const ApiClient client = runTask(createApiClient());
    for (const auto& c : envelopeCases()) {
        SCOPED_TRACE(c.name);
        server_.reply("GET", "/api/v1/envelope", c.reply);
        // Fetches the bare HTTP reply, so that parseApiEnvelope can be called here directly with a
        // reader.
        const HttpReply http = runTask(ApiConnection::exchange("GET", client.request("/api/v1/envelope")));
        int reads = 0;
        Json read;
        // The data reaches one of two callbacks, as a simdjson element or as a Json, and both
        // raise the same counter, so a count of 1 also rules out a double delivery. The element
        // points into the parser's memory and is converted at once; kept for later it would
        // dangle.
        const ApiDataReader reader{[&](const simdjson::dom::element& data) {
                                       ++reads;
                                       read = jsonOfElement(data);
                                   },
                                   [&](const Json& data) {
                                       ++reads;
                                       read = data;
                                   }};
        const auto result = parseApiEnvelope(http, reader);
        ASSERT_EQ(result.isRight(), c.success);
        if (c.success) {
            EXPECT_FALSE(result.value().data.hasValue());
            EXPECT_EQ(result.value().msg, c.msg);
            EXPECT_EQ(reads, 1);
            EXPECT_EQ(read, c.data.value_or(Json()));
        } else {
            EXPECT_EQ(reads, 0);
            EXPECT_EQ(result.failure().msg, c.msg);
            // A refusal still keeps its data in the failure although a reader was given: code 1001
            // returns {"f":1} there.
            EXPECT_EQ(result.failure().data.hasValue(), c.data.has_value());
        }
    }
    // What the reader throws reaches the caller.
    server_.reply("GET", "/api/v1/envelope", Reply::json({{"code", 0}, {"data", {{"id", 7}}}, {"msg", "ok"}}));
    const HttpReply http = runTask(ApiConnection::exchange("GET", client.request("/api/v1/envelope")));
    // Only the element callback throws, so the test also pins that plain data such as {"id":7}
    // goes to that one and not to the Json callback.
    const ApiDataReader refusing{[](const simdjson::dom::element&) { throw JsonReadError("id", "is not a text"); },
                                 [](const Json&) {}};
    EXPECT_THROW(parseApiEnvelope(http, refusing), JsonReadError);
}

// With nobody listening there is no reply to put into a Result, so callers have to expect an
// exception besides a left value.
TEST_F(ApiClientTest, TransportErrorsReachTheCaller)
{
    const ApiClient refused(refusedBaseUrl(), "", "v");
    EXPECT_THROW(runTask(refused.get("/api/v1/x")), TransportError);
    const TokenApiClient tokenRefused(refusedBaseUrl(), "t", "v");
    EXPECT_THROW(runTask(tokenRefused.postJson("/api/v1/x", Json::object())), TransportError);
}

TEST_F(ApiClientTest, CurrentUserProfile)
{
    signIn("tok");
    UserRepository repository;

    // The reply brings a token of its own, yet the request must have carried the stored "tok". The
    // capacity of 10.7 is read into an integer field and loses its fraction, giving 10.
    server_.replyJson("GET", "/api/v1/get-user",
                      {{"code", 0},
                       {"data", {{"uuid", "u-9"}, {"username", "作者"}, {"token", "server-token"}, {"total_capacity", 10.7}}},
                       {"msg", ""}});
    const auto profile = runTask(repository.getCurrentUserProfile());
    ASSERT_TRUE(profile.isRight());
    EXPECT_EQ(profile.value()->uuid, Nullable<QString>("u-9"));
    EXPECT_EQ(profile.value()->username, Nullable<QString>("作者"));
    EXPECT_EQ(profile.value()->totalCapacity, Nullable<std::int64_t>(10));
    EXPECT_EQ(server_.lastRequest().header("Authorization"), "tok");

    // A failed envelope gives the server's failure.
    server_.replyJson("GET", "/api/v1/get-user", {{"code", 40001}, {"data", nullptr}, {"msg", "用户不存在"}});
    const auto refusedByServer = runTask(repository.getCurrentUserProfile());
    ASSERT_TRUE(refusedByServer.isLeft());
    EXPECT_EQ(refusedByServer.failure().msg, "用户不存在");
    EXPECT_EQ(refusedByServer.failure().errorCode(), ErrorCode::Internal);

    // Errors on the way are logged and give UserUnauthorized with an empty message.
    struct ErrorCase {
        const char* name;
        std::function<void()> arrange;
        QString logged;
    };
    // The order matters: the first case points the settings at a refusing address, and the second
    // has to set the server's address again before its reply can be reached. The second expected
    // text is only the start of the line, as the wording of the reading error is left open.
    const QList<ErrorCase> errors = {
        {"refused connection", [&] { settings_->setBaseUrl(refusedBaseUrl()); },
         "\x1b[31mgetCurrentUserProfile error: Connection refused\x1b[0m"},
        {"unreadable data",
         [&] {
             settings_->setBaseUrl(server_.baseUrl());
             server_.replyJson("GET", "/api/v1/get-user", {{"code", 0}, {"data", {{"uuid", 5}}}, {"msg", ""}});
         },
         "\x1b[31mgetCurrentUserProfile error: "},
    };
    for (const auto& e : errors) {
        SCOPED_TRACE(e.name);
        e.arrange();
        // Listens before the call, because a datagram sent while no socket is bound is lost.
        UdpLogListener log;
        const auto failed = runTask(repository.getCurrentUserProfile());
        ASSERT_TRUE(failed.isLeft());
        EXPECT_FALSE(failed.failure().success);
        EXPECT_EQ(failed.failure().msg, QString());
        EXPECT_EQ(failed.failure().kind, Nullable<ErrorCode>(ErrorCode::UserUnauthorized));
        const auto lines = log.lines(1);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines.front().startsWith(e.logged)) << lines.front().toStdString();
    }
}

// Only the 401 may remove the stored user; a failed envelope or a 502 leaves it in place. Each
// case then asks for a login QR code, as the next request shows what is still sent: an empty
// Authorization after the 401, otherwise "old-token".
TEST_F(ApiClientTest, AProfileRefusedWith401DropsTheStoredSignInAndNoLaterRequestCarriesIt)
{
    struct Case {
        const char* name;
        Reply profile;
        bool dropped;
    };
    const QList<Case> cases = {
        {"401: the server refuses the token", Reply::text("token expired", 401), true},
        {"a failed envelope", Reply::json({{"code", 40001}, {"data", nullptr}, {"msg", "用户不存在"}}), false},
        {"a server error", Reply::text("<html>bad gateway</html>", 502, "text/html"), false},
    };
    server_.replyJson("GET", "/api/v1/wechat-login-qrcode", {{"code", 0}, {"data", "http://qr"}, {"msg", ""}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Signs in anew each round, since the 401 case has just removed the stored user.
        signIn("old-token");
        server_.reply("GET", "/api/v1/get-user", c.profile);
        UserRepository repository;
        EXPECT_TRUE(runTask(repository.getCurrentUserProfile()).isLeft());
        EXPECT_EQ(server_.lastRequest().header("Authorization"), "old-token");

        EXPECT_EQ(bool(runTask(readCurrentUser())), !c.dropped);
        runTask(repository.getLoginQRCode(QStringLiteral("scene-1")));
        EXPECT_EQ(server_.lastRequest().header("Authorization"), c.dropped ? "" : "old-token");
    }

    // A transport error is no refusal: the stored sign-in stays.
    signIn("old-token");
    settings_->setBaseUrl(refusedBaseUrl());
    // The temporary repository lives until the end of the full expression, so it outlasts the task
    // that runTask waits for.
    EXPECT_TRUE(runTask(UserRepository().getCurrentUserProfile()).isLeft());
    EXPECT_TRUE(runTask(readCurrentUser()));
}

// The clients are handed no AuthBloc, so it has to be registered before the calls for the 401 to
// reach it. Status 401 outranks the body: kOk, which succeeds with status 500, is a failure here
// and its text becomes msg.
TEST_F(ApiClientTest, Status401LogsAndSignalsTheAuthBlocOnce)
{
    auto auth = std::make_shared<AuthBloc>();
    registry_->registerSingleton<AuthBloc>(auth);
    QList<AuthState> states;
    auto subscription = auth->listen([&](const AuthState& s) { states.append(s); });
    EXPECT_EQ(toString(auth->state()), "AuthState(authorize: true)");

    server_.reply("GET", "/api/v1/get-user", Reply::text("token expired", 401));
    server_.reply("POST", "/api/v1/save", Reply::json(kOk, 401));
    const ApiClient client = runTask(createApiClient());
    const TokenApiClient tokenClient = runTask(createTokenApiClient("t"));
    const auto expectedLine = [&](const char* path) {
        return QStringLiteral("\x1b[34m【请求路径 %1%2 Token 失效 401 错误】\x1b[0m").arg(server_.baseUrl(), path);
    };

    struct Case {
        const char* name;
        std::function<Result<ApiResult>()> call;
        const char* path;
        QString msg;
    };
    const QList<Case> cases = {
        {"first 401", [&] { return runTask(client.get("/api/v1/get-user")); }, "/api/v1/get-user", "token expired"},
        {"second 401, even with a code-0 body",
         [&] { return runTask(tokenClient.postJson("/api/v1/save", Json::object())); }, "/api/v1/save",
         QString::fromStdString(kOk.dump())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new listener per case, so that the single line read below belongs to this call: the
        // log is written on both 401s although the state changes once.
        UdpLogListener log;
        const auto result = c.call();
        ASSERT_TRUE(result.isLeft());
        EXPECT_EQ(result.failure().msg, c.msg);
        EXPECT_TRUE(result.failure().data.isNull());
        EXPECT_EQ(result.failure().kind, Nullable<ErrorCode>(ErrorCode::Internal));
        EXPECT_EQ(log.lines(1), QStringList{expectedLine(c.path)});
        EXPECT_FALSE(auth->state().authorize);
    }
    // Only the first 401 of a launch changes the state.
    ASSERT_EQ(states.size(), 1);
    EXPECT_EQ(toString(states.front()), "AuthState(authorize: false)");
    EXPECT_EQ(toString(AuthEventUnauthorize{}), "AuthEvent.unauthorize()");
}
