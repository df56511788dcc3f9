#pragma once
// The cover editor in a dialog over the current screen: the title "封面编辑",
// the editor for the video, and the buttons "确定" (hands the latest crop,
// possibly empty, to `onConfirm` and closes when it answers true; presses
// while it runs are ignored) and "取消". A click beside the dialog closes it
// too. The editor is disposed as the dialog closes.
#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace mofan {

class Clock;

// Takes the crop; answers whether the dialog may close.
using CoverEditorConfirm = std::function<QCoro::Task<bool>(QByteArray)>;

QCoro::Task<> showCoverEditorDialog(QWidget* context, QString videoPath, Clock& clock,
                                    CoverEditorConfirm onConfirm);

} // namespace mofan
