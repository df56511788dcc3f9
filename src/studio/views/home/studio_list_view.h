#pragma once
// The "studios" segment: the loading view, the error view with "重试", the
// empty state that invites a first studio, or the grid (the generation entry
// card, then a card per studio) with its footer ("第 n 页", the total, the
// count shown, "加载更多" / a spinner / "已加载全部工作室"). Columns follow
// the window's width; a studio loaded or refused while studios are shown
// keeps the grid. After a failed first page the error view stays until the
// next load starts, though the page's error listener clears the list's error.
#include "studio/state/studio_makers.h"
#include "studio/state/studio_states.h"

#include "records/broadcast.h"

#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QScrollArea;

namespace mofan {

class AIStudioCubit;
class GeneralButton;
class GeneralText;
class StudioCard;
class StudioGenerationEntryCard;
class StudioGrid;

class StudioListView : public QWidget {
    Q_OBJECT
public:
    enum class Shown { loading, error, empty, grid };
    using OpenPage = std::function<void(const QString& path, const QVariant& extra)>;

    // `makers` give the one-click generation its services.
    StudioListView(std::shared_ptr<AIStudioCubit> cubit, StudioMakers makers, OpenPage open,
                   std::function<void()> createStudio, QWidget* parent = nullptr);
    ~StudioListView() override;

    Shown shown() const { return shown_; }
    QString errorText() const;
    // The grid's cells: the generation entry, then the studio cards.
    QList<QWidget*> cells() const;
    QList<StudioCard*> cards() const { return cards_; }
    int columns() const;
    QStringList footerTexts() const;
    GeneralButton* loadMoreButton() const { return loadMore_; }
    bool showsLoadMoreSpinner() const;
    bool showsAllLoaded() const;
    bool showsFooter() const;
    GeneralButton* retryButton() const { return retry_; }
    GeneralButton* manualCreateButton() const { return manualCreate_; }
    StudioGenerationEntryCard* emptyEntryCard() const { return emptyEntry_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render(const StudioListState& state);
    void syncCards(const QList<AIStudio>& studios);
    void openGeneration();

    std::shared_ptr<AIStudioCubit> cubit_;
    StudioMakers makers_;
    OpenPage open_;
    std::function<void()> createStudio_;
    Subscription subscription_;
    Shown shown_ = Shown::loading;
    std::optional<QString> stickyError_;
    QList<AIStudio> cardStudios_;

    QWidget* loading_ = nullptr;
    QWidget* error_ = nullptr;
    GeneralText* errorText_ = nullptr;
    GeneralButton* retry_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* empty_ = nullptr;
    StudioGenerationEntryCard* emptyEntry_ = nullptr;
    GeneralButton* manualCreate_ = nullptr;
    StudioGrid* grid_ = nullptr;
    StudioGenerationEntryCard* gridEntry_ = nullptr;
    QList<StudioCard*> cards_;
    QWidget* footer_ = nullptr;
    GeneralText* pageText_ = nullptr;
    GeneralText* totalText_ = nullptr;
    GeneralText* countText_ = nullptr;
    GeneralButton* loadMore_ = nullptr;
    QWidget* moreSpinner_ = nullptr;
    GeneralText* allLoaded_ = nullptr;
};

} // namespace mofan
