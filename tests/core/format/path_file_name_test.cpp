/*
 * Checks that a path's file name is what follows its last slash or backslash, even where both are
 * mixed. A path ending in a separator gives an empty name.
 */
#include "core/format/path_file_name.h"

#include <gtest/gtest.h>

using namespace mofan;

TEST(PathFileNameTest, TakesTheLastComponentWhicheverSeparatorEndsTheFolder)
{
    const struct {
        QString path;
        QString name;
    } cases[] = {
        {"/tmp/mofan-x/memory_1.txt", "memory_1.txt"},
        {"C:\\Users\\作者\\笔记.docx", "笔记.docx"},
        {"C:/Users/作者/a.final.pdf", "a.final.pdf"},
        {"D:\\mixed/dir\\b.md", "b.md"},
        {"bare.txt", "bare.txt"},
        {"/folder/", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pathFileName(c.path), c.name) << c.path.toStdString();
}
