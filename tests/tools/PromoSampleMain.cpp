// Writes a sample promotion picture and video, made here with the tests' own media makers, for
// demonstrations of the card (bunhouse --promo-media FILE):
//   build/tests/promo_sample DIR   ->  DIR/promo.png, DIR/promo.mp4
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tests/support/TestMedia.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: promo_sample DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    std::string error;
    // Four seconds at 25 frames per second: orange, green, blue, red, with a bar moving across.
    const std::string video = bhtest::makeVideo(
        256, 256, 25, 4.0, {{246, 166, 35}, {76, 187, 92}, {74, 144, 217}, {217, 74, 74}}, &error,
        true);
    if (video.empty()) {
        std::cerr << "promo_sample: " << error << "\n";
        return 1;
    }
    std::ofstream(dir / "promo.mp4", std::ios::binary) << video;
    std::ofstream(dir / "promo.png", std::ios::binary) << bhtest::makePng(256, 256, {246, 166, 35});
    std::cout << (dir / "promo.png").string() << "\n" << (dir / "promo.mp4").string() << "\n";
    return 0;
}
