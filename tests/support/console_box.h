#pragma once
// Reading the app logger's console boxes in tests.
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace mofan::test {

// The text lines of a console box, without its frame; every line must fit in
// 120 columns.
inline QStringList consoleBoxBody(const QString& box)
{
    QStringList body;
    for (const QString& line : box.split('\n')) {
        EXPECT_LE(line.size(), 120) << line.toStdString();
        if (line.startsWith(u"│ "))
            body << line.mid(2);
    }
    return body;
}

} // namespace mofan::test
