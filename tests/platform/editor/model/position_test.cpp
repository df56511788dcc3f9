/*
 * Checks that a position or selection is read from JSON only if its path indexes and offsets are
 * whole numbers within int range, and that an accepted position writes back the same JSON.
 */
#include "platform/editor/model/position.h"
#include "platform/editor/model/selection.h"

#include <gtest/gtest.h>

using namespace mofan;

TEST(EditorPosition, ReadsOnlyIndexesAndOffsetsAnIntHolds)
{
    const std::vector<std::pair<const char*, bool>> cases = {
        {R"({"path":[0,2],"offset":-1})", true},
        {R"({"path":[2147483647],"offset":2147483647})", true},
        // Once cut to 32 bits these read as 1.
        {R"({"path":[0],"offset":4294967297})", false},
        {R"({"path":[4294967297],"offset":0})", false},
        {R"({"path":[0],"offset":-2147483649})", false},
        {R"({"path":[0],"offset":18446744073709551615})", false},
        {R"({"path":[0.5],"offset":0})", false},
        {R"({"path":[0],"offset":"1"})", false},
    };
    for (const auto& [text, reads] : cases) {
        const auto position = Position::fromJson(Json::parse(text));
        EXPECT_EQ(position.has_value(), reads) << text;
        if (position)
            EXPECT_EQ(Json::parse(text).dump(), position->toJson().dump());
    }
    // 4294967296 is 2^32 and would become 0 if cut to 32 bits, turning this into a valid collapsed
    // selection at offset 0.
    EXPECT_FALSE(Selection::fromJson(Json::parse(R"({"start":{"path":[0],"offset":0},"end":{"path":[0],"offset":4294967296}})")));
}
