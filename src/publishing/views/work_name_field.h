#pragma once
// The one-line name of the work being published, as the publish page shows
// it: a borderless input with the length counter at its end ("12/30", in the
// secondary text colour). A name wider than the input shows, while it is not
// edited, up to its last whole character and "…", clear of the counter. The
// name is saved when the input loses focus: the local document row is
// renamed and the view list renames the view on the server. A variant decides
// which names it takes (DocumentTitleField refuses a blank one).
#include "workspace/models/view_entity.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

class QLabel;
class QLineEdit;

namespace mofan {

class DocumentService;
class ViewListBloc;

// Where a name is saved; without them leaving the field saves nothing.
struct WorkNameFieldServices {
    std::shared_ptr<DocumentService> documents;
    std::shared_ptr<ViewListBloc> viewList;
};

class WorkNameField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 60;

    QLineEdit* input() const { return input_; }
    QString counterText() const;
    int maxLength() const { return maxLength_; }
    const ViewEntity& work() const { return work_; }
    // The name last taken from the work or saved.
    const QString& lastSavedName() const { return lastSavedName_; }
    // The name as the user has it now: the input's text when leaving the
    // field would save it, else the last saved name.
    QString editedName() const;

    // The work as it is now listed: a work that differs in any field puts its
    // name into the input, replacing what was typed and not saved.
    void setWork(ViewEntity work);

    // What leaving the field does; the save completes before it returns.
    QCoro::Task<> saveOnLeaving();

Q_SIGNALS:
    // A new name reached the view list.
    void nameSaved(const QString& name);

protected:
    struct Look {
        double fontSize = 0;
        // The input and counter stand in this far on each side; a narrow field
        // gives it up, down to `leastInset`, while the input has less room
        // than nine characters of its type.
        int sideInset = 0;
        int leastInset = 0;
        QString hintKey;
        QString objectName; // "<objectName>Input", "<objectName>Counter"
        // Empty or blank text goes back to the last saved name.
        bool refusesBlank = false;
    };

    WorkNameField(int maxLength, ViewEntity work, WorkNameFieldServices services, Look look, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeInsets();
    void setFieldText(const QString& name);
    void applyStyle();
    void updateCounter();

    int maxLength_;
    ViewEntity work_;
    WorkNameFieldServices services_;
    Look look_;
    QString lastSavedName_;
    QLineEdit* input_ = nullptr;
    QLabel* counter_ = nullptr;
};

} // namespace mofan
