#pragma once
// The task editor's "计划执行时间" section: the planned time's day and hour,
// the date and time pickers, and nine quick picks (four fixed hours of today,
// five offsets from the chosen time). It holds no time of its own: it shows
// the draft's time and hands every new one to the editor. A past time is only
// warned about here; the editor's check refuses to save it.
#include "records/record.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace mofan {

class TapArea;

struct QuickTimePick {
    QString label;
    QDateTime value;
    bool fixedHour = false; // one of today's hours, not an offset
};
MOFAN_RECORD(QuickTimePick, label, value, fixedHour)

// The nine picks for the chosen time, with "today" taken from `now`.
QList<QuickTimePick> quickTimePicks(const QDateTime& scheduled, const QDateTime& now);
// A fixed-hour pick whose day, hour and minute the chosen time has.
bool isQuickPickHighlighted(const QuickTimePick& pick, const QDateTime& scheduled);
// "今天", "明天", "后天", else "3月5日" (no year).
QString relativeDayLabel(const QDateTime& time, const QDateTime& now);
// The chosen time on another day, or at another hour and minute; seconds 0.
QDateTime scheduleOnDate(const QDateTime& scheduled, const QDate& date);
QDateTime scheduleAtTime(const QDateTime& scheduled, const QTime& time);

class ScheduleTimePicker : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("计划执行时间");
    static inline const QString kTimePassed = QStringLiteral("所选时间已过，请选择未来时间");
    static inline const QString kQuickPicksTitle = QStringLiteral("快捷选择时间");
    static constexpr int kDateRangeDays = 365;

    explicit ScheduleTimePicker(std::function<void(const QDateTime&)> onChanged, QWidget* parent = nullptr);

    // The draft's time and whether a save or delete runs.
    void setInputs(const QDateTime& scheduled, bool busy);

    // The pickers; each changes the time only when the user confirms.
    void pickScheduleDate();
    void pickScheduleTime();

    QWidget* warningRow() const { return warning_; }
    TapArea* dateBox() const;
    TapArea* timeBox() const;
    QString dateText() const;
    QString timeText() const;
    // The chips in display order.
    QList<TapArea*> chips() const { return chips_; }
    bool isChipHighlighted(int index) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void choose(const QDateTime& time);

    std::function<void(const QDateTime&)> onChanged_;
    QDateTime scheduled_;
    bool busy_ = false;
    bool built_ = false;
    QDateTime builtNow_;
    QVBoxLayout* layout_ = nullptr;
    QPointer<QWidget> content_;
    QPointer<QWidget> warning_;
    QPointer<TapArea> dateBox_;
    QPointer<TapArea> timeBox_;
    QString dateText_;
    QString timeText_;
    QList<TapArea*> chips_;
    QList<bool> highlighted_;
};

} // namespace mofan
