#pragma once
// The new-document control of the sidebar, laid out by its width: below 124
// a column 78 high with a plus button over an arrow button; from 124 a row 40
// high with a wide button (plus badge and "views.new_article") and a 44-wide
// arrow button. Plus and the wide button create an article; an arrow button
// opens a menu of the two document kinds 8 below it.
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "records/maybe.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace mofan {

class AnchoredPanelEntry;

class NewDocumentButtons : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 124;
    static constexpr int kNarrowHeight = 78;
    static constexpr int kPlusHeight = 44;
    static constexpr int kNarrowButtonWidth = 44;
    static constexpr int kWideHeight = 40;
    static constexpr int kArrowWidth = 44;
    static constexpr int kRadius = 30;
    static constexpr int kBadgeSize = 32;
    static constexpr int kBadgeGap = spaceStep::kSm;
    static constexpr int kLabelSize = typeStep::kBodySmall;
    static constexpr int kSideMargin = spaceStep::kMd;
    static constexpr int kMenuDrop = 8;
    static constexpr int kMenuRowHeight = 48;
    static constexpr int kMenuIconSize = 16;
    static constexpr int kMenuWidth = 160;

    // What a choice does; openNewDocument unless given.
    using Open = std::function<void(Nullable<QString> viewType)>;

    explicit NewDocumentButtons(Open open = {}, QWidget* parent = nullptr);
    ~NewDocumentButtons() override;

    bool isWide() const { return wide_; }
    // The plus button (narrow) or the wide button.
    QAbstractButton* newButton() const { return newButton_; }
    QAbstractButton* arrowButton() const { return arrowButton_; }
    // The kinds menu while open.
    QWidget* menu() const;
    // Chooses a row of the open menu ("article" or "video").
    void chooseFromMenu(const QString& viewType);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build(bool wide);
    void place();
    void openMenu();
    void closeMenu();
    void create(Nullable<QString> viewType);

    Open open_;
    bool wide_ = false;
    bool built_ = false;
    QAbstractButton* newButton_ = nullptr;
    QAbstractButton* arrowButton_ = nullptr;
    QPointer<AnchoredPanelEntry> menuEntry_;
};

} // namespace mofan
