#pragma once
// The image engines of the AI image block, the table of picture sizes each
// engine offers, and the rules that keep engine, size and super resolution
// consistent when a block opens or the user changes one of them.
#include "records/enum.h"
#include "records/record.h"
#include <optional>

#include <QString>

#include <span>
#include <vector>

namespace mofan {

class Node;

enum class AIImageEngineType {
    stepfun,
    huoshan,
};
MOFAN_ENUM(AIImageEngineType, stepfun, huoshan)

// What the block shows and sends for an engine.
struct AIImageEngineInfo {
    QString label;          // "阶跃星辰", "火山引擎"
    char16_t iconGlyph = 0; // Material Icons code point
    int pointsPerImage = 0;
    QString apiValue; // sent as image_generation_engine
    bool offered = false;
};

const AIImageEngineInfo& engineInfo(AIImageEngineType engine);
// The engines the block offers, in enumeration order (only huoshan).
std::vector<AIImageEngineType> offeredImageEngines();

// One row of the size table.
struct ImageResolutionOption {
    QString id; // what the node stores in resolution and a request sends
    QString label;
    int width = 0;
    int height = 0;
    bool recommended = false;
    std::vector<AIImageEngineType> engines;
};
MOFAN_RECORD(ImageResolutionOption, id, label, width, height, recommended, engines)

// The 13 rows, in order.
std::span<const ImageResolutionOption> imageResolutionTable();
// The engine's rows, in table order.
std::vector<ImageResolutionOption> resolutionsForEngine(AIImageEngineType engine);
// The engine's first recommended row, else its first row.
ImageResolutionOption defaultResolutionForEngine(AIImageEngineType engine);
std::optional<ImageResolutionOption> findResolutionById(const QString& id);
// The size new blocks start with (square_512).
ImageResolutionOption initialImageResolution();
// "16:9": width and height over their greatest common divisor; 341×512 and
// 512×341 are "2:3" and "3:2".
QString aspectRatioLabel(const ImageResolutionOption& option);
// "512×512", both doubled under super resolution with huoshan (the server
// then delivers twice each side).
QString resolutionSizeText(const ImageResolutionOption& option, AIImageEngineType engine, bool useSuperResolution);

// The input view's choice while it is shown.
struct AiImageChoice {
    AIImageEngineType engine = AIImageEngineType::huoshan;
    ImageResolutionOption resolution;
    bool useSuperResolution = false;
    // Super resolution has been off with huoshan; picking huoshan again
    // then leaves it off.
    bool srTurnedOff = false;
};
MOFAN_RECORD(AiImageChoice, engine, resolution, useSuperResolution, srTurnedOff)

// The choice a block opens with, read from its node (nothing written back).
// An engineType that names no offered engine prints "无法识别引擎类型: ".
AiImageChoice imageChoiceFromNode(const Node& node);
// The user picks an engine (even the one already chosen): its default size,
// super resolution on for huoshan unless it was turned off, off otherwise.
void chooseImageEngine(AiImageChoice& choice, AIImageEngineType engine);
// The super-resolution switch; off marks srTurnedOff.
void setImageSuperResolution(AiImageChoice& choice, bool on);

} // namespace mofan
