#pragma once
// The app's own font files (downloaded at start-up) in the font database.
#include <QString>

namespace mofan {

// Adds the font file to the application's font database; false when the
// database cannot use it (not a font). Loading a path again replaces the
// earlier load.
bool loadApplicationFont(const QString& file);

} // namespace mofan
