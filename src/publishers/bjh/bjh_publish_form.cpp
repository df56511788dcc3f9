/*
 * Builds the Baijiahao form from the record and translates its category between stored JSON text
 * and a map from level to option. The category field first replays the stored levels through its
 * change callback, and these replays are told apart from real choices so that opening the form
 * sends nothing. A real choice or a clearing cuts the path to the levels still valid and sends it
 * whole.
 */
#include "publishers/bjh/bjh_publish_form.h"

#include "kit/i18n/localization.h"
#include "media/views/publish_category_field.h"
#include "records/json.h"
#include "records/json_parse.h"
#include "records/json_read.h"

#include <memory>

namespace mofan {

namespace {
constexpr int kBjhTitleMax = 30;
constexpr QSize kBjhCoverSlot {120, 90};
constexpr QSize kBjhVerticalCoverSlot {100, 133};
constexpr int kBjhCategoryLabelWidth = 72;
constexpr int kBjhCategoryLevels = 3;

// Levels count from 0 but keys from 1: level 0 is "cate_d1", level 2 is "cate_d3".
std::string bjhCategoryKey(int level)
{
    return "cate_d" + std::to_string(level + 1);
}

// Takes the map by value so the coroutine frame owns it and the task does not depend on the
// closure that started it.
QCoro::Task<std::optional<QMap<int, SelectOption>>> bjhStoredCategory(QMap<int, SelectOption> selection)
{
    co_return selection;
}

} // namespace

QMap<int, SelectOption> bjhCategorySelection(const ViewBjhEntity& record)
{
    QMap<int, SelectOption> levels;
    if (!record.categorys)
        return levels;
    const std::optional<Json> stored = parseJson(record.categorys->toUtf8());
    if (!stored || !stored->is_object())
        return levels;
    for (int level = 0; level < kBjhCategoryLevels; ++level) {
        const QString text = readText(*stored, bjhCategoryKey(level));
        // Stopping at a gap keeps the levels consecutive from 0, which the replay count in
        // placeCategory relies on. With "cate_d1" and "cate_d3" only, just level 0 is returned.
        if (text.isEmpty())
            break;
        levels.insert(level, SelectOption {text, text});
    }
    return levels;
}

QString bjhCategorysText(const QMap<int, SelectOption>& path)
{
    Json stored = Json::object();
    for (int level = 0; level < kBjhCategoryLevels && path.contains(level); ++level)
        stored[bjhCategoryKey(level)] = jsonText(path.value(level).value);
    return jsonToText(stored);
}

BjhPublishForm::BjhPublishForm(BjhPublishComponent* component, PublishFormServices services, PublishFormLookups lookups)
    : TypedPublishForm(component, QStringLiteral("baijiahao"), std::move(services), std::move(lookups))
{
    start();
}

void BjhPublishForm::build()
{
    const ViewBjhEntity& record = shown();
    placeTitle("platform.publish.bjh.titleHintText", kBjhTitleMax, true);
    const QList<ImageEntry> covers = recordPictures(record.viewBjhMedia);
    placeImages({.label = i18n("platform.publish.general.cover"),
                 .slotSize = kBjhCoverSlot,
                 .coverTypes = {{CoverType::Single, QStringLiteral("单图")}, {CoverType::Triple, QStringLiteral("三图")}},
                 .mode = coverTypeFromNumber(record.coverType),
                 .images = covers});
    // The vertical slot shows the first of the same covers, or nothing when there are none.
    placeImages({.word = "verticalCover",
                 .label = i18n("platform.publish.bjh.verticalCover"),
                 .slotSize = kBjhVerticalCoverSlot,
                 .mode = CoverType::Single,
                 .images = covers.mid(0, 1)});
    placeCategory();
    placeTime(record.immediatelyPublish, record.delayAt);
}

void BjhPublishForm::placeCategory()
{
    place<PublishCategoryField>(keyOf("muldropdown"), [this] {
        // The path the field shows, kept to send it whole at every change.
        auto path = std::make_shared<QMap<int, SelectOption>>(bjhCategorySelection(shown()));
        // A separate copy, so the initial selection stays the stored one while path follows later
        // changes.
        const QMap<int, SelectOption> stored = *path;
        PublishCategoryField::Params params;
        params.label = QStringLiteral("分类");
        params.labelWidth = kBjhCategoryLabelWidth;
        params.width = kFieldWidth;
        params.loadOptions = [tree = lookups().categories, record = record()] { return lookUpOptions(tree, record); };
        params.loadInitialSelection = [stored] { return bjhStoredCategory(stored); };
        // The field shows the stored levels again one after the other first:
        // those choices change nothing.
        auto restoring = std::make_shared<int>(int(path->size()));
        params.onChanged = [this, path, restoring](const SelectOption& option, int level) {
            // The next level expected in the replay. With three stored levels, restoring starts at
            // 3 and this gives 0, then 1, then 2 as each match lowers the count. A different level
            // or value ends the replay and is handled as a real choice.
            const int again = int(path->size()) - *restoring;
            if (*restoring > 0 && level == again && path->value(level).value == option.value) {
                --*restoring;
                return;
            }
            *restoring = 0;
            path->insert(level, option);
            // Deeper levels belonged to the previous choice. Picking a new level 0 on a
            // three-level path removes levels 2 and 1. The loop ends because the level was just
            // inserted.
            while (path->lastKey() > level)
                path->remove(path->lastKey());
            // Sent as a string that itself holds JSON, the form bjhCategorySelection parses.
            send(QStringLiteral("categorys"), jsonText(bjhCategorysText(*path)));
        };
        params.onCleared = [this, path, restoring](int level) {
            *restoring = 0;
            // Clearing level 1 drops levels 1 and 2 and keeps 0; clearing level 0 empties the
            // path, so an empty object is sent.
            while (!path->isEmpty() && path->lastKey() >= level)
                path->remove(path->lastKey());
            send(QStringLiteral("categorys"), jsonText(bjhCategorysText(*path)));
        };
        return new PublishCategoryField(std::move(params));
    });
}

PublishComponent* makeBjhPublishForm(const PublishRecord& record, const ViewEntity& document,
                                     const PublishFormServices& services, const PublishFormLookups& lookups,
                                     QWidget* parent)
{
    return makePlatformPublishForm<BjhPublishComponent, BjhPublishForm, ViewBjhEntity>(record, document, services,
                                                                                      lookups, parent);
}

} // namespace mofan
