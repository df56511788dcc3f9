#pragma once
// The server API as far as the signed-in start and the close measurement of
// the start-up comparison need it, on a loopback port: the QR-code login signs
// the user in at its first poll, the profile answers requests with the user's
// token, the hot topics hold ten items of each source, the workspace's
// articles are created, listed, read and uploaded, and every other API path
// succeeds without data. It counts the requests per path and keeps the
// uploaded article texts.
#include <cstddef>
#include <memory>
#include <string>

class ApiStandIn {
public:
    // `workers` threads answer (httplib's default, one per processor, for 0).
    explicit ApiStandIn(std::size_t workers = 0);
    ~ApiStandIn();
    ApiStandIn(const ApiStandIn&) = delete;
    ApiStandIn& operator=(const ApiStandIn&) = delete;

    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;
    std::size_t requestCount(const std::string& path) const;
    // Whether an uploaded article's content holds the text.
    bool uploaded(const std::string& text) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};
