#pragma once
// The user's data (preferences, the token key, the databases, the app's data
// folder) is for that user alone: folders owner-only (0700), files owner
// read-write (0600). Applied where such a file or folder is made and again
// where it is opened, so that ones made by an earlier version are mended too.
// On Windows the permission bits mean little; the per-user profile folder is
// what keeps the data private there.
#include <QString>

namespace mofan {

// Creates the folder with its parents when missing and leaves it open to its
// owner only; false when it cannot be created.
bool makePrivateFolder(const QString& folder);

// Leaves the file readable and writable by its owner only; nothing when it is
// missing.
void makePrivateFile(const QString& file);

} // namespace mofan
