#pragma once
// Reading PDFs back in tests with poppler's command-line tools: the text of
// every page, a page drawn as an image, the page count.
//
//   EXPECT_TRUE(test::pdfText(bytes).contains("Title"));
//   QImage page = test::pdfPage(bytes, 1);
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace mofan::test {

namespace pdf_detail {

// Runs a poppler tool on the bytes (written to a file first); its output file
// `out` in the same folder is read back by `read`.
template <class Read>
auto runPoppler(const QString& tool, const QByteArray& pdf, QStringList arguments, Read read)
{
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("in.pdf"));
    QFile file(input);
    file.open(QIODevice::WriteOnly);
    file.write(pdf);
    file.close();
    for (QString& argument : arguments) {
        argument.replace(QStringLiteral("{in}"), input);
        argument.replace(QStringLiteral("{dir}"), dir.path());
    }
    QProcess process;
    process.start(QStandardPaths::findExecutable(tool), arguments);
    process.waitForFinished(30000);
    return read(dir, process);
}

} // namespace pdf_detail

inline bool havePopplerTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

// All text of the PDF in reading order; "" when it cannot be read.
inline QString pdfText(const QByteArray& pdf)
{
    return pdf_detail::runPoppler(QStringLiteral("pdftotext"), pdf, {QStringLiteral("{in}"), QStringLiteral("-")},
                                  [](const QTemporaryDir&, QProcess& process) {
                                      return QString::fromUtf8(process.readAllStandardOutput());
                                  });
}

inline int pdfPageCount(const QByteArray& pdf)
{
    return pdf_detail::runPoppler(QStringLiteral("pdfinfo"), pdf, {QStringLiteral("{in}")},
                                  [](const QTemporaryDir&, QProcess& process) {
                                      const QString info = QString::fromUtf8(process.readAllStandardOutput());
                                      const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
                                      return match.hasMatch() ? match.captured(1).toInt() : 0;
                                  });
}

// Page `page` (from 1) at 72 dots per inch: one pixel per point. A null
// image when the PDF cannot be drawn.
inline QImage pdfPage(const QByteArray& pdf, int page)
{
    const QString number = QString::number(page);
    return pdf_detail::runPoppler(
        QStringLiteral("pdftoppm"), pdf,
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), number,
         QStringLiteral("-l"), number, QStringLiteral("-singlefile"), QStringLiteral("{in}"),
         QStringLiteral("{dir}/page")},
        [](const QTemporaryDir& dir, QProcess&) { return QImage(dir.filePath(QStringLiteral("page.png"))); });
}

} // namespace mofan::test
