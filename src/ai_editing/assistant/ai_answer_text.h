#pragma once
// The answer area of the AI assistant block's result view.
#include <QString>

class QWidget;

namespace mofan {

inline const QString kAiAnswerHeading = QStringLiteral("生成内容");

// The heading "生成内容" over the trimmed answer as selectable text; a 24 x 24
// spinner while the block is processing and nothing has arrived; otherwise
// nothing (null).
QWidget* buildAiAnswerText(const QString& answer, bool processing, QWidget* parent = nullptr);

} // namespace mofan
