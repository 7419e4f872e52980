// web_button_spot ASSETS SCENE PATH WIDTH HEIGHT [VIA]: prints "x y", the pixel of a page
// that many CSS pixels across where the button at PATH shows (tests/e2e/button_spot.h).
#include <cstdlib>
#include <exception>
#include <iostream>

#include "button_spot.h"

int main(int argc, char** argv) {
    if (argc != 6 && argc != 7) {
        std::cerr << "usage: web_button_spot ASSETS SCENE PATH WIDTH HEIGHT [VIA]\n";
        return 2;
    }
    try {
        int w = std::atoi(argv[4]), h = std::atoi(argv[5]);
        e2e::ButtonSpot spot = e2e::locate_button(argv[1], argv[2], argv[3], w, h, argc == 7 ? argv[6] : "");
        e2e::Pixel px = e2e::canvas_to_pixel(spot, w, h);
        std::cout << px.x << " " << px.y << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "web_button_spot: " << e.what() << "\n";
        return 1;
    }
}
