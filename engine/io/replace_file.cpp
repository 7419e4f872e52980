/*
 * Writes the text to a temporary file, flushes it and renames it over the target, which POSIX does
 * in one step. The order matters: a rename made before the flush could outlast a power cut that
 * the text did not. Failures go through one helper that fills `error` and removes the temporary
 * file.
 */
#include "engine/io/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

bool replace_file(const std::filesystem::path& file, std::string_view text, std::string& error) {
    // Beside the file, so the rename stays on one file system; the process id keeps two
    // games on one data folder from writing into each other's.
    std::filesystem::path aside = file;
    aside += ".new-" + std::to_string(::getpid());
    auto fail = [&](const std::string& what, int err) {
        error = file.string() + ": " + what + ": " + std::strerror(err);
        std::error_code ec;
        std::filesystem::remove(aside, ec);
        return false;
    };
    int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot be written", errno);
    // One write may take only part of the text, so the loop goes on from `done`.
    for (size_t done = 0; done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Saved before close(), which may change errno; a write of 0 bytes sets no errno, so
            // EIO is reported.
            int err = n < 0 ? errno : EIO;
            ::close(fd);
            return fail("cannot be written", err);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        return fail("cannot be flushed", err);
    }
    if (::close(fd) != 0) return fail("cannot be written", errno);
    std::error_code ec;
    std::filesystem::rename(aside, file, ec);
    if (ec) return fail("cannot be replaced", ec.value());
    return true;
}

}  // namespace engine
