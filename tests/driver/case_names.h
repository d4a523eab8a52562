// Readable names for the cases of a parameterised test: the case's own
// `name` field made into an identifier ("F1 xterm" becomes F1_xterm_13),
// so that a test's name and its failure say which case it is instead of
// printing the bytes of its object.
//   INSTANTIATE_TEST_SUITE_P(Terminals, SingleKey, testing::Values(...), vesk::caseName<KeyCase>);
// (gtest_discover_tests then needs NO_PRETTY_VALUES, which keeps these
// names as they are.)
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace vesk {

template <typename Case>
std::string caseName(const testing::TestParamInfo<Case>& info) {
    std::string out;
    for (const char* p = info.param.name; *p != 0; p++) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (std::isalnum(c)) {
            out += static_cast<char>(c);
        } else if (!out.empty() && out.back() != '_') {
            out += '_';
        }
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    // Two cases whose names differ only in punctuation stay apart.
    return out + "_" + std::to_string(info.index);
}

}  // namespace vesk
