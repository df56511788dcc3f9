#pragma once
// How the server counts the characters of an AI answer that a run is charged
// for, as the tooltips of every cost line explain it.
#include <QString>

namespace mofan {

inline const QString kAiCharCountRules = QStringLiteral(
    "字数计算的具体规则如下：\n 1、中文、特殊符号、表情等算 1 个字符。\n2、英文，数字，符号算 0.5 个字符。\n"
    "3、空白字符不计入。\n4、推理内容不计入字数。");

} // namespace mofan
