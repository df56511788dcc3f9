#pragma once
// A month calendar in the app's look: Chinese day names, weeks from Monday,
// the month bar on the surface colour with the app's chevrons, and day cells
// painted as rounds (today outlined, a marked day filled). Pickers derive
// from it and say which days are marked.
#include <QCalendarWidget>
#include <QDate>

namespace mofan {

class ThemedCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit ThemedCalendar(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Paints one day: filled when `marked`, on a light band when `inBand`
    // (the days between the ends of a range).
    void paintDayCell(QPainter* painter, const QRect& rect, QDate date, bool marked, bool inBand) const;

private:
    void applyTheme();

    bool applyingTheme_ = false;
};

} // namespace mofan
