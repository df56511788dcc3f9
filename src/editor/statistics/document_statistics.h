#pragma once
// The small figures at the end of the editor's toolbar: the document's
// characters ("1.2万字") and, after a dot, an image icon with the number of
// its images, whose tooltip says how many there are. The figures follow
// every transaction of the editor.
#include "editor/statistics/document_statistics_counts.h"
#include "records/broadcast.h"

#include <QColor>
#include <QWidget>

class QLabel;

namespace mofan {

class EditorState;
class HoverTooltip;
class StatisticsDot;
class SvgIcon;

class DocumentStatistics : public QWidget {
    Q_OBJECT

public:
    // The state outlives the view.
    explicit DocumentStatistics(EditorState& state, QWidget* parent = nullptr);
    ~DocumentStatistics() override;

    int characterCount() const { return counter_.characters(); }
    int imageCount() const { return counter_.images(); }
    // What the view shows: "0字", the image number and the image tooltip.
    QString characterText() const;
    QString imageText() const;
    QString imageTooltip() const;
    HoverTooltip* imageHover() const { return imageHover_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void applyTheme();

    DocumentStatisticsCounter counter_;
    Subscription transactions_;
    QLabel* characters_ = nullptr;
    StatisticsDot* dot_ = nullptr;
    SvgIcon* imageIcon_ = nullptr;
    QLabel* images_ = nullptr;
    HoverTooltip* imageHover_ = nullptr;
    QColor textColor_;
    QColor faintColor_;
};

} // namespace mofan
