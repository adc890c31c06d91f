/*
 * Builds the benchmarks' fixed scene and its texture pixels, opens a frameless window, and times
 * frames against the driver-call counters. CountDriverCalls installs the DriverCalls hooks and
 * chooses the finish. Measure then runs 20 untimed warm-up frames. For every measured frame it
 * clears the counts with Take, times drawFrame plus finish, and takes that frame's counts.
 * TextureRuns and Print turn the scene and the figures into one output line.
 */
#include "benchcommon.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

#include "benchdx9.h"
#include "drivercalls.h"

namespace Bench {

std::vector<Op> MakeScene(int n) {
    std::vector<Op> scene;
    const float columns = (Width - SpriteSize) / 7.0f;
    for (int i = 0; i < n; ++i) {
        // Positions scatter by multiplying by 37 and 53, modulo the room left for a whole sprite;
        // i = 20 gives x = 740 and y = 492.
        const float x = float(i * 37 % (Width - SpriteSize));
        const float y = float(i * 53 % (Height - SpriteSize));
        // i / 8 % 5 keeps eight consecutive sprites on one texture and cycles the five textures:
        // sprites 0–7 use 0, 8–15 use 1, and 40–47 use 0 again.
        scene.push_back(
            {Op::Sprite, i / 8 % SpriteTextures, x, y, SpriteSize, SpriteSize, 0, 0, 0xFFFFFFFF});
        if (i % 16 == 15) {
            scene.push_back({Op::Fill, 0, x * 0.5f, y, 60, 20, 0, 0, 0x80203040});
        }
        if (i % 8 == 7) {
            // Words start on 7-pixel columns, and int(columns) is 109 ((800 − 32) / 7 ≈ 109.7);
            // for i = 7, 77 % 109 = 77, so the word starts at x = 539. Its glyphs are 8 wide but
            // placed 7 apart.
            const float wordX = float(i * 11 % int(columns)) * 7;
            for (int letter = 0; letter < 8; ++letter) {
                // The font holds 16 glyphs of 8 × 12 per row, and the row index wraps modulo 5, so
                // only the top 60 of its 64 rows are used: glyph 7 reads from (56, 0), glyph 100
                // from (32, 12).
                const int glyph = (i + letter * 5) % 128;
                scene.push_back({Op::Glyph, 0, wordX + letter * 7.0f, y + 8, GlyphWidth,
                                 GlyphHeight, float(glyph % 16 * GlyphWidth),
                                 float(glyph / 16 % 5 * GlyphHeight), 0xFFE0D080});
            }
        }
    }
    return scene;
}

std::vector<uint32_t> SpritePixels(int texture) {
    std::vector<uint32_t> pixels(SpriteSize * SpriteSize);
    for (int y = 0; y < SpriteSize; ++y) {
        for (int x = 0; x < SpriteSize; ++x) {
            const bool corner = (x < 4 || x >= 28) && (y < 4 || y >= 28);
            // Red wraps at 256: x = 31 on texture 4 gives 248 + 160 = 408, stored as 152.
            const uint32_t red = uint32_t(x * 8 + texture * 40) & 0xFF;
            const uint32_t green = uint32_t(y * 8);
            const uint32_t blue = uint32_t(texture * 50);
            pixels[y * SpriteSize + x] = corner ? 0 : 0xFF000000 | red << 16 | green << 8 | blue;
        }
    }
    return pixels;
}

std::vector<uint32_t> FontPixels() {
    std::vector<uint32_t> pixels(FontWidth * FontHeight);
    for (int y = 0; y < FontHeight; ++y) {
        for (int x = 0; x < FontWidth; ++x) {
            pixels[y * FontWidth + x] = (x * 7 + y * 3) % 5 < 2 ? 0xFFFFFFFF : 0;
        }
    }
    return pixels;
}

HWND OpenWindow(int width, int height) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "VeltorBench";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, "VeltorBench", "bench", WS_POPUP | WS_VISIBLE, 0, 0, width,
                                  height, nullptr, nullptr, windowClass.hInstance, nullptr);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    return window;
}

namespace {

double NowMs() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return double(counter.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

// The processor time of every thread of the process so far.
double ProcessCpuMs() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto ms = [](const FILETIME& time) {
        // FILETIME counts 100-nanosecond units, so dividing by 10 000 gives milliseconds.
        return double(uint64_t(time.dwHighDateTime) << 32 | time.dwLowDateTime) / 10000.0;
    };
    return ms(kernel) + ms(user);
}

}  // namespace

void FinishOpenGl() { glFinish(); }

std::function<void()> CountDriverCalls(void* direct3dDevice) {
    // A null device selects OpenGL; either way the hooks are installed only on the first call.
    if (!direct3dDevice) {
        DriverCalls::CountOpenGl();
        return FinishOpenGl;
    }
    DriverCalls::CountDirect3D9(direct3dDevice);
    return [direct3dDevice] { FinishDirect3D9(direct3dDevice); };
}

FrameFigures Measure(int frames, const std::function<void()>& drawFrame,
                     const std::function<void()>& finish) {
    // Warm-up frames are neither timed nor counted: the Take before each measured frame discards
    // what they added.
    for (int i = 0; i < 20; ++i) {
        drawFrame();
        finish();
    }
    std::vector<double> times;
    FrameFigures figures = {};
    const double cpuStart = ProcessCpuMs();
    for (int i = 0; i < frames; ++i) {
        DriverCalls::Take();
        const double start = NowMs();
        drawFrame();
        finish();
        times.push_back(NowMs() - start);
        const DriverCalls::Counts counts = DriverCalls::Take();
        // Overwritten every frame, so the figures keep the last frame's counts.
        figures.drawCalls = counts.drawCalls;
        figures.stateChanges = counts.stateChanges;
        figures.textureBinds = counts.textureBinds;
    }
    // The processor time spans the whole loop, counter reads included, averaged over frames, which
    // must be positive.
    figures.cpuMs = (ProcessCpuMs() - cpuStart) / frames;
    // nth_element puts the middle time in place without a full sort; for an even count it is the
    // upper middle, index 100 of 200.
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    figures.medianMs = times[times.size() / 2];
    return figures;
}

// The scene sizes 500, 2000 and 8000 get 400, 200 and 100 frames.
int FramesFor(int n) { return n <= 500 ? 400 : n <= 2000 ? 200 : 100; }

int TextureRuns(const std::vector<Op>& scene) {
    int runs = 0;
    int texture = -1;  // none yet; the font is SpriteTextures
    for (const Op& op : scene) {
        // Fills use no texture, so they neither start nor break a run.
        if (op.kind == Op::Fill) continue;
        // Every glyph counts as the font, index SpriteTextures; with n = 16 the scene gives
        // texture 0 ×8, font, texture 1 ×8, font: 4 runs.
        const int drawn = op.kind == Op::Sprite ? op.texture : SpriteTextures;
        if (drawn != texture) ++runs;
        texture = drawn;
    }
    return runs;
}

void Print(const char* program, int n, const FrameFigures& figures, int textureRuns) {
    std::printf("%s n=%d ms=%.3f cpu=%.3f draws=%ld states=%ld binds=%ld runs=%d\n", program, n,
                figures.medianMs, figures.cpuMs, figures.drawCalls, figures.stateChanges,
                figures.textureBinds, textureRuns);
    // Flushed so each line appears at once when the output goes to a pipe or a file.
    std::fflush(stdout);
}

}  // namespace Bench
