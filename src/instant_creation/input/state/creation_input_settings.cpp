/*
 * Keeps the settings of a creation page as one state value, changed by copying state(), editing
 * the copy and emitting it. A page begins either with startLoading(), whose loads fill the state
 * from the key-value store and the server, or with applyPlannedTaskPresets(), which uses given
 * values. The setters emit first and write to the store afterwards, and changes of options,
 * categories or web search pass through saveCreationSelections(), which also renews the points
 * estimate. Coroutines hold the object through keepAlive() and test isClosed() after a suspension
 * before they touch the state again.
 */
#include "instant_creation/input/state/creation_input_settings.h"

#include "instant_creation/topics/state/creation_input_controller.h"

#include "ai_editing/image/stored_image_settings.h"

#include "core/api/token_api_client.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "core/storage/key_value_store.h"
#include "records/json_parse.h"
#include "records/json_read.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace mofan {

namespace {

constexpr std::int64_t kCreationPointsWithoutRule = 100;

// A failed read becomes an empty text, which loadSavedCreationSelections() treats like a key with
// nothing stored: the state keeps its value.
QString storedText(const Result<QString>& read)
{
    return read.isRight() ? read.value() : QString();
}

// The stored JSON object text, or none (logged) when it is not one, so a
// broken value is replaced at the next save instead of stopping every load.
std::optional<Json> storedObject(const QString& key, const QString& text)
{
    const std::optional<Json> value = parseJson(text.toUtf8());
    // Valid JSON is not enough: a text such as [1] or null parses but is refused here, because the
    // callers go through the value by key.
    if (!value || !value->is_object()) {
        logError(QStringLiteral("Stored creation selection is not a JSON object, taken as empty: ") + key);
        return std::nullopt;
    }
    return value;
}

// All or nothing: a single value that is not a string rejects the whole map, so the caller never
// applies half of a stored selection. An empty object gives an empty map, not a failure.
std::optional<CreationCategories> categoriesOf(const Json& object)
{
    CreationCategories categories;
    for (const auto& [key, value] : object.items()) {
        if (!value.is_string())
            return std::nullopt;
        categories.insert(QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
    }
    return categories;
}

Json categoriesJson(const CreationCategories& categories)
{
    // Starting from an explicit object makes empty categories save as {}. A default Json would be
    // null, which storedObject() refuses at the next load.
    Json object = Json::object();
    for (const auto& [key, value] : categories)
        object[key.toStdString()] = jsonText(value);
    return object;
}

// Reads a length that may be a number or a text, with the fraction cut toward zero: 1200.9 and "
// 1200.9 " both give 1200. Text that is no number, and other kinds of value such as null or a
// boolean, count as 0.
std::int64_t wholeNumberOf(const Json& value)
{
    double number = 0;
    if (value.is_number()) {
        number = value.get<double>();
    } else if (value.is_string()) {
        bool ok = false;
        number = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        if (!ok)
            number = 0;
    }
    // Qt also converts texts such as "inf" and "nan" successfully, so ok alone does not rule them
    // out. NaN would pass through the clamp unchanged, and casting it to an integer is undefined.
    if (!std::isfinite(number))
        return 0;
    // Far beyond any article length; keeps the conversion defined.
    constexpr double kLimit = 1e15;
    return static_cast<std::int64_t>(std::trunc(std::clamp(number, -kLimit, kLimit)));
}

} // namespace

std::int64_t estimateCreationPoints(const QList<FeeRateRule>& feeRules, const Json& selectedOptions, bool proMode)
{
    // Tested before the model, so the estimate is 0 and not 100 for as long as no fee rules have
    // arrived.
    if (feeRules.isEmpty())
        return 0;
    // Looking up a key with a default works only on an object. Anything else ends as an empty
    // model text and returns below, so the later "content_length" lookup can rely on an object.
    const Json model = selectedOptions.is_object() ? selectedOptions.value("model", Json()) : Json();
    const QString modelText = model.is_null() ? QString() : jsonTextForm(model);
    if (modelText.isEmpty())
        return kCreationPointsWithoutRule;
    const QString mode = proMode ? QStringLiteral("pro") : QStringLiteral("normal");
    // The first usable rule for the model and mode decides. Passing over a rule with unitChars of
    // 0 or less also keeps the division below defined, and a later rule for the same pair can
    // still match.
    for (const FeeRateRule& rule : feeRules) {
        if (rule.model != modelText || rule.mode != mode || rule.unitChars <= 0)
            continue;
        const std::int64_t length = wholeNumberOf(selectedOptions.value("content_length", Json()));
        // Ceiling of length / unitChars in integers.
        const std::int64_t quotient = length / rule.unitChars;
        // With unitChars 500, a length of 1200 gives quotient 2 and remainder 200, so 3 points;
        // 1000 leaves no remainder and gives 2. A missing length counts as 0 and costs 0 points.
        return (length % rule.unitChars > 0) ? quotient + 1 : quotient;
    }
    return kCreationPointsWithoutRule;
}

// Only stores the collaborators; the state holds its defaults until the owner calls startLoading()
// or applyPlannedTaskPresets().
CreationInputSettings::CreationInputSettings(std::shared_ptr<KeyValueStore> store,
                                             std::shared_ptr<CreationInputController> controller)
    : Cubit(CreationInputSettingsState{}), store_(std::move(store)), controller_(std::move(controller))
{
}

void CreationInputSettings::startLoading()
{
    // The four loads can finish in a different order on each run. Each one therefore copies the
    // state only after its own wait and changes just its own fields; a copy taken earlier would
    // undo what another load emitted meanwhile.
    runDetached(loadVirtualHumanListState());
    runDetached(loadWebSearchSetting());
    runDetached(loadCreationConfig());
    runDetached(loadInputPageSettings());
}

void CreationInputSettings::applyPlannedTaskPresets(const PlannedTaskPresets& presets)
{
    const QString& prefix = kPlannedTaskUninitialisedPrefix;
    CreationInputSettingsState next = state();
    if (presets.options) {
        // Options that are not an object become an empty one, since the rest of the class looks
        // options up by key.
        next.selectedOptions = presets.options->is_object() ? *presets.options : Json::object();
        logDebug(prefix + QStringLiteral("应用预设配置"));
    }
    if (presets.webSearch) {
        next.webSearchEnabled = next.proMode = *presets.webSearch;
        logDebug(prefix + QStringLiteral("网络搜索状态: ") + (*presets.webSearch ? QStringLiteral("true") : QStringLiteral("false")));
    }
    if (presets.imageGeneration) {
        next.imageGenerationEnabled = *presets.imageGeneration;
        logDebug(prefix + QStringLiteral("图片生成状态: ")
                 + (*presets.imageGeneration ? QStringLiteral("true") : QStringLiteral("false")));
    }
    if (presets.imageSettings) {
        next.imageGenerationSettings =
            presets.imageSettings->is_object() ? Nullable<Json>(*presets.imageSettings) : Nullable<Json>();
        logDebug(prefix + QStringLiteral("应用图片生成设置"));
    }
    // All presets go out in one emit, so listeners never see a mix of preset and start values.
    emit(std::move(next));
    logDebug(prefix + QStringLiteral("初始化预设值完成"));
}

QCoro::Task<void> CreationInputSettings::loadVirtualHumanListState()
{
    auto self = keepAlive();
    const Result<QString> read = co_await store_->read(kListCollapsedKey);
    if (isClosed() || read.isLeft())
        co_return;
    CreationInputSettingsState next = state();
    // The store holds the opposite flag, collapsed, so only the exact text "true" folds the list
    // and any other text leaves it expanded. A failed read has already returned and keeps the
    // current value.
    next.virtualHumanListExpanded = read.value() != QLatin1String("true");
    emit(std::move(next));
}

QCoro::Task<void> CreationInputSettings::loadWebSearchSetting()
{
    auto self = keepAlive();
    const Result<QString> read = co_await store_->read(kWebSearchKey);
    if (isClosed() || read.isLeft())
        co_return;
    CreationInputSettingsState next = state();
    // One stored flag drives both fields, the same pairing setWebSearchEnabled() makes.
    next.webSearchEnabled = next.proMode = read.value() == QLatin1String("true");
    emit(std::move(next));
}

// Reads its three settings one after another and emits after each. A failed read of a switch skips
// only that field and goes on to the next; a closed object ends the whole run.
QCoro::Task<void> CreationInputSettings::loadInputPageSettings()
{
    auto self = keepAlive();
    const Result<QString> webSearch = co_await store_->read(kWebSearchKey);
    if (isClosed())
        co_return;
    if (webSearch.isRight()) {
        CreationInputSettingsState next = state();
        // Sets the switch alone; proMode comes from the same key through loadWebSearchSetting().
        next.webSearchEnabled = webSearch.value() == QLatin1String("true");
        emit(std::move(next));
    }
    const Result<QString> imageGeneration = co_await store_->read(kImageGenerationKey);
    if (isClosed())
        co_return;
    if (imageGeneration.isRight()) {
        CreationInputSettingsState next = state();
        next.imageGenerationEnabled = imageGeneration.value() == QLatin1String("true");
        emit(std::move(next));
    }
    const std::optional<Json> imageSettings = co_await readStoredImageSettingsMap(store_);
    if (isClosed() || !imageSettings)
        co_return;
    CreationInputSettingsState next = state();
    next.imageGenerationSettings = imageSettings->is_object() ? Nullable<Json>(*imageSettings) : Nullable<Json>();
    emit(std::move(next));
}

// Waits for both reads before copying the state, so options and categories appear together in one
// emit. A text that is refused leaves that part of the state as it was, without affecting the
// other.
QCoro::Task<void> CreationInputSettings::loadSavedCreationSelections()
{
    auto self = keepAlive();
    const Result<QString> optionsRead = co_await store_->read(kSelectedOptionsKey);
    const Result<QString> categoriesRead = co_await store_->read(kSelectedCategoriesKey);
    if (isClosed())
        co_return;
    const QString optionsText = storedText(optionsRead);
    const QString categoriesText = storedText(categoriesRead);
    CreationInputSettingsState next = state();
    if (!optionsText.isEmpty()) {
        if (std::optional<Json> options = storedObject(kSelectedOptionsKey, optionsText))
            next.selectedOptions = std::move(*options);
    }
    if (!categoriesText.isEmpty()) {
        if (std::optional<Json> object = storedObject(kSelectedCategoriesKey, categoriesText)) {
            if (std::optional<CreationCategories> categories = categoriesOf(*object))
                next.selectedCategories = std::move(*categories);
            else
                logError(QStringLiteral("Stored creation categories hold a value that is not a text, taken as empty"));
        }
    }
    emit(std::move(next));
}

QCoro::Task<void> CreationInputSettings::loadCreationConfig()
{
    auto self = keepAlive();
    // Has to finish first: the filtering below works on the stored options, and options loaded
    // later would replace the filtered ones.
    co_await loadSavedCreationSelections();
    if (isClosed())
        co_return;
    const TokenApiClient client = co_await createSignedInTokenClient();
    QueryParameters query;
    query.insert(QStringLiteral("card_id"), kCreationCardId);
    const std::optional<QueryParameters> queryParameters = query;
    const Result<ApiResult> reply = co_await client.get(kConfigPath, queryParameters);
    if (isClosed())
        co_return;
    // Returning here leaves the state and the store alone, so a failed request does not strip the
    // stored options for lack of fields to compare them with.
    if (reply.isLeft() || !reply.value().success) {
        const QString message = reply.isLeft() ? reply.failure().msg : reply.value().msg;
        logError(kConfigFailedPrefix + message);
        co_return;
    }
    const CreationConfig config = creationConfigFromJson(reply.value().data.valueOr(Json()));
    const QList<CreationConfigField>& fields = config.fields;

    CreationInputSettingsState next = state();
    // Keeps only options whose key is still a configured field. With stored {"model": "a", "old":
    // 1} and a single field "model", the result is {"model": "a"}; with no fields at all every
    // option is dropped. Categories are not filtered in this loop.
    Json kept = Json::object();
    for (const auto& [key, value] : next.selectedOptions.items()) {
        const QString name = QString::fromStdString(key);
        for (const CreationConfigField& field : fields) {
            if (field.key == name) {
                kept[key] = value;
                break;
            }
        }
    }
    next.selectedOptions = std::move(kept);
    next.fields = fields;
    next.feeRules = config.feeRules;
    // Emitted once with the filtered options and again after the defaults step, which works on the
    // same local copy.
    emit(next);
    applyConfigDefaults(next.fields, next.selectedOptions, next.selectedCategories);
    emit(next);

    // Must follow the emit, because the save reads selections, fee rules and mode from state().
    // This is where the new fee rules first enter the estimate.
    co_await saveCreationSelections();
    if (isClosed())
        co_return;
    handPlatformToController();
}

// Reads the current state, so it has to run after the options were emitted. A missing platform, or
// one that is not a string, is handed on as an empty value, which replaces the one given before.
void CreationInputSettings::handPlatformToController()
{
    const Json platform = state().selectedOptions.value("platform", Json());
    controller_->setPlatform(platform.is_string() ? Nullable<QString>(QString::fromStdString(platform.get<std::string>()))
                                                  : Nullable<QString>());
}

QCoro::Task<void> CreationInputSettings::saveCreationSelections()
{
    auto self = keepAlive();
    if (isClosed())
        co_return;
    CreationInputSettingsState next = state();
    next.estimatedPoints = estimateCreationPoints();
    // Both texts are made before the emit moves the copy away and before the first write suspends.
    // The two stored values therefore come from the same state even if a setter runs between the
    // writes.
    const QString optionsText = jsonToText(next.selectedOptions);
    const QString categoriesText = jsonToText(categoriesJson(next.selectedCategories));
    emit(std::move(next));
    co_await store_->write(kSelectedOptionsKey, optionsText);
    co_await store_->write(kSelectedCategoriesKey, categoriesText);
}

std::int64_t CreationInputSettings::estimateCreationPoints() const
{
    // The mofan:: qualifier is needed because this member hides the free function of the same
    // name.
    return mofan::estimateCreationPoints(state().feeRules, state().selectedOptions, state().proMode);
}

// Takes the options by value, so the coroutine owns them whatever the caller does afterwards. The
// platform is read from the state after the save, so options set during the writes are the ones
// handed on.
QCoro::Task<void> CreationInputSettings::setSelectedOptions(Json options)
{
    auto self = keepAlive();
    CreationInputSettingsState next = state();
    next.selectedOptions = std::move(options);
    emit(std::move(next));
    co_await saveCreationSelections();
    if (isClosed())
        co_return;
    handPlatformToController();
}

QCoro::Task<void> CreationInputSettings::setSelectedCategories(CreationCategories categories)
{
    auto self = keepAlive();
    CreationInputSettingsState next = state();
    next.selectedCategories = std::move(categories);
    emit(std::move(next));
    co_await saveCreationSelections();
}

QCoro::Task<void> CreationInputSettings::setWebSearchEnabled(bool enabled)
{
    auto self = keepAlive();
    CreationInputSettingsState next = state();
    next.webSearchEnabled = next.proMode = enabled;
    emit(std::move(next));
    const QString flag = enabled ? QStringLiteral("true") : QStringLiteral("false");
    const QString mode = enabled ? QStringLiteral("pro") : QStringLiteral("normal");
    co_await store_->write(kWebSearchKey, flag);
    co_await store_->write(kCreationModeKey, mode);
    if (isClosed())
        co_return;
    // The mode selects the fee rule, so switching web search can change the price; saving again
    // recomputes the estimate with the new proMode.
    co_await saveCreationSelections();
}

QCoro::Task<void> CreationInputSettings::setImageGeneration(bool enabled, Json settings)
{
    auto self = keepAlive();
    CreationInputSettingsState next = state();
    next.imageGenerationEnabled = enabled;
    // The kind is tested before the move takes the contents. A value that is not an object clears
    // the settings instead of keeping the old ones.
    next.imageGenerationSettings = settings.is_object() ? Nullable<Json>(std::move(settings)) : Nullable<Json>();
    emit(std::move(next));
    const QString flag = enabled ? QStringLiteral("true") : QStringLiteral("false");
    co_await store_->write(kImageGenerationKey, flag);
}

QCoro::Task<void> CreationInputSettings::toggleVirtualHumanList()
{
    auto self = keepAlive();
    CreationInputSettingsState next = state();
    next.virtualHumanListExpanded = !next.virtualHumanListExpanded;
    // Worked out before the emit moves the copy away, and inverted to match
    // loadVirtualHumanListState(): an expanded list is stored as "false".
    const QString collapsed = next.virtualHumanListExpanded ? QStringLiteral("false") : QStringLiteral("true");
    emit(std::move(next));
    co_await store_->write(kListCollapsedKey, collapsed);
}

void CreationInputSettings::setVirtualHumanListExpanded(bool expanded)
{
    CreationInputSettingsState next = state();
    next.virtualHumanListExpanded = expanded;
    emit(std::move(next));
}

} // namespace mofan
