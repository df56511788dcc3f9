#pragma once
// Shown instead of the frame when the signed-in user has no workspace: the
// text "workspace.failedToLoad" centred, in a scrollable column at most 400
// wide. It offers no action.
#include <QWidget>

class QLabel;

namespace mofan {

class WorkspaceLoadFailedView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 400;

    explicit WorkspaceLoadFailedView(QWidget* parent = nullptr);
    QString text() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* label_;
};

} // namespace mofan
