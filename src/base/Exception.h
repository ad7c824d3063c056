#pragma once

// The failure value every module throws up to WinMain: the module's file name,
// a fixed line number and what went wrong (a result code or a message text).
namespace common {

template <typename T>
class exception {
public:
    exception(const char* file, int line, const T& value) : file_(file), line_(line), value_(value) {}

    const char* file_;
    int line_;
    T value_;
};

}  // namespace common
