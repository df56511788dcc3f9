#pragma once
// The shape tests of the standard block types: a block that fails the test of
// its type is drawn as a placeholder box and written back unchanged.
namespace mofan {

class Node;

// Types without a standard test (including unknown ones) pass.
bool passesStandardShapeTest(const Node& node);

} // namespace mofan
