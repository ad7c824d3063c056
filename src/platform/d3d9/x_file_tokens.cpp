/*
 * Cuts a `.x` file into the tokens the model reader walks. `run` checks the 16-byte header,
 * records whether binary floats are 8 bytes wide, then hands the rest to the text or the binary
 * scanner. Both scanners append to the same list and drop separators, so the reader sees one kind
 * of stream either way. On failure they fill `error` and, except for a bad header,
 * `error_offset_`, which `error_offset()` reports.
 */
#include "platform/d3d9/x_file_tokens.h"

#include <cstring>

#include "platform/number_text.h"

namespace platform::d3d9 {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
// Bytes of 0x80 and above count as name characters, so names in a multibyte encoding stay whole;
// '-', '+' and '.' count too, so a signed or fractional number comes out as one run.
bool is_name_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '+' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}
}  // namespace

// Only the first two version digits are compared: in "xof 0303txt 0032" the form is "txt " and the
// float size "0032", while the minor version is not checked.
bool Tokenizer::run(std::vector<Token>& tokens, std::string& error) {
    // "xof 0303txt 0032": the magic, the version, the form, the float size.
    if (file_.size() < 16 || file_.substr(0, 4) != "xof " || file_.substr(4, 2) != "03") {
        error = "not a .x file of version 3";
        return false;
    }
    const std::string_view form = file_.substr(8, 4), float_size = file_.substr(12, 4);
    if (float_size != "0032" && float_size != "0064") {
        error = "not a .x file of version 3";
        return false;
    }
    // Only binary float lists use this; text numbers are kept as digits.
    double_floats_ = float_size == "0064";
    if (form == "txt ") return text(tokens, error);
    if (form == "bin ") return binary(tokens, error);
    // Any form other than "txt " or "bin " ends here.
    error = "a compressed .x file";
    return false;
}

// Scans from just past the header. Blanks, separators and comments make no token; every other
// character starts one, whose `offset` is where it began.
bool Tokenizer::text(std::vector<Token>& tokens, std::string& error) {
    size_t p = 16;
    while (p < file_.size()) {
        const char c = file_[p];
        Token token;
        token.offset = p;
        if (is_space(c) || c == ';' || c == ',') {
            ++p;
            continue;
        }
        // A '#' or '//' comment runs to the end of the line, and the newline is then skipped as a
        // blank.
        if (c == '#' || (c == '/' && p + 1 < file_.size() && file_[p + 1] == '/')) {
            while (p < file_.size() && file_[p] != '\n') ++p;
            continue;
        }
        if (c == '{' || c == '}') {
            token.kind = c == '{' ? Token::open : Token::close;
            ++p;
        } else if (c == '"') {
            // A quoted name must close on its own line; a newline before the closing quote is
            // reported at the opening quote.
            const size_t end = file_.find_first_of("\"\n", p + 1);
            if (end == std::string_view::npos || file_[end] != '"') {
                error = "a quoted name without its end";
                error_offset_ = p;
                return false;
            }
            token.kind = Token::string;
            token.text = file_.substr(p + 1, end - p - 1);
            p = end + 1;
        } else if (c == '<') {
            // A template's identifier.
            const size_t end = file_.find('>', p);
            // With no '>' the scan stops at the file's end; either way an `other` token is pushed.
            p = end == std::string_view::npos ? file_.size() : end + 1;
        } else if (is_name_char(c)) {
            const size_t start = p;
            while (p < file_.size() && is_name_char(file_[p])) ++p;
            token.text = file_.substr(start, p - start);
            // The whole run is classified by its text alone; nothing is converted here, so `whole`
            // and `real` stay zero for text numbers.
            token.kind = platform::is_decimal_number(token.text) ? Token::number : Token::name;
        } else {
            ++p;  // "[", "]", "(", … of templates
        }
        tokens.push_back(token);
    }
    return true;
}

// Each binary token starts with a 16-bit kind read in the machine's byte order. Every read is
// checked by `need` before its memcpy, so a short file fails with the offset where the read would
// start.
bool Tokenizer::binary(std::vector<Token>& tokens, std::string& error) {
    size_t p = 16;
    auto need = [&](std::uint64_t bytes) {
        // The remaining size is a subtraction that cannot underflow, and the request is 64-bit, so
        // a length of 0xFFFFFFFF plus 4 is 4294967299 and fails rather than wrapping.
        if (bytes <= file_.size() - p) return true;
        error = "the file ends inside a token";
        error_offset_ = p;
        return false;
    };
    auto word = [&] {
        std::uint16_t v;
        std::memcpy(&v, file_.data() + p, 2);
        p += 2;
        return v;
    };
    auto dword = [&] {
        std::uint32_t v;
        std::memcpy(&v, file_.data() + p, 4);
        p += 4;
        return v;
    };
    while (p < file_.size()) {
        Token token;
        token.offset = p;
        if (!need(2)) return false;
        const std::uint16_t kind = word();
        switch (kind) {
        case 1:  // a name
        case 2:  // a string, then the separator that ends it
        {
            if (!need(4)) return false;
            const std::uint32_t length = dword();
            // A string's length leaves out its 4-byte separator, which is checked and skipped with
            // it; a name has none.
            if (!need(std::uint64_t{length} + (kind == 2 ? 4 : 0))) return false;
            token.kind = kind == 1 ? Token::name : Token::string;
            token.text = file_.substr(p, length);
            p += length + (kind == 2 ? 4 : 0);
            tokens.push_back(token);
            break;
        }
        case 3:  // one integer
            if (!need(4)) return false;
            token.kind = Token::number;
            // Marked integer so the reader can take `whole`; `real` carries the same value as a
            // float.
            token.binary_number = token.binary_integer = true;
            token.whole = dword();
            token.real = static_cast<float>(token.whole);
            tokens.push_back(token);
            break;
        case 5:  // a GUID
            if (!need(16)) return false;
            // The GUID's bytes are skipped and give no token.
            p += 16;
            break;
        case 6:  // a list of integers
        case 7:  // a list of floats
        {
            if (!need(4)) return false;
            const std::uint32_t count = dword();
            // Integer lists use 4 bytes per entry; float lists use 4 or 8 by the header's float
            // size, and 8-byte values are narrowed to float. Example: 3 floats in a "0064" file
            // need 24 bytes, checked once before the loop.
            const unsigned size = kind == 6 || !double_floats_ ? 4 : 8;
            if (!need(std::uint64_t{count} * size)) return false;
            for (std::uint32_t i = 0; i < count; ++i) {
                Token number;
                number.kind = Token::number;
                number.offset = p;
                number.binary_number = true;
                if (kind == 6) {
                    number.binary_integer = true;
                    number.whole = dword();
                    number.real = static_cast<float>(number.whole);
                } else if (size == 4) {
                    std::memcpy(&number.real, file_.data() + p, 4);
                    p += 4;
                } else {
                    double value;
                    std::memcpy(&value, file_.data() + p, 8);
                    p += 8;
                    number.real = static_cast<float>(value);
                }
                tokens.push_back(number);
            }
            break;
        }
        case 10:
        case 11:
            token.kind = kind == 10 ? Token::open : Token::close;
            tokens.push_back(token);
            break;
        case 19:
        // Separators give no token, as in text files.
        case 20:  // "," and ";"
            break;
        case 31:  // "template"
            token.kind = Token::name;
            token.text = "template";
            tokens.push_back(token);
            break;
        default:
            // The other punctuation and the type words of templates.
            if ((kind >= 12 && kind <= 18) || (kind >= 40 && kind <= 53)) {
                tokens.push_back(token);
                break;
            }
            error = "an unknown token " + std::to_string(kind);
            error_offset_ = token.offset;
            return false;
        }
    }
    return true;
}

}  // namespace platform::d3d9
