/*
 * Brings pictures from three sources into one shape, a picture address with its page. The two JSON
 * shapes differ only in their key names, so their readers pass those keys to shared helpers that
 * check and throw; a search context is already parsed and is just copied over.
 */
#include "instant_creation/engine/models/image_reference.h"

#include "records/json_read.h"

namespace mofan {

namespace {

ImageReference imageReferenceFrom(const Json& o, std::string_view urlKey, std::string_view websiteKey)
{
    if (!o.is_object())
        throw JsonReadError("image", "is not an object");
    return ImageReference{requireText(o, urlKey), requireText(o, websiteKey)};
}

QList<ImageReference> imageReferencesFrom(const Json& array, std::string_view urlKey, std::string_view websiteKey)
{
    if (!array.is_array())
        throw JsonReadError("images", "is not a list");
    QList<ImageReference> references;
    references.reserve(qsizetype(array.size()));
    // The first bad element throws out of the loop, so the caller never gets a shortened list.
    for (const Json& element : array)
        references.append(imageReferenceFrom(element, urlKey, websiteKey));
    return references;
}

} // namespace

ImageReference imageReferenceFromImageData(const Json& element)
{
    return imageReferenceFrom(element, "url", "website");
}

ImageReference imageReferenceFromPixabayHit(const Json& element)
{
    return imageReferenceFrom(element, "largeImageURL", "pageURL");
}

QList<ImageReference> imageReferencesFromImageData(const Json& array)
{
    return imageReferencesFrom(array, "url", "website");
}

QList<ImageReference> imageReferencesFromPixabayHits(const Json& array)
{
    return imageReferencesFrom(array, "largeImageURL", "pageURL");
}

QList<ImageReference> imageReferencesOfSearchContext(const SearchContext& context)
{
    QList<ImageReference> references;
    if (!context.images)
        return references;
    references.reserve(context.images->size());
    for (const QString& address : *context.images)
        references.append(ImageReference{address, context.url});
    return references;
}

} // namespace mofan
