#pragma once
// The 200-pixel panel of works at the left of the creation page: the view
// list panel of the workspace (empty without a view list).
#include "workspace/views/view_list_panel.h"

#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace mofan {

class WorksPanel : public QWidget {
    Q_OBJECT
public:
    explicit WorksPanel(std::shared_ptr<ViewListBloc> viewList = {}, QWidget* parent = nullptr) : QWidget(parent)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        list_ = new ViewListPanel(std::move(viewList));
        column->addWidget(list_);
    }
    ViewListPanel* list() const { return list_; }

private:
    ViewListPanel* list_ = nullptr;
};

} // namespace mofan
