// The fields every platform form builds the same way.
#include "publishers/platform_publish_form.h"

#include "core/images/uploaded_image_info.h"
#include "core/logging/log.h"
#include "kit/i18n/localization.h"
#include "media/views/publish_cover_field.h"
#include "publishing/forms/publish_collection_field.h"
#include "publishing/forms/publish_components.h"
#include "publishing/forms/publish_search_select_fields.h"
#include "publishing/forms/publish_time_field.h"
#include "publishing/forms/publish_title_field.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/state/publish_platform_keys.h"
#include "records/json_read.h"

namespace mofan {

namespace {

constexpr int kPublishFormTitleLabelWidth = 72;
constexpr int kPublishFormTitleHeight = 80;
constexpr int kPublishFormTimeHeight = 72;
constexpr int kPublishFormTimeLabelWidth = 72;
constexpr int kPublishFormListHeight = 200;
constexpr int kPublishFormCollectionLabelWidth = 100;
// Fits into kFieldWidth, which is 366 - 2 * 12 - 4 = 338.
constexpr int kPublishFormCollectionWidth = 300;
constexpr int kPublishFormCollectionRowHeight = 40;
// The cursor does not count by this: it moves on by one for each page, not by the number of items.
constexpr int kPublishFormCollectionPageSize = 10;
constexpr int kPublishFormImagesBaseHeight = 80;
constexpr int kPublishFormImagesGap = 10;
constexpr int kPublishFormCoverLabelWidth = 80;
constexpr int kPublishFormContentLabelWidth = 72;

// Each cover request, then the document's records read again, whatever the
// server said, so the form shows what it holds.
QCoro::Task<std::optional<QString>> addFormCover(VideoCoverMediaPaths paths, QString recordId, QString objectKey,
                                                 std::shared_ptr<PublishIIBloc> bloc, ViewEntity document)
{
    // The parameters are taken by value because the coroutine may pause here and resume when the
    // caller's objects are gone. Without a state holder the request is still made and its id
    // returned, only no refresh follows.
    const std::optional<QString> id = co_await addVideoCoverMedia(paths, std::move(recordId), std::move(objectKey));
    if (bloc)
        bloc->add(PublishIIEventRefreshViewData{document});
    co_return id;
}

QCoro::Task<> replaceFormCover(VideoCoverMediaPaths paths, QString mediaId, QString objectKey,
                               std::shared_ptr<PublishIIBloc> bloc, ViewEntity document)
{
    co_await updateVideoCoverMedia(paths, std::move(mediaId), std::move(objectKey));
    if (bloc)
        bloc->add(PublishIIEventRefreshViewData{document});
}

QCoro::Task<> removeFormCover(VideoCoverMediaPaths paths, QString mediaId, std::shared_ptr<PublishIIBloc> bloc,
                              ViewEntity document)
{
    co_await removeVideoCoverMedia(paths, std::move(mediaId));
    if (bloc)
        bloc->add(PublishIIEventRefreshViewData{document});
}

} // namespace

Json publishChosenItemText(const std::shared_ptr<const Json>& data)
{
    // The data travels as a string that holds JSON, not as a nested object. Clearing callers pass
    // nullptr, so a cleared field is sent as the text "{}" and not left out of the edit.
    return jsonText(data ? jsonToText(*data) : QStringLiteral("{}"));
}

PublishTitleField* PlatformPublishForm::placeTitle(const char* hintKey, int maxCount, bool required)
{
    const PublishRecord shown = record();
    // Capturing by reference is fine here, as place() calls this before it returns or not at all.
    // What must last longer, such as the callbacks of the fields below, has to capture by value or
    // through the form.
    auto* title = place<PublishTitleField>(keyOf("title"), [&] {
        return new PublishTitleField({.view = shown,
                                      .sourceView = document(),
                                      .labelWidth = kPublishFormTitleLabelWidth,
                                      .width = kFieldWidth,
                                      .height = kPublishFormTitleHeight,
                                      .hintText = i18n(hintKey),
                                      .maxCount = maxCount,
                                      .required = required},
                                     services_.bloc);
    });
    // A kept title did not pass through the constructor above, so the current record reaches it
    // only here; for a new one this repeats what it already has.
    title->setView(shown);
    return title;
}

PublishTimeField* PlatformPublishForm::placeTime(bool immediatelyPublish, const Nullable<QString>& delayAt)
{
    // A null and an empty stored time both count as no time.
    const std::optional<QString> delay =
        delayAt && !delayAt->isEmpty() ? std::optional<QString>(*delayAt) : std::nullopt;
    auto* time = place<PublishTimeField>(keyOf("time"), [&] {
        // "Later" needs a time to show: with immediatelyPublish false and an empty delayAt the
        // field opens on "immediately".
        const bool later = !immediatelyPublish && delay;
        return new PublishTimeField(
            {.width = kFieldWidth,
             .labelWidth = kPublishFormTimeLabelWidth,
             .height = kPublishFormTimeHeight,
             .option = later ? GeneralPublishTimeIIOptions::delay : GeneralPublishTimeIIOptions::immediately,
             .delayAt = delay,
             .onChanged = [this](bool immediately, std::optional<QString> picked) {
                 // Flag and time go out as one edit, so the two cannot arrive apart. When "later"
                 // is chosen with no time picked, the flag is sent alone.
                 OrderedMap<QString, Json> data;
                 data.insert(QStringLiteral("immediatelyPublish"), immediately);
                 // "now" keeps the stored time for the next "later".
                 if (!immediately && picked)
                     data.insert(QStringLiteral("delayAt"), jsonText(*picked));
                 send(std::move(data));
             }});
    });
    // Brings a changed stored time to a kept field. Only the time is passed on; the option was
    // given when the field was made.
    time->setDelayAt(delay);
    return time;
}

PublishLocationField* PlatformPublishForm::placeLocation(const PublishSelection& selected, int labelWidth)
{
    // The selection is read only when the field is made; a kept field goes on with the choice it
    // holds.
    return place<PublishLocationField>(keyOf("location"), [&] {
        return new PublishLocationField(
            {.selected = selected,
             .listHeight = kPublishFormListHeight,
             .labelWidth = labelWidth,
             .onClear = [this] { send(QStringLiteral("location"), publishChosenItemText(nullptr)); },
             .onSelected = [this](std::shared_ptr<const Json> data,
                                  const QList<DropdownItemModel>&) { send(QStringLiteral("location"), publishChosenItemText(data)); },
             .search = [places = lookups_.places, shown = record()](QString text) {
                 // The search works on copies of the lookup and the record as they were when the
                 // field was made. The two callbacks above use the form instead, which is there as
                 // long as the field, its descendant.
                 return lookUpItems(places, shown, std::move(text));
             }});
    });
}

PublishCollectionField* PlatformPublishForm::placeCollection(const PublishSelection& selected, int* cursor,
                                                              int firstCursor)
{
    // The callbacks keep the cursor's address, so it must point to something that outlives the
    // field, such as a member of the form or its component, and not to a local of build().
    return place<PublishCollectionField>(keyOf("collection"), [&] {
        // The loaders run while the field, and so the form, is there; what
        // they await holds its own copies.
        const auto first = [this, cursor, firstCursor] {
            *cursor = firstCursor;
            // The record is asked for at each load, so the lookup gets it as it stands then,
            // unlike the location search with its stored copy.
            return lookUpCollections(lookups_.collections, record(), *cursor);
        };
        return new PublishCollectionField(
            {.selected = selected,
             .labelWidth = kPublishFormCollectionLabelWidth,
             .listHeight = kPublishFormListHeight,
             .width = kPublishFormCollectionWidth,
             .rowHeight = kPublishFormCollectionRowHeight,
             .pageSize = kPublishFormCollectionPageSize,
             .onClear = [this] { send(QStringLiteral("collection"), publishChosenItemText(nullptr)); },
             .onSelected = [this](std::shared_ptr<const Json> data,
                                  const QList<DropdownItemModel>&) { send(QStringLiteral("collection"), publishChosenItemText(data)); },
             .loadFirstPage = first,
             .refresh = first,
             .loadNextPage = [this, cursor] {
                 // Moved on before the request: with a firstCursor of 0 the pages are asked for as
                 // 0, 1, 2. A refresh shares the first page's loader and so starts again at 0.
                 ++*cursor;
                 return lookUpCollections(lookups_.collections, record(), *cursor);
             }});
    });
}

PublishImagePicker* PlatformPublishForm::placeImages(PublishImagesField field)
{
    // The key comes from the caller's word, so a form with two pickers must give each its own;
    // under one key field() would find just the first.
    return place<PublishImagePicker>(keyOf(field.word), [&] {
        PublishImagePicker::Params params;
        params.mode = field.mode;
        params.images = field.images;
        params.maximum = field.maximum;
        params.coverTypeOptions = field.coverTypes;
        params.slotSize = field.slotSize;
        params.gap = kPublishFormImagesGap;
        params.disabled = field.readOnly;
        params.width = kFieldWidth;
        params.label = field.label;
        params.labelRowWidth = kFieldWidth;
        params.subtitle = field.subtitle;
        params.baseHeight = kPublishFormImagesBaseHeight;
        params.onAdded = field.onAdded;
        params.onReplaced = field.onReplaced;
        params.onRemoved = field.onRemoved;
        // Without cover types there is no mode to choose, and the callback stays empty.
        if (!field.coverTypes.isEmpty())
            params.onModeChanged = [this](CoverType mode) {
                send(QStringLiteral("cover_type"), coverTypeNumber(mode));
            };
        return new PublishImagePicker(std::move(params), services_.images);
    });
}

PublishCoverField* PlatformPublishForm::placeVideoCover(const VideoCoverMediaPaths& paths, const QString& videoPath,
                                                        const std::optional<ViewMediaItem>& cover)
{
    return place<PublishCoverField>(keyOf("cover"), [&] {
        // The callbacks below hold copies and nothing of the form. A cover request still under way
        // when the form is deleted can thus finish and ask for the refresh, with the shared
        // pointer keeping the state holder alive.
        const QString recordId = record().id();
        const std::shared_ptr<PublishIIBloc> bloc = services_.bloc;
        const ViewEntity shownDocument = document();
        PublishCoverField::Params params;
        params.label = QStringLiteral("封面");
        params.labelWidth = kPublishFormCoverLabelWidth;
        params.videoPath = videoPath;
        params.initialCover = cover;
        // Adding goes by the record's id, as there is no cover entry to name yet; replacing and
        // removing go by the id of the current one. The position passed first is not used.
        params.addCover = [paths, recordId, bloc, shownDocument](int, UploadedMedia media) {
            return addFormCover(paths, recordId, media.objectKey, bloc, shownDocument);
        };
        params.replaceCover = [paths, bloc, shownDocument](int, UploadedMedia media, ViewMediaItem current) {
            return replaceFormCover(paths, current.id, media.objectKey, bloc, shownDocument);
        };
        params.removeCover = [paths, bloc, shownDocument](ViewMediaItem current) {
            return removeFormCover(paths, current.id, bloc, shownDocument);
        };
        // The cover given above is only the starting one: a field kept over a rebuild is not
        // handed the record's cover again.
        return new PublishCoverField(std::move(params), services_.images);
    });
}

DescribedContent* PlatformPublishForm::placeDescription(const MakeContentField& make, SuggestionKeys topicKeys,
                                                        SuggestionKeys personKeys)
{
    return place<DescribedContent>(keyOf("desc"), [&] {
        // A record with no bound account for this platform gives the field a null account.
        const Nullable<BoundPublishAccount> bound = firstBoundAccountOf(record(), platform_);
        // Two words are in play: "content" names the inner field, while the wrapper is what is
        // placed under "desc". Refused edits of "videoDesc" and "publishContent" look for "desc",
        // so the wrapper and its inner field are made anew together.
        PublishContentFieldParams params{.key = keyOf("content"),
                                         .document = document(),
                                         .account = bound ? bound->platformEntity : Nullable<PlatformEntity>(),
                                         .width = kFieldWidth,
                                         .labelWidth = kPublishFormContentLabelWidth};
        // The platform's function picks the field's class. It runs only for a new description, so
        // text typed but not yet sent survives an ordinary rebuild.
        PublishContentField* content = make(std::move(params), {services_.bloc, services_.cookies, services_.clock});
        // The keys can be moved out because place() calls this at most once.
        return new DescribedContent(content, std::move(topicKeys), std::move(personKeys));
    });
}

} // namespace mofan
