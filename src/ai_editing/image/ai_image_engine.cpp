/*
 * Holds the fixed table of image sizes with the facts about each engine, and derives from them
 * what an image block has chosen. Look-ups filter or scan the one table, so the order of its rows
 * decides which size wins. imageChoiceFromNode() turns stored attributes into an AiImageChoice
 * whose size fits its engine; chooseImageEngine() and setImageSuperResolution() then change that
 * choice in place. srTurnedOff carries the super resolution wish across engine switches.
 */
#include "ai_editing/image/ai_image_engine.h"

#include "ai_editing/image/ai_image_node.h"
#include "platform/editor/model/node.h"
#include "records/json_read.h"

#include <QDebug>

#include <array>
#include <numeric>

namespace mofan {

namespace {

using enum AIImageEngineType;

const std::array<ImageResolutionOption, 13>& imageSizeRows()
{
    // Built on the first call and kept until the program ends, so references and spans into it
    // stay valid. Order matters: for stepfun, square_512 stands before square_1024, and as both
    // are recommended it becomes the default.
    static const std::array<ImageResolutionOption, 13> rows{{
        {QStringLiteral("square_256"), QStringLiteral("小图"), 256, 256, false, {stepfun}},
        {QStringLiteral("square_512"), QStringLiteral("中图"), 512, 512, true, {stepfun}},
        {QStringLiteral("square_768"), QStringLiteral("大图"), 768, 768, false, {stepfun}},
        {QStringLiteral("square_1024"), QStringLiteral("超大图"), 1024, 1024, true, {stepfun}},
        {QStringLiteral("wide_1280"), QStringLiteral("横版"), 1280, 800, false, {stepfun}},
        {QStringLiteral("tall_1280"), QStringLiteral("竖版"), 800, 1280, false, {stepfun}},
        {QStringLiteral("volc_1_1"), QStringLiteral("标准"), 512, 512, true, {huoshan}},
        {QStringLiteral("volc_4_3"), QStringLiteral("横版"), 512, 384, false, {huoshan}},
        {QStringLiteral("volc_3_4"), QStringLiteral("竖版"), 384, 512, false, {huoshan}},
        {QStringLiteral("volc_3_2"), QStringLiteral("宽屏"), 512, 341, false, {huoshan}},
        {QStringLiteral("volc_2_3"), QStringLiteral("长图"), 341, 512, false, {huoshan}},
        {QStringLiteral("volc_16_9"), QStringLiteral("超宽"), 512, 288, false, {huoshan}},
        {QStringLiteral("volc_9_16"), QStringLiteral("超长"), 288, 512, false, {huoshan}},
    }};
    return rows;
}

bool rowBelongsTo(const ImageResolutionOption& row, AIImageEngineType engine)
{
    return std::find(row.engines.begin(), row.engines.end(), engine) != row.engines.end();
}

} // namespace

const AIImageEngineInfo& engineInfo(AIImageEngineType engine)
{
    static const AIImageEngineInfo stepfunInfo{QStringLiteral("阶跃星辰"), u'\xE0B7', 15,
                                               QStringLiteral("ImageEngine.stepsCipher"), false};
    static const AIImageEngineInfo huoshanInfo{QStringLiteral("火山引擎"), u'\xE392', 25,
                                               QStringLiteral("ImageEngine.volcEngine"), true};
    // Anything but huoshan gets the stepfun facts, which are marked as not offered.
    return engine == huoshan ? huoshanInfo : stepfunInfo;
}

std::vector<AIImageEngineType> offeredImageEngines()
{
    std::vector<AIImageEngineType> engines;
    for (const AIImageEngineType engine : enumValues<AIImageEngineType>()) {
        if (engineInfo(engine).offered)
            engines.push_back(engine);
    }
    return engines;
}

std::span<const ImageResolutionOption> imageResolutionTable()
{
    return imageSizeRows();
}

std::vector<ImageResolutionOption> resolutionsForEngine(AIImageEngineType engine)
{
    std::vector<ImageResolutionOption> rows;
    for (const ImageResolutionOption& row : imageSizeRows()) {
        if (rowBelongsTo(row, engine))
            rows.push_back(row);
    }
    return rows;
}

// Takes the engine's first recommended row, else its first row: square_512 for stepfun, volc_1_1
// for huoshan.
ImageResolutionOption defaultResolutionForEngine(AIImageEngineType engine)
{
    const std::vector<ImageResolutionOption> rows = resolutionsForEngine(engine);
    for (const ImageResolutionOption& row : rows) {
        if (row.recommended)
            return row;
    }
    // Every engine has rows; the table's first row only guards a future empty one.
    return rows.empty() ? imageSizeRows().front() : rows.front();
}

// Searches the rows of both engines, so a hit may not suit the engine in use;
// imageChoiceFromNode() checks that separately.
std::optional<ImageResolutionOption> findResolutionById(const QString& id)
{
    for (const ImageResolutionOption& row : imageSizeRows()) {
        if (row.id == id)
            return row;
    }
    return std::nullopt;
}

ImageResolutionOption initialImageResolution()
{
    for (const ImageResolutionOption& row : imageSizeRows()) {
        // Either id would do, but the scan stops at the earlier row, so the table as it stands
        // gives square_512.
        if (row.id == u"square_512" || row.id == u"volc_1_1")
            return row;
    }
    return imageSizeRows().front();
}

QString aspectRatioLabel(const ImageResolutionOption& option)
{
    // 341 stands for a third of 1024 and has no common divisor with 512.
    if (option.width == 341 && option.height == 512)
        return QStringLiteral("2:3");
    if (option.width == 512 && option.height == 341)
        return QStringLiteral("3:2");
    // Dividing by the greatest common divisor gives the shortest form: 512 and 288 share 32,
    // giving "16:9", while 1280 and 800 share 160, giving "8:5".
    const int divisor = std::gcd(option.width, option.height);
    // The divisor is 0 only when both sides are 0; dividing by it would be undefined.
    if (divisor == 0)
        return QStringLiteral("%1:%2").arg(option.width).arg(option.height);
    return QStringLiteral("%1:%2").arg(option.width / divisor).arg(option.height / divisor);
}

QString resolutionSizeText(const ImageResolutionOption& option, AIImageEngineType engine, bool useSuperResolution)
{
    // Doubling needs both the switch and huoshan: volc_16_9 then reads 1024×576, and 512×288
    // without it.
    const int factor = useSuperResolution && engine == huoshan ? 2 : 1;
    return QStringLiteral("%1×%2").arg(option.width * factor).arg(option.height * factor);
}

// Settles the engine first, then the size, then super resolution, since each later step depends on
// the engine. Missing or unknown values fall back to defaults, so the result can be used without
// further checks.
AiImageChoice imageChoiceFromNode(const Node& node)
{
    const Json& attributes = node.attributes();
    AiImageChoice choice;
    choice.engine = huoshan;
    const Nullable<QString> engineName = readNullableText(attributes, aiImageNode::kEngineType);
    if (engineName.hasValue()) {
        bool found = false;
        // Only offered engines are compared, so the name of a known engine that is not offered
        // counts as unrecognised and huoshan stays.
        for (const AIImageEngineType engine : offeredImageEngines()) {
            if (enumName(engine) == *engineName) {
                choice.engine = engine;
                found = true;
            }
        }
        if (!found)
            qDebug().noquote() << QStringLiteral("无法识别引擎类型: ") + *engineName;
    }

    const Nullable<QString> resolutionId = readNullableText(attributes, aiImageNode::kResolution);
    // Set before the stored id is looked at, so a missing id, an unknown one or a shape without a
    // match keeps the engine's default.
    choice.resolution = defaultResolutionForEngine(choice.engine);
    if (resolutionId.hasValue()) {
        if (const std::optional<ImageResolutionOption> stored = findResolutionById(*resolutionId)) {
            if (rowBelongsTo(*stored, choice.engine)) {
                choice.resolution = *stored;
            } else {
                // The same shape in the engine's sizes, recommended first.
                const QString ratio = aspectRatioLabel(*stored);
                // A stored square_1024 is "1:1" and becomes volc_1_1 under huoshan; wide_1280 is
                // "8:5", which no huoshan row has, so the default remains.
                std::optional<ImageResolutionOption> sameShape;
                for (const ImageResolutionOption& row : resolutionsForEngine(choice.engine)) {
                    if (aspectRatioLabel(row) != ratio)
                        continue;
                    if (row.recommended) {
                        sameShape = row;
                        break;
                    }
                    // Remembers the first match but keeps looking, as a recommended row further
                    // down still takes precedence.
                    if (!sameShape)
                        sameShape = row;
                }
                if (sameShape)
                    choice.resolution = *sameShape;
            }
        }
    }

    const Nullable<bool> superResolution = readNullableBool(attributes, aiImageNode::kUseSuperResolution);
    // Without a stored value, super resolution is on for huoshan and off otherwise.
    choice.useSuperResolution = superResolution.valueOr(choice.engine == huoshan);
    // A stored "off" under huoshan counts as turned off by hand, so choosing the engine again does
    // not switch it back on.
    choice.srTurnedOff = choice.engine == huoshan && !choice.useSuperResolution;
    return choice;
}

// Changing engine resets the size to the new engine's default, as rows belong to particular
// engines. Going from huoshan to stepfun and back restores super resolution, unless srTurnedOff is
// set, in which case it stays off.
void chooseImageEngine(AiImageChoice& choice, AIImageEngineType engine)
{
    choice.engine = engine;
    choice.resolution = defaultResolutionForEngine(engine);
    if (engine != huoshan)
        choice.useSuperResolution = false;
    else if (!choice.srTurnedOff)
        choice.useSuperResolution = true;
}

void setImageSuperResolution(AiImageChoice& choice, bool on)
{
    choice.useSuperResolution = on;
    if (!on)
        choice.srTurnedOff = true;
}

} // namespace mofan
