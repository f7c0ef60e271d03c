#include "cli/file_streams.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace tvime::cli {

namespace {

constexpr std::size_t bufferSize = FileOutputBuffer::size;

#ifdef _WIN32

long writeSome(int fd, const char* bytes, std::size_t count) {
    return _write(fd, bytes, static_cast<unsigned>(count < bufferSize ? count : bufferSize));
}

long readSome(int fd, char* bytes, std::size_t count) {
    return _read(fd, bytes, static_cast<unsigned>(count));
}

// A file on disk can always be read at once; a pipe says how much waits in it.
bool readWouldNotWait(int fd) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const DWORD type = GetFileType(handle);
    if (type == FILE_TYPE_DISK)
        return true;
    DWORD waiting = 0;
    return type == FILE_TYPE_PIPE &&
           PeekNamedPipe(handle, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0;
}

// A descriptor set to not block says so instead of waiting; Windows has none such.
bool waitUntilWritable(int) {
    return false;
}

#else

long writeSome(int fd, const char* bytes, std::size_t count) {
    return static_cast<long>(::write(fd, bytes, count));
}

long readSome(int fd, char* bytes, std::size_t count) {
    return static_cast<long>(::read(fd, bytes, count));
}

bool readWouldNotWait(int fd) {
    pollfd waiting{fd, POLLIN, 0};
    return ::poll(&waiting, 1, 0) == 1;
}

// A descriptor set to not block (as some parents hand one over) says so instead of
// waiting; then the write waits here until it can go on.
bool waitUntilWritable(int fd) {
    pollfd waiting{fd, POLLOUT, 0};
    return ::poll(&waiting, 1, -1) == 1;
}

#endif

} // namespace

// The buffers are not cleared first: only what was read or written is ever looked at.
FileOutputBuffer::FileOutputBuffer(int fd) : fd_(fd), buffer_(new char[bufferSize]) {
    setp(buffer_.get(), buffer_.get() + bufferSize);
}

// What is left is written by the program's own flush, which checks it; this one only
// keeps a forgotten flush from losing output.
FileOutputBuffer::~FileOutputBuffer() {
    drain();
}

bool FileOutputBuffer::writeOut(const char* bytes, std::size_t count) {
    if (failure_ != 0)
        return false;
    while (count > 0) {
        const long wrote = writeSome(fd_, bytes, count);
        if (wrote > 0) {
            bytes += wrote;
            count -= static_cast<std::size_t>(wrote);
            continue;
        }
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitUntilWritable(fd_))
            continue;
        // A write of nothing at all would repeat for ever: it counts as a failure too.
        failure_ = wrote < 0 ? errno : EIO;
        return false;
    }
    return true;
}

bool FileOutputBuffer::drain() {
    const std::size_t used = static_cast<std::size_t>(pptr() - pbase());
    setp(buffer_.get(), buffer_.get() + bufferSize);
    return writeOut(buffer_.get(), used);
}

FileOutputBuffer::int_type FileOutputBuffer::overflow(int_type c) {
    if (!drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

// A piece longer than the buffer goes out directly, after what the buffer holds.
std::streamsize FileOutputBuffer::xsputn(const char* s, std::streamsize n) {
    const auto count = static_cast<std::size_t>(n);
    const auto room = static_cast<std::size_t>(epptr() - pptr());
    if (count <= room) {
        traits_type::copy(pptr(), s, count);
        pbump(static_cast<int>(count));
        return n;
    }
    if (!drain())
        return 0;
    if (count < bufferSize) {
        traits_type::copy(pptr(), s, count);
        pbump(static_cast<int>(count));
        return n;
    }
    return writeOut(s, count) ? n : 0;
}

char* FileOutputBuffer::spareRoom(std::size_t& count) {
    count = static_cast<std::size_t>(epptr() - pptr());
    return pptr();
}

void FileOutputBuffer::commit(std::size_t count) {
    pbump(static_cast<int>(count));
}

int FileOutputBuffer::sync() {
    return drain() ? 0 : -1;
}

FileInputBuffer::FileInputBuffer(int fd) : fd_(fd), buffer_(new char[bufferSize]) {
    setg(buffer_.get(), buffer_.get(), buffer_.get());
}

FileInputBuffer::int_type FileInputBuffer::underflow() {
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (failure_ != 0)
        return traits_type::eof();
    for (;;) {
        const long got = readSome(fd_, buffer_.get(), bufferSize);
        if (got > 0) {
            setg(buffer_.get(), buffer_.get(), buffer_.get() + got);
            return traits_type::to_int_type(*gptr());
        }
        if (got == 0)
            return traits_type::eof();
        if (errno != EINTR) {
            failure_ = errno;
            return traits_type::eof();
        }
    }
}

std::streamsize FileInputBuffer::showmanyc() {
    return failure_ == 0 && readWouldNotWait(fd_) ? 1 : 0;
}

std::string failureReason(int code) {
    switch (code) {
    case ENOSPC:
        return "ingen plass att på eininga";
#ifdef EDQUOT
    case EDQUOT:
        return "kvoten på eininga er brukt opp";
#endif
    case EFBIG:
        return "fila vart for stor";
    case EIO:
        return "inn/ut-feil på eininga";
    case EBADF:
        return "ikkje open";
    case EISDIR:
        return "det er ei mappe, ikkje ei fil";
    case EACCES:
    case EPERM:
        return "manglar løyve";
    case EROFS:
        return "eininga kan berre lesast";
    case EPIPE:
        return "mottakaren har stengt røyret";
    case EINVAL:
        return "kan ikkje lesast eller skrivast slik";
    case 0:
        return "ukjend feil";
    default:
        return "feil nummer " + std::to_string(code) + " frå systemet";
    }
}

} // namespace tvime::cli
