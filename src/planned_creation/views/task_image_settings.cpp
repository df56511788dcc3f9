/*
 * Turns a task's image settings from its JSON map into a working copy of optional values, and that
 * copy into the plain values the dialog opens with. Reading a task leaves unnamed values absent,
 * which is how needsCachedImageSettings can tell that the stored settings have to fill in;
 * imageDialogValuesOf then closes the gaps that remain. Both JSON readers go through
 * taskImageEngineOf, so an engine name resolves the same way from either source. No state is kept
 * here: the caller owns the working copy and orders the calls.
 */
#include "planned_creation/views/task_image_settings.h"

#include "records/json.h"
#include "records/json_parse.h"
#include "records/json_read.h"

#include <stdexcept>

namespace mofan {

namespace {

template <class T>
Option<T> taskImageOptionOf(const Nullable<T>& value)
{
    return value.hasValue() ? Option<T>(*value) : Option<T>();
}

// Yields the default engine, not an absent one, for a null or unmatched name. Both callers
// therefore test for the key first.
ImageEngine taskImageEngineOf(const Json& settings)
{
    const Nullable<QString> text = readNullableText(settings, "image_generation_engine");
    if (text.isNull())
        return imageSettingsDefault::kEngine;
    return matchImageEngine(*text).value_or(imageSettingsDefault::kEngine);
}

} // namespace

TaskImageSettings taskImageSettingsOf(const Nullable<bool>& enabled, const Nullable<Json>& settings)
{
    TaskImageSettings values;
    values.enabled = enabled.valueOr(false);
    // Without a map the task keeps just its flag, and needsCachedImageSettings is then true for
    // the result.
    if (settings.isNull() || !settings->is_object())
        return values;
    const Json& map = *settings;
    values.mode = taskImageOptionOf(readNullableText(map, "image_generation_mode"));
    const Nullable<std::int64_t> count = readNullableInt(map, "image_generation_count");
    values.count = count.hasValue() ? Option<int>(static_cast<int>(*count)) : Option<int>();
    values.useSuperResolution = taskImageOptionOf(readNullableBool(map, "image_generation_use_sr"));
    values.resolutionId = taskImageOptionOf(readNullableText(map, "image_generation_resolution"));
    if (map.contains("image_generation_engine"))
        values.engine = taskImageEngineOf(map);
    return values;
}

bool followTaskImageInputs(TaskImageSettings& values, const TaskImageSettings& previous, const TaskImageSettings& next)
{
    // Compares the task's two states, not the working copy, so an update that leaves the image
    // values alone does not undo what the copy holds.
    if (previous.mode == next.mode && previous.count == next.count
        && previous.useSuperResolution == next.useSuperResolution && previous.engine == next.engine
        && previous.resolutionId == next.resolutionId)
        return false;
    if (next.mode.isSome())
        values.mode = next.mode;
    if (next.count.isSome())
        values.count = next.count;
    if (next.useSuperResolution.isSome())
        values.useSuperResolution = next.useSuperResolution;
    if (next.resolutionId.isSome())
        values.resolutionId = next.resolutionId;
    // An absent engine is copied too, unlike the values above, and the dialog then falls back to
    // the default engine.
    values.engine = next.engine;
    return true;
}

bool needsCachedImageSettings(const TaskImageSettings& values)
{
    // Engine and size are left out: a task lacking just these loads nothing and gets their
    // defaults in imageDialogValuesOf.
    return values.mode.isNone() || values.count.isNone() || values.useSuperResolution.isNone();
}

void applyCachedImageSettings(TaskImageSettings& values, const QString& storedText)
{
    const Json stored = parseJsonText(storedText.toUtf8());
    // Checked before the first assignment, so text that is no object leaves the working copy
    // untouched.
    if (!stored.is_object())
        throw std::runtime_error("the stored image settings are not a JSON object");
    // Values the task had given are replaced as well: a task with count 4 but no mode ends with
    // the stored count, or the default count if none is stored.
    values.mode = optionalText(stored, "image_generation_mode").valueOr(QString::fromUtf16(imageSettingsDefault::kMode));
    const Nullable<std::int64_t> count = optionalInt(stored, "image_generation_count");
    values.count = count.hasValue() ? static_cast<int>(*count) : imageSettingsDefault::kCount;
    values.useSuperResolution = optionalBool(stored, "image_generation_use_sr").valueOr(imageSettingsDefault::kUseSr);
    if (stored.contains("image_generation_engine"))
        values.engine = taskImageEngineOf(stored);
    values.resolutionId = optionalText(stored, "image_generation_resolution")
                              .valueOr(QString::fromUtf16(imageSettingsDefault::kResolutionId));
}

ImageSettingsValues imageDialogValuesOf(const TaskImageSettings& values)
{
    ImageSettingsValues initial;
    initial.enabled = values.enabled;
    initial.mode = values.mode.valueOr(QString::fromUtf16(imageSettingsDefault::kMode));
    initial.count = values.count.valueOr(imageSettingsDefault::kCount);
    initial.useSr = values.useSuperResolution.valueOr(imageSettingsDefault::kUseSr);
    initial.engine = values.engine.valueOr(imageSettingsDefault::kEngine);
    initial.resolutionId = values.resolutionId.valueOr(QString::fromUtf16(imageSettingsDefault::kResolutionId));
    return initial;
}

void copyDialogImageSettings(TaskImageSettings& values, const ImageGenerationSettings& settings)
{
    values.enabled = settings.enabled;
    values.mode = settings.mode;
    values.count = settings.count;
    values.useSuperResolution = settings.useSr;
    values.engine = settings.engine;
    values.resolutionId = settings.resolution.id;
}

} // namespace mofan
