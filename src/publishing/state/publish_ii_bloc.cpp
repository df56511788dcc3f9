#include "publishing/state/publish_ii_bloc.h"

namespace mofan {

PublishIIBloc::PublishIIBloc() : Bloc(PublishIIState{})
{
    on<PublishIIEventInitial>([](const PublishIIEventInitial&) {});
}

} // namespace mofan
