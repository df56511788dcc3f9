#pragma once
// The update feed as a Windows application updater reads it: an appcast, an
// RSS 2.0 document whose items each describe one release, with the download
// in the item's enclosure ("url") and the version in the Sparkle namespace
// (an item's <sparkle:version>, else the enclosure's sparkle:version).
// Enclosures marked for another system (sparkle:os other than "windows") are
// passed over. Nothing else of the feed is read.
#include "records/maybe.h"
#include "records/record.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace mofan {

// The feed could not be read: not an appcast, or broken XML.
class UpdateFeedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FeedRelease {
    QString version;
    QString downloadUrl;
};
MOFAN_RECORD(FeedRelease, version, downloadUrl)

// Compares dotted versions numerically, component by component ("1.10.0" is
// newer than "1.9.2"); a missing component counts as 0 ("2.0" equals
// "2.0.0") and only a component's leading digits count ("1.2.0-beta" equals
// "1.2.0"). Negative when `a` is older, 0 when equal, positive when newer.
int compareVersions(const QString& a, const QString& b);

// The newest release the feed names for this system; none when it names none.
// Throws UpdateFeedError when the text is no appcast.
Option<FeedRelease> newestFeedRelease(const QByteArray& feed);

} // namespace mofan
