#pragma once
// What an AI-written article gets in generated pictures: the engine, the
// modes and sizes offered, and the settings value that the image-generation
// settings dialog hands out at every change. Instant creation stores its
// JSON form in the key-value store; a planned task keeps the same map.
#include "records/enum.h"
#include "records/json_fwd.h"
#include "records/record.h"

#include <QColor>
#include <QSize>
#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace mofan {

struct AppTheme;

enum class AIImageEngineType;

enum class ImageEngine {
    stepsCipher,
    volcEngine,
};
MOFAN_ENUM(ImageEngine, stepsCipher, volcEngine)

// "ImageEngine.volcEngine": how a stored map names an engine.
QString imageEnginePrintedForm(ImageEngine engine);
// The engine whose printed form is `text`; none for any other text.
std::optional<ImageEngine> matchImageEngine(const QString& text);
// The engine of the AI image block that draws the same pictures.
ImageEngine imageEngineOf(AIImageEngineType engine);

namespace imageGenerationMode {
inline constexpr char16_t kMainImage[] = u"main_image";
inline constexpr char16_t kPerParagraph[] = u"per_paragraph";
inline constexpr char16_t kCustomCount[] = u"custom_count";
} // namespace imageGenerationMode

struct ImageGenerationModeOption {
    QString id;
    QString label;
    QString description;
    int icon = 0; // Material Icons code point
};
MOFAN_RECORD(ImageGenerationModeOption, id, label, description, icon)

// main_image, per_paragraph, custom_count, in this order.
std::span<const ImageGenerationModeOption> imageGenerationModeOptions();
// Null for an id outside the three.
const ImageGenerationModeOption* findImageGenerationMode(const QString& id);
// The mode's accent in the theme; invalid for an id outside the three.
QColor imageGenerationModeAccent(const QString& id, const AppTheme& theme);

// One row of the picture-size table, as the settings dialog shows it. The
// rows are those of the AI image block (ImageResolutionOption): one table.
struct ImageSizeOption {
    QString id;
    QString label;
    int width = 0;
    int height = 0;
    QString ratio; // "16:9"
    bool recommended = false;
    std::vector<ImageEngine> engines;
};
MOFAN_RECORD(ImageSizeOption, id, label, width, height, ratio, recommended, engines)

// The 13 rows, in table order.
std::span<const ImageSizeOption> imageSizeOptions();
// The engine's rows, in table order.
std::vector<ImageSizeOption> imageSizeOptionsForEngine(ImageEngine engine);
// The engine's first recommended row, else its first row.
ImageSizeOption defaultImageSizeForEngine(ImageEngine engine);
std::optional<ImageSizeOption> findImageSizeOption(const QString& id);
// What an absent or unknown size id reads as: "square_512".
ImageSizeOption fallbackImageSize();
bool imageSizeBelongsTo(const ImageSizeOption& option, ImageEngine engine);

// The defaults every reader and the dialog give an absent value.
namespace imageSettingsDefault {
inline constexpr char16_t kMode[] = u"main_image";
inline constexpr int kCount = 1;
inline constexpr bool kUseSr = false;
inline constexpr ImageEngine kEngine = ImageEngine::stepsCipher;
inline constexpr char16_t kResolutionId[] = u"square_512";
} // namespace imageSettingsDefault

struct ImageGenerationSettings {
    bool enabled = false;
    QString mode;
    int count = 1;
    ImageEngine engine = ImageEngine::stepsCipher;
    ImageSizeOption resolution;
    bool useSr = false;

    // {"image_generation_enabled", "image_generation_mode",
    // "image_generation_count", "image_generation_engine" (printed form),
    // "image_generation_resolution" (the size's id), "image_generation_use_sr"}.
    Json toJson() const;
};
MOFAN_RECORD(ImageGenerationSettings, enabled, mode, count, engine, resolution, useSr)

// The output size a picture of `option` comes in: both sides doubled when
// super resolution is on with volcEngine (only that engine offers it).
QSize imageOutputSize(const ImageSizeOption& option, bool useSr, ImageEngine engine);

} // namespace mofan
