// The media group of a WeChat Channels post: read with every field optional
// and checked for its kind, written back with every key in its order.
#include "publishing/models/channels_post_media.h"

#include "records/json_read.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

TEST(ChannelsPostMediaTest, WritesEveryKeyInOrderWithAbsentOnesAsNull)
{
    // The sample puts media before description, but the output starts with description, so the
    // order comes from the writer and not from the input. The height 1280.9 is cut to 1280, not
    // rounded to 1281.
    const Json desc{{"media", Json::array({Json{{"height", 1280.9}, {"thumbUrl", "https://t/1.jpg"}, {"url", "https://v/1"}}})},
                    {"description", "春天"}};
    const ChannelsPostMedia media = ChannelsPostMedia::fromJson(desc);
    EXPECT_EQ(media.toJson().dump(),
              R"({"description":"春天","mediaType":null,"media":[{"url":"https://v/1","thumbUrl":"https://t/1.jpg",)"
              R"("fullThumbUrl":null,"mediaType":null,"videoPlayLen":null,"width":null,"height":1280,"md5sum":null,)"
              R"("coverUrl":null}]})");
    // An absent list is written as null and not as an empty array.
    EXPECT_EQ(ChannelsPostMedia::fromJson(Json::object()).toJson().dump(),
              R"({"description":null,"mediaType":null,"media":null})");
}

TEST(ChannelsPostMediaTest, AFieldOfAnotherKindRaises)
{
    // Each case breaks one thing: a top-level field, the list itself, an element of the list, a
    // field inside an element, and finally the outer value, which must be an object.
    const Json cases[] = {
        Json{{"description", 5}},
        Json{{"mediaType", "video"}},
        Json{{"media", Json::object()}},
        Json{{"media", Json::array({"https://v/1"})}},
        Json{{"media", Json::array({Json{{"width", "wide"}}})}},
        Json{{"media", Json::array({Json{{"md5sum", 1}}})}},
        Json::array(),
    };
    for (const Json& desc : cases)
        EXPECT_THROW(ChannelsPostMedia::fromJson(desc), JsonReadError) << desc.dump();
}

TEST(ChannelsPostMediaTest, ComparesByValue)
{
    const Json desc{{"description", "a"}, {"media", Json::array({Json{{"url", "u"}}})}};
    EXPECT_EQ(ChannelsPostMedia::fromJson(desc), ChannelsPostMedia::fromJson(desc));
    // The second record lacks only the media list, so equality has to take the list into account.
    EXPECT_NE(ChannelsPostMedia::fromJson(desc), ChannelsPostMedia::fromJson(Json{{"description", "a"}}));
}

} // namespace
} // namespace mofan
