#pragma once
// Compares two PNG files pixel by pixel (screenshot checks against stored references).
#include <string>

namespace sw::ui {

struct ImageDiff {
    bool ok = false;             // both files loaded with the same size
    std::string error;
    int width = 0, height = 0;
    double meanDifference = 0;   // mean absolute channel difference, 0..255
    double fractionDiffering = 0;  // share of pixels with a channel off by more than the threshold
    int maxDifference = 0;
};

// threshold: channel difference (0..255) above which a pixel counts as differing. When diffPath
// is given, writes an image that shows differing pixels in red over a dimmed copy of `actual`.
ImageDiff CompareImages(const std::string& expected, const std::string& actual, int threshold = 40,
                        const std::string& diffPath = {});

}  // namespace sw::ui
