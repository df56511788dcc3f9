#pragma once
// One item of the floating toolbar: its id, its group (a separator stands
// between neighbouring shown items of different groups), the show test and
// the builder of its widget.
#include <QString>

#include <functional>

class QWidget;

namespace mofan {

class EditorState;
class EditorWidget;

struct FloatingToolbarItem {
    QString id;
    int group = 0;
    // Empty: always shown.
    std::function<bool(EditorState&)> isShown;
    std::function<QWidget*(EditorWidget&, QWidget* parent)> builder;
};

} // namespace mofan
