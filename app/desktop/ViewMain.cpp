// bunhouse-view: the windowed front end with the same flags as `bunhouse`, plus --demo to look
// at a restaurant built in code instead of the game's scenes.
#include <algorithm>
#include <cstdio>
#include <iostream>

#include "app/App.h"
#include "app/desktop/DemoScene.h"
#include "app/desktop/Desktop.h"
#include "app/desktop/IconPainter.h"

#include <stb_image_write.h>

// The icon sheet is handled first and returns without creating an App. For a normal start, --demo
// and --size are taken out of the argument list before the rest goes to the shared option parser.
// Bad arguments exit with 2, a game that fails to start with 1.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // --icon-sheet FILE: every icon side by side in one PNG, to look them over.
    if (args.size() == 2 && args[0] == "--icon-sheet") {
        const auto& names = app::desktop::IconPainter::names();
        // Adding cols - 1 rounds the row count up, so a partly filled last row still gets its
        // space: 17 names give (17 + 7) / 8 = 3 rows.
        const int size = 128, cols = 8, rows = static_cast<int>((names.size() + cols - 1) / cols);
        std::vector<unsigned char> sheet(static_cast<size_t>(cols * size * rows * size * 4), 0);
        std::vector<unsigned char> icon(static_cast<size_t>(size * size * 4));
        for (size_t i = 0; i < names.size(); ++i) {
            app::desktop::IconPainter::paint(names[i], size, icon.data());
            int cx = static_cast<int>(i) % cols, cy = static_cast<int>(i) / cols;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size * 4; ++x) {
                    // Byte offset in the sheet: full pixel rows above, then the cell's left edge
                    // plus x, which counts bytes and not pixels. Icon 9 sits at cx = 1, cy = 1, so
                    // its first byte is 128 * 8 * 128 * 4 + 512 = 524800.
                    size_t d = (static_cast<size_t>(cy * size + y) * cols * size) * 4 +
                               static_cast<size_t>(cx * size * 4 + x);
                    // On a mid-grey background, so white icons show.
                    unsigned char a = icon[static_cast<size_t>((y * size) * 4 + (x / 4) * 4 + 3)];
                    unsigned char v = icon[static_cast<size_t>(y * size * 4 + x)];
                    // Colour bytes are blended over grey 150 by the pixel's alpha, and the alpha
                    // byte becomes 255, so the sheet is opaque. With v = 255 and a = 128 the
                    // result is (32640 + 19050) / 255 = 202.
                    sheet[d] = x % 4 == 3
                                   ? 255
                                   : static_cast<unsigned char>((v * a + 150 * (255 - a)) / 255);
                }
        }
        return stbi_write_png(args[1].c_str(), cols * size, rows * size, 4, sheet.data(),
                              cols * size * 4)
                   ? 0
                   : 1;
    }
    bool demo = std::find(args.begin(), args.end(), "--demo") != args.end();
    args.erase(std::remove(args.begin(), args.end(), "--demo"), args.end());
    // --size WxH: the window size (default 540x960).
    int width = 540, height = 960;
    // Comparing i + 1 keeps args[i + 1] in range and also holds for an empty list, where size() -
    // 1 would wrap around.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--size") {
            if (std::sscanf(args[i + 1].c_str(), "%dx%d", &width, &height) != 2 || width < 64 ||
                height < 64) {
                std::cerr << "bunhouse-view: --size needs WIDTHxHEIGHT, e.g. 540x960\n";
                return 2;
            }
            // Flag and value go together. The erase shifts the later elements, so the loop stops
            // here and handles just the first --size.
            args.erase(args.begin() + static_cast<long>(i),
                       args.begin() + static_cast<long>(i) + 2);
            break;
        }
    app::Options options;
    std::string error;
    if (!app::parseOptions(args, options, error)) {
        std::cerr << "bunhouse-view: " << error << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << app::usageText()
                  << "  --demo               show the built-in demo restaurant\n";
        return 0;
    }
    app::App game(options);
    if (!game.init()) return 1;
    if (demo)
        app::desktop::buildDemoScene(game.world());
    else if (!game.startGame())
        return 1;
    // The parsed options come first, then the size from --size or its default replaces theirs.
    app::DesktopOptions desktop = app::desktopOptionsFrom(options);
    desktop.width = width;
    desktop.height = height;
    return app::runDesktop(game, desktop);
}
