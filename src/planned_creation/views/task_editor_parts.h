#pragma once
// What the task editor's sections share: the card each section sits on, the
// heading, the orange warning row, the colours of warnings and notes, and
// the few icons the icon set lacks.
#include <QColor>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace mofan {

class GeneralText;
class SvgIcon;

// The orange of warnings (a missing title, a past time, the account rules).
QColor taskEditorWarningColor(const QWidget* widget);
// The fill of the section cards, which the embedded panels take too.
QColor taskEditorCardColor(const QWidget* widget);

// A rounded card of the card colour holding one section.
class TaskSectionCard : public QWidget {
    Q_OBJECT
public:
    explicit TaskSectionCard(QWidget* parent = nullptr);
    QVBoxLayout* column() const { return column_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* column_ = nullptr;
};

GeneralText* taskSectionHeading(const QString& text);

// A warning triangle and the text, both orange.
QWidget* taskWarningRow(const QString& text);

// Takes a widget out of view and deletes it once control is back in the
// event loop: a tap on it may be what replaced it.
void retireTaskWidget(QWidget* widget);

enum class TaskEditorIcon { calendar, clock, arrowUp, globe, pencil };
SvgIcon* taskEditorIcon(TaskEditorIcon icon, int size, const QColor& color);

} // namespace mofan
