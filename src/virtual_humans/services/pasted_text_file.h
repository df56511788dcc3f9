#pragma once
// A pasted memory text as a file to upload: "memory_<milliseconds>.txt" in a
// folder of its own under the platform's temporary folder, readable by the
// user only, created exclusively (never an existing file or a link someone
// placed there), UTF-8. The file and its folder are removed when this goes.
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace mofan {

class PastedTextFile {
public:
    // Throws std::runtime_error when the folder or the file cannot be made.
    PastedTextFile(const QString& text, qint64 nowMs);
    ~PastedTextFile();
    PastedTextFile(const PastedTextFile&) = delete;
    PastedTextFile& operator=(const PastedTextFile&) = delete;

    const QString& path() const { return path_; }

private:
    std::unique_ptr<QTemporaryDir> folder_;
    QString path_;
};

} // namespace mofan
