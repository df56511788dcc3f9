#pragma once
// Our diff-match-patch text diff (Debian has no C++ package of it): the main
// diff with its line-mode speed-up and a deadline, and the semantic clean-up,
// over UTF-16 code units. It gives the same parts as the reference
// implementations for text of the Basic Multilingual Plane; characters beyond
// it are two code units here.
#include "records/enum.h"
#include "records/record.h"

#include <QList>
#include <QString>

#include <chrono>

namespace mofan {

enum class DiffOperation { delete_ = -1, equal = 0, insert = 1 };
MOFAN_ENUM(DiffOperation, delete_, equal, insert)

// One part of a diff. The parts in order spell the left text through their
// equal and delete parts and the right text through their equal and insert
// parts.
struct DiffPart {
    DiffOperation operation = DiffOperation::equal;
    QString text;
};
MOFAN_RECORD(DiffPart, operation, text)

class DiffEngine {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    // A time-out of zero or below lets the diff run to the end and turns the
    // half-match speed-up off, as in the reference implementations.
    explicit DiffEngine(double timeoutSeconds = 1.0);

    // The one engine of the app, made on first use: a time-out of 1 second.
    static const DiffEngine& shared();

    double timeoutSeconds() const { return timeoutSeconds_; }

    // The diff of a against b, with the deadline at now plus the time-out.
    // When the deadline passes, the stretch still being refined comes out as a
    // deletion of its left text followed by an insertion of its right text:
    // coarser, never incomplete. checkLines compares long texts line by line
    // first and refines only the changed stretches.
    QList<DiffPart> diffMain(const QString& a, const QString& b, bool checkLines = true) const;
    QList<DiffPart> diffMain(const QString& a, const QString& b, bool checkLines, Deadline deadline) const;

    // Merges away equalities too small to read as such and shifts the edges
    // of the edits to word and line boundaries. Like the reference, it can
    // leave an edit with empty text where an overlap took all of it.
    void cleanupSemantic(QList<DiffPart>& parts) const;

private:
    double timeoutSeconds_;
};

} // namespace mofan
