#pragma once
// One picture with the page it belongs to: from an "ImageData:" line of the
// stream, from a Pixabay image hit, or from a search context's pictures. The
// media cards of a creation show these (they need no sourced-image type of
// their own).
#include "instant_creation/engine/models/search_context.h"

#include "records/json_fwd.h"
#include "records/record.h"

#include <QList>
#include <QString>

namespace mofan {

struct ImageReference {
    QString url;
    QString website;
};
MOFAN_RECORD(ImageReference, url, website)

// An element of an "ImageData:" line: "url" and "website", both required
// texts. Throws JsonReadError.
ImageReference imageReferenceFromImageData(const Json& element);
// A Pixabay image hit: "largeImageURL" and "pageURL", both required texts.
ImageReference imageReferenceFromPixabayHit(const Json& element);
// The lists of both shapes; an element that fails fails the whole list.
QList<ImageReference> imageReferencesFromImageData(const Json& array);
QList<ImageReference> imageReferencesFromPixabayHits(const Json& array);
// Each picture address of the context, with the context's url as its page.
QList<ImageReference> imageReferencesOfSearchContext(const SearchContext& context);

} // namespace mofan
