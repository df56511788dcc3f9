#pragma once
// What the seven platform forms share: a column that scrolls, laid inside the
// platform's publish component (the account panel, 366 wide) and filling it,
// built from the component's state.
// The form follows the publish state holder: on every new state it takes its
// platform's open record and, when that differs from the component's, hands
// it over; the component then asks for a new build. A build places the
// fields by key (a word and the record's id): a field placed under a key the
// last build placed too is kept with what it holds, the others are made, and
// those no longer placed go. So another record makes all fields anew. When
// the state holder reports refused edits of the form's record, the fields
// that show the refused form keys are made anew from the record as it holds
// it, so none keeps a value the server did not take; the others keep what
// they hold (text not sent yet included).
#include "core/images/cover_type.h"
#include "core/images/image_entry.h"
#include "kit/forms/cover_type_option.h"
#include "kit/forms/publish_image_picker.h"
#include "media/services/view_media_item.h"
#include "publishers/described_content.h"
#include "publishers/publish_form_lookups.h"
#include "publishers/video_cover_media.h"
#include "publishing/forms/publish_selections.h"
#include "publishing/forms/publish_forms.h"
#include "records/broadcast.h"
#include "records/json_fwd.h"

#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace mofan {

class PublishCollectionField;
class PublishComponent;
class PublishCoverField;
class PublishLocationField;
class PublishTimeField;
class PublishTitleField;
struct PublishEditRefusal;
struct PublishIIState;

// An image field of an article form.
struct PublishImagesField {
    const char* word = "images"; // its key is the word and the record's id
    QString label {};
    QSize slotSize {120, 90};
    int maximum = 5;
    QList<CoverTypeOption> coverTypes {}; // a choice sends {"cover_type": n}
    CoverType mode = CoverType::Single;
    QList<ImageEntry> images {};
    QString subtitle {};
    // The record's pictures are shown, nothing is added or removed.
    bool readOnly = true;
    PublishImagePicker::Added onAdded {};
    PublishImagePicker::Replaced onReplaced {};
    PublishImagePicker::Removed onRemoved {};
};

class PlatformPublishForm : public QWidget {
    Q_OBJECT
public:
    // The account panel's width, which the fields fit with the panel's own
    // side padding and the room of a scroll bar.
    static constexpr int kColumnWidth = 366;
    static constexpr int kSideMargin = 12;
    static constexpr int kScrollBarRoom = 4;
    static constexpr int kFieldWidth = kColumnWidth - 2 * kSideMargin - kScrollBarRoom;

    ~PlatformPublishForm() override;

    const QString& platform() const { return platform_; }
    // The record the form shows now.
    virtual PublishRecord record() const = 0;
    // The field the last build placed under `key`, or nullptr.
    QWidget* field(const QString& key) const;
    // The keys of the last build, in order.
    QStringList fieldKeys() const;
    int buildCount() const { return builds_; }
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    PlatformPublishForm(PublishComponent* component, QString platform, PublishFormServices services,
                        PublishFormLookups lookups);

    // Lays the form into its component, follows the state holder and builds
    // for the first time; the last step of a platform form's constructor.
    void start();
    // Places the fields for the component's state, in order.
    virtual void build() = 0;
    // Hands the component the record when it is one of the form's platform
    // and differs from the one it holds, or `always`.
    virtual void follow(const PublishRecord& record, bool always) = 0;

    // The field kept under `key` from the last build, else a new one.
    template <class W, class Make>
    W* place(const QString& key, Make make)
    {
        W* kept = dynamic_cast<W*>(takeKept(key));
        W* field = kept ? kept : make();
        placeWidget(key, field);
        return field;
    }
    // `word` followed by the record's id.
    QString keyOf(const char* word) const;
    // Sends the shown record's changed values to the state holder.
    void send(const QString& key, Json value) const;
    void send(OrderedMap<QString, Json> data) const;

    // The fields the forms share, placed under their words and the record's id.
    // "title": the title with the hint of `hintKey`; leaving it sends {"name"}.
    PublishTitleField* placeTitle(const char* hintKey, int maxCount, bool required);
    // "time": now sends {"immediatelyPublish": true}, a picked time
    // {"immediatelyPublish": false, "delayAt": text}.
    PublishTimeField* placeTime(bool immediatelyPublish, const Nullable<QString>& delayAt);
    // "location": a place found by the lookup sends {"location": its data as
    // JSON text}, clearing it {"location": "{}"}.
    PublishLocationField* placeLocation(const PublishSelection& selected, int labelWidth);
    // "collection": pages from the lookup at `cursor`, which the first page
    // sets to `firstCursor` and each next page moves on by one; a choice
    // sends {"collection": its data as JSON text}, clearing it "{}".
    PublishCollectionField* placeCollection(const PublishSelection& selected, int* cursor, int firstCursor);
    PublishImagePicker* placeImages(PublishImagesField field);
    // "cover": the video's cover on the record's media at `paths`; every
    // change asks the state holder to read the document's records again.
    PublishCoverField* placeVideoCover(const VideoCoverMediaPaths& paths, const QString& videoPath,
                                       const std::optional<ViewMediaItem>& cover);
    // "desc": the description field `make` gives for the form's params, with
    // its suggestion lists.
    using MakeContentField =
        std::function<PublishContentField*(PublishContentFieldParams params, PublishContentFieldServices services)>;
    DescribedContent* placeDescription(const MakeContentField& make, SuggestionKeys topicKeys,
                                       SuggestionKeys personKeys);

    const PublishFormServices& services() const { return services_; }
    const PublishFormLookups& lookups() const { return lookups_; }
    PublishComponent* component() const { return component_; }
    const ViewEntity& document() const;

private:
    void rebuild();
    void onState(const PublishIIState& state);
    void onEditsRefused(const PublishEditRefusal& refusal);
    QWidget* takeKept(const QString& key);
    void placeWidget(const QString& key, QWidget* field);

    PublishComponent* component_;
    QString platform_;
    PublishFormServices services_;
    PublishFormLookups lookups_;
    QScrollArea* scroll_ = nullptr;
    QWidget* column_ = nullptr;
    QVBoxLayout* columnLayout_ = nullptr;
    std::vector<std::pair<QString, QPointer<QWidget>>> fields_;
    std::vector<std::pair<QString, QPointer<QWidget>>> placing_;
    // The keys of the fields the build under way makes anew.
    QStringList anew_;
    bool building_ = false;
    int builds_ = 0;
    Subscription stateSubscription_;
    Subscription refusalSubscription_;
};

// The form of one platform's component and record type.
template <class Component, class Record>
class TypedPublishForm : public PlatformPublishForm {
public:
    PublishRecord record() const override { return PublishRecord(typed_->record()); }
    Component* typedComponent() const { return typed_; }

protected:
    TypedPublishForm(Component* component, QString platform, PublishFormServices services, PublishFormLookups lookups)
        : PlatformPublishForm(component, std::move(platform), std::move(services), std::move(lookups)),
          typed_(component)
    {
    }

    const Record& shown() const { return typed_->record(); }

    void follow(const PublishRecord& record, bool always) override
    {
        const Record* typed = record.template as<Record>();
        if (typed && (always || !(*typed == typed_->record())))
            typed_->setRecord(*typed);
    }

private:
    Component* typed_;
};

// What a chosen item is stored as: its data as JSON text, "{}" without data
// (which is also what a cleared choice stores).
Json publishChosenItemText(const std::shared_ptr<const Json>& data);

// What a record's media list shows: its pictures (every entry but the
// video), the first picture as a video's cover, and the video's path.
template <class Media>
QList<ImageEntry> recordPictures(const Nullable<QList<Media>>& media)
{
    QList<ImageEntry> pictures;
    for (const Media& item : media.valueOr(QList<Media>()))
        if (item.mediaType != QLatin1String("video"))
            pictures.append(ImageEntry {item.id, item.mediaURL});
    return pictures;
}

template <class Media>
std::optional<ViewMediaItem> recordCover(const Nullable<QList<Media>>& media)
{
    const QList<ImageEntry> pictures = recordPictures(media);
    if (pictures.isEmpty())
        return std::nullopt;
    return ViewMediaItem {pictures.first().id, pictures.first().address};
}

template <class Media>
QString recordVideoPath(const Nullable<QList<Media>>& media)
{
    for (const Media& item : media.valueOr(QList<Media>()))
        if (item.mediaType == QLatin1String("video"))
            return item.mediaURL;
    return {};
}

// A platform form's component and form for the record; nullptr for a record
// of another platform. `extra` goes to the component's constructor before
// its parent.
template <class Component, class Form, class Record, class... Extra>
PublishComponent* makePlatformPublishForm(const PublishRecord& record, const ViewEntity& document,
                                          const PublishFormServices& services, const PublishFormLookups& lookups,
                                          QWidget* parent, const Extra&... extra)
{
    const Record* typed = record.as<Record>();
    if (!typed)
        return nullptr;
    auto* component = new Component(*typed, document, extra..., parent);
    new Form(component, services, lookups);
    return component;
}

} // namespace mofan
