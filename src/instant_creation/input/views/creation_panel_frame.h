#pragma once
// The card both creation panels (taxonomy picker, options form) sit on: a
// rounded box in the given background (the theme's surface when none) whose
// content the panel builds afresh after every change and on a theme switch,
// and the header row they share: an icon, the title and, at the right, the
// arrow that flips the panel's expanded flag.
#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace mofan {

// The box of the creation panels and of the page around them: rounded, a
// 1 px outline in the divider colour, filled with `fill` (the theme's surface
// when invalid).
void paintCreationPanelBox(QWidget* widget, double radius, const QColor& fill = {});

class CreationPanelFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 16;

    explicit CreationPanelFrame(QWidget* parent = nullptr);

    void setBackground(const QColor& background);

    // The header: `toggleName` names the arrow for tests and accessibility.
    static QWidget* header(const QString& iconPath, const QString& title, bool expanded,
                           std::function<void()> onToggle, const QString& toggleName);

protected:
    // Builds the content for the current state.
    virtual QWidget* buildContent() = 0;
    // Replaces the shown content; the old one goes once its events are done
    // (a chip may be tapping it right now).
    void rebuild();

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QColor background_;
    QVBoxLayout* layout_ = nullptr;
    QPointer<QWidget> content_;
};

} // namespace mofan
