#pragma once
// A block's place in the document: the child indexes from the root. The first
// top-level block is [0]; the empty path names the root itself.
#include <QtCore/QString>

#include <vector>

namespace mofan {

using Path = std::vector<int>;

// Same parent, last index + 1. The empty path stays empty.
Path pathNext(const Path& path);
// Same parent, last index - 1 (never below 0). The empty path stays empty.
Path pathPrevious(const Path& path);
// Drops the last index; the parent of [] is [].
Path pathParent(const Path& path);
// Document order (an ancestor comes before its descendants): -1, 0 or 1.
int comparePaths(const Path& a, const Path& b);
// True when `ancestor` is a strict prefix of `path`.
bool isAncestorPath(const Path& ancestor, const Path& path);
// True when both have the same parent.
bool isSiblingPath(const Path& a, const Path& b);
// "[2, 1]"
QString pathToString(const Path& path);

} // namespace mofan
