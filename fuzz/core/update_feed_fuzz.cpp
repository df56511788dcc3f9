// The update feed's reader on any text: the newest release or none, or the
// reader's own error; a release it gives has a version and a download address.
#include "core/update/update_feed.h"
#include "support/fuzz_check.h"

using namespace mofan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quietQtMessages();
    const QByteArray feed(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const Option<FeedRelease> newest = newestFeedRelease(feed);
        if (newest) {
            FUZZ_CHECK(!newest->version.isEmpty());
            FUZZ_CHECK(!newest->downloadUrl.isEmpty());
            FUZZ_CHECK(compareVersions(newest->version, newest->version) == 0);
        }
    } catch (const UpdateFeedError&) {
    }
    return 0;
}
