/*
 * Runs parseColorText over a table of colour texts and compares each result with the expected ARGB
 * value, or with no value where the text must be refused.
 */
#include "platform/editor/model/color_text.h"

#include <gtest/gtest.h>

using namespace mofan;

TEST(EditorColorText, ReadsTheThreeForms)
{
    struct Case {
        const char* text;
        std::optional<QRgb> argb;
    };
    // A long row of nines is one less than a multiple of 256, so it wraps to 255, which is 0xFF.
    const std::vector<Case> cases = {
        {"rgb(300,0,0)", 0xFF2C0000},  // components wrap modulo 256: 300 -> 44
        {"rgb(1, 2,  3)", 0xFF010203},
        {"rgba(10,20,30,0.5)", 0x7F0A141E},  // 127.5 truncated
        {"rgba(0,0,0,2)", 0xFE000000},       // 510 wraps to 254
        {"rgba(0,0,0,1)", 0xFF000000},
        {"#00000000", 0x00000000},
        {"#112233", 0xFF112233},
        {"0x80aabbcc", 0x80AABBCC},
        {"rgb(99999999999999999999999,0,0)", 0xFFFF0000},  // long texts wrap too
        {"#12345", std::nullopt},
        {"rgb(1,2)", std::nullopt},
        {"rgb(1 ,2,3)", std::nullopt},
        {"RGB(1,2,3)", std::nullopt},
        {"rgba(1,2,3,0.5.1)", std::nullopt},
        {" #112233", std::nullopt},
        {"red", std::nullopt},
        {"them_color_tint1", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto color = parseColorText(QString::fromUtf8(c.text));
        // Stops the test on a mismatch, so that a colour found below means c.argb holds one too
        // and may be dereferenced.
        ASSERT_EQ(color.has_value(), c.argb.has_value()) << c.text;
        if (color) {
            EXPECT_EQ(color->rgba(), *c.argb) << c.text;
        }
    }
}
