#pragma once
// Holds the loopback server's answer to a request until the test lets it go,
// so a test can act while the client waits:
//
//   auto gate = std::make_shared<test::ReplyGate>();
//   server_.handle("POST", path, [gate](const test::RecordedRequest&) {
//       gate->wait();
//       return test::Reply::json(...);
//   });
//   ... the client asks; the test acts ...
//   gate->open();
//
// A gate left shut lets the answer go after 10 s, so a failed test does not
// hang the server's thread; open it at the end of the test all the same.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace mofan::test {

class ReplyGate {
public:
    void wait()
    {
        std::unique_lock lock(mutex_);
        opened_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
    }
    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

} // namespace mofan::test
