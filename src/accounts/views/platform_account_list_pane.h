#pragma once
// The right pane of the accounts page: the bound accounts of the page's
// PlatformBloc as a table with a search by user name and login status, the
// one-key check of the shown accounts, access or re-login and deletion per
// account, and a pager of pages of 10. Rebuilt from every state.
//
// Shown, by state: a spinner until a list is loaded (the error and "重试",
// which loads the first page again, when that first load failed); only the
// empty state when there are no accounts and no search; else the toolbar, the
// table header, the rows and, with at least one row, the pager.
//
// The search runs once each time the name field loses the focus (Enter ends
// the editing and so takes it away), never while typing; choosing a status
// and "重置" run it at once. Every search goes back to page 1.
#include "accounts/models/platform_account_row.h"
#include "accounts/views/platform_login_support.h"
#include "kit/dropdown/general_input_dropdown.h"
#include "records/broadcast.h"
#include "records/maybe.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

class QStackedLayout;
class QVBoxLayout;

namespace mofan {

class AppTextField;
class GeneralButton;
class GeneralText;
class PageNumberBar;
class PlatformBloc;
struct PlatformState;

class PlatformAccountListPane : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;
    static constexpr int kVisiblePageNumbers = 5;

    enum class Shown { loading, failed, empty, table };

    PlatformAccountListPane(std::shared_ptr<PlatformBloc> bloc, PlatformLoginSupport support,
                            QWidget* parent = nullptr);
    ~PlatformAccountListPane() override;

    Shown shown() const;
    // The view state: the name searched for, the status filter ("1" invalid,
    // "0" valid; "" before any choice, absent after a reset), the page shown
    // (from 1) and the page count.
    QString searchText() const;
    Nullable<QString> status() const { return status_; }
    int currentPage() const { return currentPage_; }
    int totalPages() const { return totalPages_; }
    const QList<PlatformAccountRow>& rows() const { return rows_; }

    AppTextField* searchField() const { return search_; }
    QWidget* clearSearchButton() const { return clearSearch_; }
    GeneralInputDropdown<QString>* statusDropdown() const { return statusDropdown_; }
    GeneralButton* resetButton() const { return reset_; }
    GeneralButton* checkButton() const { return check_; }
    QWidget* emptyState() const { return empty_; }
    QWidget* toolbar() const { return toolbar_; }
    GeneralText* errorText() const { return error_; }
    GeneralButton* retryButton() const { return retry_; }
    // Shown only with at least one row.
    PageNumberBar* pager() const { return pager_; }
    QList<QWidget*> rowViews() const { return rowViews_; }
    // Row i's access or re-login button, and its delete button.
    GeneralButton* openButton(int row) const;
    GeneralButton* deleteButton(int row) const;

    // Page 1 of the accounts matching the name and status.
    void searchPlatformAccounts();
    // The row's platform login with its stored cookies preset; each
    // recognised login reloads the shown page.
    QCoro::Task<> openAccountPlatform(PlatformAccountRow row);

protected:
    void changeEvent(QEvent* event) override;

private:
    void render(const PlatformState& state);
    void renderRows();
    QWidget* buildToolbar();
    QWidget* buildTableHeader();
    QWidget* rowView(const PlatformAccountRow& row);
    void choosePage(int page);
    void resetSearch();
    void refreshClearButton();

    std::shared_ptr<PlatformBloc> bloc_;
    PlatformLoginSupport support_;
    Subscription subscription_;
    Nullable<QString> status_ = QString();
    int currentPage_ = 1;
    int totalPages_ = 1;
    QList<PlatformAccountRow> rows_;

    QStackedLayout* stack_ = nullptr;
    QWidget* loading_ = nullptr;
    QWidget* failed_ = nullptr;
    QWidget* empty_ = nullptr;
    QWidget* table_ = nullptr;
    GeneralText* error_ = nullptr;
    GeneralText* emptyHint_ = nullptr;
    GeneralButton* retry_ = nullptr;
    QWidget* toolbar_ = nullptr;
    AppTextField* search_ = nullptr;
    QWidget* clearSearch_ = nullptr;
    GeneralInputDropdown<QString>* statusDropdown_ = nullptr;
    GeneralButton* reset_ = nullptr;
    GeneralButton* check_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    PageNumberBar* pager_ = nullptr;
    QList<QWidget*> rowViews_;
    QList<GeneralButton*> openButtons_;
    QList<GeneralButton*> deleteButtons_;
};

} // namespace mofan
