// Run with --function-lines 10: one function past the limit, and what is no function.
#include <string>

namespace probe {

// A table of data is no function, however long.
const int kTable[] = {
    1,
    2,
    3,
    4,
    5,
    6,
    7,
    8,
    9,
    10,
};

// Braces in literals and comments do not count: "}" '{' R"(}}})" /* { */
int shortOne() {
    const char* brace = "}";
    const std::string raw = R"x({ ) " })x";
    return brace[0] + static_cast<int>(raw.size()) + '}';  // }
}

int longOne(int x) {
    auto twice = [](int y) {
        return y * 2;
    };
    if (x > 0) {
        x = twice(x);
    }
    for (int i = 0; i < 3; ++i) {
        x += i;
    }
    return x;
}

}  // namespace probe
