#pragma once
// Log lines without their ANSI colour codes ("\x1b[34m...\x1b[0m"), for tests
// that check what a line says rather than how it is coloured.
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace mofan::test {

inline QString stripAnsi(QString line)
{
    static const QRegularExpression colour(QStringLiteral("\x1b\\[[0-9;]*m"));
    return line.remove(colour);
}

inline QStringList stripAnsi(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines)
        out << stripAnsi(line);
    return out;
}

} // namespace mofan::test
