/*
 * Checks that an exception thrown in an asynchronous event handler is logged both as a UDP
 * datagram and as a critical console message in a box. The bloc's handler waits briefly and then
 * throws; the bloc passes the failure to the observer, which writes both outputs. The observer has
 * to be installed when the bloc is made, not when the event is added.
 */
#include "core/state/app_bloc_observer.h"
#include "core/state/bloc.h"
#include "support/console_box.h"
#include "support/console_capture.h"
#include "support/udp_log_listener.h"

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace mofan;
using mofan::test::ConsoleCapture;
using mofan::test::consoleBoxBody;
using mofan::test::UdpLogListener;

namespace {

const QByteArray kObserverLineEsc = "\x1b";

struct ObservedExplode {};
class ObservedExplodingBloc : public Bloc<std::variant<ObservedExplode>, int> {
public:
    ObservedExplodingBloc() : Bloc(0)
    {
        on<ObservedExplode>([](const ObservedExplode&) -> QCoro::Task<> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            throw std::runtime_error("handler failed");
        });
    }
};

} // namespace

TEST(AppBlocObserverTest, LogsErrorsOfStateHolders)
{
    // Null goes back in right after the bloc is made: the bloc keeps the observer it found then.
    setBlocObserver(std::make_shared<AppBlocObserver>());
    auto bloc = std::make_shared<ObservedExplodingBloc>();
    setBlocObserver(nullptr);

    UdpLogListener listener;
    ConsoleCapture console;
    bloc->add(ObservedExplode{});
    // add returns before the 1 ms sleep is over, so the datagram is awaited before the console is
    // read. The codes around the text turn red on and off.
    EXPECT_EQ(listener.datagrams(1), QList<QByteArray>{kObserverLineEsc + "[31mhandler failed" + kObserverLineEsc + "[0m"});
    ASSERT_EQ(console.lines().size(), 1);
    EXPECT_EQ(console.lines().front().type, QtCriticalMsg);
    EXPECT_EQ(consoleBoxBody(console.lines().front().text), QStringList{"handler failed"});
}
