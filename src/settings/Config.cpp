#include "settings/Config.h"

#include <boost/lexical_cast.hpp>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/file.h"
#include "platform/number_text.h"

namespace game {
namespace {

constexpr const char* white_space = " \t\r\n\v\f";

// The first two white-space separated tokens of a line (either may be empty).
void first_two_tokens(const std::string& line, std::string& first, std::string& second) {
    first.clear();
    second.clear();
    size_t begin = line.find_first_not_of(white_space);
    if (begin == std::string::npos) return;
    size_t end = line.find_first_of(white_space, begin);
    first = line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    if (end == std::string::npos) return;
    begin = line.find_first_not_of(white_space, end);
    if (begin == std::string::npos) return;
    end = line.find_first_of(white_space, begin);
    second = line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Reads the whole text as T or reports failure; never throws.
template <typename T>
bool convert(const std::string& text, T& out) {
    try {
        out = boost::lexical_cast<T>(text);
        return true;
    } catch (const boost::bad_lexical_cast&) {
        return false;
    }
}

template <>
bool convert<float>(const std::string& text, float& out) {
    float value = 0.0f;
    // The words the converter would also take ("nan", "inf") are no numbers a setting can use.
    if (!platform::is_decimal_number(text)) return false;
    try {
        value = boost::lexical_cast<float>(text);
    } catch (const boost::bad_lexical_cast&) {
        return false;
    }
    // A number too large for a float is as unusable as a word.
    if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

template <typename T>
T get_typed(Config& config, const char* key, const T& default_value, const std::map<std::string, std::string>& map) {
    auto found = map.find(key);
    T value{};
    if (found != map.end() && convert(found->second, value)) return value;
    config.set<T>(key, default_value);
    return default_value;
}

}  // namespace

bool Config::load(const char* path) {
    std::ifstream file(path);
    std::string line, key, value;
    while (file.good() && std::getline(file, line)) {
        first_two_tokens(line, key, value);
        if (!key.empty()) map_[key] = value;
    }
    return true;
}

bool Config::save(const char* path, std::string* failure) const {
    std::string text;
    for (const auto& [key, value] : map_) {
        text += key;
        text += ' ';
        text += value;
        text += '\n';
    }
    // Written beside the old file and renamed over it, so a crash or power cut
    // while saving never leaves an empty settings or save file.
    return platform::write_file_atomically(path, text, failure);
}

template <>
int Config::get<int>(const char* key, const int& default_value) {
    return get_typed(*this, key, default_value, map_);
}

template <>
float Config::get<float>(const char* key, const float& default_value) {
    return get_typed(*this, key, default_value, map_);
}

template <>
std::string Config::get<std::string>(const char* key, const std::string& default_value) {
    auto found = map_.find(key);
    if (found != map_.end()) return found->second;
    set<std::string>(key, default_value);
    return default_value;
}

template <>
char Config::get<char>(const char* key, const char& default_value) {
    auto found = map_.find(key);
    if (found != map_.end() && found->second.size() == 1) return found->second[0];
    set<char>(key, default_value);
    return default_value;
}

template <>
void Config::set<int>(const char* key, const int& value) {
    map_[key] = std::to_string(value);
}

template <>
void Config::set<float>(const char* key, const float& value) {
    // Nine significant digits in the stream's general notation: 0.01 → 0.00999999978.
    std::ostringstream text;
    text.precision(9);
    text << value;
    map_[key] = text.str();
}

template <>
void Config::set<std::string>(const char* key, const std::string& value) {
    map_[key] = value;
}

template <>
void Config::set<char>(const char* key, const char& value) {
    map_[key] = std::string(1, value);
}

}  // namespace game
