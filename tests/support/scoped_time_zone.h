#pragma once
// The process's local time zone for one test (through TZ), put back when the
// guard goes, also when an ASSERT ends the test early.
//
//   test::ScopedTimeZone zone("Asia/Shanghai");   // UTC+8 all year
#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace mofan::test {

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) : previous_(qgetenv("TZ")), hadPrevious_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (hadPrevious_)
            qputenv("TZ", previous_);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    QByteArray previous_;
    bool hadPrevious_;
};

} // namespace mofan::test
