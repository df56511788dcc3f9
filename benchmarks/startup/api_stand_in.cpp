#include "api_stand_in.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Wraps a successful answer: code 0 means success. The two failing replies, codes 401 and 1, are
// built by hand where they occur.
Json envelope(Json data)
{
    return Json{{"code", 0}, {"data", std::move(data)}, {"msg", "ok"}};
}

// Both the user request and the login poll return this user. Its workspace id "ws-1" has to match
// the user_workspace_id given to created views.
Json standInUser()
{
    return Json{{"uuid", "u-bench"},
                {"username", "测速作者"},
                {"email", "bench@example.invalid"},
                {"token", "tok-bench"},
                {"user_workspaces",
                 Json::array({Json{{"id", "ws-1"}, {"name", "我的空间"}, {"uuid", "ws-uuid"}, {"opened", true}}})}};
}

// Every source's first page of ten hot items, without covers (nothing for
// the page to fetch besides).
Json standInHotData()
{
    Json data = Json::object();
    const char* sources[] = {"toutiao", "thepaper", "tencent", "netease", "weibo", "36kr", "baidu", "zhihu", "sspai"};
    for (const char* source : sources) {
        // Ids count from 0 and titles from 1: for "weibo", i = 0 gives id weibo-0, title number 1
        // and heat 100000, and i = 9 gives weibo-9, number 10 and 91000.
        Json items = Json::array();
        for (int i = 0; i < 10; ++i)
            items.push_back(Json{{"id", std::string(source) + "-" + std::to_string(i)},
                                 {"title", "今日热点第" + std::to_string(i + 1) + "条：墨帆测速用的标题文字"},
                                 {"url", "http://127.0.0.1/hot"},
                                 {"hot_value", 100000 - i * 1000},
                                 {"cover", ""}});
        // The paging figures agree with the ten items: pages 0 to 4 make five pages of ten, hence
        // a total of 50.
        data[source] = Json{{"name", source},
                            {"title", std::string(source) + " 热榜"},
                            {"type", "热榜"},
                            {"link", ""},
                            {"batch_value", 1767225600},
                            {"data", Json{{"items", items}, {"page", 0}, {"max_page", 4}, {"total", 50}}}};
    }
    return data;
}

// The view as lists give it: everything but the content.
Json listed(const Json& view)
{
    Json copy = view;
    copy.erase("content");
    return copy;
}

} // namespace

// The request handlers and the listening thread hold a raw pointer to this object, so it must
// outlive the thread. The port is written before the thread starts and not changed afterwards,
// which is why it is read without the mutex.
struct ApiStandIn::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::map<std::string, std::size_t> counts;
    std::map<std::string, Json> views; // by id
    // Incremented before use, so the first created view gets id "101".
    int nextViewId = 100;
    // Content strings in order of arrival, kept even after a later update has replaced the view's
    // content.
    std::vector<std::string> uploads;

    // Failures are told by the code in the body; the HTTP status is left alone here.
    void reply(httplib::Response& response, const Json& body)
    {
        response.set_content(body.dump(), "application/json");
    }

    Json bodyOf(const httplib::Request& request)
    {
        // With exceptions turned off, malformed JSON yields a discarded value, which is not an
        // object. Falling back to an empty object matters because value() throws on anything else.
        const Json body = Json::parse(request.body, nullptr, false);
        return body.is_object() ? body : Json::object();
    }

    // Runs with the mutex already held by the wrapper, as answerPost does, so neither may lock it
    // again.
    void answerGet(const httplib::Request& request, httplib::Response& response)
    {
        const std::string& path = request.path;
        if (path == "/api/v1/get-user") {
            // Only the presence of the header is tested: any non-empty value counts as signed in.
            if (request.get_header_value("Authorization").empty())
                return reply(response, Json{{"code", 401}, {"data", nullptr}, {"msg", "未登录"}});
            return reply(response, envelope(standInUser()));
        }
        if (path == "/api/v1/wechat-login-qrcode")
            return reply(response, envelope("http://127.0.0.1:" + std::to_string(port) + "/qr"));
        // The first poll already carries the user, so a login completes without a scan.
        if (path == "/api/v1/wechat-login-info")
            return reply(response, envelope(Json{{"timeout", false}, {"user", standInUser()}}));
        if (path == "/api/v1/llm/ai-check-power")
            return reply(response, envelope(Json{{"power", 100}}));
        if (path == "/api/v1/notifications")
            return reply(response, envelope(Json{{"notifications", Json::array()}, {"total_count", 0}, {"unread_count", 0}}));
        if (path == "/api/v1/notifications/unread-count")
            return reply(response, envelope(Json{{"total_unread", 0}}));
        if (path == "/api/v1/hot/data")
            return reply(response, envelope(standInHotData()));
        if (path == "/api/v1/get-hot-collection")
            return reply(response, envelope(Json{{"items", Json::array()}, {"max_page", 0}}));
        // rfind from position 0 tests for a prefix. It must come after the exact paths, since it
        // would catch them all; other API paths succeed with null data, and the rest get 404.
        if (path.rfind("/api/v1/", 0) == 0)
            return reply(response, envelope(nullptr));
        response.status = 404;
    }

    void answerPost(const httplib::Request& request, httplib::Response& response)
    {
        const std::string& path = request.path;
        const Json body = bodyOf(request);
        if (path == "/api/v1/check-version")
            return reply(response, envelope(Json{{"latest_version", "1.0.0"},
                                                 {"need_update", false},
                                                 {"update_url", ""},
                                                 {"force_update", false}}));
        if (path == "/api/v1/user-workspace-views-paginate") {
            Json list = Json::array();
            // The map sorts ids as text, so walking it backwards gives the newest first while ids
            // have equal length, as 101 to 999 do.
            for (auto it = views.rbegin(); it != views.rend(); ++it)
                list.push_back(listed(it->second));
            return reply(response, envelope(Json{{"data", list}, {"has_more", false}}));
        }
        if (path == "/api/v1/create-workspace-view") {
            const std::string id = std::to_string(++nextViewId);
            const Json title = body.value("title", Json());
            Json view = {{"id", id},
                         {"user_workspace_id", "ws-1"},
                         {"version", "1"},
                         {"name", title.is_string() ? title : Json("未命名文章")},
                         {"created_at_format", "2026/01/01 10:00"},
                         {"view_type", "article"},
                         {"cover_type", 1},
                         {"status", "draft"},
                         {"content", body.value("content", Json())}};
            views[id] = view;
            return reply(response, envelope(view));
        }
        if (path == "/api/v1/user-workspace-view") {
            const Json id = body.value("view_id", Json());
            // A view_id that is not a string, such as the number 101, is treated as not found.
            const auto it = id.is_string() ? views.find(id.get<std::string>()) : views.end();
            if (it == views.end())
                return reply(response, Json{{"code", 1}, {"data", nullptr}, {"msg", "no such view"}});
            return reply(response, envelope(it->second));
        }
        if (path == "/api/v1/update-workspace-view") {
            const Json id = body.value("view_id", Json());
            const Json content = body.value("content", Json());
            // Recorded before the id is looked up, so content sent for an unknown view still
            // counts as uploaded.
            if (content.is_string())
                uploads.push_back(content.get<std::string>());
            if (id.is_string() && views.count(id.get<std::string>())) {
                Json& view = views[id.get<std::string>()];
                // Fields absent from the request keep their stored values. The contains() check is
                // required because body is const, and reading a missing key through [] is then not
                // allowed.
                for (const char* key : {"version", "name", "content"})
                    if (body.contains(key))
                        view[key] = body[key];
            }
            return reply(response, envelope(nullptr));
        }
        if (path.rfind("/api/v1/", 0) == 0)
            return reply(response, envelope(nullptr));
        response.status = 404;
    }
};

ApiStandIn::ApiStandIn(std::size_t workers) : state_(std::make_unique<State>())
{
    State* state = state_.get();
    // Makes a handler from a member function. The lock is held for the whole answer, so requests
    // are answered one at a time however many workers there are. Both captures are copies because
    // the handler outlives the constructor.
    auto counted = [state](auto answer) {
        return [state, answer](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(state->mutex);
            ++state->counts[request.path];
            (state->*answer)(request, response);
        };
    };
    // Zero keeps the library's default pool. A kept-alive connection occupies its worker while it
    // lasts, so this number limits the connections served at once.
    if (workers > 0)
        state->server.new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    // A reply goes out as its headers and then its body: with Nagle's delay
    // the body waits for the client's delayed acknowledgement, 40 ms on a
    // kept-alive connection, which no server worth the name makes a client
    // wait (the signed-in start waited for it twice).
    state->server.set_tcp_nodelay(true);
    state->server.Get(".*", counted(&State::answerGet));
    state->server.Post(".*", counted(&State::answerPost));
    // Binding here rather than in the thread makes the port known, and baseUrl() usable, as soon
    // as the constructor returns.
    state->port = state->server.bind_to_any_port("127.0.0.1");
    if (state->port <= 0) {
        std::fprintf(stderr, "startup_driver: the API stand-in found no port\n");
        std::exit(1);
    }
    state->thread = std::thread([state] { state->server.listen_after_bind(); });
}

ApiStandIn::~ApiStandIn()
{
    // Stopping ends the listening call so that the join can return; only then may the state be
    // freed.
    state_->server.stop();
    if (state_->thread.joinable())
        state_->thread.join();
}

std::string ApiStandIn::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(state_->port);
}

// Takes the exact path without a query string; a path not yet requested gives 0.
std::size_t ApiStandIn::requestCount(const std::string& path) const
{
    std::lock_guard lock(state_->mutex);
    const auto it = state_->counts.find(path);
    return it == state_->counts.end() ? 0 : it->second;
}

// Searches all uploads so far for a substring, so a text that a later save removed is still found.
bool ApiStandIn::uploaded(const std::string& text) const
{
    std::lock_guard lock(state_->mutex);
    for (const std::string& content : state_->uploads)
        if (content.find(text) != std::string::npos)
            return true;
    return false;
}
