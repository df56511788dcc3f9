/*
 * Lays out the Zhihu publish form and sends the user's edits on as named messages. build() places
 * the title, topics, statement, cover and question in that order, and each of the last four has
 * its own method. Each of those reads the stored value it needs, makes the field and gives it
 * callbacks that call send() with the message's name and its value as text. The callbacks hold the
 * form's this pointer, so they may run only while the form exists.
 */
#include "publishers/zhihu/zhihu_publish_form.h"

#include "core/images/uploaded_image_info.h"
#include "kit/forms/publish_declaration_field.h"
#include "kit/i18n/localization.h"
#include "publishers/zhihu/zhihu_topics_field.h"
#include "publishing/forms/publish_search_select_fields.h"
#include "records/json.h"
#include "records/json_read.h"

namespace mofan {

namespace {
constexpr int kZhihuTitleMax = 100;
constexpr QSize kZhihuCoverSlot {150, 120};
constexpr int kZhihuLabelWidth = 90;
constexpr int kZhihuListHeight = 200;

// The cover has no media entry of its own: its address stands for its id.
QCoro::Task<std::optional<QString>> zhihuCoverId(QString url)
{
    // The address is taken by value and so lives in the coroutine's frame, not in the caller's.
    // The result holds a value even for an empty address.
    co_return url;
}

// A finished task for callbacks that must return one but have nothing left to wait for.
QCoro::Task<> zhihuCoverDone()
{
    co_return;
}

} // namespace

ZhihuPublishForm::ZhihuPublishForm(ZhihuPublishComponent* component, PublishFormServices services,
                                   PublishFormLookups lookups)
    : TypedPublishForm(component, QStringLiteral("zhihu"), std::move(services), std::move(lookups))
{
    // The object is already a ZhihuPublishForm in this constructor body, so virtual calls reach
    // the build() below. From the base constructor they would not.
    start();
}

void ZhihuPublishForm::build()
{
    placeTitle("platform.publish.zhihu.titleHintText", kZhihuTitleMax, true);
    placeTopics();
    placeStatement();
    placeCover();
    placeQuestion();
}

void ZhihuPublishForm::placeTopics()
{
    // No stored topics are handed to the field. The search keeps its own copy of the topic lookup,
    // while the change callback goes through the form.
    place<ZhihuTopicsField>(keyOf("topics"), [this] {
        auto* made = new ZhihuTopicsField(
            [topics = lookups().zhihuTopics](QString text) { return lookUpTopics(topics, text); },
            [this](const QString& selectionJson) { send(QStringLiteral("bindTopics"), jsonText(selectionJson)); });
        made->setFixedWidth(kFieldWidth);
        return made;
    });
}

void ZhihuPublishForm::placeStatement()
{
    const OrderedMap<QString, QString> labels = typedComponent()->statementLabels();
    const QString value = shown().creationDeclare;
    // The maker captures the local labels and value by reference, so it may run only before this
    // method returns. The onChanged callback lives on in the field and therefore captures nothing
    // but this.
    auto* statement = place<PublishDeclarationField>(keyOf("statement"), [&] {
        return new PublishDeclarationField(
            {.options = labels,
             .value = value,
             .onChanged = [this](const QString& chosen) { send(QStringLiteral("creationStatement"), jsonText(chosen)); },
             .label = i18n("platform.publish.general.creationStatement"),
             .labelWidth = kZhihuLabelWidth,
             .width = kFieldWidth, // as the topics and the question around it
             .placeholder = i18n("platform.publish.general.creationStatementSelect")});
    });
    // Set again after placing, so the field shows the current labels and value even if place()
    // hands back one made earlier. The labels go first, so that the value has its options to
    // match.
    statement->setOptions(labels);
    statement->setValue(value);
}

void ZhihuPublishForm::placeCover()
{
    const QString cover = shown().cover;
    QList<ImageEntry> images;
    // Without a stored address the list stays empty. An entry with an empty address would stand
    // for a picture that is not there.
    if (!cover.isEmpty())
        images.append(ImageEntry {cover, cover});
    // Adding, replacing and removing all send the same "cover" message, with the new address or an
    // empty one. The message goes out in the plain lambda before the task is returned, so it does
    // not depend on anyone awaiting that task.
    placeImages({.word = "cover",
                 .label = i18n("platform.publish.general.cover"),
                 .slotSize = kZhihuCoverSlot,
                 .mode = CoverType::Single,
                 .images = images,
                 .readOnly = false,
                 .onAdded =
                     [this](int, UploadedImageInfo info) {
                         send(QStringLiteral("cover"), jsonText(info.url));
                         return zhihuCoverId(info.url);
                     },
                 .onReplaced =
                     [this](int, UploadedImageInfo info, std::optional<ImageEntry>) {
                         send(QStringLiteral("cover"), jsonText(info.url));
                         return zhihuCoverDone();
                     },
                 .onRemoved = [this](int, ImageEntry) { send(QStringLiteral("cover"), jsonText(QString())); }});
}

void ZhihuPublishForm::placeQuestion()
{
    // A stored question without an id or title shows as none.
    PublishSelection selected;
    // An item is dropped only when both parts are missing: a label without an id stays, and so
    // does an id without a label.
    for (const DropdownItemModel& item : typedComponent()->selectedQuestion())
        if (!item.label.isEmpty() || jsonTextForm(item.id) != QString())
            selected.append(item);
    // The maker reads the local selection by reference and must run before this method returns.
    // The search, which is used later, holds copies of the question lookup and of the record as it
    // was at this moment.
    place<PublishSearchSelectField>(keyOf("question"), [&] {
        return new PublishSearchSelectField(
            {.selected = selected,
             .label = i18n("platform.publish.zhihu.question"),
             .hintText = i18n("platform.publish.zhihu.questionSelect"),
             .listHeight = kZhihuListHeight,
             .labelWidth = kZhihuLabelWidth,
             .width = kFieldWidth,
             .onClear = [this] { send(QStringLiteral("event"), publishChosenItemText(nullptr)); },
             .onSelected =
                 [this](std::shared_ptr<const Json> data, const QList<DropdownItemModel>&) {
                     send(QStringLiteral("event"), publishChosenItemText(data));
                 },
             .search = [questions = lookups().questions, record = record()](QString text) {
                 return lookUpItems(questions, record, text);
             }});
    });
}

PublishComponent* makeZhihuPublishForm(const PublishRecord& record, const ViewEntity& document,
                                       const PublishFormServices& services, const PublishFormLookups& lookups,
                                       QWidget* parent)
{
    return makePlatformPublishForm<ZhihuPublishComponent, ZhihuPublishForm, ViewZhihuEntity>(
        record, document, services, lookups, parent, lookups.configs);
}

} // namespace mofan
