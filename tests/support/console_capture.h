#pragma once
// Collects what is printed through Qt's message handler (the app logger's
// console boxes, qDebug and friends) while the capture lives; the handler
// that was installed before comes back when it goes.
//
//   test::ConsoleCapture console;
//   logError("boom");
//   ASSERT_EQ(console.lines().size(), 1);
//   EXPECT_EQ(console.lines().front().type, QtCriticalMsg);
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

namespace mofan::test {

class ConsoleCapture {
public:
    struct Line {
        QtMsgType type;
        QString text;
    };

    ConsoleCapture()
    {
        std::lock_guard lock(mutex());
        outer_ = current_;
        current_ = this;
        previous_ = qInstallMessageHandler(&ConsoleCapture::handle);
    }
    ~ConsoleCapture()
    {
        std::lock_guard lock(mutex());
        qInstallMessageHandler(previous_);
        current_ = outer_;
    }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    QList<Line> lines() const
    {
        std::lock_guard lock(mutex());
        return lines_;
    }
    // Just the printed texts, in order.
    QStringList texts() const
    {
        QStringList out;
        for (const Line& line : lines())
            out << line.text;
        return out;
    }
    void clear()
    {
        std::lock_guard lock(mutex());
        lines_.clear();
    }

private:
    // Messages may come from any thread.
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        std::lock_guard lock(mutex());
        if (current_)
            current_->lines_.append({type, text});
    }

    static inline ConsoleCapture* current_ = nullptr;
    ConsoleCapture* outer_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    QList<Line> lines_;
};

} // namespace mofan::test
