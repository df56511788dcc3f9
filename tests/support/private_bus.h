#pragma once
// A bus daemon of the test's own, so that a stand-in service can sit on it:
//   class SomeTest : public test::PrivateBusTest {};   // skips without dbus-daemon
//   SomeClient client(address_);
// The daemon is killed with the object.
#include "support/async.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace mofan::test {

class PrivateBus {
public:
    PrivateBus() = default;
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    ~PrivateBus() { stop(); }

    // False when the machine has no dbus-daemon or it did not come up.
    bool start()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            return false;
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!daemon_.waitForStarted() || !pumpUntil([&] { return daemon_.canReadLine(); }))
            return false;
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        return !address_.isEmpty();
    }
    void stop()
    {
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.kill();
            daemon_.waitForFinished();
        }
    }
    const QString& address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

// A test on a bus of its own: the daemon is up before the test, or the test is skipped.
class PrivateBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!bus_.start())
            GTEST_SKIP() << "no dbus-daemon";
        address_ = bus_.address();
    }

    PrivateBus bus_;
    QString address_;
};

} // namespace mofan::test
