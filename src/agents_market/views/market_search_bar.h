#pragma once
// The market home's search and category bar: in the middle half of its row,
// on a frosted face (the home's backdrop behind it blurred, a faint white
// sheen and border), the search icon (a tap puts the focus into the field),
// the search field with its clear icon while it holds text, and the category
// chooser with the chosen category's label. Every change of the text
// searches at once (an empty text clears the search); the chooser opens the
// category list in the window's overlay, under the bar: "全部" and every
// category, each choice filtering the market and searching again with the
// text in the field.
//
// The bar appears 800 ms after it is first shown, fading in over 500 ms. Its
// text, label and open list live with it: the home builds a new bar each time
// it is built.
#include "agents_market/models/ai_category.h"

#include "core/clock/timer_handle.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace mofan {

class AIMarketBloc;
class AnchoredPanelEntry;
class AppTextField;
class GeneralText;
class MarketFadeIn;
class SvgIcon;
class TapArea;
class TextController;

class MarketSearchBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 60;
    static constexpr qint64 kFadeDelayMs = 800;
    static constexpr qint64 kFadeMs = 500;
    static constexpr int kListHeight = 300;
    static constexpr qint64 kListOpenMs = 200;
    inline static const QString kAllCategories = QStringLiteral("全部");
    inline static const QString kHint = QStringLiteral("搜索你感兴趣的智能体");

    struct Params {
        std::shared_ptr<AIMarketBloc> bloc {};
        // Every category, in server order (the list's rows).
        QList<AICategory> categories {};
        // From the bar's top to the list's top.
        int listOffset = kHeight;
        // What lies behind a rectangle of the bar, in the bar's coordinates,
        // before it is blurred; none: a plain frosted face.
        std::function<QImage(const QRect&)> backdrop {};
    };

    explicit MarketSearchBar(Params params, QWidget* parent = nullptr);
    ~MarketSearchBar() override;

    void setCategories(QList<AICategory> categories);

    // The middle half that holds the controls.
    QWidget* bar() const { return bar_; }
    AppTextField* field() const { return field_; }
    QString text() const;
    QString categoryLabel() const;
    TapArea* searchIcon() const { return searchIcon_; }
    TapArea* clearButton() const { return clear_; }
    TapArea* chooser() const { return chooser_; }
    bool isListOpen() const;
    AnchoredPanelEntry* listEntry() const;
    // The list's rows, "全部" first, while the list is open.
    QList<TapArea*> listRows() const;
    double opacity() const;

    void toggleList();
    void closeList();
    // "全部" for none.
    void chooseCategory(const std::optional<AICategory>& category);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search(const QString& text);
    void placeBar();
    void updateChooserIcon();
    void captureBackdrop();

    Params params_;
    QWidget* bar_ = nullptr;
    TapArea* searchIcon_ = nullptr;
    AppTextField* field_ = nullptr;
    TextController* controller_ = nullptr;
    TapArea* clear_ = nullptr;
    TapArea* chooser_ = nullptr;
    GeneralText* label_ = nullptr;
    SvgIcon* chooserIcon_ = nullptr;
    SvgIcon* chooserOpenIcon_ = nullptr;
    QString chosenLabel_ = kAllCategories;
    QPointer<AnchoredPanelEntry> entry_;
    MarketFadeIn* fade_ = nullptr;
    bool shownOnce_ = false;
    QImage backdrop_;
};

} // namespace mofan
