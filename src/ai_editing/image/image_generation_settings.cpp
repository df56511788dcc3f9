/*
 * Offers the engines, modes and picture sizes of the settings, and writes a settings value as
 * JSON. The size rows are converted once from the image block's resolution table, and every size
 * lookup walks that one list in table order, so the order of rows decides which default wins. The
 * JSON holds an engine as its printed form and a size as its id; matchImageEngine and
 * findImageSizeOption lead back from those texts.
 */
#include "ai_editing/image/image_generation_settings.h"

#include "ai_editing/image/ai_image_engine.h"
#include "kit/icons/material_icon.h"
#include "kit/theme/palettes/ai_editing_palette.h"
#include "records/json.h"
#include "records/json_read.h"

#include <algorithm>
#include <array>

namespace mofan {

namespace {

std::vector<ImageSizeOption> buildImageSizeOptions()
{
    std::vector<ImageSizeOption> options;
    for (const ImageResolutionOption& row : imageResolutionTable()) {
        ImageSizeOption option;
        option.id = row.id;
        option.label = row.label;
        option.width = row.width;
        option.height = row.height;
        option.ratio = aspectRatioLabel(row);
        option.recommended = row.recommended;
        // The table names engines by the block's enum; each is translated so that later
        // comparisons use ImageEngine alone.
        for (const AIImageEngineType engine : row.engines)
            option.engines.push_back(imageEngineOf(engine));
        options.push_back(std::move(option));
    }
    return options;
}

const std::vector<ImageSizeOption>& imageSizeRowsOfSettings()
{
    // Built at the first call and kept until the program ends, so the span from imageSizeOptions()
    // stays valid.
    static const std::vector<ImageSizeOption> rows = buildImageSizeOptions();
    return rows;
}

} // namespace

QString imageEnginePrintedForm(ImageEngine engine)
{
    // This text goes into stored maps, so renaming an enumerator would keep older maps from
    // matching.
    return QStringLiteral("ImageEngine.") + enumName(engine);
}

std::optional<ImageEngine> matchImageEngine(const QString& text)
{
    // Prints every engine and compares, so reading cannot drift from writing. The match is exact:
    // "volcEngine" without its prefix finds nothing.
    for (const ImageEngine engine : enumValues<ImageEngine>()) {
        if (imageEnginePrintedForm(engine) == text)
            return engine;
    }
    return std::nullopt;
}

ImageEngine imageEngineOf(AIImageEngineType engine)
{
    return engine == AIImageEngineType::huoshan ? ImageEngine::volcEngine : ImageEngine::stepsCipher;
}

std::span<const ImageGenerationModeOption> imageGenerationModeOptions()
{
    // Static, because the returned span and the pointers from findImageGenerationMode point into
    // it.
    static const std::array<ImageGenerationModeOption, 3> options{{
        {QString::fromUtf16(imageGenerationMode::kMainImage), QStringLiteral("仅生成主图"),
         QStringLiteral("在文章开头生成一张主题图片"), material::kImage},
        {QString::fromUtf16(imageGenerationMode::kPerParagraph), QStringLiteral("每段配图"),
         QStringLiteral("为每个主要段落生成配图"), material::kViewAgenda},
        {QString::fromUtf16(imageGenerationMode::kCustomCount), QStringLiteral("指定数量"),
         QStringLiteral("生成指定数量的图片"), material::kPhotoLibrary},
    }};
    return options;
}

const ImageGenerationModeOption* findImageGenerationMode(const QString& id)
{
    for (const ImageGenerationModeOption& option : imageGenerationModeOptions()) {
        if (option.id == id)
            return &option;
    }
    return nullptr;
}

QColor imageGenerationModeAccent(const QString& id, const AppTheme& theme)
{
    const AiEditingPalette palette = AiEditingPalette::of(theme);
    if (id == imageGenerationMode::kMainImage)
        return palette.mainImageMode;
    if (id == imageGenerationMode::kPerParagraph)
        return palette.perParagraphMode;
    if (id == imageGenerationMode::kCustomCount)
        return palette.customCountMode;
    return {};
}

std::span<const ImageSizeOption> imageSizeOptions()
{
    return imageSizeRowsOfSettings();
}

bool imageSizeBelongsTo(const ImageSizeOption& option, ImageEngine engine)
{
    return std::find(option.engines.begin(), option.engines.end(), engine) != option.engines.end();
}

std::vector<ImageSizeOption> imageSizeOptionsForEngine(ImageEngine engine)
{
    std::vector<ImageSizeOption> rows;
    for (const ImageSizeOption& row : imageSizeRowsOfSettings()) {
        if (imageSizeBelongsTo(row, engine))
            rows.push_back(row);
    }
    return rows;
}

ImageSizeOption defaultImageSizeForEngine(ImageEngine engine)
{
    const std::vector<ImageSizeOption> rows = imageSizeOptionsForEngine(engine);
    for (const ImageSizeOption& row : rows) {
        if (row.recommended)
            return row;
    }
    // An engine without any rows gets the general fallback, since front() on an empty vector is
    // undefined.
    return rows.empty() ? fallbackImageSize() : rows.front();
}

std::optional<ImageSizeOption> findImageSizeOption(const QString& id)
{
    for (const ImageSizeOption& row : imageSizeRowsOfSettings()) {
        if (row.id == id)
            return row;
    }
    return std::nullopt;
}

ImageSizeOption fallbackImageSize()
{
    const QString id = QString::fromUtf16(imageSettingsDefault::kResolutionId);
    for (const ImageSizeOption& row : imageSizeRowsOfSettings()) {
        if (row.id == id)
            return row;
    }
    // Reached only if the default id is not in the table; the first row then stands in, so the
    // table must hold at least one row.
    return imageSizeRowsOfSettings().front();
}

Json ImageGenerationSettings::toJson() const
{
    Json json = Json::object();
    // All six keys are written even when generation is disabled, so the other choices are kept. Of
    // the size only the id is stored; its width and height come from the table again.
    json["image_generation_enabled"] = enabled;
    json["image_generation_mode"] = jsonText(mode);
    json["image_generation_count"] = count;
    json["image_generation_engine"] = jsonText(imageEnginePrintedForm(engine));
    json["image_generation_resolution"] = jsonText(resolution.id);
    json["image_generation_use_sr"] = useSr;
    return json;
}

QSize imageOutputSize(const ImageSizeOption& option, bool useSr, ImageEngine engine)
{
    // With super resolution on, 1024 × 1024 becomes 2048 × 2048 for volcEngine; for stepsCipher
    // the flag is ignored and the size stays as it is.
    const int factor = useSr && engine == ImageEngine::volcEngine ? 2 : 1;
    return {option.width * factor, option.height * factor};
}

} // namespace mofan
