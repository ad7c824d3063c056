/*
 * Replaces a file's whole content by writing a temporary file beside it, flushing it and renaming
 * it into place, and removes the temporary file on any failure.
 */
#include "platform/file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// Must run right after the failing call, while errno still holds its code; returning false lets
// callers write ok = fail(...).
bool fail(std::string* failure, const std::string& what) {
    if (failure) *failure = what + ": " + std::strerror(errno);
    return false;
}

}  // namespace

bool write_file_atomically(const std::string& path, const std::string& content, std::string* failure) {
    const std::string temporary = path + ".tmp";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(failure, "cannot create " + temporary);
    bool ok = true;
    const char* data = content.data();
    size_t left = content.size();
    while (ok && left > 0) {
        ssize_t written = write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A zero-byte write sets no errno, so ENOSPC gives the message a reason.
            if (written == 0) errno = ENOSPC;
            ok = fail(failure, "cannot write " + temporary);
        } else {
            data += written;
            left -= static_cast<size_t>(written);
        }
    }
    if (ok && fsync(fd) != 0) ok = fail(failure, "cannot write " + temporary);
    // Close is always attempted, but its error is reported only when nothing failed earlier, so
    // the first message is kept.
    if (close(fd) != 0 && ok) ok = fail(failure, "cannot write " + temporary);
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) ok = fail(failure, "cannot replace " + path);
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

}  // namespace platform
