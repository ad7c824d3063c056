/*
 * Splits an effect file into a common text and, per technique, each pass's vertex, fragment and
 * states texts, then reads states texts into render-state pairs and scans shader texts for uniform
 * declarations. read_effect_source runs first, and its strings feed read_render_states (one states
 * text at a time) and effect_uniforms. Each section string it builds starts with a "#line N"
 * directive, which read_render_states consumes so that its line numbers match the file. Failures
 * return false with a "FILE(LINE): " message and leave the outputs partly filled.
 */
#include "platform/d3d9/effect_source.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <map>
#include <sstream>
#include <string_view>

// Everything here walks the text character by character: no regular
// expressions, whose matching recurses once a character and overflows the
// stack on a long line.

namespace platform::d3d9 {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_word(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }
bool is_word(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return is_word(c); }); }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return text;
}

// "[word]", "[word word]" or "[word word word]", blanks allowed around the
// words; the words, or nothing when the line is no section header.
bool section_header(std::string_view line, std::vector<std::string>& words) {
    line = trimmed(line);
    // The check runs on the trimmed line, so "  [common]  " is a header but "[common] x" is not,
    // and words stays untouched on that early return.
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
    std::string_view inside = line.substr(1, line.size() - 2);
    words.clear();
    size_t at = 0;
    // Splits on runs of blanks, so "[ pass  0 vertex ]" gives pass, 0 and vertex, while a word
    // with any other character, as in "[pass 0.5 vertex]", makes the whole line ordinary text.
    while (at < inside.size()) {
        while (at < inside.size() && is_space(inside[at])) ++at;
        size_t start = at;
        while (at < inside.size() && !is_space(inside[at])) ++at;
        if (at > start) {
            std::string_view word = inside.substr(start, at - start);
            if (!is_word(word)) return false;
            words.emplace_back(word);
        }
    }
    return !words.empty() && words.size() <= 3;
}

// A whole decimal number without sign that fits an int.
bool whole_number(std::string_view text, int& value) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    // The digits-only check rules out a leading minus, which from_chars would take; from_chars
    // then fails on values above INT_MAX such as "3000000000", and the end check makes sure every
    // digit was used.
    auto [end, result] = std::from_chars(text.data(), text.data() + text.size(), value);
    return result == std::errc() && end == text.data() + text.size();
}

std::string at_line(const std::string& file, long long line) { return file + "(" + std::to_string(line) + "): "; }

const std::map<std::string, D3DRENDERSTATETYPE, std::less<>>& state_names() {
    static const std::map<std::string, D3DRENDERSTATETYPE, std::less<>> names = {
        {"ZENABLE", D3DRS_ZENABLE},   {"ZWRITEENABLE", D3DRS_ZWRITEENABLE}, {"ALPHABLENDENABLE", D3DRS_ALPHABLENDENABLE},
        {"SRCBLEND", D3DRS_SRCBLEND}, {"DESTBLEND", D3DRS_DESTBLEND},       {"CULLMODE", D3DRS_CULLMODE},
        {"CLIPPLANEENABLE", D3DRS_CLIPPLANEENABLE},
    };
    return names;
}

const std::map<std::string, DWORD, std::less<>>& value_names() {
    static const std::map<std::string, DWORD, std::less<>> names = {
        {"FALSE", FALSE},
        {"TRUE", TRUE},
        {"ZERO", D3DBLEND_ZERO},
        {"ONE", D3DBLEND_ONE},
        {"SRCALPHA", D3DBLEND_SRCALPHA},
        {"INVSRCALPHA", D3DBLEND_INVSRCALPHA},
        {"SRCCOLOR", D3DBLEND_SRCCOLOR},
        {"INVSRCCOLOR", D3DBLEND_INVSRCCOLOR},
        {"NONE", D3DCULL_NONE},
        {"CW", D3DCULL_CW},
        {"CCW", D3DCULL_CCW},
    };
    return names;
}

int floats_of(std::string_view type) {
    if (type == "float") return 1;
    if (type == "vec2") return 2;
    if (type == "vec3") return 3;
    if (type == "vec4") return 4;
    if (type == "mat4") return 16;
    return 0;
}

}  // namespace

bool read_effect_source(std::istream& in, const std::string& file, EffectSource& source, std::string& error) {
    source = EffectSource{};
    std::string* section = nullptr;
    std::string line;
    std::vector<std::string> words;
    long long line_number = 0;
    // A non-header line is appended with its newline to the section last opened; before the first
    // header, and between a technique header and its first pass, none is open and the line is
    // dropped.
    while (std::getline(in, line)) {
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!section_header(line, words)) {
            if (section) *section += line + "\n";
            continue;
        }
        const std::string where = at_line(file, line_number);
        const std::string& kind = words[0];
        if (kind == "common" && words.size() == 1) {
            section = &source.common;
        } else if (kind == "technique" && words.size() == 2) {
            source.techniques.push_back(EffectTechniqueSource{words[1], {}});
            section = nullptr;
        } else if (kind == "pass" && words.size() == 3) {
            if (source.techniques.empty()) {
                error = where + "pass outside a technique";
                return false;
            }
            auto& passes = source.techniques.back().passes;
            int index = 0;
            if (!whole_number(words[1], index)) {
                error = where + "bad pass number " + words[1];
                return false;
            }
            // Pass numbers may repeat but not skip: with two passes, "[pass 1 fragment]" reopens
            // the second, "[pass 2 vertex]" adds a third, and "[pass 3 vertex]" is an error.
            if (static_cast<size_t>(index) > passes.size()) {
                error = where + "passes must be numbered 0, 1, 2 … in order";
                return false;
            }
            if (static_cast<size_t>(index) == passes.size()) passes.emplace_back();
            const std::string& stage = words[2];
            if (stage == "vertex") section = &passes[index].vertex;
            else if (stage == "fragment") section = &passes[index].fragment;
            else if (stage == "states") section = &passes[index].states;
            else {
                error = where + "unknown shader stage " + stage;
                return false;
            }
        } else {
            error = where + "unknown section [" + kind + "]";
            return false;
        }
        if (section) *section += "#line " + std::to_string(line_number + 1) + "\n";
    }
    if (source.techniques.empty()) {
        error = file + ": no technique";
        return false;
    }
    return true;
}

bool read_render_states(const std::string& text, const std::string& file, RenderStates& states, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    long long line_number = 0;
    while (std::getline(lines, line)) {
        // A line is a directive only when "#line" is followed by a blank or nothing; "#lines"
        // falls through and is reported as an unknown state line.
        if (line.rfind("#line", 0) == 0 && (line.size() == 5 || is_space(line[5]))) {
            // The line the next one comes from: a number the file can have.
            int next = 0;
            if (!whole_number(trimmed(std::string_view(line).substr(5)), next) || next < 1) {
                error = at_line(file, line_number + 1) + "bad line number: " + line;
                return false;
            }
            line_number = next - 1;
            continue;
        }
        ++line_number;
        // Text from "//" on is dropped, and a line with no words left is skipped but still
        // counted.
        std::istringstream words(line.substr(0, line.find("//")));
        std::string name, value, extra;
        if (!(words >> name)) continue;
        words >> value;
        auto state = state_names().find(name);
        auto number = value_names().find(value);
        // A line needs exactly a listed state name and a listed value name, matched case for case:
        // "CULLMODE NONE" passes, while "CULLMODE none" or "ZENABLE FALSE 1" fails.
        if (state == state_names().end() || number == value_names().end() || (words >> extra)) {
            error = at_line(file, line_number) + "unknown render state line: " + line;
            return false;
        }
        states.emplace_back(state->second, number->second);
    }
    return true;
}

// Adds the uniforms declared in a GLSL text that are not in `uniforms` yet.
static void collect_uniforms(const std::string& glsl, std::vector<EffectUniform>& uniforms) {
    // "uniform TYPE NAME" followed by ";" or "=", the keyword not inside a longer word.
    static constexpr std::string_view keyword = "uniform";
    const std::string_view text = glsl;
    size_t from = 0;
    // from moves one past each match before any check, so a rejected candidate such as "myuniform"
    // cannot stall the search; an accepted one moves it past its terminator.
    while ((from = text.find(keyword, from)) != std::string_view::npos) {
        size_t at = from + keyword.size();
        const bool starts_word = from == 0 || !is_word(text[from - 1]);
        from += 1;
        auto skip_spaces = [&] {
            size_t start = at;
            while (at < text.size() && is_space(text[at])) ++at;
            return at > start;
        };
        auto word = [&] {
            size_t start = at;
            while (at < text.size() && is_word(text[at])) ++at;
            return text.substr(start, at - start);
        };
        // The keyword must start a word and be followed by a blank, and the type must be one
        // floats_of knows, so "uniform sampler2D tex;" and "uniform highp float f;" are not
        // collected.
        if (!starts_word || !skip_spaces()) continue;
        const int floats = floats_of(word());
        if (floats == 0 || !skip_spaces()) continue;
        const std::string_view name = word();
        skip_spaces();
        // Blanks may come before the terminator: "uniform vec3 light_dir = vec3(0);" yields
        // light_dir with 3 floats, while "uniform float w[4];" stops at '['.
        if (name.empty() || at >= text.size() || (text[at] != ';' && text[at] != '=')) continue;
        from = at + 1;
        if (name.substr(0, 4) == "d3d_") continue;
        if (std::none_of(uniforms.begin(), uniforms.end(), [&](const EffectUniform& u) { return u.name == name; }))
            uniforms.push_back(EffectUniform{std::string(name), floats});
    }
}

std::vector<EffectUniform> effect_uniforms(const EffectSource& source) {
    std::vector<EffectUniform> uniforms;
    // Scan order sets result order and which declaration of a repeated name counts: common, then
    // each technique's passes, vertex before fragment; states texts are not scanned.
    collect_uniforms(source.common, uniforms);
    for (const auto& technique : source.techniques) {
        for (const auto& pass : technique.passes) {
            collect_uniforms(pass.vertex, uniforms);
            collect_uniforms(pass.fragment, uniforms);
        }
    }
    return uniforms;
}

}  // namespace platform::d3d9
