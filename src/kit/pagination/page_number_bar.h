#pragma once
// The row of page numbers under a paged list: a previous arrow, a window of
// page buttons around the current page, a gap and a next arrow. It never
// changes the page itself: a press asks onPageChanged, and the caller loads
// the page and sets the new current page.
#include "core/paging/compute_visible_pages.h"
#include "kit/pagination/page_button_style.h"
#include "kit/theme/text_style.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;
class QHBoxLayout;

namespace mofan {

class GeneralButton;

class PageNumberBar : public QWidget {
    Q_OBJECT
public:
    struct Params {
        int totalPages = 1;
        int currentPage = 1;
        int maxVisiblePages = 10;
        std::function<void(int page)> onPageChanged {};
        // Invalid colours: the theme's primary colour for the current page, none for the others.
        PageButtonStyle selectedStyle {};
        PageButtonStyle style {};
        std::optional<TextStyle> textStyle {}; // the other pages' labels
        QWidget* previousIcon = nullptr;        // default: a 20 px left chevron
        QWidget* nextIcon = nullptr;            // default: a 20 px right chevron
        int gap = 0;                            // before the next arrow
    };

    explicit PageNumberBar(Params params, QWidget* parent = nullptr);

    // New page count and current page, as after loading a page.
    void setPages(int totalPages, int currentPage);
    int currentPage() const { return params_.currentPage; }
    VisiblePages visiblePages() const { return visible_; }

    QAbstractButton* previousButton() const { return previous_; }
    QAbstractButton* nextButton() const { return next_; }
    QList<GeneralButton*> pageButtons() const { return pages_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuildPages();
    void ask(int page);

    Params params_;
    VisiblePages visible_;
    QHBoxLayout* row_ = nullptr;
    QAbstractButton* previous_ = nullptr;
    QAbstractButton* next_ = nullptr;
    QWidget* gapBox_ = nullptr;
    QList<GeneralButton*> pages_;
};

} // namespace mofan
