#pragma once
// A menu opened at the pointer (a card's secondary click, a small menu
// button): a raised card with one 48-high row per entry, an optional icon
// before its label, lit under the pointer. A click on a row closes the menu
// and then hands its value to the caller; a press beside the menu or Escape
// closes it without a choice. The menu opens in the window's overlay layer
// with its corner at the point, moved back inside the window where it would
// stick out.
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace mofan {

struct PopupMenuEntry {
    QString value;
    QString label;
    // A Material icon's code point (kit/icons/material_icon.h); 0 for none.
    int materialIcon = 0;
    // A thin rule above the entry, setting it apart from those before.
    bool dividerBefore = false;
    // The icon's and label's colour (a destructive entry's red); invalid: the theme's.
    QColor color {};
};

class PopupMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEntryHeight = 48;
    static constexpr int kIconSize = 20;
    static constexpr int kSidePadding = spaceStep::kLg;
    static constexpr int kIconGap = spaceStep::kMd;
    static constexpr int kLabelSize = typeStep::kBody;
    static constexpr int kMinWidth = 112;
    static constexpr int kRadius = 4;
    static constexpr int kElevation = 8;
    static constexpr int kDividerHeight = 9; // the rule and the room around it
    // Room around the card for its shadow.
    static constexpr int kShadowMargin = kElevation;

    PopupMenu(QList<PopupMenuEntry> entries, std::function<void(const QString& value)> onChoose,
              QWidget* parent = nullptr);

    QStringList labels() const;
    // The row of an entry, as the pointer clicks it; nullptr for no such value.
    QWidget* row(const QString& value) const;
    // As a click on the entry's row.
    void choose(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<PopupMenuEntry> entries_;
    QList<QWidget*> rows_;
    std::function<void(const QString&)> onChoose_;
};

// Opens the menu over the window of `context` at the pointer position
// `globalPos`. The menu is returned (it closes itself).
PopupMenu* showPopupMenu(QWidget* context, QPoint globalPos, QList<PopupMenuEntry> entries,
                         std::function<void(const QString& value)> onChoose);

// The open popup menu over the window of `context`, or nullptr.
PopupMenu* openPopupMenu(const QWidget* context);

} // namespace mofan
