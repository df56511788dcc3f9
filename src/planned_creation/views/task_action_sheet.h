#pragma once
// The sheet a long-pressed task of the calendar opens from the bottom of the
// window over a dimmed page: "编辑任务" and, under a divider, "删除任务" in
// the error colour. A row closes the sheet first and then does its work; a
// tap beside the sheet and Escape close it.
#include <QWidget>

#include <functional>
#include <memory>

namespace mofan {

class ClockAnimation;
class TapArea;

class TaskActionSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 640;
    static constexpr int kRadius = 16;
    static constexpr qint64 kSlideMs = 250;
    static inline const QString kEditText = QStringLiteral("编辑任务");
    static inline const QString kDeleteText = QStringLiteral("删除任务");

    TaskActionSheet(std::function<void()> onEdit, std::function<void()> onDelete, QWidget* parent = nullptr);
    ~TaskActionSheet() override;

    TapArea* editRow() const { return edit_; }
    TapArea* deleteRow() const { return delete_; }

    void closeSheet();
    // Set by whoever shows the sheet.
    void setCloser(std::function<void()> closer) { closer_ = std::move(closer); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> closer_;
    TapArea* edit_ = nullptr;
    TapArea* delete_ = nullptr;
};

// Slides the sheet up at the bottom of the window of `context`, as wide as
// the window up to 640 px and centred.
TaskActionSheet* showTaskActionSheet(QWidget* context, std::function<void()> onEdit, std::function<void()> onDelete);

} // namespace mofan
