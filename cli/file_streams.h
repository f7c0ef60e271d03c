#pragma once
// Standard input and output as stream buffers over their file descriptors, which keep
// the system's error code of a failed read or write, so that the program can say what
// went wrong instead of ending as if all was well.

#include <cstddef>
#include <memory>
#include <streambuf>
#include <string>

namespace tvime::cli {

/// A stream buffer that may know why its last read or write failed.
class FileBuffer : public std::streambuf {
  public:
    /// The error code (errno) of the failed read or write; 0 when none failed.
    int failure() const { return failure_; }

  protected:
    int failure_ = 0;
};

/// Writes to a file descriptor through a buffer of its own. Every byte is written in
/// full (a short write or an interrupted one is continued); a failure sets the stream's
/// badbit at the next flush or overflow and is kept in `failure()`.
class FileOutputBuffer final : public FileBuffer {
  public:
    /// Bytes the buffer holds.
    static constexpr std::size_t size = std::size_t{1} << 16;

    explicit FileOutputBuffer(int fd);
    ~FileOutputBuffer() override;
    FileOutputBuffer(const FileOutputBuffer&) = delete;
    FileOutputBuffer& operator=(const FileOutputBuffer&) = delete;

    /// Where the next bytes go, and how many fit there before the buffer must be written
    /// out (by `pubsync`): for writing in place what `sputn` would copy.
    char* spareRoom(std::size_t& count);
    /// `count` bytes written at spareRoom() count as put.
    void commit(std::size_t count);
    /// Whether no byte waits in the buffer.
    bool emptied() const { return pptr() == pbase(); }

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

  private:
    bool writeOut(const char* bytes, std::size_t count);
    bool drain();

    int fd_;
    std::unique_ptr<char[]> buffer_;
};

/// Reads from a file descriptor, a piece at a time, and tells `readsome` whether a read
/// would have to wait, so that a reader can flush its answers before it does. A failed
/// read ends the input and is kept in `failure()`.
class FileInputBuffer final : public FileBuffer {
  public:
    explicit FileInputBuffer(int fd);

  protected:
    int_type underflow() override;
    std::streamsize showmanyc() override;

  private:
    int fd_;
    std::unique_ptr<char[]> buffer_;
};

/// Why a read or write failed, in Nynorsk, for the error code `code`.
std::string failureReason(int code);

} // namespace tvime::cli
