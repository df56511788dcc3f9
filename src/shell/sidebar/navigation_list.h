#pragma once
// The sidebar's list of feature pages. Wide (labels, two collapsible groups)
// or compact (one flat column of the twelve pages, icons with the labels in
// what room is left). The entry of the current route is highlighted; a tap on
// another entry opens its page.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace mofan {

class SidebarItem;

struct SidebarActions {
    // Opens a page (goToPage in the app).
    std::function<void(const QString& route)> pushRoute;
    // Runs before an entry's route is opened (the hot topics reload before "/my").
    std::function<void(const QString& route)> beforeOpen;
};

class NavigationList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kArrowSize = 16;
    static constexpr int kSelectedArrowSize = 18;
    static constexpr int kGroupFadeMs = 200;

    NavigationList(bool compact, std::optional<QString> currentRoute, SidebarActions actions,
                   QWidget* parent = nullptr);

    bool isCompact() const { return compact_; }
    // The entries shown now, top to bottom (children of a closed group are not).
    QList<SidebarItem*> items() const;
    // The entry of the current route; none when no shown entry is its page.
    SidebarItem* selectedItem() const;
    // Highlights the entry of another route (the entries are made anew) and
    // lays them out at once, so that their places are known.
    void setCurrentRoute(std::optional<QString> route);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    SidebarItem* makeItem(int index);
    void toggleGroup(int group);

    bool compact_;
    std::optional<QString> currentRoute_;
    SidebarActions actions_;
    QVBoxLayout* column_ = nullptr;
    QList<QPointer<SidebarItem>> items_;
    int fadeGroup_ = -1;    // the group whose children fade in on this build
    int toggledGroup_ = -1; // the group whose arrow changes on this build
};

} // namespace mofan
