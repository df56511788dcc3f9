#pragma once
// The emoji picker: EmojiPickerMenu (the popup content: reports the pick and
// Escape), EmojiPickerPanel (loads the groups and the usage list, counts each
// pick) and EmojiTabsView (the search field, the category tabs and the page
// of emoji of the chosen tab).
#include "editor/emoji/emoji_models.h"

#include "core/state/request_order.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QStackedLayout;

namespace mofan {

class KeyValueStore;
class LoadingSpinner;
class TapArea;

// The picker's configuration in the theme of `widget`, its texts translated.
EmojiPickerConfig buildEmojiPickerConfig(const QWidget* widget);

// What the panel hands the view: the groups (shared, not copied) and the
// selection callback (the page's category and the entry).
struct EmojiPickerData {
    std::shared_ptr<QList<EmojiGroup>> groups;
    std::function<void(EmojiCategory, const EmojiEntry&)> onSelected;
};

// A grid of emoji cells; only the cells in view are drawn.
class EmojiGridView : public QAbstractScrollArea {
    Q_OBJECT
public:
    EmojiGridView(const EmojiPickerConfig& config, std::function<void(int)> onTap, QWidget* parent = nullptr);

    void setEntries(QList<EmojiEntry> entries);
    const QList<EmojiEntry>& entries() const { return entries_; }
    // The cell of entry `index`, in viewport coordinates.
    QRect cellRect(int index) const;
    // The size the view gives its emoji.
    void setEmojiSize(double size);
    double emojiSize() const { return emojiSize_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int cellSize() const;
    int indexAt(const QPoint& point) const;
    void updateScrollRange();
    void applyScrollBarStyle();

    EmojiPickerConfig config_;
    std::function<void(int)> onTap_;
    QList<EmojiEntry> entries_;
    double emojiSize_ = 32;
    int hovered_ = -1;
    int pressed_ = -1;
};

class EmojiTabsView : public QWidget {
    Q_OBJECT
public:
    EmojiTabsView(EmojiPickerConfig config, EmojiPickerData data, QWidget* parent = nullptr);
    ~EmojiTabsView() override;

    // Whether the view shows search results (a search text or hits).
    bool isSearching() const;
    // The index of the selected tab while browsing.
    int selectedTab() const { return tabIndex_; }
    // The category of the page shown.
    EmojiCategory shownCategory() const;
    // The text of an empty page (no recent emoji, no hits); empty otherwise.
    QString emptyPageText() const;
    int tabCount() const;
    // The size of one emoji at the view's width.
    double emojiSize() const;
    QLineEdit* searchField() const { return search_; }
    EmojiGridView* grid() const { return grid_; }
    // Taps tab i (as the pointer does): the pages slide to page i.
    void tapTab(int index);
    // Whether the pages are sliding after a tab tap.
    bool isSliding() const;
    // The group list changed (a pick counted): shows the page again.
    void refresh();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void searchEmojis(const QString& text);
    void rebuildTabs();
    void showPage();
    void applyStyle();

    EmojiPickerConfig config_;
    EmojiPickerData data_;
    EmojiGroup searchGroup_{EmojiCategory::SEARCH, {}};
    int tabIndex_ = 0;
    int pageIndex_ = 0;
    QLineEdit* search_ = nullptr;
    QWidget* tabBar_ = nullptr;
    QList<TapArea*> tabs_;
    QWidget* pageHost_ = nullptr;
    QStackedLayout* pages_ = nullptr;
    class EmojiPageSlide* slide_ = nullptr;
    QLabel* emptyText_ = nullptr;
    EmojiGridView* grid_ = nullptr;
};

class EmojiPickerPanel : public QWidget {
    Q_OBJECT
public:
    EmojiPickerPanel(std::shared_ptr<KeyValueStore> store,
                     std::function<void(EmojiCategory, const EmojiEntry&)> onEmojiSelected, EmojiPickerConfig config,
                     QWidget* parent = nullptr);
    ~EmojiPickerPanel() override;

    // A configuration unlike the one held reloads the groups.
    void setConfig(const EmojiPickerConfig& config);
    const EmojiPickerConfig& config() const { return config_; }
    bool isLoaded() const { return loaded_; }
    // The view once loaded, else null.
    EmojiTabsView* view() const { return view_; }
    LoadingSpinner* progressIndicator() const { return spinner_; }
    const QList<EmojiUsage>& usage() const { return usage_; }

private:
    friend struct EmojiPickerPanelLoad;
    void reload();
    void showLoaded();
    void replaceRecentGroup();
    void selected(EmojiCategory category, const EmojiEntry& entry);

    std::shared_ptr<KeyValueStore> store_;
    std::function<void(EmojiCategory, const EmojiEntry&)> onEmojiSelected_;
    EmojiPickerConfig config_;
    std::shared_ptr<QList<EmojiGroup>> groups_ = std::make_shared<QList<EmojiGroup>>();
    QList<EmojiUsage> usage_;
    bool loaded_ = false;
    // A load that is no longer the latest is dropped.
    RequestOrder loads_;
    LoadingSpinner* spinner_ = nullptr;
    EmojiTabsView* view_ = nullptr;
    QStackedLayout* stack_ = nullptr;
};

// The picker as a popup's content. While it exists, Escape calls onExit and
// goes no further (not to the editor, not to its shortcuts).
class EmojiPickerMenu : public QWidget {
    Q_OBJECT
public:
    EmojiPickerMenu(std::shared_ptr<KeyValueStore> store, std::function<void(const EmojiEntry&)> onSubmitted,
                    std::function<void()> onExit, QWidget* parent = nullptr);
    ~EmojiPickerMenu() override;

    EmojiPickerPanel* panel() const { return panel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::function<void(const EmojiEntry&)> onSubmitted_;
    std::function<void()> onExit_;
    EmojiPickerPanel* panel_ = nullptr;
};

} // namespace mofan
