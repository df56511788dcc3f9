#pragma once
// Stored documents built block by block for tests of what reads them: the
// JSON of blocks, tables and their cells, and the content text of a page.
//
//   QString content = test::pageContent({test::textBlock("paragraph", "ab"),
//                                        test::tableBlock(1, 1, {test::tableCell(0, 0, 100, "x")})});
#include "records/json.h"

#include <QString>

#include <string>
#include <vector>

namespace mofan::test {

// A block with one text run; `marks` are the run's attributes (bold, href ...).
inline Json textBlock(const std::string& type, const std::string& text, Json marks = nullptr,
                      std::vector<Json> children = {})
{
    Json run = Json{{"insert", text}};
    if (!marks.is_null())
        run["attributes"] = std::move(marks);
    Json block = Json{{"type", type}, {"data", Json{{"delta", Json::array({std::move(run)})}}}};
    if (!children.empty())
        block["children"] = Json(std::move(children));
    return block;
}

// A block with the runs given as [text, marks-or-null] pairs.
inline Json runsBlock(const std::string& type, const std::vector<std::pair<std::string, Json>>& runs)
{
    Json delta = Json::array();
    for (const auto& [text, marks] : runs) {
        Json run = Json{{"insert", text}};
        if (!marks.is_null())
            run["attributes"] = marks;
        delta.push_back(std::move(run));
    }
    return Json{{"type", type}, {"data", Json{{"delta", std::move(delta)}}}};
}

inline Json imageBlock(const std::string& url)
{
    return Json{{"type", "image"}, {"data", Json{{"url", url}}}};
}

// A cell holding one paragraph with the text.
inline Json tableCell(int row, int column, Json width, const std::string& text)
{
    return Json{{"type", "table/cell"},
                {"data", Json{{"rowPosition", row}, {"colPosition", column}, {"width", std::move(width)}}},
                {"children", Json::array({textBlock("paragraph", text)})}};
}

// `rows` and `columns` null leave "rowsLen" / "colsLen" out.
inline Json tableBlock(Json rows, Json columns, std::vector<Json> cells)
{
    Json data = Json::object();
    if (!rows.is_null())
        data["rowsLen"] = std::move(rows);
    if (!columns.is_null())
        data["colsLen"] = std::move(columns);
    Json table = Json{{"type", "table"}, {"data", std::move(data)}};
    if (!cells.empty())
        table["children"] = Json(std::move(cells));
    return table;
}

// {"document": {"type": "page", "children": blocks}} as text.
inline QString pageContent(std::vector<Json> blocks)
{
    Json page = Json{{"type", "page"}, {"children", Json::array()}};
    for (Json& block : blocks)
        page["children"].push_back(std::move(block));
    return QString::fromStdString(Json{{"document", std::move(page)}}.dump());
}

} // namespace mofan::test
