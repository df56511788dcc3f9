#pragma once
// A builder whose components are of class C, made from the context and the
// parent widget; its configuration and shape test are the builder's own.
#include "platform/editor/view/block_component_builder.h"

namespace mofan {

// A builder making components of class C (constructed from the context and
// the parent widget).
template <class C>
class ComponentBuilder : public BlockComponentBuilder {
public:
    BlockComponent* build(const BlockComponentContext& context, QWidget* parent) const override
    {
        return new C(context, parent);
    }
};

} // namespace mofan
