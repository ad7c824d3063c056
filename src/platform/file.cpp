#include "platform/file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

bool write_file_atomically(const std::string& path, const std::string& content) {
    const std::string temporary = path + ".tmp";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    const char* data = content.data();
    size_t left = content.size();
    while (ok && left > 0) {
        ssize_t written = write(fd, data, left);
        if (written <= 0) {
            ok = false;
        } else {
            data += written;
            left -= static_cast<size_t>(written);
        }
    }
    if (ok && fsync(fd) != 0) ok = false;
    if (close(fd) != 0) ok = false;
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

}  // namespace platform
