#pragma once
// The page at "/": checks the stored login at once while showing a progress
// indicator, then goes to "/my" for a signed-in user and to "/SignInScreen"
// otherwise.
#include "records/broadcast.h"

#include <QWidget>
#include <memory>

namespace mofan {

class StartScreenBloc;

class StartScreen : public QWidget {
    Q_OBJECT
public:
    explicit StartScreen(std::shared_ptr<StartScreenBloc> bloc, QWidget* parent = nullptr);
    ~StartScreen() override;

private:
    std::shared_ptr<StartScreenBloc> bloc_;
    Subscription subscription_;
};

} // namespace mofan
