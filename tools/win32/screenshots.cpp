// tvime-screenshots.exe FOLDER: starts Tvime.exe from its own folder, brings it into the states
// worth looking at and saves each as a PNG file: folded and unfolded (the window, and the whole
// screen to show it fits), unfolded with a report, a refusal and the About window. Run it under
// Wine with an X display (Xvfb) to see the window without Windows.

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/win32/driver.h"

using namespace tvime::win32;

namespace {

// ---- A plain PNG writer: 8-bit RGB, the image data in stored (uncompressed) deflate blocks.

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    // The table is filled on the first call and reused afterwards. Plain statics guard it, so
    // calls must come from one thread.
    static std::uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            // One step per bit of n, low bit first, which is the reflected form of CRC-32 that PNG
            // uses.
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    // Inverting on entry and on return means an earlier result can be passed as crc to carry on
    // over more data. The default 0 starts the register at all ones.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// PNG stores its integers high byte first: 1180 (0x49C) becomes 00 00 04 9C.
void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // The length written above counts the data alone, while the CRC covers type and data, hence
    // this joined buffer.
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putBigEndian(out, crc32(typed.data(), typed.size()));
}

// Wraps raw in a zlib stream without compressing it. A stored block holds at most 65535 bytes, so
// 70000 bytes become blocks of 65535 and 4465. The do-while still emits one final block when raw
// is empty, as the stream needs one.
std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> out{0x78, 0x01};
    std::size_t at = 0;
    do {
        const std::size_t size = std::min<std::size_t>(raw.size() - at, 65535);
        // Bit 0 marks the last block and the two zero bits above it mean "stored". The rest pads
        // to the byte boundary where the length must begin.
        out.push_back(at + size == raw.size() ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(size));
        out.push_back(static_cast<std::uint8_t>(size >> 8));
        // The length is followed by its complement, both low byte first: 4465 (0x1171) gives 71 11
        // 8E EE.
        out.push_back(static_cast<std::uint8_t>(~size));
        out.push_back(static_cast<std::uint8_t>(~size >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes; unlike the block lengths, it is stored high byte first.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(out, (b << 16) | a);
    return out;
}

// Expects bgra to hold width * height * 4 bytes, top row first, with no padding between rows.
bool writePng(const std::wstring& path, int width, int height,
              const std::vector<std::uint8_t>& bgra) {
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
        // Each row starts with its filter type; 0 means the bytes follow unfiltered.
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
            // Turns blue, green, red into PNG's red, green, blue and drops the fourth byte.
            raw.insert(raw.end(), {bgra[at + 2], bgra[at + 1], bgra[at]});
        }
    }
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    // Eight bits per channel, colour type 2 (RGB), then the standard compression and filter
    // methods and no interlacing.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlibStored(raw));
    putChunk(png, "IEND", {});
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose comes first so that the file is closed even after a short write; a failure while
    // flushing also counts.
    return std::fclose(file) == 0 && written;
}

// ---- Taking a part of the screen.

bool saveScreenPart(RECT part, const std::wstring& path) {
    const int width = part.right - part.left;
    const int height = part.bottom - part.top;
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, the row order writePng reads.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, part.left, part.top, SRCCOPY);
    // GDI may batch drawing calls, so the copy must be finished before the bits are read directly.
    GdiFlush();
    const auto* begin = static_cast<const std::uint8_t*>(bits);
    // Copied because the bits belong to the bitmap and go when it is deleted.
    const std::vector<std::uint8_t> pixels(begin,
                                           begin + static_cast<std::size_t>(width) * height * 4);
    // A bitmap must not be deleted while it is selected into a device context.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    const bool saved = writePng(path, width, height, pixels);
    std::printf("%s %ls (%d x %d at %ld, %ld)\n", saved ? "wrote" : "could not write", path.c_str(),
                width, height, part.left, part.top);
    return saved;
}

RECT outline(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT unite(RECT a, RECT b) {
    RECT both{};
    UnionRect(&both, &a, &b);
    return both;
}

// Gives the window time to paint after the last message.
void letPaint(const driver::RunningTvime& tvime) {
    tvime.settle();
    RedrawWindow(tvime.main(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Sleep(700);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tvime-screenshots FOLDER\n");
        return 2;
    }
    std::wstring folder = argv[1];
    // File names are appended directly: "out" becomes "out\", while "out/" stays as it is.
    if (folder.back() != L'\\' && folder.back() != L'/')
        folder += L'\\';
    const driver::RunningTvime tvime(driver::ownFolder() + L"Tvime.exe");
    if (tvime.main() == nullptr) {
        std::fprintf(stderr, "Tvime.exe did not start\n");
        return 1;
    }
    // Combined with &= below, so one failed picture does not stop the later ones.
    bool saved = true;
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};

    // The window places itself on the work area; it stays where it opened.
    letPaint(tvime);
    saved &= saveScreenPart(outline(tvime.main()), folder + L"folded.png");
    saved &= saveScreenPart(screen, folder + L"folded-screen.png");

    SendMessageW(tvime.control(checkBoxId(13)), BM_CLICK, 0, 0);
    letPaint(tvime);
    saved &= saveScreenPart(outline(tvime.main()), folder + L"unfolded.png");
    saved &= saveScreenPart(screen, folder + L"unfolded-screen.png");

    // Typing and Enter are only posted; the settle in letPaint waits for them and for the solve to
    // end.
    tvime.type(L"x+2=5");
    tvime.pressEnter();
    letPaint(tvime);
    saved &= saveScreenPart(outline(tvime.main()), folder + L"unfolded-with-report.png");

    // Replaces the whole line, where type would add to the text already there.
    driver::setText(tvime.control(editId(1)), L"x+2=5=");
    tvime.pressEnter();
    HWND box = nullptr;
    // If the wait runs out, box stays null, the refusal picture is skipped and the exit code is 1.
    driver::waitFor([&] { return (box = tvime.messageBox(L"Feilmelding")) != nullptr; });
    Sleep(700);
    if (box != nullptr) {
        // The box may reach outside the main window, so the picture spans both.
        saved &=
            saveScreenPart(unite(outline(tvime.main()), outline(box)), folder + L"refusal.png");
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }

    SendMessageW(tvime.control(buttonId(20)), BM_CLICK, 0, 0);
    letPaint(tvime);
    const auto about = driver::windowsOf(tvime.processId(), aboutWindowClass);
    if (!about.empty())
        saved &= saveScreenPart(outline(about.front()), folder + L"about.png");
    // Posted without waiting; the destructor of tvime ends the process if it is still running by
    // then.
    PostMessageW(tvime.main(), WM_CLOSE, 0, 0);
    return saved && box != nullptr && !about.empty() ? 0 : 1;
}
