/*
 * Moves image settings between the values an opener holds, a JSON map and the text in the
 * key-value store. There are two ways of reading: loading from the store fills gaps with defaults
 * and falls back to the caller's values on an error, while reading a map leaves gaps absent for
 * the dialog to fill. Saving writes the map and the enabled flag under separate keys, and loading
 * reads only the map. The functions share no state; results go back by value or into the caller's
 * references.
 */
#include "ai_editing/image/stored_image_settings.h"

#include "core/logging/log.h"
#include "core/storage/key_value_store.h"
#include "records/json_parse.h"
#include "records/json_read.h"

#include <QDebug>

#include <exception>
#include <stdexcept>

namespace mofan {

namespace {

// The engine a stored map names: an absent, unknown or unreadable text reads
// as stepsCipher.
ImageEngine storedImageEngine(const Json& settings)
{
    const Nullable<QString> text = readNullableText(settings, "image_generation_engine");
    if (text.isNull())
        return imageSettingsDefault::kEngine;
    // Only matchImageEngine decides here; the further search by enumName belongs to
    // storedImageEngineNamed.
    return matchImageEngine(*text).value_or(imageSettingsDefault::kEngine);
}

// The stored text as values, or an error for text that is not a JSON object
// or holds a value of the wrong kind.
ImageSettingsValues decodeStoredImageSettings(const QString& text, const ImageSettingsValues& current)
{
    const Json settings = parseJsonText(text.toUtf8());
    if (!settings.is_object())
        throw std::runtime_error("the stored image settings are not a JSON object");
    ImageSettingsValues values;
    values.enabled = current.enabled;
    values.mode = optionalText(settings, "image_generation_mode").valueOr(QString::fromUtf16(imageSettingsDefault::kMode));
    const Nullable<std::int64_t> count = optionalInt(settings, "image_generation_count");
    values.count = count.hasValue() ? static_cast<int>(*count) : imageSettingsDefault::kCount;
    values.useSr = optionalBool(settings, "image_generation_use_sr").valueOr(imageSettingsDefault::kUseSr);
    values.engine = current.engine;
    // An absent key and an unusable value must stay apart: the first keeps the caller's engine,
    // the second gives the default. readNullableText alone would give null for both.
    if (findMember(settings, "image_generation_engine")) {
        const Nullable<QString> engine = readNullableText(settings, "image_generation_engine");
        values.engine = engine.hasValue() ? storedImageEngineNamed(*engine).value_or(imageSettingsDefault::kEngine)
                                          : imageSettingsDefault::kEngine;
    }
    values.resolutionId = optionalText(settings, "image_generation_resolution")
                              .valueOr(QString::fromUtf16(imageSettingsDefault::kResolutionId));
    return values;
}

bool sameTaskTaxonomy(const TaskCreationInputs& a, const TaskCreationInputs& b)
{
    // TemplateAutoChoice holds no virtual human id, so a change of virtual human can only be
    // noticed by comparing the old and new inputs.
    return a.virtualHumanId == b.virtualHumanId && a.domainId == b.domainId && a.subDomainId == b.subDomainId
           && a.trackId == b.trackId;
}

template <class T>
Option<T> storedOptionOf(const Nullable<T>& value)
{
    return value.hasValue() ? Option<T>(*value) : Option<T>();
}

// Mode, count, super resolution and size id of a map, each absent when its
// key is absent or of the wrong kind.
void copyImageSettingsOfMap(const Json& settings, ImageSettingsValues& values)
{
    // All four fields are assigned even when the read finds nothing, so a value held from an
    // earlier map is cleared and does not mix with the new one.
    values.mode = storedOptionOf(readNullableText(settings, "image_generation_mode"));
    const Nullable<std::int64_t> count = readNullableInt(settings, "image_generation_count");
    values.count = count.hasValue() ? Option<int>(static_cast<int>(*count)) : Option<int>();
    values.useSr = storedOptionOf(readNullableBool(settings, "image_generation_use_sr"));
    values.resolutionId = storedOptionOf(readNullableText(settings, "image_generation_resolution"));
}

} // namespace

std::optional<ImageEngine> storedImageEngineNamed(const QString& text)
{
    // The printed form is tried first; a bare name such as "volcEngine" is then found by comparing
    // it with each enum value's name.
    if (const std::optional<ImageEngine> printed = matchImageEngine(text))
        return printed;
    for (const ImageEngine engine : enumValues<ImageEngine>()) {
        if (enumName(engine) == text)
            return engine;
    }
    return std::nullopt;
}

ImageSettingsValues imageSettingsValuesOf(const ImageGenerationSettings& settings)
{
    ImageSettingsValues values;
    // Every optional field gets a value here, so lacksImageSettings is false for the result and a
    // later load leaves it alone.
    values.enabled = settings.enabled;
    values.mode = settings.mode;
    values.count = settings.count;
    values.useSr = settings.useSr;
    values.engine = settings.engine;
    values.resolutionId = settings.resolution.id;
    return values;
}

bool lacksImageSettings(const ImageSettingsValues& values)
{
    // A missing size id alone does not count, so values lacking only that are not filled from the
    // store.
    return values.mode.isNone() || values.count.isNone() || values.useSr.isNone();
}

// Store and settings are taken by value because a coroutine keeps such parameters in its own
// frame; references could dangle once the caller goes on during a write.
QCoro::Task<void> saveImageGenerationSettings(std::shared_ptr<KeyValueStore> store, Json settings)
{
    try {
        const QString text = jsonToText(settings);
        co_await store->write(kImageGenerationSettingsKey, text);
        // Read only after the first write, so a map without a bool here still has its text stored
        // while the flag key keeps its old value.
        const bool enabled = requireBool(settings, "image_generation_enabled");
        const QString flag = enabled ? QStringLiteral("true") : QStringLiteral("false");
        co_await store->write(kImageGenerationEnabledKey, flag);
    } catch (const std::exception& error) {
        qDebug().noquote() << QStringLiteral("Error saving image settings to KV: ") + QString::fromUtf8(error.what());
    }
}

QCoro::Task<ImageSettingsValues> loadStoredImageSettings(std::shared_ptr<KeyValueStore> store,
                                                         ImageSettingsValues current)
{
    // Values that are already complete win over the stored ones, and the store is not even read.
    if (!lacksImageSettings(current))
        co_return ImageSettingsValues(current);
    const Result<QString> stored = co_await store->read(kImageGenerationSettingsKey);
    if (stored.isLeft() || stored.value().isEmpty())
        co_return ImageSettingsValues(current);
    try {
        // The result replaces the held values instead of merging with them: with a count of 3 but
        // no mode, a stored map without a count gives the default count, not 3.
        const ImageSettingsValues loaded = decodeStoredImageSettings(stored.value(), current);
        co_return ImageSettingsValues(loaded);
    } catch (const std::exception& error) {
        qDebug().noquote() << QStringLiteral("Error loading image settings from KV: ") + QString::fromUtf8(error.what());
    }
    co_return ImageSettingsValues(current);
}

QCoro::Task<std::optional<Json>> readStoredImageSettingsMap(std::shared_ptr<KeyValueStore> store)
{
    const Result<QString> stored = co_await store->read(kImageGenerationSettingsKey);
    // No value means the read gave nothing, while the null Json at the end means there was a text
    // without a usable object. Callers can tell the two apart.
    if (stored.isLeft())
        co_return std::nullopt;
    const std::optional<Json> decoded = parseJson(stored.value().toUtf8());
    if (decoded && decoded->is_object())
        co_return Json(*decoded);
    // A stored null counts as a normal empty state and is not logged.
    if (decoded && !decoded->is_null())
        logError(QStringLiteral("Stored image generation settings are not a JSON object, taken as none"));
    co_return Json();
}

void reloadTaskImageSettings(const TaskCreationInputs& previous, const TaskCreationInputs& next,
                             ImageSettingsValues& values, Option<TemplateAutoChoice>& autoChoice)
{
    // Stands before the early return below, so a new track clears the choice even when the image
    // settings are equal.
    if (!sameTaskTaxonomy(previous, next))
        autoChoice.reset();
    // Both must be equal to stop here. If only the flag differs, the map is read again too and
    // overwrites what `values` held.
    if (previous.imageGenerationEnabled == next.imageGenerationEnabled
        && previous.imageGenerationSettings == next.imageGenerationSettings)
        return;
    values.enabled = next.imageGenerationEnabled;
    // Without a map only the flag changes; mode, count, size and engine stay as they were.
    if (next.imageGenerationSettings.isNull())
        return;
    const Json& settings = *next.imageGenerationSettings;
    copyImageSettingsOfMap(settings, values);
    values.engine = storedImageEngine(settings);
}

ImageSettingsValues imageSettingsValuesOfMap(bool enabled, const Nullable<Json>& settings)
{
    ImageSettingsValues values;
    values.enabled = enabled;
    // The null test has to come first, as the second test looks into the map.
    if (settings.isNull() || !settings->is_object())
        return values;
    copyImageSettingsOfMap(*settings, values);
    const Nullable<QString> engine = readNullableText(*settings, "image_generation_engine");
    // With no readable engine text, the engine keeps the stepsCipher that ImageSettingsValues
    // starts with.
    if (engine.hasValue())
        values.engine = storedImageEngineNamed(*engine).value_or(imageSettingsDefault::kEngine);
    return values;
}

} // namespace mofan
