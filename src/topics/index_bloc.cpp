/*
 * Starts from an empty state and registers an init handler that emits nothing.
 */
#include "topics/index_bloc.h"

namespace mofan {

IndexBloc::IndexBloc() : Bloc(IndexState{})
{
    on<IndexEventInit>([](const IndexEventInit&) {});
}

} // namespace mofan
