/*
 * Copies a file into a .part file beside the target and leaves the commit to commitTempFile. The
 * data moves inside the kernel through copy_file_range, or through plain reads and writes where
 * the kernel refuses that. A failure during the copy is kept as text in err and still goes through
 * the commit step, which closes and removes the temp file.
 */
#include "platform/native/PackageCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/engine/CrashPoint.h"
#include "platform/native/FileWorker.h"

namespace yr {
namespace {

std::string errnoText(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Falls back to read/write where the kernel cannot copy between the two files.
bool copyByReadWrite(int in, int out, off_t from) {
    // Both files continue at byte `from`, so what the kernel has already copied is kept.
    if (::lseek(in, from, SEEK_SET) < 0 || ::lseek(out, from, SEEK_SET) < 0) return false;
    std::vector<char> buf(1 << 20);
    for (;;) {
        ssize_t r = ::read(in, buf.data(), buf.size());
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return false;
        if (r == 0) return true;
        for (ssize_t done = 0; done < r;) {
            ssize_t w =
                ::write(out, buf.data() + done, crashpoint::allow(static_cast<size_t>(r - done)));
            crashpoint::wrote(w);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            done += w;
        }
    }
}

}  // namespace

std::string copyPackageFile(const std::string& from, const std::string& to) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errnoText("cannot open", from);
    struct stat st{};
    // Opening a folder read-only succeeds, so the type has to be checked here.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return "not a regular file: " + from;
    }
    std::string part = to + ".part";
    crashpoint::step();
    int out = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        // The text is made before close, which may change errno.
        std::string err = errnoText("cannot create", part);
        ::close(in);
        return err;
    }
    std::string err;
    off_t total = st.st_size;
    off_t done = 0;
    off_t synced = 0;
    // With full steps, 150 MiB goes as 64, 64 and 22 MiB; write-back starts after the first two,
    // and the last 22 are left to the fsync.
    constexpr off_t kStep = 64 << 20;
    while (done < total) {
        size_t want = static_cast<size_t>(std::min<off_t>(kStep, total - done));
        ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, crashpoint::allow(want), 0);
        crashpoint::wrote(n);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
            if (!copyByReadWrite(in, out, done)) err = errnoText("cannot write", part);
            done = total;
            break;
        }
        // Zero before total means the source shrank; without this case the loop would not end.
        if (n <= 0) {
            err = n == 0 ? "source ended early: " + from : errnoText("cannot write", part);
            break;
        }
        done += n;
        // Start write-back of what is copied, so the final fsync has little left to do.
        if (done - synced >= kStep) {
            ::sync_file_range(out, synced, done - synced, SYNC_FILE_RANGE_WRITE);
            synced = done;
        }
    }
    ::close(in);
    return commitTempFile(out, part, to, std::move(err));
}

}  // namespace yr
