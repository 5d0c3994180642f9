// A headless runtime with helpers to put elements on its stage and step whole frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backends/headless/HeadlessBackend.hpp"

namespace vimble::test {

class HeadlessFixture {
public:
    HeadlessBackend backend{RuntimeConfig{}};
    Runtime& runtime = backend.runtime();
    Stage& stage = runtime.stage();
    Motion& motion = runtime.motion();

    // A new element in front of everything on the stage (or of parent's children).
    Element& add(std::string name = {}, Element* parent = nullptr) {
        auto e = std::make_unique<Element>();
        e->name = std::move(name);
        return (parent ? *parent : stage).addChild(std::move(e));
    }
    // An element with a filled square of side `size` whose top-left corner is its origin.
    Element& addSquare(std::string name, double size, Element* parent = nullptr) {
        Element& e = add(std::move(name), parent);
        e.graphics().beginFill(0x884422);
        e.graphics().drawRect(0, 0, size, size);
        e.graphics().endFill();
        return e;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) backend.step();
    }
};

// For table tests: the fixture plus a parameter.
template <class Param>
class HeadlessTableTest : public HeadlessFixture, public ::testing::TestWithParam<Param> {};

class HeadlessTest : public HeadlessFixture, public ::testing::Test {};

// Names table cases by their `name` field in test output.
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& tc) const {
        return tc.param.name;
    }
};

}  // namespace vimble::test
