#pragma once

#include <map>
#include <string>

namespace game {

// A key/value store of text values behind the settings and save files. Typed
// reads never fail: a missing or unconvertible value is replaced by the
// caller's default, so the next save lists every key the program asked for.
class Config {
public:
    virtual ~Config() = default;

    // Adds the file's entries (later lines win). A file that cannot be opened adds nothing.
    bool load(const char* path);
    // Writes every entry in key order. A file that cannot be written is left
    // as it was; false then, and `failure` (when given) says why.
    bool save(const char* path, std::string* failure = nullptr) const;

    template <typename T>
    T get(const char* key, const T& default_value);
    template <typename T>
    void set(const char* key, const T& value);

    const std::map<std::string, std::string>& entries() const { return map_; }

private:
    std::map<std::string, std::string> map_;
};

template <>
int Config::get<int>(const char* key, const int& default_value);
template <>
float Config::get<float>(const char* key, const float& default_value);
template <>
std::string Config::get<std::string>(const char* key, const std::string& default_value);
template <>
char Config::get<char>(const char* key, const char& default_value);

template <>
void Config::set<int>(const char* key, const int& value);
template <>
void Config::set<float>(const char* key, const float& value);
template <>
void Config::set<std::string>(const char* key, const std::string& value);
template <>
void Config::set<char>(const char* key, const char& value);

}  // namespace game
