#pragma once
// Whole files for tests: write bytes (folders made as needed) and read them
// back.
//
//   ASSERT_TRUE(test::writeFile(dir.filePath("a/b.txt"), "keep"));
//   EXPECT_EQ(test::readFile(path), "keep");
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace mofan::test {

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The file's bytes; "<unreadable>" when it cannot be read.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace mofan::test
