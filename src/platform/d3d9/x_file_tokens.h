#pragma once

// The tokens of a `.x` file, text or binary, for the model reader (x_file.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::d3d9 {

// The file cut into tokens: names, quoted strings, numbers and braces. The
// list separators ";" and "," carry nothing the reader needs (writers use
// them loosely), so they are dropped here. Text and binary files give the
// same tokens.
struct Token {
    enum Kind { name, string, number, open, close, other } kind = other;
    std::string_view text;        // a name's or string's text; a text number's digits
    bool binary_number = false;   // a number from a binary file: `whole` and `real`
    bool binary_integer = false;  // … which was written as an integer
    std::uint32_t whole = 0;
    float real = 0;
    size_t offset = 0;  // where it starts in the file
};

class Tokenizer {
public:
    explicit Tokenizer(std::string_view file) : file_(file) {}

    // False with a reason for a file that is no `.x` file of ours; then
    // `error_offset()` tells where in the file.
    bool run(std::vector<Token>& tokens, std::string& error);
    size_t error_offset() const { return error_offset_; }

private:
    bool text(std::vector<Token>& tokens, std::string& error);
    bool binary(std::vector<Token>& tokens, std::string& error);

    std::string_view file_;
    bool double_floats_ = false;
    size_t error_offset_ = 0;
};

}  // namespace platform::d3d9
