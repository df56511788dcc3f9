#pragma once
// The cover editor in a dialog over the current screen: the title "封面编辑",
// the editor for the video, and the buttons "确定" (hands the latest crop,
// possibly empty, to `onConfirm`, then closes) and "取消". A click beside the
// dialog closes it too. The editor is disposed as the dialog closes.
#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace mofan {

class Clock;


QCoro::Task<> showCoverEditorDialog(QWidget* context, QString videoPath, Clock& clock,
                                    std::function<void(QByteArray)> onConfirm);

} // namespace mofan
