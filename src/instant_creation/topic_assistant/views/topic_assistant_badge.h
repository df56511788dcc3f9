#pragma once
// The small heading badge of the topic assistant's sections ("基于以下内容推荐",
// "推荐依据", "推荐话题"): an icon and the text in the primary colour on a
// tinted pill. Its object name is "topicAssistantBadge", its accessible
// name the text.
#include <QString>

class QWidget;

namespace mofan {

QWidget* topicAssistantBadge(const QString& text, int icon);

} // namespace mofan
