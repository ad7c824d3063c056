// The program's own file and its current folder.

#include "platform/process.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/win32.h"

namespace {

std::optional<std::string>& folder_left_first() {
    static std::optional<std::string> folder;
    return folder;
}

std::string current_folder() {
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

}  // namespace

namespace platform {

std::string starting_folder() {
    if (folder_left_first()) return *folder_left_first();
    return current_folder();
}

}  // namespace platform

DWORD GetModuleFileNameA(HMODULE module, LPSTR file_name, DWORD size) {
    // Only the program's own module is known (null or the instance main() passed).
    if (!file_name || size == 0) return 0;
    (void)module;
    std::error_code error;
    const std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (error || path.empty()) {
        file_name[0] = '\0';
        return 0;
    }
    // Like Windows: a name that does not fit is cut and the return is the size.
    const std::size_t copied = std::min<std::size_t>(path.size(), size - 1);
    std::memcpy(file_name, path.data(), copied);
    file_name[copied] = '\0';
    return path.size() < size ? static_cast<DWORD>(copied) : size;
}

BOOL SetCurrentDirectoryA(LPCSTR path) {
    if (!path) return FALSE;
    const std::string before = current_folder();
    if (chdir(path) != 0) return FALSE;
    if (!folder_left_first()) folder_left_first() = before;
    return TRUE;
}
