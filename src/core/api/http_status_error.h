#pragma once
// A request got an HTTP reply, but with a status the caller cannot use. The
// message is for logs: callers put no reply body or query into it, since
// those may carry signatures or tokens.
#include <stdexcept>
#include <string>

namespace mofan {

class HttpStatusError : public std::runtime_error {
public:
    HttpStatusError(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

} // namespace mofan
