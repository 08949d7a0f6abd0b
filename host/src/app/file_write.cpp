#include "app/file_write.hpp"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvora::app {

namespace {

std::atomic<unsigned> temp_counter{0};

// Retries writes the system interrupts; a write that accepts nothing is a failure.
int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int write_and_close(int fd, std::string_view bytes) {
    int err = write_all(fd, bytes);
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    return err;
}

// A symbolic link is written through, as opening it for writing would.
std::string resolve_target(const std::string& path) {
    char resolved[PATH_MAX];
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
        ::realpath(path.c_str(), resolved) != nullptr)
        return resolved;
    return path;
}

} // namespace

std::string os_error_text(int error_number) {
    return std::string(std::strerror(error_number)) + " (os error " + std::to_string(error_number) + ")";
}

std::optional<std::string> write_file_replacing(const std::string& requested, std::string_view bytes) {
    const std::string path = resolve_target(requested);
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

    struct stat target {};
    const bool exists = ::stat(path.c_str(), &target) == 0;
    if (exists && S_ISDIR(target.st_mode)) return os_error_text(EISDIR);

    int fd = -1;
    std::string temp;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = folder + "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(temp_counter++) +
               ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int err = errno;
        // A writable file in a folder we may not create files in: write it in place, as before.
        if ((err == EACCES || err == EPERM) && exists) {
            const int direct = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (direct < 0) return os_error_text(errno);
            const int werr = write_and_close(direct, bytes);
            return werr == 0 ? std::nullopt : std::optional(os_error_text(werr));
        }
        return os_error_text(err);
    }

    int err = 0;
    if (exists && ::fchmod(fd, target.st_mode & 07777) != 0) err = errno;
    if (err == 0)
        err = write_and_close(fd, bytes);
    else
        ::close(fd);
    if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        return os_error_text(err);
    }
    return std::nullopt;
}

} // namespace kelvora::app
