#pragma once

#include <gtest/gtest.h>

#include <string>

namespace orvant::test {

// Names each case of a parameterised table by its `name` field, so CTest lists readable names that
// stay the same between builds (the default is the case's index and its raw bytes).
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

}  // namespace orvant::test
