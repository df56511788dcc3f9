#pragma once
// The editor document the benchmarks read and convert: `blocks` blocks of
// paragraphs with bold and linked text, headings and coloured list items,
// Chinese text and emoji, as the editor stores it.
#include "records/json.h"

#include <string>

namespace mofan::bench {

inline std::string benchDocumentText(int blocks)
{
    Json children = Json::array();
    for (int i = 0; i < blocks; ++i) {
        Json block = Json::object();
        const std::string number = std::to_string(i);
        switch (i % 4) {
        case 0:
            block["type"] = "paragraph";
            block["data"]["delta"] = Json::parse(R"([{"insert":"Plain text of block "},{"insert":"bold part","attributes":{"bold":true}},{"insert":" and the end of it."}])");
            break;
        case 1:
            block["type"] = "heading";
            block["data"]["level"] = 2;
            block["data"]["delta"] = Json::array({Json{{"insert", "Heading " + number}}});
            break;
        case 2:
            block["type"] = "bulleted_list";
            block["data"]["delta"] = Json::array({Json{{"insert", "List item " + number}}});
            block["data"]["bgColor"] = "them_color_tint2";
            break;
        default:
            block["type"] = "paragraph";
            block["data"]["delta"] = Json::parse(R"([{"insert":"中文段落，含有链接","attributes":{"href":"https://example.com"}},{"insert":"和表情😀。"}])");
            block["data"]["align"] = "center";
            break;
        }
        children.push_back(std::move(block));
    }
    Json document = Json::object();
    document["document"]["type"] = "page";
    document["document"]["children"] = std::move(children);
    return document.dump();
}

} // namespace mofan::bench
